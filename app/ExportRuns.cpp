// The export runs of the Export dialog: Start Export, Export all wells with its error log, Backup
// All with the copy of the settings file, the three library exports and the survey views export.
// Each fills a transfer engine of its own and runs it under a modeless progress dialog.
#include "app/ExportDlg.h"

#include "app/RecordComboBox.h"
#include "app/TransferSettings.h"
#include "app/resources/resource.h"
#include "db/DecimalString.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"
#include "transfer/ImportExport.h"
#include "transfer/KeyPresence.h"
#include "transfer/ProgressDlg.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Time.h"
#include "platform/odbc/Database.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

const char kSystemMessage[] = "System Message";
const char kSystemValidation[] = "System Validation";
const char kExportFailure[] = "Export Failure";
const char kSurveyGraphics[] = "Survey Graphics";
const char kErrorLog[] = "errlog.txt";
const char kAllWellsWarning[] =
    "Warning: All well files in the selected directory previously\nexported using this feature will be overwritten\n\n"
    "Do you wish to continue?";

struct LibraryRun {
    const char* question;
    const char* line;
    const char* description;
    const char* tag;
};

LibraryRun LibraryRunOf(CExportDlg::RunKind kind) {
    switch (kind) {
    case CExportDlg::runSymbols:
        return {"Do you really want to EXPORT the System Symbols?", "System Symbols", "System Symbols",
                EXP_UNITS_SYSTEM_SYMBOLS};
    case CExportDlg::runGenericCategories:
        return {"Do you really want to EXPORT the Generic Categories?", "Generic Categories", "Generic Category Data",
                EXP_UNITS_GENERIC_CATEGORIES};
    default:
        return {"Do you really want to EXPORT the geology dictionary?", "Geology Dictionary", "Geology Dictionary",
                EXP_UNITS_GEOLOGY_DICTIONARY};
    }
}

// Words of an interval row ("1200.00 - 1250.50") split at blanks.
std::vector<CString> Words(const CString& text) {
    std::vector<CString> words;
    int start = 0;
    while (start < text.GetLength()) {
        int blank = text.Find(' ', start);
        int end = blank < 0 ? text.GetLength() : blank;
        if (end > start)
            words.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return words;
}

// The error log of Export all wells, in the current folder, by its full path.
CString ErrorLogPath() {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(kErrorLog, error);
    return error ? CString(kErrorLog) : AfxSystemPath(path.c_str());
}

// The end of a message of Backup All that says where the wells that failed are listed; empty
// when none failed.
CString FailedWellsText(const CStringArray& errors) {
    return errors.IsEmpty() ? CString() : "\nThe wells that failed are listed in " + ErrorLogPath();
}

// The members a batch run overwrites with each well's values, as they were before it: the run
// puts them back, so the dialog's fields show afterwards what they showed before.
struct DialogFields {
    explicit DialogFields(const CExportDlg& d)
        : logConfiguration(d.m_bLogConfiguration), entireWell(d.m_bEntireWell), todaysInterval(d.m_bTodaysInterval),
          morningReport(d.m_bMorningReport), todayTop(d.m_dTodayTop), todayBase(d.m_dTodayBase),
          morningFrom(d.m_strMorningFrom), morningTo(d.m_strMorningTo), wellName(d.m_strWellName), uwi(d.m_strUWI),
          units(d.m_strUnits), logName(d.m_strLogName), logType(d.m_strLogType), comments(d.m_strComments),
          exportFile(d.m_strExportFile) {}
    void Restore(CExportDlg& d) const {
        d.m_bLogConfiguration = logConfiguration;
        d.m_bEntireWell = entireWell;
        d.m_bTodaysInterval = todaysInterval;
        d.m_bMorningReport = morningReport;
        d.m_dTodayTop = todayTop;
        d.m_dTodayBase = todayBase;
        d.m_strMorningFrom = morningFrom;
        d.m_strMorningTo = morningTo;
        d.m_strWellName = wellName;
        d.m_strUWI = uwi;
        d.m_strUnits = units;
        d.m_strLogName = logName;
        d.m_strLogType = logType;
        d.m_strComments = comments;
        d.m_strExportFile = exportFile;
    }
    int logConfiguration, entireWell, todaysInterval, morningReport;
    double todayTop, todayBase;
    CString morningFrom, morningTo, wellName, uwi, units, logName, logType, comments, exportFile;
};

}  // namespace

