// Templates and a dialog class shared by the user-interface model's tests: every control kind,
// a radio group with ids that are not consecutive, hidden and disabled buttons, and a log of
// every notification the dialog receives.
#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <functional>
#include <utility>
#include <vector>

enum : UINT {
    IDD_TEST = 500,          // no default push button
    IDD_TEST_DEFBUTTON = 501,  // push button 300 is the default
    IDC_EDIT = 100, IDC_MULTI = 101, IDC_UPPER = 102, IDC_SORTED = 103, IDC_MULTISEL = 104,
    IDC_DROPDOWN = 105, IDC_DROPLIST = 106, IDC_CHECK = 107, IDC_RADIO_A = 110, IDC_BETWEEN = 111,
    IDC_RADIO_B = 120, IDC_LABEL = 130, IDC_HIDDEN = 140, IDC_DISABLED = 141, IDC_RUN = 200,
    IDC_DEFAULT = 300
};

void RegisterTestTemplates();

class CTestDlg : public CDialog {
public:
    explicit CTestDlg(UINT nIDTemplate = IDD_TEST, CWnd* pParent = nullptr);

    // Every notification received: (control id, code), in order.
    std::vector<std::pair<UINT, UINT>> m_log;
    // Run by the Run button (200) and the default button (300), and by OnInitDialog when set.
    std::function<void()> m_onRun;
    std::function<void()> m_onInit;
    std::vector<int> m_helpIds;

    // Exchanged members; m_bExchange switches the exchange on.
    BOOL m_bExchange = FALSE;
    CString m_strText;
    double m_dNumber = 0;
    int m_nCheck = 0;
    int m_nRadio = -1;
    CString m_strListText;
    CString m_strComboText;
    int m_nComboIndex = -1;
    int m_nMaxChars = 0;

    BOOL OnInitDialog() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnRun();
};

// Codes for the log, named for readable expectations.
using Note = std::pair<UINT, UINT>;
