// COpenLogListDlg: the "Open Well" finder. It lists the wells of ZQ_WELL in a sortable report
// list, the logs of the well last clicked and the most recently opened logs, and narrows the
// wells by a field search, a DLS/NTS location pattern of the UWI or the spud date. It returns
// texts only: m_strLog or m_strRecent ("H  ", "F  " or "V  " and the log's ID) and m_strUWI; the
// caller looks the log up itself.
//
// Settings: [General] "AutoLoadWells" (exactly "y" loads the wells at start), "Show All Logs",
// "Edit System Log", "MRU1" to "MRU10" and "Last MRU"; [Open Log Columns] the nine column widths
// in pixels, saved when the dialog closes.
//
// Every value that enters a filter (UWIs read from the database, typed search values) goes
// through the quoting helper; the total depth goes in bare only as a number, any other text takes
// the path of a query the database refused (the wells-reload message).
//
// The wells list holds no rows of its own (an owner-data list): a load counts the wells of the
// filter, and the rows are read a window at a time, as the list shows them, by a query ordered by
// the database (FinderRows.cpp). m_arrWells holds the entries of the window read last, and
// m_arrPrevWells those of the one before it (a selection moved far asks for its old row too). A column
// click orders the query as the list's stable sort with CompareWells would order the rows before
// it (ties keep the order they had; see FinderRows.cpp), and the selected well stays selected.
// The counts (of a load, and of the selected well's place after a click) run on a second
// connection to the same database, on a thread of their own, while the dialog's connection reads
// the window; without one they run on the dialog's connection, before the window or after it.
// Once a load or a click has shown its first rows, the UWIs of every well in the new order are
// read beside the list (FinderOrder.h), and a window elsewhere in the list is then read by them.
#pragma once

#include "app/FinderConnections.h"
#include "app/FinderOrder.h"
#include "app/FinderStep.h"
#include "db/Connection.h"
#include "db/DecimalString.h"

#include "platform/core/Collections.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ListCtrl.h"

#include <memory>

class CWellSet;

// One row of the wells list: the ZQ_WELL columns the finder shows or carries, read for the screen
// (CRecordset::m_bReadForScreen): a character the program cannot hold reads as '?'. The UWI is
// read exactly, or the well is unreadable: its UWI, shown with '?', names no well and is never
// used.
struct CWellEntry {
    CString m_strUWI;
    BOOL m_bUnreadable = FALSE;
    CString m_strStorageUnits;
    CString m_strWellName;
    CString m_strSpudDate;       // "MMM DD, YYYY"; empty for a NULL or out-of-range date
    CString m_strProvState;
    CString m_strDistrict;
    CString m_strCountry;
    CString m_strCounty;
    CString m_strHoleDirection;
    CString m_strGroundElev;
    CString m_strTotalDepth;
    CString m_strLicense;
    CString m_strField;
    CString m_strPool;
    CString m_strWellStatus;
};

// One term of the wells list's order: an expression of ZQ_WELL's columns, its direction,
// whether it applies only to wells without a spud date (1) or with one (2) or to all (0), whether
// a NULL orders as its smallest value on every database (else as the database's ORDER BY places
// it), and whether the expression is never NULL (in its scope).
struct CFinderSortTerm {
    CString m_strKey;
    int m_nSpudDateScope = 0;
    BOOL m_bDescending = FALSE;
    BOOL m_bNullSmallest = FALSE;
    BOOL m_bNeverNull = FALSE;
};

class COpenLogListDlg : public CDialog {
public:
    explicit COpenLogListDlg(CWnd* pParent = nullptr);
    ~COpenLogListDlg() override;

    CString m_strServerKind;
    std::vector<CWellEntry*> m_arrWells;
    CDynaDatabase* m_pDatabase = nullptr;
    BOOL m_bFillingList = FALSE;
    BOOL m_bOracle = FALSE;
    CComboBox m_cbOperator;
    CListBox m_lbRecent;
    CComboBox m_cbField;
    CListBox m_lbLogs;
    CListCtrl m_lcWells;
    CString m_strField;
    CString m_strSearch;
    CString m_strLog;
    CString m_strRecent;
    int m_bCaseSensitive = FALSE;
    // The location fields, DLS then NTS.
    CDecimalString m_dsDlsSurvey, m_dsDlsLocEx, m_dsDlsLsd, m_dsDlsSec, m_dsDlsTownship, m_dsDlsRange, m_dsDlsMer,
        m_dsDlsOA, m_dsDlsES;
    CDecimalString m_dsNtsSurvey, m_dsNtsLocEx, m_dsNtsQuarter, m_dsNtsUnit, m_dsNtsBlock, m_dsNtsPQuad,
        m_dsNtsLQuad, m_dsNtsSixteenth, m_dsNtsES;
    int m_nEastWest = -1;
    int m_nSearchBy = 0;
    CString m_strYear, m_strMonth, m_strDay;
    CString m_strOperator;
    int m_nWellNameCol = 1, m_nUWICol = 1, m_nDateCol = 1, m_nTDCol = 1, m_nFieldCol = 1, m_nPoolCol = 1,
        m_nDirCol = 1, m_nProvCol = 1, m_nLicCol = 1;
    CString m_strUWI;

    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    void OnDestroy() override;