BOOL CExportDlg::RunExport(CImportExport& engine) { return engine.Export(); }

void CExportDlg::ClickRun(void (CExportDlg::*handler)()) {
    // A run started inside another's message pump would overwrite the batch's members.
    if (m_nRunsInProgress > 0)
        return;
    struct Running {
        int& n;
        ~Running() { --n; }
    } running{++m_nRunsInProgress};
    (this->*handler)();
}

BOOL CExportDlg::RunPattern(CImportExport& engine, CRunState& state, const CString& line, BOOL showSuccess) {
    auto* progress = new CProgressDlg(this);
    progress->m_bModeless = TRUE;
    progress->m_strCaption = "Exporting...";
    progress->m_pCancelState = &state.nCancelState;
    progress->Create(this);
    state.pProgress = progress;
    engine.m_pProgressDlg = progress;
    engine.m_pCancelState = &state.nCancelState;
    struct CleanUp {
        CRunState& state;
        ~CleanUp() {
            if (state.pProgress && AfxIsWindow(state.pProgress->m_hWnd))
                state.pProgress->OnOK();
            state.nCancelState = 0;
            state.pProgress = nullptr;
        }
    } cleanUp{state};
    if (AfxIsWindow(progress->m_hWnd))
        progress->SetDlgItemText(IDC_PROGRESS_SUBJECT, line);

    BOOL result = FALSE;
    try {
        result = RunExport(engine);
    } catch (CUserException&) {
        state.nCancelState = EXP_CANCEL_REQUESTED;
    }
    m_strLastFileError = engine.m_strFileError;
    BOOL succeeded = result && state.nCancelState != EXP_CANCEL_REQUESTED;
    if (succeeded && showSuccess && !m_bBackupAll)
        MessageBox("Data has been exported successfully.", kSystemMessage, MB_OK | MB_ICONINFORMATION);
    return succeeded;
}

// ------------------------------------------------------------------------------ Start Export

void CExportDlg::OnStartExport() {
    BOOL succeeded = DoStartExport();
    if (m_bBatch)
        m_bLastExportOk = succeeded;   // a refused or cancelled export counts as failed
}

