// The Export dialog under test: the finder, the lookup and the export itself replaced by what a
// test sets, every engine the dialog runs captured as it was handed over, and a database with the
// tables the dialog reads.
#pragma once

#include "app/ExportDlg.h"
#include "app/resources/resource.h"
#include "recordsets/CoreSets.h"
#include "recordsets/CurveSets.h"
#include "recordsets/FormationSets.h"
#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"
#include "tests/app/AppTestKit.h"
#include "tools/SchemaSql.h"
#include "transfer/ImportExport.h"
#include "transfer/ProgressDlg.h"
#include "platform/odbc/SqlText.h"

#include <functional>
#include <string>
#include <vector>

namespace app_test {

// What the dialog handed an engine.
struct CapturedExport {
    std::string file, uwi, logId, wellName, storageUnits, databaseUnits, serverKind, description, password, home;
    BOOL logConfiguration, entireWell, todaysInterval, morningReport, surveyViews;
    BOOL systemSymbols, geologyDictionary, genericCategories;
    double todayTop, todayBase;
    std::string morningFrom, morningTo;
    std::vector<std::string> tops, bases, intervalData, recordData;
    std::string subject;   // the progress dialog's message line
};

inline std::vector<std::string> Strings(const CStringArray& array) {
    std::vector<std::string> out;
    for (int i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i].GetString());
    return out;
}

class CTestExportDlg : public CExportDlg {
public:
    std::vector<CapturedExport> exports;
    // The export's result (default TRUE); it may raise the user abort, as a cancel does.
    std::function<BOOL(const CapturedExport&)> onExport;
    // A failure of the export file instead (the engine's message), when it gives a text.
    std::function<CString(const CapturedExport&)> fileError;
    // The engine's own export, after onExport (when set) let it go on.
    BOOL realExport = FALSE;
    // The finder's and the lookup's answers; with realFinder, the finder itself runs.
    BOOL realFinder = FALSE;
    INT_PTR finderResult = IDCANCEL;
    CString finderLog, finderRecent, finderUWI;
    BOOL realLookup = FALSE;   // the lookup dialog itself runs
    INT_PTR lookupResult = IDCANCEL;
    CString lookupUWI;
    TIMESTAMP_STRUCT lookupDate{};
    std::vector<std::string> lookups;   // captions shown

protected:
    BOOL RunExport(CImportExport& e) override {
        CapturedExport c{e.m_strExportFile.GetString(), e.m_strUWI.GetString(), e.m_strLogID.GetString(),
                         e.m_strWellName.GetString(), e.m_strStorageUnits.GetString(), e.m_strDatabaseUnits.GetString(),
                         e.m_strServerKind.GetString(), e.m_strDescription.GetString(), e.m_strPassword.GetString(),
                         e.m_strHomeDirectory.GetString(), e.m_bLogConfiguration, e.m_bEntireWell, e.m_bTodaysInterval,
                         e.m_bMorningReport, e.m_bSurveyViews, e.m_bSystemSymbolsOnly, e.m_bGeologyDictionary,
                         e.m_bGenericCategoriesOnly, e.m_dTodayTop, e.m_dTodayBase, e.m_strMorningFrom.GetString(),
                         e.m_strMorningTo.GetString(), Strings(e.m_arrIntervalTops), Strings(e.m_arrIntervalBases),
                         Strings(e.m_arrIntervalData), Strings(e.m_arrRecordData), ""};
        if (e.m_pProgressDlg) {
            CString subject;
            e.m_pProgressDlg->GetDlgItemText(IDC_PROGRESS_SUBJECT, subject);
            c.subject = subject.GetString();
        }
        exports.push_back(c);
        e.TestCancel();
        if (fileError && !(e.m_strFileError = fileError(c)).IsEmpty())
            return FALSE;
        if (onExport && !onExport(c))
            return FALSE;
        return realExport ? CExportDlg::RunExport(e) : TRUE;
    }
    INT_PTR RunLogFinder(CString& log, CString& recent, CString& uwi) override {
        if (realFinder)
            return CExportDlg::RunLogFinder(log, recent, uwi);
        log = finderLog;
        recent = finderRecent;
        uwi = finderUWI;
        return finderResult;
    }
    INT_PTR RunLookup(LookupKind kind, const CString& caption, CWnd* parent, CString& uwi,
                      TIMESTAMP_STRUCT& date) override {
        lookups.push_back(caption.GetString());
        if (realLookup)
            return CExportDlg::RunLookup(kind, caption, parent, uwi, date);
        uwi = lookupUWI;
        date = lookupDate;
        return lookupResult;
    }
};

// The tables the Export dialog reads, and a few rows.
class ExportDlgDatabaseTest : public xfer_test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        CWellSet well(&Db());
        CWellSectionSet section(&Db());
        CProjectSet project(&Db());
        CWellCoreSet core(&Db());
        CDigitalCurveSet curve(&Db());
        CFormationSet formation(&Db());
        for (CRecordset* set : std::initializer_list<CRecordset*>{&well, &section, &project, &core, &curve, &formation})
            CreateTable(Db(), *set);
    }
    void AddWell(const char* uwi, const char* name, const char* units = "Metric", const char* direction = "") {
        Execute({CString("INSERT INTO ZQ_WELL (UWI, WELL_NAME, STORAGE_UNITS, HOLE_DIRECTION) VALUES (") +
                 AfxSqlQuoteText(uwi) + ", " + AfxSqlQuoteText(name) + ", " + AfxSqlQuoteText(units) + ", " +
                 AfxSqlQuoteText(direction) + ")"});
    }
    void AddLog(const char* id, const char* uwi, const char* type = "HORZ") {
        Execute({CString("INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES (") + AfxSqlQuoteText(id) + ", " +
                 AfxSqlQuoteText(uwi) + ", " + AfxSqlQuoteText(type) + ")"});
    }
    // Runs the dialog on the test's database; `script` acts on it, then Exit ends it.
    void Run(CTestExportDlg& dlg, const std::function<void(CTestExportDlg&)>& script) {
        dlg.m_pDatabase = &Db();
        dlg.m_strServerKind = ServerKind();
        dlg.m_strDatabaseUnits = "M";
        m_ui.OnModal(IDD_EXPORT, [&](CDialog&) {
            script(dlg);
            dlg.UserClick(IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ("", m_ui.Unused());
        EXPECT_TRUE(m_ui.TakeFailures().empty());
    }

    CScratch m_scratch;
    CTestApp m_app{m_scratch, "[General]\r\nHome Directory=/home/geo\\\r\n"};
    CScriptedUiDriver m_ui;
};

}  // namespace app_test
