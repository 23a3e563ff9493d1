/*
 * Builds the two dialog templates the user-interface tests use, registers them, and defines
 * CTestDlg, which logs notifications and runs callbacks the tests supply. The templates differ
 * only in id and caption, and in an extra default push button with id 300 that Items appends when
 * asked. The fixtures call RegisterTestTemplates in SetUp, before any dialog is created from these
 * ids. The constructor wires a logging handler for each listed notification code on controls 100
 * to 199, and OnRun for the Run and default buttons. DoDataExchange does nothing until a test sets
 * m_bExchange.
 */
#include "TestDialogs.h"

namespace {

// Every control but the hidden button uses these styles; the hidden one leaves out WS_VISIBLE.
const DWORD kChild = WS_CHILD | WS_VISIBLE;

// Each entry gives id, control class, style, text, then position and size. IDC_RADIO_A opens a
// group with WS_GROUP and IDC_LABEL's WS_GROUP closes it, so the group runs from 110 up to the
// static at 111 and holds two radio buttons, 110 and 120.
std::vector<CDialogItemTemplate> Items(BOOL withDefault) {
    std::vector<CDialogItemTemplate> items = {
        {IDC_EDIT, UI_EDIT, kChild | WS_TABSTOP | ES_AUTOHSCROLL, "", 5, 5, 100, 12},
        {IDC_MULTI, UI_EDIT, kChild | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, "", 5, 20, 100, 30},
        {IDC_UPPER, UI_EDIT, kChild | WS_TABSTOP | ES_UPPERCASE | ES_PASSWORD, "", 5, 55, 100, 12},
        {IDC_SORTED, UI_LISTBOX, kChild | WS_TABSTOP | LBS_SORT | LBS_NOTIFY, "", 110, 5, 80, 60},
        {IDC_MULTISEL, UI_LISTBOX, kChild | WS_TABSTOP | LBS_MULTIPLESEL | LBS_NOTIFY, "", 110, 70, 80, 60},
        {IDC_DROPDOWN, UI_COMBOBOX, kChild | WS_TABSTOP | CBS_DROPDOWN, "", 200, 5, 80, 60},
        {IDC_DROPLIST, UI_COMBOBOX, kChild | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT, "", 200, 70, 80, 60},
        {IDC_CHECK, UI_BUTTON, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, "Check", 5, 70, 60, 10},
        {IDC_RADIO_A, UI_BUTTON, kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, "A", 5, 85, 40, 10},
        {IDC_BETWEEN, UI_STATIC, kChild, "between", 50, 85, 40, 10},
        {IDC_RADIO_B, UI_BUTTON, kChild | BS_AUTORADIOBUTTON, "B", 5, 100, 40, 10},
        {IDC_LABEL, UI_STATIC, kChild | WS_GROUP, "label", 5, 115, 40, 10},
        {IDC_HIDDEN, UI_BUTTON, WS_CHILD | BS_PUSHBUTTON, "Hidden", 5, 130, 40, 14},
        {IDC_DISABLED, UI_BUTTON, kChild | WS_DISABLED | BS_PUSHBUTTON, "Disabled", 50, 130, 40, 14},
        {IDC_RUN, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Run", 95, 130, 40, 14},
        {IDOK, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "OK", 140, 130, 40, 14},
        {IDCANCEL, UI_BUTTON, kChild | WS_TABSTOP | BS_PUSHBUTTON, "Cancel", 185, 130, 40, 14},
    };
    // The default button goes last, after IDCANCEL, and only into kTestDefault.
    if (withDefault)
        items.push_back({IDC_DEFAULT, UI_BUTTON, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, "Go", 230, 130, 40, 14});
    return items;
}

// Neither template style includes WS_VISIBLE, so a dialog made from them stays hidden until shown.
// They are registered by address, so as namespace-scope constants they outlive every dialog built
// from them.
const CDialogTemplate kTest{IDD_TEST, "Test", WS_POPUP | WS_CAPTION, 300, 150, "MS Sans Serif", 8, Items(FALSE)};
const CDialogTemplate kTestDefault{IDD_TEST_DEFBUTTON, "Test with default", WS_POPUP | WS_CAPTION, 300, 150,
                                   "MS Sans Serif", 8, Items(TRUE)};

}  // namespace

void RegisterTestTemplates() {
    AfxRegisterDialogTemplate(&kTest);
    AfxRegisterDialogTemplate(&kTestDefault);
}

// Ids 100 to 199 cover every control from IDC_EDIT to IDC_DISABLED, so each listed code from them
// is logged as (id, code). Run (200), the default button (300), IDOK and IDCANCEL fall outside
// this range.
CTestDlg::CTestDlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {
    for (UINT code : {BN_CLICKED, EN_CHANGE, EN_SETFOCUS, EN_KILLFOCUS, LBN_SELCHANGE, LBN_DBLCLK, LBN_KILLFOCUS,
                      CBN_SELCHANGE, CBN_SELENDOK, CBN_EDITCHANGE, CBN_DBLCLK})
        AddCommandHandler(code, 100, 199, [this, code](UINT id) { m_log.emplace_back(id, code); });
    // Both buttons share OnRun, which logs as IDC_RUN, so a press of the default button appears in
    // the log with id 200.
    ON_BN_CLICKED(IDC_RUN, &CTestDlg::OnRun);
    ON_BN_CLICKED(IDC_DEFAULT, &CTestDlg::OnRun);
}

// The base call comes first, so the controls exist before the test's m_onInit touches them.
BOOL CTestDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_onInit)
        m_onInit();
    return TRUE;
}

// Records the control id named in the help request and reports it handled; the help test compares
// these ids.
BOOL CTestDlg::OnHelpInfo(HELPINFO* pHelpInfo) {
    m_helpIds.push_back(pHelpInfo->iCtrlId);
    return TRUE;
}

// The entry is logged before the callback, so it is present even when m_onRun throws, as the
// exception tests make it do.
void CTestDlg::OnRun() {
    m_log.emplace_back(IDC_RUN, BN_CLICKED);
    if (m_onRun)
        m_onRun();
}

// With m_nMaxChars at zero no DDV_MaxChars runs, so zero means no limit. IDC_UPPER is exchanged as
// a double, so the number tests type into that edit.
void CTestDlg::DoDataExchange(CDataExchange* pDX) {
    if (!m_bExchange)
        return;
    DDX_Text(pDX, IDC_EDIT, m_strText);
    if (m_nMaxChars)
        DDV_MaxChars(pDX, m_strText, m_nMaxChars);
    DDX_Text(pDX, IDC_UPPER, m_dNumber);
    DDX_Check(pDX, IDC_CHECK, m_nCheck);
    // DDX_Radio is given the first radio of the group; m_nRadio is an index within it, not a
    // control id.
    DDX_Radio(pDX, IDC_RADIO_A, m_nRadio);
    DDX_LBString(pDX, IDC_SORTED, m_strListText);
    DDX_CBString(pDX, IDC_DROPDOWN, m_strComboText);
    DDX_CBIndex(pDX, IDC_DROPLIST, m_nComboIndex);
}