BOOL CExportDlg::DoStartExport() {
    m_strLastFileError.Empty();
    if (!m_bBatch && (!UpdateData(TRUE) || !ValidateExport() || RefuseUnreadableSubRow()))
        return FALSE;
    CRunState& state = s_runStates[runStartExport];
    if (state.pProgress)
        return FALSE;
    if (!m_bTodaysInterval)
        m_dTodayTop = m_dTodayBase = 0;

    CImportExport engine;
    engine.m_pDatabase = m_pDatabase;
    engine.m_strServerKind = m_strServerKind;
    engine.m_strDatabaseUnits = m_strDatabaseUnits;
    engine.m_strExportFile = m_strExportFile;
    engine.m_strDescription = m_strComments;
    engine.m_strStorageUnits = m_strUnits;
    engine.m_bLogConfiguration = m_bLogConfiguration;
    engine.m_bEntireWell = m_bEntireWell;
    engine.m_strLogID = m_strLogName;
    engine.m_strWellName = m_strWellName;
    engine.m_strUWI = m_strUWI;
    engine.m_strHomeDirectory = AfxGetHomeDirectory();
    engine.m_bTodaysInterval = m_bTodaysInterval;
    engine.m_dTodayTop = m_dTodayTop;
    engine.m_dTodayBase = m_dTodayBase;
    engine.m_bMorningReport = m_bMorningReport;
    engine.m_strMorningFrom = m_strMorningFrom;
    engine.m_strMorningTo = m_strMorningTo;
    engine.m_strPassword = m_strPassword;
    engine.m_pKeyPresence = m_bBatch ? m_pKeyPresence : nullptr;

    // Today's interval is stored with the well only when the option is ticked, so that a batch
    // never zeroes the wells' intervals.
    if (m_bTodaysInterval) {
        CWellSectionSet section(m_pDatabase);
        section.m_strServerKind = m_strServerKind;
        section.m_strFilter = CKeyFilter().Text("UWI = ", m_strUWI);
        if (section.Open()) {
            if (!section.IsEOF()) {
                section.Edit();
            } else {
                section.AddNew();
                section.m_UWI = m_strUWI;
            }
            section.m_TODAY_PRINT_TOP_DEPTH = CDecimalString(m_dTodayTop, 6);
            section.m_TODAY_PRINT_BASE_DEPTH = CDecimalString(m_dTodayBase, 6);
            section.Update();
            section.Close();
        }
    }

    int intervals = m_lbIntervals.GetCount();
    for (int row = 0; row < intervals; ++row) {
        CString text;
        m_lbIntervals.GetText(row, text);
        std::vector<CString> words = Words(text);
        engine.m_arrIntervalTops.Add(words.size() > 0 ? words[0] : CString());
        engine.m_arrIntervalBases.Add(words.size() > 2 ? words[2] : CString());
    }
    if (intervals > 0)
        for (int row = 0; row < m_lbIntervalData.GetCount(); ++row)
            if (IsCategorySelected(m_lbIntervalData, row)) {
                CString text;
                m_lbIntervalData.GetText(row, text);
                engine.m_arrIntervalData.Add(text);
            }
    if (m_bEntireWell || intervals > 0 || !m_bLogConfiguration)
        for (int row = 0; row < m_lbRecordData.GetCount(); ++row)
            if (IsCategorySelected(m_lbRecordData, row)) {
                CString text;
                m_lbRecordData.GetText(row, text);
                engine.m_arrRecordData.Add(text);
                if (text == kSurveyGraphics)
                    engine.m_bSurveyViews = TRUE;
            }
    return RunPattern(engine, state, m_strLogName.IsEmpty() ? m_strWellName : m_strLogName, !m_bBatch);
}

// ----------------------------------------------------------------------------- library runs

