// CExportDlg: the Export dialog (template 102). The user picks a log or a well, the options, the
// depth intervals, the categories of the two lists, the export file, a password and a comment;
// its buttons start the export runs: Start Export, Export all wells, Backup All and the three
// library exports. The dialog and its lists live in ExportDlg.cpp, the runs in ExportRuns.cpp.
//
// The nested well and log finder and the record lookup belong to other dialogs; this one reaches
// them through RunLogFinder and RunLookup (the finder and the Lookup dialog; tests override them).
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/Timestamp.h"
#include "platform/ui/CDialog.h"

#include <memory>

class CDatabase;
class CImportExport;
class CKeyPresence;
class CProgressDlg;

// What the dialog loop hands the Export dialog from its parameters.
struct CExportParameters {
    CString strLogName;     // "Project"
    CString strLogType;     // "Log Type"
    CString strUWI;         // "UWI"
    CString strWellName;    // "Well Name"
    CString strFileName;    // "File Name", taken only with bBackup
    BOOL bBackup = FALSE;
};

class CExportDlg : public CDialog {
    DECLARE_DYNAMIC(CExportDlg)
public:
    // A well's row listed under its category: its text, and where the texts it was read with '?'
    // lie (empty for a row read whole).
    struct CSubRow {
        CString text;
        CString shownOnlyPlace;
    };
    enum { IDD = 102 };
    // The dialog's own result that makes the loop show the Import dialog.
    enum { IDC_GO_TO_IMPORT = 1026 };
    // The lookup's answer for "Clear Field".
    enum { IDC_CLEAR_FIELD = 5001 };

    // Reads "Template Entry Method" from the settings file.
    explicit CExportDlg(CWnd* pParent = nullptr);
    ~CExportDlg() override;

    BOOL m_bLastExportOk = FALSE;
    BOOL m_bBatch = FALSE;
    CEdit m_editUWI;
    CEdit m_editExportFile;
    CListBox m_lbRecordData;
    CListBox m_lbIntervalData;
    CListBox m_lbIntervals;
    CEdit m_editMorningTo;
    CEdit m_editMorningFrom;
    CEdit m_editWellName;
    CEdit m_editLogName;
    CString m_strLogName;
    CString m_strWellName;
    CString m_strPassword;
    CString m_strPasswordAgain;
    CString m_strExportFile;
    int m_bLogConfiguration = TRUE;
    int m_bEntireWell = TRUE;
    int m_bTodaysInterval = FALSE;
    int m_bMorningReport = FALSE;
    CString m_strMorningFrom;
    CString m_strMorningTo;
    double m_dIntervalFrom = 0;
    double m_dIntervalTo = 0;
    double m_dTodayTop = 0;
    double m_dTodayBase = 0;
    CString m_strUWI;
    CString m_strComments;
    CString m_strLogType;
    CString m_strUnits;
    CString m_strHoleDirection;
    CDatabase* m_pDatabase = nullptr;
    BOOL m_bTemplateEntry = FALSE;
    CStringArray m_arrErrors;
    BOOL m_bBackupAll = FALSE;
    CString m_strBackupFolder;
    // What the application object holds: server kind, storage-units letter, steering mode.
    CString m_strServerKind;
    CString m_strDatabaseUnits;
    BOOL m_bSteeringMode = FALSE;

    BOOL OnInitDialog() override;
    void FillCategoryLists();
    void SelectSteeringDataOnly();
    BOOL IsCategorySelected(CListBox& list, int row);
    void AddInterval();
    void ExpandCores();
    void ExpandCurves();
    void ExpandFormations();
    BOOL ValidateExport();

    void OnLog();
    void OnWell();
    void OnDateFrom();
    void OnDateTo();
    void OnFileName();
    void OnDeleteInterval();
    void OnIntervalToKillFocus();
    void OnIntervalAll();
    void OnIntervalNone();
    void OnRecordAll();
    void OnRecordNone();
    void OnIntervalListDblClk();
    void OnRecordListDblClk();
    void OnRecordListSelChange();
    void OnEntireWell();
    void OnGoToImport();
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;
    void OnPaint() override;

