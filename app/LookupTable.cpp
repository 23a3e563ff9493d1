// The Lookup dialog: paging a record combo box and taking the chosen row.
#include "app/LookupTable.h"

#include "app/RecordPaging.h"

#include "app/resources/resource.h"
#include "db/ExtDataExchange.h"
#include "db/SharedHelpers.h"

CLookupTable::CLookupTable(CWnd* pParent) : CDialog(IDD_LOOKUP_TABLE, pParent) { MapHandlers(); }

CLookupTable::CLookupTable(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) { MapHandlers(); }

// Both constructors call this, so the dialog gets the same three handlers whichever template it
// runs on.
void CLookupTable::MapHandlers() {
    ON_BN_CLICKED(IDC_LOOKUP_QUERY, &CLookupTable::OnQuery);
    ON_BN_CLICKED(IDC_LOOKUP_CLEAR, &CLookupTable::OnClearField);
    ON_CBN_DBLCLK(IDC_LOOKUP_COMBO, &CLookupTable::OnComboDblClk);
}

void CLookupTable::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LOOKUP_CAPTION, m_staticCaption);
    // The box is bound only when the caller has set it. OnInitDialog, OnOK, OnQuery and OnVScroll
    // use m_pComboBox without a check, so it must be set before the dialog runs.
    if (m_pComboBox)
        DDX_ExtControl(pDX, IDC_LOOKUP_COMBO, *m_pComboBox);
    DDX_Text(pDX, IDC_LOOKUP_COMBO, m_strComboText);
    DDX_Control(pDX, IDC_LOOKUP_SCROLL, m_scrollBar);
}

BOOL CLookupTable::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOnDesktop(this);
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    m_scrollBar.SetScrollRange(0, 10, FALSE);
    m_scrollBar.SetScrollPos(5, TRUE);
    m_pComboBox->Refresh();
    UpdatePager();
    m_staticCaption.SetWindowText(m_pComboBox->m_strCaption);
    return TRUE;
}

void CLookupTable::UpdatePager() {
    // The pager is enabled only when the box has rows and its first page does not hold them all.
    m_scrollBar.EnableWindow(!m_pComboBox->m_bAllRowsShown && !m_pComboBox->m_bNoRows);
}

void CLookupTable::OnOK() {
    if (m_pComboBox->Select())
        EndDialog(IDOK);
}

void CLookupTable::OnQuery() {
    // A new query can change the row count, so the pager's enabled state is worked out again.
    m_pComboBox->Requery();
    UpdatePager();
}

// The button's own id becomes the result. Select is never called, so the record set stays where it
// was.
void CLookupTable::OnClearField() { EndDialog(IDC_LOOKUP_CLEAR); }

// A double-click takes the OK path, so it too ends the dialog only when Select succeeds.
void CLookupTable::OnComboDblClk() { OnOK(); }

void CLookupTable::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    PagerScroll(*m_pComboBox, nSBCode, nPos, pScrollBar);
}