BOOL CExportDlg::RunLibraryExport(RunKind kind) {
    LibraryRun run = LibraryRunOf(kind);
    if (!m_bBackupAll && MessageBox(run.question, kSystemMessage, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return FALSE;
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_strPassword != m_strPasswordAgain) {
        MessageBox("Password not matched.", kSystemValidation, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    if (m_strExportFile.IsEmpty()) {
        MessageBox("Export file not given.", kSystemValidation, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    CRunState& state = s_runStates[kind];
    if (state.pProgress)
        return FALSE;
    CImportExport engine;
    engine.m_pDatabase = m_pDatabase;
    engine.m_strDatabaseUnits = m_strDatabaseUnits;
    engine.m_strExportFile = m_strExportFile;
    engine.m_strDescription = m_strComments.IsEmpty() ? CString(run.description) : m_strComments;
    engine.m_strStorageUnits = run.tag;
    engine.m_strPassword = m_strPassword;
    if (kind == runSymbols) {
        engine.m_bSystemSymbolsOnly = TRUE;
        engine.m_strHomeDirectory = AfxGetHomeDirectory();
    } else if (kind == runGenericCategories) {
        engine.m_bGenericCategoriesOnly = TRUE;
    } else {
        engine.m_bGeologyDictionary = TRUE;
    }
    return RunPattern(engine, state, run.line, TRUE);
}

void CExportDlg::OnExportSymbols() { RunLibraryExport(runSymbols); }
void CExportDlg::OnExportGenericCategories() { RunLibraryExport(runGenericCategories); }
void CExportDlg::OnExportGeologyDictionary() { RunLibraryExport(runGeologyDictionary); }

void CExportDlg::OnExportSurveyViews() {
    if (!m_bBatch && !UpdateData(TRUE))
        return;
    if (m_strPassword != m_strPasswordAgain) {
        MessageBox("Password not matched.", kSystemValidation, MB_OK | MB_ICONERROR);
        return;
    }
    if (m_strExportFile.IsEmpty()) {
        MessageBox("Export file not given.", kSystemValidation, MB_OK | MB_ICONERROR);
        return;
    }
    CRunState& state = s_runStates[runSurveyViews];
    if (state.pProgress)
        return;
    CImportExport engine;
    engine.m_pDatabase = m_pDatabase;
    engine.m_strUWI = m_strUWI;
    engine.m_strExportFile = m_strExportFile;
    if (!engine.HasSurveyViews())
        return;
    engine.m_strDatabaseUnits = m_strDatabaseUnits;
    engine.m_strDescription = m_strComments.IsEmpty() ? CString("Survey View Files") : m_strComments;
    engine.m_strStorageUnits = "SurveyViews";
    engine.m_bSurveyViews = TRUE;
    engine.m_strPassword = m_strPassword;
    RunPattern(engine, state, "Survey Views", !m_bBatch);
}

// -------------------------------------------------------------------------- Export all wells

void CExportDlg::SanitizeFileName() {
    if (m_strExportFile.IsEmpty())
        return;
    for (const char* bad = "\"/:*?<>|"; *bad; ++bad)
        m_strExportFile.Replace(*bad, '_');
    if (m_strExportFile[m_strExportFile.GetLength() - 1] == '.')
        m_strExportFile = m_strExportFile.Left(m_strExportFile.GetLength() - 1);
}

void CExportDlg::OnExportAllWells() {
    if (!m_bBackupAll && ::MessageBox(nullptr, kAllWellsWarning, kSystemMessage, MB_YESNOCANCEL | MB_ICONWARNING) != IDYES)
        return;
    CString folder;
    if (!AfxBrowseForFolder(nullptr, "Select the Backup Directory of your choice", folder))
        return;
    m_arrErrors.RemoveAll();   // each run's error log holds that run's failures only
    // A folder that takes no file is said once, with the reason, instead of failing every well.
    const CString why = AfxWhyCannotCreate(folder + "\\");
    if (!why.IsEmpty()) {
        ::MessageBox(nullptr, "Cannot write the well files to the folder " + folder + ": " + why, kExportFailure,
                     MB_OK | MB_ICONERROR);
        m_strBackupFolder.Empty();
        return;
    }
    m_strBackupFolder = folder + "\\";
    struct Fields {
        CExportDlg& dlg;
        DialogFields before;
        ~Fields() { before.Restore(dlg); }
    } fields{*this, DialogFields(*this)};

    // One file of the batch: a name that would leave the folder is not written and counts as
    // failed; a name this run has already written (two wells of one name, two log IDs that
    // become one name) gets " (2)", " (3)"... instead of replacing the earlier file.
    std::set<CString> written;
    auto exportFile = [&](const CString& name) {
        m_strLastFileError.Empty();
        if (!AfxIsPlainFileName(name + ".exp")) {
            m_bLastExportOk = FALSE;
            return;
        }
        CString file = folder + "\\" + name + ".exp";
        for (int n = 2; written.count(AfxMapPath(file)) != 0; ++n) {
            CString suffix;
            suffix.Format(" (%d)", n);
            file = folder + "\\" + name + suffix + ".exp";
        }
        written.insert(AfxMapPath(file));
        m_strExportFile = file;
        OnStartExport();
    };
    // Every failed well is listed; a file that could not be written is not called a database
    // error. `why` says what failed where no export has told it. TRUE when the user answers No:
    // the run ends.
    auto stopAfterFailure = [this](const CString& why = CString()) {
        m_arrErrors.Add("Well: " + m_strWellName + " | UWI: " + m_strUWI + " | Log Name: " + m_strLogName + "\n");
        return ::MessageBox(nullptr,
                            "Error exporting well " + m_strUWI + (why.IsEmpty() ? CString() : "\n" + why) +
                                "\nDo you wish to continue?",
                            m_strLastFileError.IsEmpty() ? "Database Error" : kExportFailure,
                            MB_YESNOCANCEL | MB_ICONERROR) == IDNO;
    };

    // The wells' exports share what each table holds: a table is read once for the batch
    // instead of once per well.
    CKeyPresence presence(m_pDatabase);
    struct Shared {
        CKeyPresence*& pointer;
        ~Shared() { pointer = nullptr; }
    } shared{m_pKeyPresence = &presence};
    BOOL endedByNo = FALSE;
    CString brokenOff;   // the error that ended the walk over the wells before its end
    try {
        // Read for the screen: a well or log row holding a text the program cannot hold is
        // shown with '?' in the error list and the box, never exported or used as a key.
        CWellSet wells(m_pDatabase);
        wells.m_strServerKind = m_strServerKind;
        wells.m_bReadForScreen = TRUE;
        CProjectSet logs(m_pDatabase);
        logs.m_strServerKind = m_strServerKind;
        logs.m_bReadForScreen = TRUE;
        if (wells.Open()) {
            m_bTodaysInterval = FALSE;
            m_bMorningReport = FALSE;
            m_bLogConfiguration = TRUE;
            m_bEntireWell = TRUE;
            m_dTodayTop = m_dTodayBase = 0;
            m_strMorningFrom.Empty();
            m_strMorningTo.Empty();
            for (; !wells.IsEOF() && !endedByNo; wells.MoveNext()) {
                m_bEntireWell = TRUE;
                CString uwi = wells.m_UWI;
                if (uwi.Find("SYSTEM") >= 0)
                    continue;
                m_bBatch = TRUE;
                m_strWellName = wells.m_WELL_NAME;
                m_strUWI = uwi;
                m_strUnits = wells.m_STORAGE_UNITS;   // each well's own units
                m_strLogName.Empty();
                m_strLastFileError.Empty();
                if (wells.IsRowShownOnly()) {
                    endedByNo = stopAfterFailure(UnreadablePlaceText(wells.GetShownOnlyPlace()));
                    continue;
                }
                try {
                    logs.m_strFilter = CKeyFilter().Text("PRIMARY_UWI = ", uwi);
                    logs.Open();
                    if (logs.IsEOF()) {
                        m_strLogType.Empty();
                        m_strComments.Empty();
                        exportFile(m_strWellName);
                        if (!m_bLastExportOk && stopAfterFailure())
                            endedByNo = TRUE;
                    }
                    while (!endedByNo && !logs.IsEOF()) {
                        m_strLogType = logs.m_OBJ_TYPE;
                        m_strLogName = logs.m_ID;
                        m_strComments.Empty();
                        if (logs.IsRowShownOnly()) {
                            m_strLastFileError.Empty();
                            const CString why = UnreadablePlaceText(logs.GetShownOnlyPlace() + ", log " + logs.m_ID);
                            logs.MoveNext();
                            endedByNo = stopAfterFailure(why);
                            continue;
                        }
                        m_strExportFile = logs.m_ID;
                        SanitizeFileName();
                        CString name = m_strExportFile;
                        logs.MoveNext();
                        exportFile(name);
                        if (!m_bLastExportOk && stopAfterFailure())
                            endedByNo = TRUE;
                    }
                } catch (CDBException& e) {
                    // The well's logs could not be read: the well fails, the run goes on.
                    m_strLastFileError.Empty();
                    endedByNo = stopAfterFailure(e.m_strError);
                }
                logs.Close();
            }
            wells.Close();
        }
    } catch (CDBException& e) {
        brokenOff = e.m_strError;
        m_arrErrors.Add("Wells not read: " + brokenOff + "\n");
        ::MessageBox(nullptr, e.m_strError, "", MB_OK | MB_ICONERROR);
    }
    if (endedByNo) {
        m_strBackupFolder.Empty();
        m_bBatch = FALSE;
        return;
    }
    if (!m_bBackupAll && brokenOff.IsEmpty())
        ::MessageBox(nullptr, "Finished exporting all wells to path " + folder, kSystemMessage, MB_OK | MB_ICONINFORMATION);
    else if (!m_bBackupAll)
        ::MessageBox(nullptr, "Exporting all wells to path " + folder + " stopped before the last well.", kExportFailure,
                     MB_OK | MB_ICONERROR);
    m_bBatch = FALSE;
    if (m_arrErrors.IsEmpty())
        return;
    // Text mode: every line end is written as CR LF.
    const CString logPath = ErrorLogPath();
    std::ofstream log(AfxMapPath(logPath).GetString(), std::ios::binary | std::ios::trunc);
    if (!log) {
        if (!m_bBackupAll)
            ::MessageBox(nullptr, "Failed to create error log!\n" + logPath + ": " + AfxWhyCannotCreate(logPath), "",
                         MB_OK | MB_ICONERROR);
        m_strBackupFolder.Empty();
        return;
    }
    for (int i = 0; i < m_arrErrors.GetSize(); ++i) {
        CString line = m_arrErrors[i];
        line.Replace("\n", "\r\n");
        log << line.GetString();
    }
    log.close();
    if (!m_bBackupAll)
        MessageBox("An error log was created.\n" + logPath, kSystemMessage, MB_OK | MB_ICONINFORMATION);
}

// ------------------------------------------------------------------------------- Backup All

void CExportDlg::OnBackupAll() {
    // On every way out: the flags reset, and the fields show again what they showed before (the
    // library steps write each file's name into the controls).
    struct Reset {
        CExportDlg& dlg;
        DialogFields before;
        BOOL controlsWritten = FALSE;
        ~Reset() {
            dlg.m_strBackupFolder.Empty();
            dlg.m_bBackupAll = FALSE;
            before.Restore(dlg);
            if (controlsWritten && AfxIsWindow(dlg.m_hWnd))
                dlg.UpdateData(FALSE);
        }
    } reset{*this, DialogFields(*this)};
    if (MessageBox("This will export all the information of your current setup,\nincluding wells, symbols, dictionary "
                   "terms and user created items.\n\n Warning: All well files in the selected directory previously\n"
                   "exported using this feature will be overwritten\n\nDo you wish to continue?",
                   kSystemMessage, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    m_bBackupAll = TRUE;
    m_strBackupFolder.Empty();
    OnExportAllWells();
    if (m_strBackupFolder.IsEmpty()) {
        MessageBox("Exporting All Wells failed, Backup will now exit", kExportFailure, MB_OK | MB_ICONERROR);
        return;
    }
    CTime now = CTime::GetCurrentTime();
    m_strExportFile = m_strBackupFolder + now.Format("OmbrasuiteSymbols-%b%d-%y.exp");
    reset.controlsWritten = TRUE;
    UpdateData(FALSE);
    if (!RunLibraryExport(runSymbols)) {
        MessageBox("Exporting Symbols failed, Backup will now exit" + FailedWellsText(m_arrErrors), kExportFailure,
                   MB_OK | MB_ICONERROR);
        return;
    }
    // Wells that failed and that the user chose to go on past are in the error log.
    BOOL succeeded = m_arrErrors.IsEmpty();
    m_strExportFile = m_strBackupFolder + now.Format("GenericCategories-%b%d-%y.exp");
    UpdateData(FALSE);
    succeeded &= RunLibraryExport(runGenericCategories);
    m_strExportFile = m_strBackupFolder + now.Format("GeoDictionary-%b%d-%y.exp");
    UpdateData(FALSE);
    succeeded &= RunLibraryExport(runGeologyDictionary);
    m_strExportFile = m_strBackupFolder + now.Format("zqgeology32-%b%d-%y.ibf");
    succeeded &= BackupIniFile();
    // A backup that missed a part is not reported as finished successfully: the failing step has
    // told why, and the end says that the backup is incomplete.
    if (succeeded) {
        MessageBox("Backup Export finished successfully", "Export Backup Finished", MB_OK);
        return;
    }
    MessageBox("Backup Export finished with errors: the backup is incomplete." + FailedWellsText(m_arrErrors),
               "Export Backup Finished", MB_OK | MB_ICONWARNING);
}

BOOL CExportDlg::BackupIniFile() {
    CWinApp* app = AfxGetApp();
    CString source = app ? app->m_pszProfileName : CString();
    std::ifstream in(source.GetString(), std::ios::binary);
    if (source.IsEmpty() || !in) {
        AfxMessageBox("Failed to open " + source, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        AfxMessageBox("File " + source + " contains no data", MB_OK | MB_ICONERROR);
        return FALSE;
    }
    in.close();
    CString target = AfxMapPath(m_strExportFile);
    std::ofstream out(target.GetString(), std::ios::binary | std::ios::trunc);
    if (!out) {
        AfxMessageBox("Failed to create " + m_strExportFile, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        AfxMessageBox("Failed to open " + m_strExportFile, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    return TRUE;
}
