// The Import dialog with the real engine, through the scripted driver: a well of every table,
// exported by the engine, imported by Start Import into the test's database. The run must leave
// what a direct import of the file with the same settings leaves, and must not end with the
// success message when a table of the file could not be stored.
#include "tests/app/WellRoundTripKit.h"

#include "app/ImportDlg.h"
#include "app/TransferSettings.h"
#include "app/resources/resource.h"
#include "recordsets/AnnotationSets.h"
#include "tests/app/AppTestKit.h"
#include "tests/transfer/ImportTestSupport.h"
#include "transfer/ImportExport.h"
#include "transfer/ProgressDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

const char kQuestion[] = "Do you really want to IMPORT the highlighted files?";
const char kEntireWell[] = "About to IMPORT ENTIRE WELL data. All information associated with this well in the "
                           "database will be OVERWRITTEN. Continue?";
const char kWrongPassword[] = "Wrong password. Password may be case sensitive.";
const char kIgnoreLater[] = "Do you wish to ignore 'IMPORT ENTIRE WELL...' message for subsequent wells if two or "
                            "more export files are selected?";

// What the final message says one file left: the tables stored, in order, and the one that was
// left as it was.
struct FileAccount {
    std::vector<std::string> stored;
    std::string leftAsItWas;
};

FileAccount ReadAccount(const CString& message, const CString& file) {
    FileAccount account;
    const std::string text = message.GetString();
    const std::string head = "\nPartly imported: " + std::string(file.GetString()) + ": ";
    size_t at = text.find(head);
    if (at == std::string::npos)
        return account;
    const size_t end = text.find('\n', at + 1);
    std::string line = text.substr(at + head.size(), end == std::string::npos ? std::string::npos : end - at - head.size());
    const size_t list = line.find(" stored: ");
    if (list == std::string::npos)
        return account;
    line = line.substr(list + 9);
    const size_t listEnd = line.find_first_of(";.");
    std::string names = line.substr(0, listEnd);
    for (size_t start = 0; start <= names.size();) {
        const size_t comma = names.find(", ", start);
        account.stored.push_back(names.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 2;
    }
    const std::string failed = " failed and was left as it was";
    const size_t mark = line.find(failed);
    if (listEnd != std::string::npos && line[listEnd] == ';' && mark != std::string::npos)
        account.leftAsItWas = line.substr(listEnd + 2, mark - listEnd - 2);
    return account;
}

// The stream inside an export file of the tests' own (kRoundTripPassword), as bytes.
bool ReadStream(const CString& file, std::string& bytes) {
    CImportExport unpacker;
    CString stream;
    if (!unpacker.ExpandExportFile(file, stream, app_test::kRoundTripPassword, TRUE, nullptr))
        return false;
    bytes = export_test::ReadFile(AfxMapPath(stream).str());
    return true;
}

class ImportDlgEngineTest : public xfer_test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_source = std::make_unique<xfer_test::CTestDatabase>(xfer_test::DatabaseKind::SQLite);
        m_source->Open(m_sourceDb);
        app_test::CreateWholeSchema(m_sourceDb);
        app_test::FillWell(m_sourceDb);
        ASSERT_TRUE(app_test::ExportWell(m_sourceDb, SERVER_JET, m_file));
        app_test::CreateWholeSchema(Db());
    }
    void TearDown() override {
        if (m_sourceDb.IsOpen())
            m_sourceDb.Close();
        m_source.reset();
        DatabaseTest::TearDown();
    }
    // Runs the dialog on the test's database with the file's password already entered; `script`
    // acts on it, then Exit ends it.
    void Run(const std::function<void(CImportDlg&)>& script, const CString& password = app_test::kRoundTripPassword) {
        CImportDlg dlg;
        dlg.m_pDatabase = &Db();
        dlg.m_strServerKind = ServerKind();
        dlg.m_strDatabaseUnits = "M";
        dlg.m_strCurrentPassword = password;
        m_ui.OnModal(IDD_IMPORT, [&](CDialog&) {
            ASSERT_GE(dlg.m_lbFiles.GetCount(), 1);
            script(dlg);
            dlg.UserClick(IDCANCEL);
        });
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ("", m_ui.Unused());
        EXPECT_TRUE(m_ui.TakeFailures().empty());
    }

    // Runs Start Import on the file: with `whole` it ends with the success message; otherwise the
    // engine's error box is answered first. The final message.
    CString ImportFile(BOOL whole) {
        Run([&](CImportDlg& d) {
            d.UserClick(IDC_IMPORT_ALL);
            m_ui.ExpectBox(kQuestion, IDYES);
            m_ui.ExpectBox(kEntireWell, IDYES);
            if (whole) {
                m_ui.ExpectBox("Data has been imported successfully.", IDOK);
            } else {
                m_ui.AnswerBox(IDOK);   // the engine's error
                m_ui.AnswerBox(IDOK);   // the final message
            }
            d.UserClick(IDC_IMPORT_START);
        });
        return m_ui.Boxes().back().text;
    }
    CString ImportFailing() { return ImportFile(FALSE); }
    void ImportWhole() { ImportFile(TRUE); }

    // The database agrees with the account: each table named stored holds what the file holds,
    // every other table (the failed one and those not reached) what it held before. Every table
    // the run changed is named, the well's extension tables too.
    void ExpectDatabaseAgrees(const FileAccount& account, const std::map<std::string, long>& before) {
        const std::map<std::string, long> inFile = app_test::ExpectedAfterImport(app_test::Counts(m_sourceDb), ServerKind());
        const auto stored = [&](const std::string& table) {
            return std::find(account.stored.begin(), account.stored.end(), table) != account.stored.end();
        };
        for (const auto& [table, rows] : app_test::Counts(Db())) {
            if (stored(table))
                EXPECT_EQ(inFile.at(table), rows) << table << " is said to be stored";
            else
                EXPECT_EQ(before.at(table), rows) << table << " is not said to be stored";
        }
        EXPECT_FALSE(stored(account.leftAsItWas));
    }

    app_test::CScratch m_scratch;
    app_test::CTestApp m_app{m_scratch, "[General]\r\nExport Directory=" + m_scratch.Path() + "/\r\n"};
    CScriptedUiDriver m_ui;
    const CString m_file = m_scratch.File("W1.exp");
    std::unique_ptr<xfer_test::CTestDatabase> m_source;
    CDatabase m_sourceDb;
};

