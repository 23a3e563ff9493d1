// CExtOpenLog: the "Open Log" dialog for picking a well and one of its logs. The wells list is a
// paged CWellListCtrl (one page of ZQ_WELL at a time) driven by the pager scroll bar beside it
// and by the paging keys; a query narrows it by well name or UWI with a LIKE pattern; the logs of
// the selected well and the recently opened logs (shared with the "Open Well" finder) are listed
// on the right.
//
// The holder sets m_pDatabase and m_strServerKind and runs DoModal. After IDOK it reads
// m_strWellName, m_strUWI and m_strLogID (the log's ID, without the list's "H  " or "V  "); for a
// recent entry m_strUWI is empty. Open with neither a log nor a recent entry ends as Cancel, but
// with a well selected that cannot be used (its UWI read with '?') it tells why and stays, as it
// does for a log read with '?' (OpenLogListDlg.h, AddLogItem).
//
// Settings: [General] "MRU1" to "MRU10", "Last MRU" and "Edit System Log" (as the finder);
// [WellList Setup] the wells list's column widths. The typed query text enters the filter only
// through the quoting helper; on a server other than "ORACLE" it is lower-cased first.
#pragma once

#include "app/WellListCtrl.h"

#include "db/Connection.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/ScrollBar.h"

#include <memory>
#include <vector>

class CExtOpenLog : public CDialog {
public:
    explicit CExtOpenLog(CWnd* pParent = nullptr);
    ~CExtOpenLog() override;

    int m_nSelectedRow = 0;          // the selected wells-list row + 1, from the last GetSelectedWell
    int m_nUnreadableTold = -1;      // the row told last (FillLogList): an unreadable well, or logs not listed
    CString m_strQuery;              // the filter the query built
    BOOL m_bQuerying = FALSE;        // TRUE while a query runs
    CString m_strLogID;              // result
    CString m_strSortColumn;         // sort of the wells query
    CString m_strUWI;                // result
    CString m_strWellName;           // result
    CScrollBar m_sbPage;
    CListBox m_lbRecent;
    CListBox m_lbLogs;
    CWellListCtrl m_lcWells;
    CString m_strLog;                // selected text of the logs list
    int m_nSearchBy = 0;             // 0 well name, 1 UWI
    CString m_strSearch;             // the query text
    BOOL m_bOracle = FALSE;
    CString m_strRecent;             // selected text of the recent list
    CDynaDatabase* m_pDatabase = nullptr;
    CString m_strServerKind = "MICROSOFT JET";

    // FALSE at once without a database; otherwise sets up the wells list (image, columns, the
    // first page sorted by WELL_NAME) and the recent list, and returns TRUE.
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

    // The Query button: the list requeried with the filter BuildQuery makes of the typed text.
    void OnQuery();
    // Empties the query text and the filter, then queries.
    void OnClearQuery();
    // "WELL_NAME " or "UWI " + "LIKE '%text%'"; a text with "*" has its first "*" replaced by "%"
    // (in m_strSearch too) and is used as the pattern itself. The text is quoted.
    void BuildQuery();
    // The selected row's well name and UWI (empty without one) and the selected log's ID.
    void GetSelectedWell();
    // The logs of the selected well, "H" (OBJ_TYPE "horz", case ignored) or "V", two blanks and
    // the ID; the first is selected. A database error is shown.
    void FillLogList();
    void LoadRecentList();
    void SaveRecentList();
    // Saves the column widths and releases the list's images; once the list has
    // no window it does nothing.
    void CloseLists();

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnWellsKeyDown(UINT nVirtKey);
    void OnLogsSelChange();
    void OnRecentSelChange();
    void OnLogsDblClk();
    void OnRecentDblClk();

    CImageList m_imageList;
};
