// CLookupTable: the "Lookup Table" dialog, through which the user picks one row of a table with
// a record combo box. The caller creates the box, gives its record set the connection (and what
// the box needs, a UWI for one), sets m_pComboBox and m_strCaption and runs the dialog; after IDOK
// the box's record set stands on the chosen row, which the caller reads before destroying the
// box. The dialog does not own the box.
//
// The scroll bar beside the list is a pager: its thumb stays in the middle (range 0 to 10,
// position 5); arrows step a row, the shaft pages, the thumb released at either end jumps to the
// first or the last rows and in between to the page it lands on (a page per step). With nothing
// to page (the first page holds every row, or there is none) the pager is disabled, as a list's own scroll bar is when everything shows. Results: IDOK after a successful Select (the button, Enter or a
// double-click in the list), 5001 for "Clear Field" (the set is not repositioned), IDCANCEL.
#pragma once

#include "app/RecordComboBox.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/ScrollBar.h"

class CLookupTable : public CDialog {
public:
    explicit CLookupTable(CWnd* pParent = nullptr);
    CLookupTable(UINT nIDTemplate, CWnd* pParent);

    CStatic m_staticCaption;
    CRecordComboBox* m_pComboBox = nullptr;
    CString m_strComboText;
    CString m_strCaption;
    CScrollBar m_scrollBar;

    BOOL OnInitDialog() override;
    // Select; the dialog ends with IDOK only when it succeeded.
    void OnOK() override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnQuery();
    void OnClearField();
    void OnComboDblClk();

private:
    void MapHandlers();
    void UpdatePager();
};