TEST_P(ImportDlgEngineTest, StartImportLeavesWhatADirectImportLeaves) {
    xfer_test::CTestDatabase direct(Kind());
    CDatabase directDb;
    direct.Open(directDb);
    app_test::CreateWholeSchema(directDb);
    ASSERT_EQ(1, app_test::ImportDirectly(directDb, ServerKind(), m_file, AfxGetHomeDirectory()));

    ImportWhole();
    const std::map<std::string, long> imported = app_test::Counts(Db());
    EXPECT_EQ(app_test::Counts(directDb), imported);
    const std::map<std::string, long> expected = app_test::ExpectedAfterImport(app_test::Counts(m_sourceDb), ServerKind());
    for (const auto& [table, rows] : expected)
        EXPECT_EQ(rows, imported.at(table)) << table;
    directDb.Close();
}

TEST_P(ImportDlgEngineTest, ATableThatCannotBeStoredIsNotReportedAsSuccess) {
    Execute({"DROP TABLE ZQ_FORMATION"});
    Run([&](CImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox(kQuestion, IDYES);
        m_ui.ExpectBox(kEntireWell, IDYES);
        m_ui.AnswerBox(IDOK);   // the database's own error text
        // The body failed: no password is asked for; the final message begins with that error.
        m_ui.AnswerBox(IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    const std::vector<CScriptedUiDriver::Box>& boxes = m_ui.Boxes();
    ASSERT_GE(boxes.size(), 2u);
    const CScriptedUiDriver::Box& error = boxes[boxes.size() - 2];
    EXPECT_FALSE(error.text.IsEmpty());
    EXPECT_EQ(0, boxes.back().text.Find(error.text + "\n\nPartly imported: ")) << boxes.back().text;
    EXPECT_EQ("System Message", boxes.back().caption);
    // The sections before the failed one stay; none after it was read.
    EXPECT_EQ(1, CountRows("ZQ_WELL"));
    EXPECT_EQ(0, CountRows("ZQ_LOG_LAYER"));
}

// A survey view that cannot be written (the test's settings name no home directory) leaves every
// table of the file stored, yet the file is imported only in part: its line says what was not
// written, and the run ends as one that did not succeed.
TEST_P(ImportDlgEngineTest, AViewNotWrittenLeavesTheFilePartlyImported) {
    {
        std::string bytes;
        ASSERT_TRUE(ReadStream(m_file, bytes));
        const size_t body = bytes.find("\x07[TABLE]");
        ASSERT_NE(std::string::npos, body);
        import_test::Bytes view;
        import_test::View(view, "plan.bmp", "BM");
        bytes.insert(body, view.str());
        import_test::Pack(bytes, m_file.GetString(), app_test::kRoundTripPassword);
    }
    const std::map<std::string, long> before = app_test::Counts(Db());
    const CString final = ImportFailing();
    const CString why = "Failed to open \\SurveyViews\\W1\\plan.bmp: no home directory is set";
    EXPECT_EQ(why + ".", m_ui.Boxes()[m_ui.Boxes().size() - 2].text);
    EXPECT_EQ(0, final.Find(why + ".\n\nPartly imported: " + m_file + ": " + why + "; ")) << final;
    EXPECT_EQ(-1, final.Find("left as it was")) << final;
    EXPECT_EQ(-1, final.Find("the rest of the file")) << final;
    EXPECT_EQ((UINT)(MB_OK | MB_ICONERROR), m_ui.Boxes().back().type);
    const FileAccount account = ReadAccount(final, m_file);
    EXPECT_GE(account.stored.size(), 80u) << final;
    ExpectDatabaseAgrees(account, before);
}

// The export upper-cases every password: the one typed in lower case opens the file, and the
// dialog keeps the form that did. A file the current password does not open is asked for at
// once; a password typed that opens it in neither form is told before the prompt comes back.
TEST_P(ImportDlgEngineTest, PasswordsTriedAsTypedAndInUpperCase) {
    CString kept;
    Run(
        [&](CImportDlg& d) {
            d.UserClick(IDC_IMPORT_ALL);
            m_ui.ExpectBox(kQuestion, IDYES);
            m_ui.ExpectBox(kEntireWell, IDYES);
            m_ui.ExpectBox("Data has been imported successfully.", IDOK);
            d.UserClick(IDC_IMPORT_START);
            kept = d.m_strCurrentPassword;
        },
        "pw");
    EXPECT_EQ("PW", kept);
    EXPECT_EQ(1, CountRows("ZQ_WELL"));

    int prompts = 0;
    size_t boxesBefore = 0;
    Run(
        [&](CImportDlg& d) {
            m_ui.OnModal(IDD_EXPORT_PASSWORD, [&](CDialog& prompt) {
                ++prompts;
                EXPECT_EQ(boxesBefore, m_ui.Boxes().size()) << "a message before the first prompt";
                prompt.UserType(IDC_PASSWORD_TEXT, "wrong");
                prompt.UserClick(IDOK);
            });
            m_ui.ExpectBox(kWrongPassword, IDOK);
            m_ui.OnModal(IDD_EXPORT_PASSWORD, [&](CDialog& prompt) {
                ++prompts;
                prompt.UserType(IDC_PASSWORD_TEXT, "pw");
                prompt.UserClick(IDOK);
            });
            boxesBefore = m_ui.Boxes().size();
            d.UserSelect(IDC_IMPORT_FILES, 0);
            kept = d.m_strCurrentPassword;
        },
        "bad");
    EXPECT_EQ(2, prompts);
    EXPECT_EQ("PW", kept);
}

// Whether to leave the entire-well question out for the files that follow is asked only of a run
// of two or more files: one file highlighted of two listed is not asked it; with both, Yes leaves
// the question out for the second.
TEST_P(ImportDlgEngineTest, LaterFilesAreOfferedOnlyToARunOfSeveralFiles) {
    ASSERT_TRUE(app_test::ExportWell(m_sourceDb, SERVER_JET, m_scratch.File("W2.exp")));
    Run([&](CImportDlg& d) {
        ASSERT_EQ(2, d.m_lbFiles.GetCount());
        d.UserSelect(IDC_IMPORT_FILES, 0);
        m_ui.ExpectBox(kQuestion, IDYES);
        m_ui.ExpectBox(kEntireWell, IDYES);
        m_ui.ExpectBox("Data has been imported successfully.", IDOK);
        d.UserClick(IDC_IMPORT_START);
        EXPECT_EQ("", m_ui.Unused());

        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox(kQuestion, IDYES);
        m_ui.ExpectBox(kEntireWell, IDYES);
        m_ui.ExpectBox(kIgnoreLater, IDYES);
        m_ui.ExpectBox("Data has been imported successfully.", IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    EXPECT_EQ(1, CountRows("ZQ_WELL"));
}

// A file that is no export file, or a damaged one, is said to be so and ends the run as a
// failure with that text; no password is asked for. The file was spoiled after it was listed, and
// a good file was imported before it: the final message gives each file its line.
TEST_P(ImportDlgEngineTest, AFileThatIsNoExportFileIsToldAndNotAskedForAPassword) {
    const CString second = m_scratch.File("W2.exp");
    // The stream of the file, cut where the options of its header begin.
    const auto cutInHeader = [](const CString& file) {
        std::string bytes;
        ASSERT_TRUE(ReadStream(file, bytes));
        const size_t options = bytes.find("[EXPORT OPTIONS]");
        ASSERT_NE(std::string::npos, options);
        bytes.resize(options);
        import_test::Pack(bytes, file.GetString(), app_test::kRoundTripPassword);
    };
    struct Case {
        const char* name;
        std::function<void(const CString&)> spoil;
        const char* text;
    } cases[] = {
        {"a text file", [](const CString& file) { std::ofstream(file.GetString(), std::ios::trunc) << "just some notes\n"; },
         "Invalid export file."},
        {"a cut file", [](const CString& file) { std::filesystem::resize_file(file.GetString(), std::filesystem::file_size(file.GetString()) / 2); },
         "Corrupted export file."},
        {"a stream cut in its header", cutInHeader, "Export file is damaged or incomplete."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app_test::ExportWell(m_sourceDb, SERVER_JET, second));
        Run([&](CImportDlg& d) {
            ASSERT_EQ(2, d.m_lbFiles.GetCount());
            c.spoil(second);
            d.UserClick(IDC_IMPORT_ALL);
            m_ui.ExpectBox(kQuestion, IDYES);
            m_ui.ExpectBox(kEntireWell, IDYES);
            m_ui.ExpectBox(kIgnoreLater, IDNO);   // two files are highlighted
            m_ui.ExpectBox(c.text, IDOK);   // the engine's box
            const CString why = CString(c.text).Left(static_cast<int>(std::strlen(c.text)) - 1);
            m_ui.ExpectBox(c.text + CString("\n\nImported: ") + m_file + "\nNot imported: " + second + ": " + why + ".",
                           IDOK);
            d.UserClick(IDC_IMPORT_START);
        });
        EXPECT_EQ(1, CountRows("ZQ_WELL"));
    }
}

// A database that another program holds locked stops the file before its first table: the
// message says so and that nothing of the file was stored.
TEST_P(ImportDlgEngineTest, ALockedDatabaseIsNamedInTheFilesLine) {
    if (!IsSQLite())
        GTEST_SKIP() << "a PostgreSQL server has no lock of the whole database";
    CDatabase holder;
    Database().Open(holder);
    holder.ExecuteSQL("BEGIN IMMEDIATE");
    holder.ExecuteSQL("INSERT INTO ZQ_WELL (UWI) VALUES ('W9')");
    const CString final = ImportFailing();
    holder.ExecuteSQL("ROLLBACK");
    holder.Close();
    const char kInUse[] = "Another program is using the database: it did not become free within ";
    EXPECT_EQ(0, final.Find(kInUse)) << final;
    EXPECT_GT(final.Find("\n\nNot imported: " + m_file + ": " + kInUse), 0) << final;
    EXPECT_TRUE(std::string(final.GetString())
                    .ends_with(" seconds; nothing stored; ZQ_WELL failed and was left as it was; the rest of the "
                               "file was not read."))
        << final;
    EXPECT_EQ(0, CountRows("ZQ_WELL"));
}

// Cancel inside a long table section: the run stops at the engine's next test in that section;
// that table is rolled back (it keeps the rows it had), the tables committed before stay as in
// the file, and the final message says so. Meanwhile the bar shows the share of the file read.
TEST_P(ImportDlgEngineTest, CancelInsideALongSectionLeavesEachTableAsBeforeOrAsInTheFile) {
    // Before: the well as the small file has it, one row in each table.
    ASSERT_EQ(1, app_test::ImportDirectly(Db(), ServerKind(), m_file, AfxGetHomeDirectory()));
    const std::map<std::string, long> before = app_test::Counts(Db());
    // The file: the same well with many survey points.
    const char* kLong = "ZQ_DIRECTIONAL_SURVEY_POINT";
    app_test::AddGeneratedRows(m_sourceDb, kLong, 30000);
    // "As in the file": what a whole import of the file leaves over the same rows.
    xfer_test::CTestDatabase reference(Kind());
    CDatabase referenceDb;
    reference.Open(referenceDb);
    app_test::CreateWholeSchema(referenceDb);
    ASSERT_EQ(1, app_test::ImportDirectly(referenceDb, ServerKind(), m_file, AfxGetHomeDirectory()));
    ASSERT_TRUE(app_test::ExportWell(m_sourceDb, SERVER_JET, m_file));
    ASSERT_EQ(1, app_test::ImportDirectly(referenceDb, ServerKind(), m_file, AfxGetHomeDirectory()));
    const std::map<std::string, long> inFile = app_test::Counts(referenceDb);
    referenceDb.Close();
    ASSERT_NE(before.at(kLong), inFile.at(kLong));

    std::vector<int> percents;
    BOOL cancelled = FALSE;
    CString recordAtCancel;
    m_ui.OnEachPump([&] {
        CProgressDlg* progress = CImportDlg::s_pImportProgress;
        if (!progress || cancelled)
            return;
        percents.push_back(progress->m_wndStatus.GetPercent());
        CString record;
        progress->m_wndRecord.GetWindowText(record);
        if (progress->m_wndStatus.GetText() == kLong && record.Find("Inserting Record [") == 0 &&
            record != "Inserting Record [1]...") {
            recordAtCancel = record;
            cancelled = TRUE;
            progress->UserClick(IDCANCEL);
        }
    });
    Run([&](CImportDlg& d) {
        d.UserClick(IDC_IMPORT_ALL);
        m_ui.ExpectBox(kQuestion, IDYES);
        m_ui.ExpectBox(kEntireWell, IDYES);
        m_ui.AnswerBox(IDOK);
        d.UserClick(IDC_IMPORT_START);
    });
    m_ui.OnEachPump(nullptr);
    ASSERT_TRUE(cancelled) << "the run never reached the long section between two records";
    const CString final = m_ui.Boxes().back().text;
    EXPECT_EQ(0, final.Find("Import terminated by user. Data may be missing.\n\nPartly imported: ")) << final;
    EXPECT_GE(final.Find(CString("; ") + kLong + ", being read, was left as it was; "), 0) << final;

    const std::map<std::string, long> after = app_test::Counts(Db());
    EXPECT_EQ(before.at(kLong), after.at(kLong)) << "stopped at " << recordAtCancel;
    for (const auto& [table, rows] : after)
        EXPECT_TRUE(rows == before.at(table) || rows == inFile.at(table))
            << table << ": " << rows << " rows, before " << before.at(table) << ", in the file " << inFile.at(table);
    // The bar only moves forward and stood inside the run at the cancel.
    ASSERT_FALSE(percents.empty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GT(percents.back(), 0);
    EXPECT_LT(percents.back(), 100);
}

// A run that fails after several tables were committed says, after the error, which tables the
// file stored and which one failed and was left as it was; the database holds exactly that. The
// failure: a table refused for a log of another well, and a database error (a trigger).
TEST_P(ImportDlgEngineTest, ARefusedTableIsNamedWithTheTablesStoredBeforeIt) {
    Execute({"INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI) VALUES ('L1', 'W2')"});
    const std::map<std::string, long> before = app_test::Counts(Db());
    const CString final = ImportFailing();
    EXPECT_EQ(0, final.Find("The table ZQ_PROJECT was not imported")) << final;
    const FileAccount account = ReadAccount(final, m_file);
    EXPECT_GE(account.stored.size(), 2u) << final;
    EXPECT_EQ("ZQ_PROJECT", account.leftAsItWas) << final;
    EXPECT_GE(final.Find("; the rest of the file was not read."), 0) << final;
    ExpectDatabaseAgrees(account, before);
    EXPECT_EQ(1, CountRows("ZQ_PROJECT", "ID = 'L1' AND PRIMARY_UWI = 'W2'"));
}

// On PostgreSQL the trigger waits for the commit, which fails after the section was read whole:
// the record line never says the table was loaded while it is being rolled back.
TEST_P(ImportDlgEngineTest, ADatabaseErrorIsNamedWithTheTablesStoredBeforeIt) {
    Execute({"INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION) VALUES ('W1', 7, 'Kept')"});
    if (IsSQLite())
        Execute({"CREATE TRIGGER zq_formation_frozen BEFORE INSERT ON ZQ_FORMATION BEGIN "
                 "SELECT RAISE(ABORT, 'formation tops are frozen'); END"});
    else
        Execute({"CREATE FUNCTION zq_formation_frozen() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "RAISE EXCEPTION 'formation tops are frozen'; END $$",
                 "CREATE CONSTRAINT TRIGGER zq_formation_frozen AFTER INSERT ON ZQ_FORMATION "
                 "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION zq_formation_frozen()"});
    const std::map<std::string, long> before = app_test::Counts(Db());
    std::set<std::string> saidLoaded;   // the tables the bar named while the record line said loaded
    m_ui.OnEachPump([&] {
        if (CProgressDlg* progress = CImportDlg::s_pImportProgress) {
            CString record;
            progress->m_wndRecord.GetWindowText(record);
            if (record == "Loaded successfully.")
                saidLoaded.insert(progress->m_wndStatus.GetText().GetString());
        }
    });
    const CString final = ImportFailing();
    m_ui.OnEachPump(nullptr);
    EXPECT_EQ(0u, saidLoaded.count("ZQ_FORMATION"));
    EXPECT_GE(final.Find("formation tops are frozen"), 0) << final;
    EXPECT_LT(final.Find("formation tops are frozen"), final.Find("\n\nPartly imported: ")) << final;
    const FileAccount account = ReadAccount(final, m_file);
    EXPECT_GE(account.stored.size(), 2u) << final;
    EXPECT_EQ("ZQ_FORMATION", account.leftAsItWas) << final;
    ExpectDatabaseAgrees(account, before);
    // The row the file's delete statement would have removed is there still.
    EXPECT_EQ(1, CountRows("ZQ_FORMATION", "FORMATION = 'Kept'"));
}

// A file whose stream was cut (its container intact) ends with the engine's own text, not with
// "File Format Not Recognized", and with what the file stored before the cut.
TEST_P(ImportDlgEngineTest, ACutFileEndsWithTheEnginesText) {
    {
        std::string bytes;
        ASSERT_TRUE(ReadStream(m_file, bytes));
        bytes.resize(bytes.size() * 2 / 3);
        import_test::Pack(bytes, m_file.GetString(), app_test::kRoundTripPassword);
    }
    const std::map<std::string, long> before = app_test::Counts(Db());
    const CString final = ImportFailing();
    EXPECT_EQ(0, final.Find("Export file is damaged or incomplete.\n\nPartly imported: ")) << final;
    EXPECT_EQ(-1, final.Find("File Format Not Recognized"));
    EXPECT_EQ(-1, final.Find("the rest of the file")) << "a cut file has no rest";
    const FileAccount account = ReadAccount(final, m_file);
    EXPECT_GE(account.stored.size(), 2u) << final;
    ExpectDatabaseAgrees(account, before);
}

// The well's annotations, each as "GROUP_ID|ID|TEXT_DESC|TEXT_Y", sorted.
std::vector<std::string> Annotations(CDatabase& db) {
    CRTFAnnotationSet set(&db);
    set.m_strFilter = "UWI = 'W1'";
    EXPECT_TRUE(set.Open(CRecordset::snapshot));
    std::vector<std::string> rows;
    for (; !set.IsEOF(); set.MoveNext())
        rows.push_back(std::string(set.m_GROUP_ID.GetString()) + "|" + set.m_ID.m_strText.GetString() + "|" +
                       set.m_TEXT_DESC.GetString() + "|" + set.m_TEXT_Y.m_strText.GetString());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// ZQ_RTF_ANNOTATION stands at two places of a whole-well file (the annotations, later the
// lithology descriptions), each place its own transaction. When the second fails, the final
// message names the part stored and the part left, and says what the table holds; the table holds
// exactly that. Once the cause is gone, the same file imported again leaves the table as a whole
// import of the file into an empty database does.
TEST_P(ImportDlgEngineTest, ATableAtTwoPlacesOfAFileIsAccountedForByItsParts) {
    m_sourceDb.ExecuteSQL("INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC, TEXT_Y) VALUES "
                          "('W1', 'notes', 4, 'new note', 100), ('W1', 'lithtext', 7, 'new lith', 200)");
    ASSERT_TRUE(app_test::ExportWell(m_sourceDb, SERVER_JET, m_file));
    Execute({"INSERT INTO ZQ_RTF_ANNOTATION (UWI, GROUP_ID, ID, TEXT_DESC, TEXT_Y) VALUES "
             "('W1', 'notes', 1, 'old note', 100), ('W1', 'notes', 2, 'old note 2', 300), "
             "('W1', 'lithtext', 1, 'old lith', 200)"});
    if (IsSQLite())
        Execute({"CREATE TRIGGER zq_lithtext_frozen BEFORE INSERT ON ZQ_RTF_ANNOTATION WHEN NEW.GROUP_ID = 'lithtext' "
                 "BEGIN SELECT RAISE(ABORT, 'lithology texts are frozen'); END"});
    else
        Execute({"CREATE FUNCTION zq_lithtext_frozen() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "IF NEW.GROUP_ID = 'lithtext' THEN RAISE EXCEPTION 'lithology texts are frozen'; END IF; "
                 "RETURN NEW; END $$",
                 "CREATE CONSTRAINT TRIGGER zq_lithtext_frozen AFTER INSERT ON ZQ_RTF_ANNOTATION "
                 "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION zq_lithtext_frozen()"});
    const std::map<std::string, long> before = app_test::Counts(Db());

    const CString final = ImportFailing();
    const FileAccount account = ReadAccount(final, m_file);
    EXPECT_NE(account.stored.end(), std::find(account.stored.begin(), account.stored.end(), "ZQ_RTF_ANNOTATION (part 1)"))
        << final;
    EXPECT_EQ("ZQ_RTF_ANNOTATION (part 2)", account.leftAsItWas) << final;
    EXPECT_GE(final.Find(": lithology texts are frozen"), 0) << final;
    EXPECT_TRUE(std::string(final.GetString())
                    .ends_with("\n\nZQ_RTF_ANNOTATION stands at more than one place of " + std::string(m_file.GetString()) +
                               ", each place stored on its own: the table now holds part 1 as in the file and the rest "
                               "as it was. Once the cause is removed, importing the file again makes the table as in "
                               "the file."))
        << final;
    // Part 1 (every group but the lithology texts) as in the file, part 2 as it was.
    EXPECT_EQ(1, CountRows("ZQ_RTF_ANNOTATION", "GROUP_ID = 'notes'"));
    EXPECT_EQ(1, CountRows("ZQ_RTF_ANNOTATION", "GROUP_ID = 'notes' AND TEXT_DESC = 'new note'"));
    EXPECT_EQ(1, CountRows("ZQ_RTF_ANNOTATION", "GROUP_ID = 'lithtext'"));
    EXPECT_EQ(1, CountRows("ZQ_RTF_ANNOTATION", "GROUP_ID = 'lithtext' AND TEXT_DESC = 'old lith'"));
    for (const auto& [table, rows] : app_test::Counts(Db()))
        if (std::find(account.stored.begin(), account.stored.end(), table) == account.stored.end() &&
            table != "ZQ_RTF_ANNOTATION") {
            EXPECT_EQ(before.at(table), rows) << table << " is not said to be stored";
        }

    // The rerun, and a whole import of the file into an empty database.
    Execute({IsSQLite() ? "DROP TRIGGER zq_lithtext_frozen" : "DROP TRIGGER zq_lithtext_frozen ON ZQ_RTF_ANNOTATION"});
    ImportWhole();
    xfer_test::CTestDatabase reference(Kind());
    CDatabase referenceDb;
    reference.Open(referenceDb);
    app_test::CreateWholeSchema(referenceDb);
    ASSERT_EQ(1, app_test::ImportDirectly(referenceDb, ServerKind(), m_file, AfxGetHomeDirectory()));
    const std::vector<std::string> inFile = Annotations(referenceDb);
    referenceDb.Close();
    EXPECT_EQ(2u, inFile.size());
    EXPECT_EQ(inFile, Annotations(Db()));
}

// Files... with a file that is no export file lists it as such; with a file the current password
// does not open, the prompt comes first, without a message.
TEST_P(ImportDlgEngineTest, FilesListsAnInvalidFileAndAsksForAPasswordAtOnce) {
    const CString notes = m_scratch.File("notes.exp");
    std::ofstream(notes.GetString()) << "just some notes\n";
    m_ui.AnswerFileDialog({notes});
    m_ui.AnswerFileDialog({m_file});
    int prompts = 0;
    m_ui.OnModal(IDD_EXPORT_PASSWORD, [&](CDialog& prompt) {
        ++prompts;
        EXPECT_EQ(1u, m_ui.Boxes().size()) << "only the invalid file's message comes before";
        prompt.UserType(IDC_PASSWORD_TEXT, "pw");
        prompt.UserClick(IDOK);
    });
    std::vector<std::string> rows;
    Run(
        [&](CImportDlg& d) {
            d.UserClick(IDC_IMPORT_NONE);
            m_ui.ExpectBox("Invalid export file.", IDOK);
            d.UserClick(IDC_IMPORT_PICK_FILES);
            d.UserClick(IDC_IMPORT_PICK_FILES);
            rows = app_test::ListRows(d, IDC_IMPORT_FILES);
        },
        "");
    EXPECT_EQ(1, prompts);
    CString invalid = "invalid file\t" + notes;
    invalid.MakeLower();
    EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), std::string(invalid.GetString())));
}

INSTANTIATE_TEST_SUITE_P(Databases, ImportDlgEngineTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