    void LoadColumnWidths();
    void SaveColumnWidths();
    void InsertListColumn(LPCTSTR heading, int column, int width, int subItem = -1,
                          UINT mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM, int format = LVCFMT_LEFT);
    // Counts the wells of the filter and reads the first window of them sorted by `sort` (then by
    // UWI); a database error is shown and the list keeps what it held. FALSE when a newer step
    // came meanwhile: the list is that step's.
    BOOL LoadWells(const CString& filter, const CString& sort);
    // Reloads the wells list for the filter, sorted by the selected field.
    void ApplyFilter(const CString& filter);
    void FillLogList(const CString& uwi);
    // Lists the logs of the well of a row the user chose; a well whose UWI the program cannot hold
    // lists none and is told why it cannot be used.
    void ChooseWell(int row);
    int m_nUnreadableTold = -1;   // the row of the unreadable well told last (ChooseWell)
    void LoadRecentList();
    void SaveRecentList();
    // The sort comparison of the wells list by column; the direction is the process-wide flag.
    static int CompareWells(const CWellEntry* entry1, const CWellEntry* entry2, int column);
    // The sort flag: 1 at program start, inverted by every column click.
    static int& SortFlag();
    // Open with neither a log nor a recent entry selected does nothing (a selected well that
    // cannot be used is told); a log read with '?' is told and not opened.
    void OnOpen();

    // The search panel.
    void OnSearch();
    BOOL SearchByField(CString& value);
    BOOL SearchByLocation();
    BOOL SearchBySpudDate();
    void OnClearQuery();
    void GetSearchField(CString& column);
    void GetOperator(CString& op);
    void SetTextEntry(BOOL textEntry);
    void SetSearchMode(int byLocation);
    BOOL HasDlsInput();
    BOOL HasNtsInput();
    // The clause a search gave ApplyFilter last (for the caller's record).
    CString m_strLastClause;