    // The export runs (ExportRuns.cpp).
    void OnStartExport();
    void OnExportAllWells();
    void OnBackupAll();
    void OnExportSymbols();
    void OnExportGenericCategories();
    void OnExportGeologyDictionary();
    void OnExportSurveyViews();
    void SanitizeFileName();
    // TRUE when the settings file was copied to m_strExportFile.
    BOOL BackupIniFile();

    // The run state each run handler keeps for the whole program run: its cancel state (0 idle,
    // 2 cancel requested) and its open progress dialog (NULL when none), which refuses a second
    // start of the same run.
    struct CRunState {
        int nCancelState = 0;
        CProgressDlg* pProgress = nullptr;
    };
    enum RunKind { runStartExport, runSymbols, runGenericCategories, runGeologyDictionary, runSurveyViews, runKinds };
    static CRunState s_runStates[runKinds];

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    // The well and log finder, run modally: IDOK or IDCANCEL, with the finder's m_strLog,
    // m_strRecent and m_strUWI.
    virtual INT_PTR RunLogFinder(CString& strLog, CString& strRecent, CString& strUWI);
    // The record lookup, run modally: the list of wells (caption "Well List", no parent), or the
    // morning reports of m_strUWI ("Morning Date From" / "Morning Date To", this dialog as
    // parent). IDOK with the chosen well's UWI or report's REPORT_DATE, IDC_CLEAR_FIELD, or
    // IDCANCEL.
    enum LookupKind { lookupWells, lookupMorningReports };
    virtual INT_PTR RunLookup(LookupKind kind, const CString& caption, CWnd* pParent, CString& strUWI,
                              TIMESTAMP_STRUCT& reportDate);
    // Runs the engine's export; a test looks at what the engine was given here.
    virtual BOOL RunExport(CImportExport& engine);

private:
    // The well of `uwi` into the well-name, UWI and units boxes, m_strUnits and
    // m_strHoleDirection; FALSE when the set does not open or holds no such well, and when a
    // text of the well cannot be read (told in a box with the well).
    BOOL LookUpWell(const CString& uwi);
    void OnDoubleClick(CListBox& list, BOOL recordList);
    // Inserts the rows after the caret; a row read with '?' is marked (its item data the number
    // of its place in m_arrSubRowPlaces), and an export that would name it is refused (see
    // RefuseUnreadableSubRow).
    void InsertSubRows(const std::vector<CSubRow>& rows);
    // TRUE, after telling which, when a selected row of the record list was read with '?'.
    BOOL RefuseUnreadableSubRow();
    std::vector<CString> m_arrSubRowPlaces;
    void PickReportDate(BOOL from);
    // The common run pattern: progress dialog, export, success message, clean-up. TRUE when the
    // export succeeded and was not cancelled.
    BOOL RunPattern(CImportExport& engine, CRunState& state, const CString& line, BOOL showSuccess);
    // The three library runs; TRUE when the export succeeded.
    BOOL RunLibraryExport(RunKind kind);
    // Runs a button's handler unless a run of this dialog is in progress.
    void ClickRun(void (CExportDlg::*handler)());
    // Start Export's engine result, for the batch; FALSE for a refused or cancelled run.
    BOOL DoStartExport();

    int m_nRunsInProgress = 0;
    // The export file's failure in the last Start Export (the engine's message); empty when the
    // file was written or the export failed elsewhere.
    CString m_strLastFileError;
    // The table contents shared by the exports of one Export all wells; NULL outside it.
    CKeyPresence* m_pKeyPresence = nullptr;
};

// Runs the Export dialog modally on the connection with the application's server kind,
// storage-units letter and steering mode and the loop's parameters; its result (1026, IDOK or
// IDCANCEL).
INT_PTR RunExportDialog(CDatabase* pDatabase, const CString& serverKind, const CString& databaseUnits,
                        BOOL steeringMode, const CExportParameters& parameters);