    // The wells list's rows (FinderRows.cpp).
    int m_nWellCount = 0;        // rows of the list
    int m_nFirstWell = 0;        // the row of m_arrWells[0]
    // The first window, read by its UWIs while the list was being counted, holds fewer rows than
    // asked: it is the list's only when the count says so (LoadWells).
    BOOL m_bWindowUncounted = FALSE;
    std::vector<CWellEntry*> m_arrPrevWells;   // the window read before, in the same order
    int m_nPrevFirstWell = 0;
    BOOL m_bWellsQueried = FALSE;   // a load has run: the list shows the query below
    CString m_strWellFilter;
    std::vector<CFinderSortTerm> m_arrOrder;   // first term first; UWI last
    // The order a column click gives (the sort flag already inverted) after `order`.
    std::vector<CFinderSortTerm> ClickOrder(const std::vector<CFinderSortTerm>& order, int column, BOOL ascending) const;
    // The ORDER BY text of an order, for this connection's database.
    CString OrderText(const std::vector<CFinderSortTerm>& order, BOOL reversed = FALSE) const;
    // The text of a cell of the wells list; the window holding the row is read when needed.
    CString WellText(int row, int column);
    // The entry of a row, reading its window when needed; NULL when it cannot be read.
    const CWellEntry* WellAt(int row);
    // FALSE: every count runs on the dialog's connection, one after the window's query or before
    // it (for tests that compare the two ways).
    BOOL m_bCountBeside = TRUE;
    // The connections beside the dialog's: 0 for the counts, then (SQLite) the spare ones.
    CFinderConnections m_extraConnections;
    // The steps: each read of the list (a load, a click, a window) runs on the step's thread, the
    // newest one serving the window (FinderStep.h). While one runs, the window's thread reads
    // nothing of the list's rows, count or order, and the list draws no row it does not hold.
    CFinderStep m_step;
    // FALSE: every window is read by the order's query, never by the order's keys (for tests
    // that compare the two ways).
    BOOL m_bOrderKeys = TRUE;
    // Called on the keys' thread as each read of an order's keys begins (for tests that hold one
    // in progress).
    std::function<void()> m_orderKeysReadHook;
    // Waits until the keys of the list's order are read (or cannot be); TRUE when they are.
    BOOL WaitForOrderKeys() { return m_orderKeys.Order().WaitUntilAllRead(); }
    // Waits until the read of the keys of the list's order has begun; FALSE when it did not.
    BOOL WaitForOrderKeysReading() { return m_orderKeys.Order().WaitUntilReading(std::chrono::minutes(1)); }
    // Waits until the keys of a part of the list's order are read (after a window far from the
    // ends); FALSE when they were not.
    BOOL WaitForOrderKeysPart() { return m_orderKeys.Part().WaitUntilPartRead(std::chrono::minutes(1)); }
    // The windows read by the keys of the order or of a part so far.
    int WindowsReadByKeys() const { return m_orderKeys.GetWindowsGiven(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void InsertWellRows();
    // Runs `work` as the newest step on the step's thread (see m_step), with the bound of its
    // work beside; FALSE when a newer step came meanwhile. The work's error is raised here.
    BOOL RunStep(const std::function<void()>& work);
    // The work of a step: `work` with the step's token and bound of work beside.
    CFinderStep::Work StepWork(std::function<void()> work);
    // A window that could not be read: the rows go, the error is told once (see WellAt).
    void WindowNotRead(const CString& error);
    // The token the statements of the step being read ask (xfer_going), on the step's thread.
    long long m_nStepToken = 0;
    // OnInitDialog has returned: a step lets the window's events through while it is read (the
    // first load, before the window shows, lets none: they are for once it shows).
    BOOL m_bInitialized = FALSE;
    // A row was asked for while a step was read (drawn empty): the list is drawn again after it.
    BOOL m_bDrawnWhileRead = FALSE;
    // Deletes both windows' entries (the list's rows changed or go); DeleteWindow the last one's.
    void DeleteEntries();
    void DeleteWindow();
    // Reads the window of rows [first, first + count) of the list into m_arrWells, by the way
    // chosen here (each a function below); the database error goes on. With `ranges`
    // (RowidRanges) a first window is read as the first rows of each range, the first on the
    // dialog's connection and the others on `besides`, one each.
    void ReadWindow(int first, int count, const std::vector<CString>& ranges = {},
                    const std::vector<CDatabase*>& besides = {});
    // The ways: by ranges of the table's rows (ReadWindow's `ranges`); by the keys of the list's
    // order (FALSE, nothing read, when they are not read yet or do not find each row once); by
    // the order's own query, raced by a read of keys under way (CFinderKeys::BeforeQuery); on
    // PostgreSQL first by the UWIs that query gives (FALSE, when they are not the window's).
    void ReadRangesWindow(int count, const std::vector<CString>& ranges, const std::vector<CDatabase*>& besides);
    BOOL ReadKeyedWindow(int first, int count);
    void ReadQueryWindow(int first, int count);
    BOOL ReadWindowByUwis(int first, int rowCount, const CString& uwis, BOOL whole);
    // Adds up to `count` entries from a set of wells to m_arrWells.
    void ReadEntries(CWellSet& set, int count);
    // `filter` with the step's token asked on SQLite (xfer_going), so that a newer step stops the
    // statement at any point of its work, its sort included (a server's statement is stopped by
    // the driver's cancel). Every SQLite statement of a step that scans or sorts the wells asks
    // it (a look-up of a window's rows by their rowids needs none).
    CString StepFilter(const CString& filter) const;
    // Reads the window around the well `uwi` in the list's order (its place counted, the rows
    // nearest before and after it read by their first rows each way); its row, -1 when it is no
    // longer there or its place could not be told (the first rows read instead). `besides`: the
    // connections beside the dialog's.
    int ReadAroundWell(const CString& uwi, const std::vector<CDatabase*>& besides);
    // Asks for the keys of the list's order as it now is (none inside a transaction, whose rows
    // another connection does not see, nor for a list of one window).
    void StartOrderKeys();
    // The keys of the list's order and of a part of it after a far jump (FinderOrder.h).
    CFinderKeys m_orderKeys;
    // SQLite with a second connection: terms that cut the rowids of ZQ_WELL into `parts` ranges
    // of equal span; empty otherwise, or when the table has too few rows or no rowid.
    std::vector<CString> RowidRanges(size_t parts);
    // Counts the wells of a filter on `db` (`beside`: the second connection, whose PostgreSQL
    // session compiles no query, and where a place's count runs beside the window's scans); with
    // `beforeUWI`, those ordered before that well. It reads nothing of the dialog's, so that it
    // may run on another thread.
    // On SQLite the count asks `going` (xfer_going), so that a newer step stops it.
    static long CountWells(CDatabase& db, BOOL beside, const CString& filter, long long going,
                           const std::vector<CFinderSortTerm>* order = nullptr, const CString& beforeUWI = CString());
    // The second connection the counts run on, when it is ready (never waited for), or a spare
    // until it is; NULL when the counts run on the dialog's connection (see CFinderCount in
    // FinderRows.cpp).
    CDatabase* CountDatabase();
    // Starts opening the connections beside the dialog's (once per dialog).
    void StartCountDatabase();
    // Waits for an opening in flight and closes the connections beside the dialog's.
    void EndCountDatabase();
    // Connections beside the count's, for the scans around a selected well: on SQLite two, one
    // for each half of the table; on PostgreSQL one, for the rows before the well (NULL: none
    // ready, or the second connection not ready and a spare counting instead).
    static constexpr size_t kSpareConnections = 2;
    CDatabase* SpareDatabase(size_t index);
    void OnColumnClick(int column);
    BOOL IsPostgreSQL() const;
    // A database error has been told since the last window read: a row that cannot be read is
    // not told again.
    BOOL m_bRowErrorTold = FALSE;
    // Lives as long as the dialog, for what runs later (RunLater).
    std::shared_ptr<int> m_pAlive = std::make_shared<int>(0);
    void ShowDatabaseError(const CString& text);
    void OnFieldSelChange();
    // Text typed into the field combo: one that names a field is that field's pick; one that
    // names none shows the search string entry.
    void OnFieldEditChange();
    void OnTakeData();
    void OnByField();
    void OnLogsSelChange();
    void OnRecentSelChange();
    void OnSearchChanged();
    void OnLocationChanged();

    CImageList m_imageList;
};

// What the Open Log dialog shares with the finder.
// The recent-logs list: [General] "MRU1" to "MRU10" in order (empty ones skipped), then "Last MRU"
// selects the first entry it begins (case ignored) or is inserted at the top and selected.
void LoadRecentLogs(CListBox& recent);
// Writes the entries up to the tenth to "MRU1"... (keys beyond the count keep their values) and
// the selected entry (empty without one) to "Last MRU".
void SaveRecentLogs(CListBox& recent);
// Moves the opened entry to the top of the recent list (an entry equal to it, case ignored, is
// removed first) and selects it.
void PromoteRecentLog(CListBox& recent, const CString& opened);
// FALSE for a UWI containing "SYSTEM (M)" or "SYSTEM (I)" unless [General] "Edit System Log" is
// exactly "y": such a well's logs are not listed.
BOOL AreWellLogsListed(const CString& uwi);
// What the user is told of a well chosen whose UWI the program cannot hold (shown as `shownUWI`,
// '?' standing for what it cannot hold): why it cannot be used.
CString UnreadableWellText(const CString& shownUWI);
// The logs lists. Their rows are read for the screen (CRecordset::m_bReadForScreen), so that a
// log row holding a text the program cannot hold is listed with '?' and the logs after it are
// listed too: AddLogItem adds `text` for the log `logs` stands on and marks it when its row was
// read with '?'; such a log is never opened: choosing it tells UnreadableLogText (the log as
// shown, and its well).
int AddLogItem(CListBox& list, const CString& text, CRecordset& logs);
BOOL IsLogItemUnreadable(CListBox& list, int index);
CString UnreadableLogText(const CString& shownLog, const CString& uwi);
// What is told once for a well whose logs could not be listed: the well and the database's error.
CString UnlistedLogsText(const CString& uwi, const CString& error);
// The wells list's small images: 13 x 15, one image (bitmap 10196), black transparent.
void CreateWellListImages(CImageList& images);

// Equality helpers of the search panel: whole numbers of decimal strings and integers.
BOOL CompareDecimalWhole(const CDecimalString& a, const CDecimalString& b);
BOOL CompareDecimalInt(const CDecimalString& a, int b);
BOOL CompareInts(int a, int b);
