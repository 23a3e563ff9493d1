// The import driver against real databases: a well exported from SQLite read into each server
// kind with every table's rows equal, twice without duplicates; a wrong password, damaged streams
// and unknown tables that leave the database as it was; delete statements that reach beyond the
// file's well; the catalogue and the fix-ups of older files.
#include "tests/transfer/ImportTestSupport.h"

#include "db/DeleteStatement.h"
#include "db/ExtRecordset.h"
#include "db/WellPin.h"
#include "recordsets/AnnotationSets.h"
#include "recordsets/Catalog.h"
#include "recordsets/FormationSets.h"
#include "recordsets/LogSets.h"
#include "recordsets/SurveySets.h"
#include "recordsets/SymbolSets.h"
#include "recordsets/TrackSets.h"
#include "recordsets/WellSets.h"
#include "recordsets/WellSymbolSets.h"
#include "tests/recordsets/TableClassTestKit.h"
#include "tests/support/TestDatabase.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

using namespace import_test;

namespace {

// Every table the catalogue's classes define.
std::vector<const CRecordsetClass*> Tables()
{
    std::vector<const CRecordsetClass*> tables;
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses())
        if (entry->m_bDefinesTable)
            tables.push_back(entry);
    return tables;
}

bool HasColumn(CRecordset& set, const char* name)
{
    for (const CColumnDescriptor& c : rs_test::Columns(set))
        if (c.name == name)
            return true;
    return false;
}

// The column that ties the table's rows to a log, as the import pins them.
CString LogColumn(CExtRecordset& set)
{
    std::vector<CString> names;
    for (const CColumnDescriptor& c : rs_test::Columns(set))
        names.push_back(c.name);
    return LogKeyColumn(set.GetDefaultSQL(), names);
}

// The rows of well `n` (1 or 2) or of its log: by the log where the table is keyed by one, else by
// the UWI; empty (every row) for a library table.
CString WellFilter(CExtRecordset& set, int n)
{
    const CString log = LogColumn(set);
    CString filter;
    if (!log.IsEmpty())
        filter.Format("%s = 'L%d'", log.GetString(), n);
    else if (HasColumn(set, "UWI"))
        filter.Format("UWI = 'W%d'", n);
    return filter;
}

// The column that pins the table's rows to the file's well or log (db/WellPin.h): its log column,
// else UWI; empty for a library table.
CString PinColumn(CExtRecordset& set)
{
    const CString log = LogColumn(set);
    if (!log.IsEmpty())
        return log;
    return HasColumn(set, "UWI") ? CString("UWI") : CString();
}

// The member of the set's column.
CString* TextMember(CExtRecordset& set, const CString& column)
{
    for (const CColumnDescriptor& c : rs_test::Columns(set))
        if (c.name == column && c.valueType == CFieldExchange::valueText)
            return static_cast<CString*>(c.address);
    return nullptr;
}

// The rows of a table the filter selects, each as the bytes of its export record, sorted.
std::vector<std::string> Rows(CDatabase& db, const CRecordsetClass& entry, const CString& filter)
{
    std::unique_ptr<CExtRecordset> set(entry.Create(&db));
    set->m_strFilter = filter;
    std::vector<std::string> rows;
    if (!set->Open(CRecordset::snapshot))
        return {"<cannot open>"};
    for (; !set->IsEOF(); set->MoveNext()) {
        // Formations and annotations are numbered anew in the database they are imported into.
        if (auto* formation = dynamic_cast<CFormationSet*>(set.get()))
            formation->m_ID.SetText("");
        if (auto* annotation = dynamic_cast<CRTFAnnotationSet*>(set.get()))
            annotation->m_ID.SetText("");
        rows.push_back(rs_test::StoreRecord(*set));
    }
    set->Close();
    std::sort(rows.begin(), rows.end());
    return rows;
}

class ImportDriverTest : public xfer_test::DatabaseTest {
protected:
    // Well W1 with its log L1 of `source` (SQLite) exported whole to m_exp, password "pw".
    bool ExportWellOne(CDatabase& source)
    {
        CImportExport exporter;
        exporter.m_pDatabase = &source;
        exporter.m_strServerKind = SERVER_JET;
        exporter.m_strUWI = "W1";
        exporter.m_strLogID = "L1";
        exporter.m_strStorageUnits = "Metric";
        exporter.m_bEntireWell = TRUE;
        exporter.m_bLogConfiguration = TRUE;
        exporter.m_strExportFile = m_exp.c_str();
        exporter.m_strPassword = "pw";
        return exporter.Export();
    }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_folder.Create("import-db."));
        m_exp = m_folder.GetPath().str() + "/well.exp";
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            EXPECT_FALSE(Db().IsInTransaction());
            EXPECT_EQ(ui.Unused(), "");
        }
        DatabaseTest::TearDown();
    }

    std::unique_ptr<CImportExport> Engine()
    {
        auto e = std::make_unique<CImportExport>();
        e->m_pDatabase = &Db();
        e->m_strServerKind = ServerKind();
        e->m_strDatabaseUnits = "M";
        e->m_strExportFile = m_exp.c_str();
        e->m_strPassword = "pw";
        return e;
    }
    // Imports the file quietly with an engine of its own.
    int Import(CString* error = nullptr)
    {
        auto engine = Engine();
        const int result = engine->Import(FALSE, TRUE, error);
        EXPECT_FALSE(StreamLeft(*engine));
        return result;
    }
    void Create(std::initializer_list<const char*> classes)
    {
        for (const char* name : classes) {
            std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindClass(name)->Create(&Db()));
            CreateTable(Db(), *set);
        }
    }

    CScriptedUiDriver ui;
    CTempFolder m_folder;
    std::string m_exp;
};

bool NotFilled(const CString& table)
{
    return table == "ZQ_LINKS" || table == "ZQ_WELL_SYMBOL_STAGING";
}

// Creates every table; each holds one row of distinct values for well W1 (log L1) and, where it
// has a UWI or a log column and `otherWell` is set, one of well W2 (log L2); with `noWell`, a
// table pinned by its UWI also holds a row of an empty UWI (log L0).
void FillWells(CDatabase& db, bool otherWell, bool noWell = false)
{
    for (const CRecordsetClass* entry : Tables()) {
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        CreateTable(db, *set);
        // Links and staged symbols carry files from the home directory, which the test has not.
        if (NotFilled(set->GetDefaultSQL()))
            continue;
        for (const char* uwi : {"W1", "W2", ""}) {
            if (std::string(uwi) == "W2" && (!otherWell || WellFilter(*set, 2).IsEmpty()))
                continue;
            if (std::string(uwi).empty() && (!noWell || PinColumn(*set) != "UWI"))
                continue;
            CString names, values;
            int i = 0;
            for (const CColumnDescriptor& c : rs_test::Columns(*set)) {
                // Texts in upper case, which ORACLE gives curve and group names on import.
                CString value = rs_test::SqlLiteral(c, ++i);
                if (c.kind == CColumnDescriptor::kindText)
                    value.MakeUpper();
                if (c.name == "UWI" || c.name == "PRIMARY_UWI")
                    value = CString("'") + uwi + "'";
                else if (c.name == "PRJ_ID" || c.name == "LOG_ID" || (c.name == "ID" && set->GetDefaultSQL() == "ZQ_PROJECT"))
                    value = std::string(uwi) == "W1" ? "'L1'" : std::string(uwi) == "W2" ? "'L2'" : "'L0'";
                else if (c.name == "TOP_DEPTH")
                    value = "150";
                if (value.IsEmpty())
                    continue;
                names += (names.IsEmpty() ? "" : ", ") + rs_test::ColumnName(db, c);
                values += (values.IsEmpty() ? "" : ", ") + value;
            }
            db.ExecuteSQL("INSERT INTO " + set->GetDefaultSQL() + " (" + names + ") VALUES (" + values + ")");
        }
    }
}

// Tables an Entire Well + Log Configuration export does not write, or without rows here.
bool NotExported(const CString& table)
{
    return table == "ZQ_WELL_2" || table == "ZQ_WELL_3" || NotFilled(table);
}

TEST_P(ImportDriverTest, ExportedWellArrivesWholeOnEveryServerKindAndTwiceWithoutDuplicates)
{
    // The well exported from SQLite.
    xfer_test::CTestDatabase source(xfer_test::DatabaseKind::SQLite);
    CDatabase sourceDb;
    source.Open(sourceDb);
    FillWells(sourceDb, false);
    // A layer of the well's log may show another well's curve.
    sourceDb.ExecuteSQL("INSERT INTO ZQ_LOG_LAYER (PRJ_ID, LOG_CONFIG_ID, TRACK_ID, ID, UWI) "
                        "VALUES ('L1', 'C', 'T', 'OTHER', 'W2')");
    ASSERT_TRUE(ExportWellOne(sourceDb));
    // The target holds another well and its log, which the import leaves alone.
    FillWells(Db(), true);
    std::map<CString, std::vector<std::string>> otherWell;
    for (const CRecordsetClass* entry : Tables()) {
        std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
        const CString mine = WellFilter(*set, 1);
        if (!mine.IsEmpty())
            otherWell[entry->m_strTableName] = Rows(Db(), *entry, WellFilter(*set, 2));
        Db().ExecuteSQL("DELETE FROM " + entry->m_strTableName + (mine.IsEmpty() ? CString() : " WHERE " + mine));
    }

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        CString error;
        auto engine = Engine();
        ASSERT_EQ(engine->Import(FALSE, TRUE, &error), 1) << error.GetString();
        if (std::string(ServerKind()) != SERVER_JET) {
            EXPECT_EQ(engine->m_strWellUWIOverride, "W1");
            EXPECT_FALSE(engine->m_strWellNameOverride.IsEmpty());
        }
        // Every table the file carried rows of holds the source's rows of the well.
        std::vector<std::string> carried;
        for (const CRecordsetClass* entry : Tables()) {
            const CString table = entry->m_strTableName;
            if (NotExported(table))
                continue;
            SCOPED_TRACE(table.GetString());
            std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
            const CString filter = WellFilter(*set, 1);
            const std::vector<std::string> rows = Rows(Db(), *entry, filter);
            if (rows.empty())
                continue;
            carried.push_back(table.str());
            EXPECT_EQ(rows, Rows(sourceDb, *entry, filter));
            if (!filter.IsEmpty()) {
                EXPECT_EQ(Rows(Db(), *entry, WellFilter(*set, 2)), otherWell[table]);
            }
        }
        EXPECT_EQ(carried.size(), 85u);   // the tables of an Entire Well + Log Configuration export
        // The two extension tables of the well get one row each on the Jet server only.
        const long extension = std::string(ServerKind()) == SERVER_JET ? 1 : 0;
        EXPECT_EQ(CountRows("ZQ_WELL_2", "UWI = 'W1'"), extension);
        EXPECT_EQ(CountRows("ZQ_WELL_3", "UWI = 'W1'"), extension);
    }

    // A wrong password changes nothing.
    auto engine = Engine();
    engine->m_strPassword = "PW";
    CString error;
    EXPECT_EQ(engine->Import(FALSE, TRUE, &error), -1);
    EXPECT_EQ(CountRows("ZQ_WELL_SECTION", "UWI = 'W1'"), 1);
}

// UWI = '' names no well: the writer carries it for a table in which the well has no rows. Rows of
// an empty UWI that other files stored (a plug group of no well, an update record of an empty
// key) stay in every table, whether the statement comes from the writer, from a hand-made file of
// the well with other terms beside it, or from a file that names no well; the file's own well is
// replaced as before.
TEST_P(ImportDriverTest, AStatementThatNamesNoWellRemovesNothing)
{
    // Well W1 without surveys or percent layers: their sections carry the writer's UWI = ''.
    xfer_test::CTestDatabase source(xfer_test::DatabaseKind::SQLite);
    CDatabase sourceDb;
    source.Open(sourceDb);
    FillWells(sourceDb, false);
    sourceDb.ExecuteSQL("DELETE FROM ZQ_DIRECTIONAL_SURVEY");
    sourceDb.ExecuteSQL("DELETE FROM ZQ_PERCENT_LAYER");
    ASSERT_TRUE(ExportWellOne(sourceDb));
    // The target holds W1, W2 and, in every table pinned by its UWI, a row of no well.
    FillWells(Db(), true, true);
    std::map<CString, std::vector<std::string>> noWell, otherWell, unchanged;
    for (const CRecordsetClass* entry : Tables()) {
        std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
        const CString table = entry->m_strTableName;
        if (PinColumn(*set) == "UWI" && !NotFilled(table)) {
            noWell[table] = Rows(Db(), *entry, "UWI = ''");
            EXPECT_EQ(noWell[table].size(), 1u) << table.GetString();
        }
        if (!WellFilter(*set, 2).IsEmpty())
            otherWell[table] = Rows(Db(), *entry, WellFilter(*set, 2));
    }
    EXPECT_EQ(noWell.size(), 89u);   // every table pinned by a UWI that the test fills
    for (const char* table : {"ZQ_DIRECTIONAL_SURVEY", "ZQ_PERCENT_LAYER"})
        unchanged[table] = Rows(Db(), *CRecordsetCatalog::FindTable(table), "UWI = 'W1'");
    auto expectKept = [&] {
        for (const auto& [table, rows] : noWell)
            EXPECT_EQ(Rows(Db(), *CRecordsetCatalog::FindTable(table), "UWI = ''"), rows) << table.GetString();
        for (const auto& [table, rows] : otherWell) {
            const CRecordsetClass* entry = CRecordsetCatalog::FindTable(table);
            std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
            EXPECT_EQ(Rows(Db(), *entry, WellFilter(*set, 2)), rows) << table.GetString();
        }
    };

    // The writer's file, twice: W1 is replaced, and where its statement names no well, kept.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        CString error;
        ASSERT_EQ(Import(&error), 1) << error.GetString();
        expectKept();
        for (const CRecordsetClass* entry : Tables()) {
            const CString table = entry->m_strTableName;
            // The digit rows follow the points the curve records carry, by server kind.
            if (NotExported(table) || table == "ZQ_DIGITAL_CURVE_DIGIT")
                continue;
            SCOPED_TRACE(table.GetString());
            std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
            const CString filter = WellFilter(*set, 1);
            EXPECT_EQ(Rows(Db(), *entry, filter),
                      unchanged.count(table) ? unchanged[table] : Rows(sourceDb, *entry, filter));
        }
    }

    // Hand-made files of W1, and one that names no well, whose every section pinned by a UWI
    // carries UWI = '' alone or beside other terms: all rows stay. The one that names no well
    // carries staged symbols too, and rebuilds no symbols of an empty UWI.
    std::map<CString, std::vector<std::string>> all;
    for (const CRecordsetClass* entry : Tables())
        all[entry->m_strTableName] = Rows(Db(), *entry, "");
    for (const char* uwi : {"W1", ""}) {
        for (const char* condition : {" WHERE UWI = ''", " WHERE UWI = '' AND 1 = 1", " WHERE 1 = 1 AND UWI = '' AND UWI = 'W2'"}) {
            SCOPED_TRACE(std::string(uwi) + condition);
            Header h;
            h.uwi = uwi;
            Bytes b = h.Write();
            for (const auto& [table, rows] : noWell)
                if (CImportExport::FindCatalogClass(table) && table != "ZQ_ANNOTATION")
                    Section(b, table.str(), "DELETE FROM " + table.str() + condition);
            if (!*uwi)
                Section(b, "ZQ_WELL_SYMBOL_STAGING", "DELETE");
            Pack(b.Text("[END]").str(), m_exp);
            CString error;
            ASSERT_EQ(Import(&error), 1) << error.GetString();
            for (const CRecordsetClass* entry : Tables())
                EXPECT_EQ(Rows(Db(), *entry, ""), all[entry->m_strTableName]) << entry->m_strTableName.GetString();
        }
    }
}

// A file of well W1 with one section of ZQ_WELL_SECTION carrying the statement and no rows.
std::string OneSection(const std::string& statement, const std::string& table = "ZQ_WELL_SECTION")
{
    Bytes b = Header().Write();
    Section(b, table, statement);
    return b.Text("[END]").str();
}

TEST_P(ImportDriverTest, StatementsBeyondTheFilesWellChangeNothing)
{
    Create({"CWellSectionSet", "CFormationSet"});
    Execute({"INSERT INTO ZQ_WELL_SECTION (UWI) VALUES ('W1')", "INSERT INTO ZQ_WELL_SECTION (UWI) VALUES ('W2')",
             "INSERT INTO ZQ_FORMATION (UWI) VALUES ('W2')"});
    for (const char* statement : {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1' OR 1 = 1",
                                  "DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W2'",
                                  "DELETE FROM ZQ_WELL_SECTION WHERE UWI <> 'W1'",
                                  "DELETE FROM ZQ_WELL_SECTION WHERE 1 = 1",
                                  "DELETE FROM ZQ_WELL_SECTION",
                                  "DELETE FROM ZQ_FORMATION WHERE UWI = 'W1'",
                                  "DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1'; DELETE FROM ZQ_FORMATION"}) {
        SCOPED_TRACE(statement);
        Pack(OneSection(statement), m_exp);
        CString error;
        EXPECT_EQ(Import(&error), -4);
        EXPECT_NE(error.Find("was not imported"), -1) << error.GetString();
        EXPECT_EQ(CountRows("ZQ_WELL_SECTION"), 2);
        EXPECT_EQ(CountRows("ZQ_FORMATION"), 1);
    }
    // The refusal is shown unless quiet.
    ui.AnswerBox(IDOK);
    EXPECT_EQ(Engine()->Import(FALSE, FALSE, nullptr), -4);
    EXPECT_NE(ui.Boxes().back().text.Find("ZQ_WELL_SECTION was not imported"), -1);
    // The file's own well.
    Pack(OneSection("DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1'"), m_exp);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(CountRows("ZQ_WELL_SECTION", "UWI = 'W2'"), 1);
    EXPECT_EQ(CountRows("ZQ_WELL_SECTION"), 1);
}

// A percent fill as files before 7.1 write it: ID, a field not kept, the six colours, PATTERN,
// GRADIENT.
std::string OldPercentFill(const std::string& id, const std::string& gradient)
{
    std::string bytes = rs_test::TextField(id) + rs_test::TextField("dropped");
    for (const char* colour : {"1", "2", "3", "4", "5", "6"})
        bytes += rs_test::TextField(colour);
    return bytes + rs_test::TextField("hatch") + rs_test::TextField(gradient);
}

// The export record of the first row of well `n`'s (or its log's) in the class's table, with one
// text column outside its key changed, so that storing it would show.
// With `emptyPin` the record's pin column (PinColumn) is emptied too.
std::string ChangedRecord(CDatabase& db, const char* className, int n, bool emptyPin = false)
{
    std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindClass(className)->Create(&db));
    set->m_strFilter = WellFilter(*set, n);
    EXPECT_TRUE(set->Open(CRecordset::snapshot));
    EXPECT_FALSE(set->IsEOF()) << className;
    if (emptyPin)
        TextMember(*set, PinColumn(*set))->Empty();
    set->BuildKeyFilter();
    for (const CColumnDescriptor& c : rs_test::Columns(*set)) {
        if (c.kind == CColumnDescriptor::kindText && c.name != "UWI" && c.name != "PRIMARY_UWI" &&
            set->m_strKeyFilter.Find(c.name) < 0) {
            *static_cast<CString*>(c.address) = "CHANGED";
            break;
        }
    }
    std::string bytes = rs_test::StoreRecord(*set);
    set->Close();
    return bytes;
}

TEST_P(ImportDriverTest, AFileChangesNothingOfAnotherWellOrItsLogs)
{
    // Wells W1 and W2, logs L1 of W1 and L2 of W2, in every table.
    FillWells(Db(), true);
    std::map<CString, std::vector<std::string>> before;
    for (const CRecordsetClass* entry : Tables()) {
        std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
        if (!WellFilter(*set, 2).IsEmpty())
            before[entry->m_strTableName] = Rows(Db(), *entry, WellFilter(*set, 2));
    }
    struct Table {
        const char* table;
        const char* className;
    };
    const Table logTables[] = {{"ZQ_PROJECT", "CProjectSet"},        {"ZQ_LOG_CONFIGURATION", "CLogConfigSet"},
                               {"ZQ_LOG_TRACK", "CLogTrackSet"},     {"ZQ_LOG_LAYER", "CLogLayerSet"},
                               {"ZQ_LAYER_DISPLAY", "CLayerDisplaySet"}, {"ZQ_PERCENT_FILL", "CPercentFillSet"}};
    struct Attack {
        std::string what;
        std::string stream;
        const char* names;   // the well or log the refusal names
    };
    std::vector<Attack> attacks;
    auto file = [](const std::string& log, const std::string& uwi = "W1") {
        Header h;
        h.log = log;
        h.uwi = uwi;
        return h.Write();
    };
    // 1. Statements on the tables keyed by a log.
    for (const char* statement : {"DELETE FROM ZQ_LOG_TRACK", "DELETE FROM ZQ_PROJECT WHERE PRIMARY_UWI = 'W2'",
                                  "DELETE FROM ZQ_PERCENT_FILL WHERE LOG_ID <> 'L1'",
                                  "DELETE FROM ZQ_LAYER_DISPLAY WHERE PRJ_ID = 'L2'"}) {
        Bytes b = file("L1");
        const std::string text = statement;
        const size_t from = text.find("FROM ") + 5;
        Section(b, text.substr(from, text.find(' ', from) - from), statement);
        attacks.push_back({statement, b.Text("[END]").str(), ""});
    }
    // 2. A header naming the other well's log: neither its statements nor its records pass.
    for (const Table& t : logTables) {
        std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindClass(t.className)->Create(nullptr));
        Bytes b = file("L2");
        Section(b, t.table, std::string("DELETE FROM ") + t.table + " WHERE " + LogColumn(*set).str() + " = 'L2'");
        attacks.push_back({std::string("header log L2, statement of ") + t.table, b.Text("[END]").str(), ""});
        Bytes r = file("L2");
        Section(r, t.table, "DELETE", 1, "UPDATE").Raw(ChangedRecord(Db(), t.className, 2));
        attacks.push_back({std::string("header log L2, record of ") + t.table, r.Text("[END]").str(), "L2"});
    }
    // 2b. A header log differing from the other well's only by trailing blanks or letter case names
    // another log for the server: L2's statements and records are not the file's, in either mode,
    // nor are the statements of the old percent fills of files before 7.1.
    for (const char* log : {"L2 ", "L2  ", "l2"}) {
        for (const Table& t : logTables) {
            std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindClass(t.className)->Create(nullptr));
            Bytes b = file(log);
            Section(b, t.table, std::string("DELETE FROM ") + t.table + " WHERE " + LogColumn(*set).str() + " = 'L2'");
            attacks.push_back({"header log '" + std::string(log) + "', statement of " + t.table, b.Text("[END]").str(), ""});
            for (const char* mode : {"INSERT", "UPDATE"}) {
                Bytes r = file(log);
                Section(r, t.table, "DELETE", 1, mode).Raw(ChangedRecord(Db(), t.className, 2));
                attacks.push_back({"header log '" + std::string(log) + "', " + mode + " record of " + t.table,
                                   r.Text("[END]").str(), "L2"});
            }
        }
        Header old;
        old.version = "6.5.0.0";
        old.appVersion = false;
        old.log = log;
        Bytes b = old.Write();
        Section(b, "ZQ_PERCENT_FILL", "DELETE FROM ZQ_PERCENT_FILL WHERE LOG_ID = 'L2'", 1).Raw(OldPercentFill("F", "y"));
        Section(b, "ZQ_PROJECT", "DELETE");
        attacks.push_back({"header log '" + std::string(log) + "', old percent fills", b.Text("[END]").str(), ""});
    }
    // 3. A well record of the other well would make it the well the import stores under.
    {
        Bytes b = file("L1");
        Section(b, "ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W1'", 1, "UPDATE").Raw(ChangedRecord(Db(), "CWellSet", 2));
        Section(b, "ZQ_FORMATION", "DELETE FROM ZQ_FORMATION WHERE UWI = 'W2'");
        attacks.push_back({"well record of W2", b.Text("[END]").str(), "W2"});
    }
    // 4. Records of the other well or its log, added or written over its rows.
    std::vector<Table> recordTables = {{"ZQ_WELL_SECTION", "CWellSectionSet"},
                                       {"ZQ_FORMATION", "CFormationSet"},
                                       {"ZQ_DIGITAL_CURVE", "CDigitalCurveSet"}};
    recordTables.insert(recordTables.end(), std::begin(logTables), std::end(logTables));
    for (const Table& t : recordTables) {
        for (const char* mode : {"INSERT", "UPDATE"}) {
            Bytes b = file("L1");
            Section(b, t.table, "DELETE", 1, mode).Raw(ChangedRecord(Db(), t.className, 2));
            std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindClass(t.className)->Create(nullptr));
            attacks.push_back({std::string(mode) + " record of " + t.table, b.Text("[END]").str(),
                               LogColumn(*set).IsEmpty() ? "W2" : "L2"});
        }
    }
    // A file of the well `uwi` and the log `id` whose ZQ_PROJECT record gives the log to `owner`.
    auto logGiven = [&file](const std::string& id, const char* owner, const std::string& uwi) {
        CProjectSet log(nullptr);
        log.m_ID = id.c_str();
        log.m_PRIMARY_UWI = owner;
        Bytes b = file(id, uwi);
        Section(b, "ZQ_PROJECT", "DELETE FROM ZQ_PROJECT WHERE ID = '" + id + "'", 1).Raw(rs_test::StoreRecord(log));
        return b.Text("[END]").str();
    };
    // 4b. A file that names no well takes no log of an existing well, gives none to one, and
    // stores no record of a well.
    {
        Bytes b = file("L2", "");
        Section(b, "ZQ_LOG_TRACK", "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'L2'");
        attacks.push_back({"no well, statement of L2", b.Text("[END]").str(), ""});
        Bytes r = file("L2", "");
        Section(r, "ZQ_LOG_TRACK", "DELETE", 1, "UPDATE").Raw(ChangedRecord(Db(), "CLogTrackSet", 2));
        attacks.push_back({"no well, record of L2", r.Text("[END]").str(), "L2"});
        attacks.push_back({"no well, log L3 given to W2", logGiven("L3", "W2", ""), "W2"});
        Bytes w = file("L3", "");
        Section(w, "ZQ_WELL_SECTION", "DELETE", 1, "UPDATE").Raw(ChangedRecord(Db(), "CWellSectionSet", 2));
        attacks.push_back({"no well, record of W2", w.Text("[END]").str(), "W2"});
    }
    // The file's own log given to the other well by its record.
    attacks.push_back({"log L1 given to W2", logGiven("L1", "W2", "W1"), "W2"});

    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        Pack(a.stream, m_exp);
        CString error;
        EXPECT_EQ(Import(&error), -4);
        EXPECT_NE(error.Find("was not imported"), -1) << error.GetString();
        EXPECT_NE(error.Find(a.names), -1) << error.GetString();
        for (const auto& [table, rows] : before) {
            const CRecordsetClass* entry = CRecordsetCatalog::FindTable(table);
            std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
            EXPECT_EQ(Rows(Db(), *entry, WellFilter(*set, 2)), rows) << table.GetString();
        }
        EXPECT_EQ(CountRows("ZQ_PROJECT", "PRIMARY_UWI = 'W2'"), 1);
        EXPECT_EQ(CountRows("ZQ_PROJECT", "ID = 'L1' AND PRIMARY_UWI = 'W1'"), 1);
        EXPECT_EQ(CountRows("ZQ_PROJECT"), 2);
    }
    // The file's own log 'l2' (a new one): its statement runs, and on "ORACLE" its upper-cased
    // second run, which would clear L2, does not.
    Bytes own = file("l2");
    Section(own, "ZQ_LOG_TRACK", "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'l2'");
    Pack(own.Text("[END]").str(), m_exp);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(Rows(Db(), *CRecordsetCatalog::FindClass("CLogTrackSet"), "PRJ_ID = 'L2'"), before["ZQ_LOG_TRACK"]);
}

TEST_P(ImportDriverTest, AKeyTheServerWouldStoreOtherwiseRefusesTheFile)
{
    // PostgreSQL keeps no NUL (it would store "W2" for "W2\0"). A key holding one is refused on
    // every server: the file's well or log, a record's UWI or log, a key an update looks up with;
    // nothing of the file is stored, and the message names the key. A byte Windows-1252 leaves
    // undefined is kept by every database here, and so is such a key.
    FillWells(Db(), true);
    std::map<CString, std::vector<std::string>> before;
    std::map<CString, std::vector<std::string>> beforeW2;
    for (const CRecordsetClass* entry : Tables()) {
        before[entry->m_strTableName] = Rows(Db(), *entry, "");
        std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
        if (!WellFilter(*set, 2).IsEmpty())
            beforeW2[entry->m_strTableName] = Rows(Db(), *entry, WellFilter(*set, 2));
    }
    const std::string nul("\0", 1);
    struct Attack {
        std::string what;
        std::string stream;
        std::string names;   // the key as the refusal quotes it
        bool refused;        // on this connection
    };
    std::vector<Attack> attacks;
    auto file = [](const std::string& uwi, const std::string& log) {
        Header h;
        h.uwi = uwi;
        h.log = log;
        return h.Write();
    };
    auto formation = [](const std::string& uwi) {
        CFormationSet record(nullptr);
        record.m_UWI = uwi;
        record.m_ERA = "NEW";
        return rs_test::StoreRecord(record);
    };
    auto track = [](const std::string& log) {
        CLogTrackSet record(nullptr);
        record.m_PRJ_ID = log;
        record.m_ID = "NEW";
        return rs_test::StoreRecord(record);
    };
    auto log = [](const std::string& id, const std::string& owner) {
        CProjectSet record(nullptr);
        record.m_ID = id;
        record.m_PRIMARY_UWI = owner;
        return rs_test::StoreRecord(record);
    };
    for (const char* mode : {"INSERT", "UPDATE"}) {
        const std::string m = mode;
        // The header's well: its well, formation and log records carry it too.
        for (const auto& [uwi, names, refused] : {std::tuple{"W2" + nul, std::string("'W2\\x00'"), true},
                                                  std::tuple{std::string("W2\x81"), std::string("'W2\\x81'"), false}}) {
            CWellSet well(nullptr);
            well.m_UWI = uwi;
            well.m_WELL_NAME = "NEW";
            Bytes b = file(uwi, "L9");
            Section(b, "ZQ_FORMATION", "DELETE", 1, m).Raw(formation(uwi));
            Section(b, "ZQ_WELL", "DELETE", 1, m).Raw(rs_test::StoreRecord(well));
            Section(b, "ZQ_PROJECT", "DELETE", 1, m).Raw(log("L9", uwi));
            attacks.push_back({m + " header well " + names, b.Text("[END]").str(), names, refused});
        }
        // The header's log, and its track.
        Bytes b = file("W1", "L2" + nul);
        Section(b, "ZQ_PROJECT", "DELETE", 1, m).Raw(log("L2" + nul, "W1"));
        Section(b, "ZQ_LOG_TRACK", "DELETE", 1, m).Raw(track("L2" + nul));
        attacks.push_back({m + " header log", b.Text("[END]").str(), "'L2\\x00'", true});
        // A record's well and a record's log in a file of W1 and L1.
        struct Record {
            const char* what;
            const char* table;
            std::string bytes;
            const char* names;
        };
        for (const Record& r : {Record{"record well", "ZQ_FORMATION", formation("W1" + nul), "'W1\\x00'"},
                                Record{"record log", "ZQ_LOG_TRACK", track("L1" + nul), "'L1\\x00'"}}) {
            Bytes f = file("W1", "L1");
            Section(f, r.table, "DELETE", 1, m).Raw(r.bytes);
            attacks.push_back({m + " " + r.what, f.Text("[END]").str(), r.names, true});
        }
    }
    // A key of an update's look-up other than the pin: a survey's ID.
    {
        CDirSurveySet survey(nullptr);
        survey.m_UWI = "W1";
        survey.m_ID = "S" + nul;
        Bytes b = file("W1", "L1");
        Section(b, "ZQ_DIRECTIONAL_SURVEY", "DELETE", 1, "UPDATE").Raw(rs_test::StoreRecord(survey));
        attacks.push_back({"update key", b.Text("[END]").str(), "ID = 'S\\x00'", true});
    }
    // A delete statement whose literal the server would read otherwise.
    {
        Bytes b = file("W1", "L1");
        Section(b, "ZQ_FORMATION", "DELETE FROM ZQ_FORMATION WHERE UWI = 'W1' AND ERA = 'X" + nul + "'");
        attacks.push_back({"statement", b.Text("[END]").str(), "would not read as written", true});
    }
    std::stable_partition(attacks.begin(), attacks.end(), [](const Attack& a) { return a.refused; });
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.what);
        Pack(a.stream, m_exp);
        CString error;
        const int result = Import(&error);
        if (!a.refused) {
            // That well is stored as it is: another well than W2, which keeps its rows.
            EXPECT_EQ(result, 1) << error.GetString();
            for (const CRecordsetClass* entry : Tables()) {
                std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
                const CString w2 = WellFilter(*set, 2);
                if (!w2.IsEmpty()) {
                    EXPECT_EQ(Rows(Db(), *entry, w2), beforeW2[entry->m_strTableName])
                        << entry->m_strTableName.GetString();
                }
            }
            continue;
        }
        EXPECT_EQ(result, -4);
        EXPECT_NE(error.Find(a.names.c_str()), -1) << error.GetString();
        for (const CRecordsetClass* entry : Tables())
            EXPECT_EQ(Rows(Db(), *entry, ""), before[entry->m_strTableName]) << entry->m_strTableName.GetString();
    }
}

TEST_P(ImportDriverTest, AnUpdateRecordWithAnEmptyPinReplacesNoRow)
{
    // A W1 file in update mode carries, for every pinned table, W2's row (or L2's) with its pin
    // column emptied and a column changed: its key finds no row of W2 nor of W1 to replace, so
    // the record is added (or refused by the record check), and both wells keep their rows.
    FillWells(Db(), true);
    for (const CRecordsetClass* entry : Tables()) {
        const CString table = entry->m_strTableName;
        std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
        if (!CImportExport::FindCatalogClass(table) || NotFilled(table) || PinColumn(*set).IsEmpty())
            continue;
        SCOPED_TRACE(table.GetString());
        const std::vector<std::string> mine = Rows(Db(), *entry, WellFilter(*set, 1));
        const std::vector<std::string> other = Rows(Db(), *entry, WellFilter(*set, 2));
        Bytes b = Header().Write();
        Section(b, table.str(), "DELETE", 1, "UPDATE").Raw(ChangedRecord(Db(), entry->m_lpszClassName, 2, true));
        Pack(b.Text("[END]").str(), m_exp);
        CString error;
        const int result = Import(&error);
        EXPECT_TRUE(result == 1 || result == -4) << result << " " << error.GetString();
        EXPECT_EQ(Rows(Db(), *entry, WellFilter(*set, 2)), other);
        EXPECT_EQ(Rows(Db(), *entry, WellFilter(*set, 1)), mine);
    }
}

// Table classes whose key filter leaves their pin out, as no class of the catalogue does: the
// update's look-up finds a row of another well (by ERA) or of another log (by ID), which the
// update must not replace (CWellPin::MayReplaceRow).
class CFormationByEra : public CFormationSet {
public:
    using CFormationSet::CFormationSet;
    void BuildKeyFilter() override { m_strKeyFilter = "ERA = " + AfxSqlQuoteText(m_ERA); }
    BOOL ReadsRecordsAhead() const override { return m_bAhead; }
    BOOL m_bAhead = FALSE;
};

class CTrackById : public CLogTrackSet {
public:
    using CLogTrackSet::CLogTrackSet;
    void BuildKeyFilter() override { m_strKeyFilter = "ID = " + AfxSqlQuoteText(m_ID); }
    BOOL ReadsRecordsAhead() const override { return m_bAhead; }
    BOOL m_bAhead = FALSE;
};

TEST_P(ImportDriverTest, AnUpdateAddsWhereItsKeyFindsARowOfAnotherWellOrLog)
{
    Create({"CFormationSet", "CLogTrackSet", "CProjectSet"});
    Execute({"INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI) VALUES ('L1', 'W1')",
             "INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI) VALUES ('L2', 'W2')",
             "INSERT INTO ZQ_FORMATION (UWI, ERA, STAGE) VALUES ('W2', 'E1', 'theirs'), ('W2', 'E2', 'theirs'), "
             "('W2', 'E3', 'theirs'), ('W2', 'E4', 'theirs')",
             "INSERT INTO ZQ_LOG_TRACK (PRJ_ID, ID, REMARK) VALUES ('L2', 'T1', 'theirs'), ('L2', 'T2', 'theirs'), "
             "('L2', 'T3', 'theirs'), ('L2', 'T4', 'theirs')"});
    // An update section of the file of W1 and L1, its two records read into `set`.
    auto import = [this](CExtRecordset& set, const std::vector<std::string>& records) {
        Bytes b;
        b.Text("DELETE").Text("UPDATE").Word(static_cast<unsigned>(records.size()));
        for (const std::string& record : records)
            b.Raw(record);
        const std::string path = m_folder.GetPath().str() + "/section";
        export_test::WriteFile(path, b.str());
        set.m_strServerKind = ServerKind();
        set.m_strFileVersion = EXP_VERSION;
        set.m_strUWI = "W1";
        set.m_strLogID = "L1";
        const CWellPinScope importing(&Db());
        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        CString error;
        EXPECT_TRUE(set.ImportTable(&ar, nullptr, TRUE, &error)) << error.GetString();
    };
    // Looked up one by one, and two in one query (the rows kept for their records); each key
    // finds one row, the other well's or log's.
    for (const BOOL ahead : {FALSE, TRUE}) {
        SCOPED_TRACE(ahead ? "read ahead" : "one by one");
        std::vector<std::string> formations, tracks;
        for (const char* key : ahead ? std::vector<const char*>{"3", "4"} : std::vector<const char*>{"1", "2"}) {
            CFormationSet formation(nullptr);
            formation.m_UWI = "W1";
            formation.m_ERA = CString("E") + key;
            formation.m_STAGE = "mine";
            formations.push_back(rs_test::StoreRecord(formation));
            CLogTrackSet track(nullptr);
            track.m_PRJ_ID = "L1";
            track.m_ID = CString("T") + key;
            track.m_REMARK = "mine";
            tracks.push_back(rs_test::StoreRecord(track));
        }
        CFormationByEra formation(&Db());
        formation.m_bAhead = ahead;
        import(formation, formations);
        CTrackById track(&Db());
        track.m_bAhead = ahead;
        import(track, tracks);
        const long run = ahead ? 2 : 1;
        EXPECT_EQ(CountRows("ZQ_FORMATION", "UWI = 'W2' AND STAGE = 'theirs'"), 4);
        EXPECT_EQ(CountRows("ZQ_FORMATION", "UWI = 'W1' AND STAGE = 'mine'"), 2 * run);
        EXPECT_EQ(CountRows("ZQ_LOG_TRACK", "PRJ_ID = 'L2' AND REMARK = 'theirs'"), 4);
        EXPECT_EQ(CountRows("ZQ_LOG_TRACK", "PRJ_ID = 'L1' AND REMARK = 'mine'"), 2 * run);
    }
}

TEST_P(ImportDriverTest, ALogOfNoWellInZqWellExportsAndImportsBack)
{
    FillWells(Db(), true);
    const char* owners[] = {"NULL", "'W9'"};   // no well; a well that ZQ_WELL does not hold
    for (const char* owner : owners) {
        SCOPED_TRACE(owner);
        Db().ExecuteSQL(CString("UPDATE ZQ_PROJECT SET PRIMARY_UWI = ") + owner + " WHERE ID = 'L1'");
        // As the Export dialog exports such a log: with the log's configuration and no UWI.
        {
            CImportExport exporter;
            exporter.m_pDatabase = &Db();
            exporter.m_strServerKind = ServerKind();
            exporter.m_strLogID = "L1";
            exporter.m_strStorageUnits = "Metric";
            exporter.m_bLogConfiguration = TRUE;
            exporter.m_strExportFile = m_exp.c_str();
            exporter.m_strPassword = "pw";
            ASSERT_TRUE(exporter.Export());
        }
        // Into the same database: every table as it was.
        std::map<CString, std::vector<std::string>> before;
        for (const CRecordsetClass* entry : Tables())
            before[entry->m_strTableName] = Rows(Db(), *entry, "");
        CString error;
        ASSERT_EQ(Import(&error), 1) << error.GetString();
        for (const CRecordsetClass* entry : Tables())
            EXPECT_EQ(Rows(Db(), *entry, ""), before[entry->m_strTableName]) << entry->m_strTableName.GetString();

        // Into an empty database: the rows of the log and its configuration, tracks, layers and
        // displays (the file carries no fills: they travel with a well's percent layers), and
        // nothing else.
        xfer_test::CTestDatabase target(Kind());
        CDatabase targetDb;
        target.Open(targetDb);
        for (const CRecordsetClass* entry : Tables()) {
            std::unique_ptr<CExtRecordset> set(entry->Create(&targetDb));
            CreateTable(targetDb, *set);
        }
        auto engine = Engine();
        engine->m_pDatabase = &targetDb;
        ASSERT_EQ(engine->Import(FALSE, TRUE, &error), 1) << error.GetString();
        const std::vector<CString> carried = {"ZQ_PROJECT", "ZQ_LOG_CONFIGURATION", "ZQ_LOG_TRACK", "ZQ_LOG_LAYER",
                                              "ZQ_LAYER_DISPLAY"};
        for (const CRecordsetClass* entry : Tables()) {
            SCOPED_TRACE(entry->m_strTableName.GetString());
            std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
            const std::vector<std::string> rows = Rows(targetDb, *entry, "");
            if (std::find(carried.begin(), carried.end(), entry->m_strTableName) == carried.end()) {
                EXPECT_TRUE(rows.empty());
                continue;
            }
            EXPECT_FALSE(rows.empty());
            EXPECT_EQ(rows, Rows(Db(), *entry, WellFilter(*set, 1)));
        }
    }
}

TEST_P(ImportDriverTest, DamagedStreamsAndUnknownTablesLeaveTheDatabaseAsItWas)
{
    Create({"CWellSectionSet"});
    Execute({"INSERT INTO ZQ_WELL_SECTION (UWI) VALUES ('W1')"});
    const std::string deletes = "DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1'";
    Bytes unknown = Header().Write();
    Section(unknown, "ZQ_WELL_SECTION", deletes);
    Section(unknown, "ZQ_NOT_A_TABLE", "DELETE");
    unknown.Text("[END]");
    Bytes noEnd = Header().Write();
    Section(noEnd, "ZQ_WELL_SECTION", deletes);
    Bytes cut = Header().Write();
    Section(cut, "ZQ_WELL_SECTION", deletes, 2).Raw(rs_test::TextField("W1"));
    struct Case {
        const char* what;
        std::string stream;
        const char* error;
    };
    const Case cases[] = {
        {"unknown table", unknown.str(), "Unknown table in export file: ZQ_NOT_A_TABLE"},
        {"no end marker", noEnd.str(), "Export file is damaged or incomplete."},
        {"rows cut short", cut.str(), "Export file is damaged or incomplete."},
        {"foreign signature", Bytes().Text("ANOTHER COMPANY'S DATA FILE..").str(), "File format not recognized."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pack(c.stream, m_exp);
        CString error;
        EXPECT_EQ(Import(&error), -2);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(Db().IsInTransaction());
        EXPECT_EQ(CountRows("ZQ_WELL_SECTION", "UWI = 'W1'"), 1);
    }
}

TEST_P(ImportDriverTest, ChoiceListsAndMatrixSymbolsOfFilesUpTo511AreReplaced)
{
    Create({"CChoiceListSet", "CSymbolSet"});
    Execute({"INSERT INTO ZQ_CHOICE_LIST (CATEGORY, SHORT_FORM, LONG_FORM) VALUES ('permeability (g)', 'X', 'X')",
             "INSERT INTO ZQ_CHOICE_LIST (CATEGORY, SHORT_FORM, LONG_FORM) VALUES ('matrix', 'bafst', 'old')",
             "INSERT INTO ZQ_SYMBOL (CATEGORY, SHORT_FORM, LONG_FORM) VALUES ('mtx', 'pkst', 'old')"});
    for (const char* version : {"5.1.2", "5.1.1"}) {
        Header h;
        h.version = version;
        h.appVersion = false;
        Bytes b = h.Write();
        Section(b, "ZQ_CHOICE_LIST", "DELETE");
        Section(b, "ZQ_SYMBOL", "DELETE");
        Pack(b.Text("[END]").str(), m_exp);
        ASSERT_EQ(Import(), 1) << version;
    }
    EXPECT_EQ(CountRows("ZQ_CHOICE_LIST", "CATEGORY = 'permeability (g)'"), 6);
    EXPECT_EQ(CountRows("ZQ_CHOICE_LIST", "CATEGORY = 'permeability (g)' AND SHORT_FORM IN ('A','B','C','D','II','III')"), 6);
    EXPECT_EQ(CountRows("ZQ_CHOICE_LIST", "CATEGORY = 'matrix'"), 9);
    EXPECT_EQ(CountRows("ZQ_CHOICE_LIST", "CATEGORY = 'matrix' AND SHORT_FORM = 'bafst' AND LONG_FORM = 'Bafflestone'"), 1);
    EXPECT_EQ(CountRows("ZQ_SYMBOL", "CATEGORY = 'mtx'"), 9);
    EXPECT_EQ(CountRows("ZQ_SYMBOL", "CATEGORY = 'mtx' AND SHORT_FORM = 'frmst' AND FILENAME = 'FRAMESTONE MATRIX.WMF' "
                                     "AND ORIGINAL_SCALE = 200 AND ALIGNMENT = 'c'"),
              1);
}

TEST_P(ImportDriverTest, OldPercentFillsAreStoredWithTheFilesLog)
{
    Create({"CPercentFillSet", "CProjectSet"});
    const auto fill = OldPercentFill;
    struct Case {
        const char* version;
        const char* id;
    };
    for (const Case& c : {Case{"6.0.2.0", "F6"}, Case{"7.0.1.0", "F7"}}) {
        Header h;
        h.version = c.version;
        h.appVersion = false;
        Bytes b = h.Write();
        // An empty GRADIENT does not keep the columns after it from their values.
        Section(b, "ZQ_PERCENT_FILL", "DELETE FROM ZQ_PERCENT_FILL WHERE LOG_ID = 'L1'", 1).Raw(fill(c.id, ""));
        Section(b, "ZQ_PROJECT", "DELETE");
        Section(b, "ZQ_PROJECT", "DELETE");   // a later log configuration adds nothing more
        Pack(b.Text("[END]").str(), m_exp);
        ASSERT_EQ(Import(), 1) << c.version;
        EXPECT_EQ(CountRows("ZQ_PERCENT_FILL", CString("ID = '") + c.id + "' AND LOG_ID = 'L1' AND PATTERN = 'hatch' "
                                                                        "AND BG_COLOR_BLUE = 3 AND FG_COLOR_RED = 4"),
                  1)
            << c.version;
    }
    // The second file's section cleared the log's fills before its own was stored.
    EXPECT_EQ(CountRows("ZQ_PERCENT_FILL"), 1);

    // A file whose log configuration comes before its fills, as files are written, stores them at
    // its end.
    Header h;
    h.version = "6.5.0.0";
    h.appVersion = false;
    Bytes b = h.Write();
    Section(b, "ZQ_PROJECT", "DELETE");
    Section(b, "ZQ_PERCENT_FILL", "DELETE", 2).Raw(fill("F8", "y")).Raw(fill("", "y"));   // no ID: not stored
    Pack(b.Text("[END]").str(), m_exp);
    ASSERT_EQ(Import(), 1);
    EXPECT_EQ(CountRows("ZQ_PERCENT_FILL", "ID = 'F8' AND LOG_ID = 'L1' AND GRADIENT = 'y'"), 1);
    EXPECT_EQ(CountRows("ZQ_PERCENT_FILL"), 2);
}

TEST_P(ImportDriverTest, OlderTableNamesReadIntoTheirClasses)
{
    Create({"CRTFAnnotationSet", "CWellSet", "CWell2Set", "CWell3Set"});
    Execute({"INSERT INTO ZQ_RTF_ANNOTATION (UWI) VALUES ('W1')", "INSERT INTO ZQ_RTF_ANNOTATION (UWI) VALUES ('W2')"});
    // An 8.x file names the annotations by their older table.
    Header h;
    h.version = "8.5.0.0";
    h.appVersion = false;
    Bytes b = h.Write();
    Section(b, "ZQ_ANNOTATION", "DELETE FROM ZQ_ANNOTATION WHERE UWI = 'W1'");
    // A well table named in lower case is read, without the Jet server's extension rows.
    Section(b, "zq_well", "DELETE");
    Pack(b.Text("[END]").str(), m_exp);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(CountRows("ZQ_RTF_ANNOTATION"), 1);
    EXPECT_EQ(CountRows("ZQ_RTF_ANNOTATION", "UWI = 'W2'"), 1);
    EXPECT_EQ(CountRows("ZQ_WELL_2"), 0);
    // In upper case it adds them on the Jet server, once (the UWI as trimmed, the file's apostrophe kept).
    Header quoted;
    quoted.uwi = "O'Brien 1  ";
    Bytes well = quoted.Write();
    Section(well, "ZQ_WELL", "DELETE");
    Pack(well.Text("[END]").str(), m_exp);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(Import(), 1);
    const long rows = std::string(ServerKind()) == SERVER_JET ? 1 : 0;
    EXPECT_EQ(CountRows("ZQ_WELL_2", "UWI = 'O''Brien 1'"), rows);
    EXPECT_EQ(CountRows("ZQ_WELL_3"), rows);
}

// TRUE when the filter holds the condition "<column> = '<value>'" as a term of its own.
bool NamesTerm(const CString& filter, const CString& column, const CString& value)
{
    const std::string text = filter.str();
    const std::string term = (column + " = " + AfxSqlQuoteText(value)).str();
    for (size_t at = text.find(term); at != std::string::npos; at = text.find(term, at + 1)) {
        const size_t end = at + term.size();
        if ((at == 0 || text[at - 1] == ' ' || text[at - 1] == '(') &&
            (end == text.size() || text[end] == ' ' || text[end] == ')'))
            return true;
    }
    return false;
}

TEST(UpdateLookupTest, TheKeyFilterOfEveryPinnedTableNamesItsPin)
{
    // Every table a file's section may name whose rows are pinned to a well or a log: the key
    // filter with which update mode finds the row a record replaces names the pin column with the
    // record's value, for a filled record and for one whose pin is empty. An empty filter (a
    // class without a key of its own, or with its key empty) means no look-up: the record is
    // added.
    for (const char* kind : {SERVER_JET, SERVER_SYBASE, SERVER_ORACLE}) {
        for (const CRecordsetClass* entry : Tables()) {
            if (!CImportExport::FindCatalogClass(entry->m_strTableName))
                continue;
            std::unique_ptr<CExtRecordset> set(entry->Create(nullptr));
            set->m_strServerKind = kind;
            const CString pin = PinColumn(*set);
            if (pin.IsEmpty())
                continue;
            SCOPED_TRACE(std::string(kind) + " " + entry->m_strTableName.str());
            int i = 0;
            for (const CColumnDescriptor& c : rs_test::Columns(*set)) {
                ++i;
                if (c.valueType == CFieldExchange::valueText)
                    *static_cast<CString*>(c.address) = rs_test::ValueFor(c, i).c_str();
                else if (c.valueType == CFieldExchange::valueTimestamp)
                    *static_cast<TIMESTAMP_STRUCT*>(c.address) = rs_test::DateFor(i);
            }
            CString* value = TextMember(*set, pin);
            ASSERT_NE(value, nullptr);
            set->BuildKeyFilter();
            EXPECT_TRUE(set->m_strKeyFilter.IsEmpty() || NamesTerm(set->m_strKeyFilter, pin, *value))
                << set->m_strKeyFilter.GetString();
            value->Empty();
            set->BuildKeyFilter();
            EXPECT_TRUE(set->m_strKeyFilter.IsEmpty() || NamesTerm(set->m_strKeyFilter, pin, ""))
                << set->m_strKeyFilter.GetString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ImportDriverTest, ::testing::ValuesIn(xfer_test::AllDatabaseCases()),
                         xfer_test::DatabaseCaseName);

// The import on databases of every encoding: SQLite, PostgreSQL in UTF-8 and in SQL_ASCII.
class ImportTextBytesTest : public ImportDriverTest {};

// Texts of every byte but NUL, in a key (a record's UWI, a track's log and ID, a fill's ID) and
// in a column outside it, of a current file (a track inserted, then updated) and of an older one:
// each is stored as read, a track read back is the file's record byte for byte. A NUL in a key refuses the table, the message
// naming the table, the column and the byte.
TEST_P(ImportTextBytesTest, EveryByteButNulIsStoredAsReadInKeysAndOtherColumns)
{
    Create({"CFormationSet", "CLogTrackSet", "CPercentFillSet", "CProjectSet"});
    int n = 0;
    for (const char* byte : {"plain", "\x81", "\x8D", "\x8F", "\x90", "\x9D", "\x80", "\xFF", "\xC3\x81"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(byte)));
        const std::string uwi = "W" + std::string(byte) + std::to_string(++n);
        const std::string log = "L" + std::string(byte) + std::to_string(n);
        Header h;
        h.uwi = uwi;
        h.log = log;
        // A record of the well, inserted.
        CFormationSet formation(nullptr);
        formation.m_UWI = uwi.c_str();
        formation.m_ERA = "E";
        formation.m_STAGE = ("stage" + std::string(byte)).c_str();
        Bytes f = h.Write();
        Section(f, "ZQ_FORMATION", "DELETE", 1).Raw(rs_test::StoreRecord(formation));
        Pack(f.Text("[END]").str(), m_exp);
        CString error;
        ASSERT_EQ(Import(&error), 1) << error.GetString();
        CFormationSet readBack(&Db());
        readBack.m_strFilter = "UWI = " + AfxSqlQuoteText(uwi.c_str());
        ASSERT_TRUE(readBack.Open());
        ASSERT_FALSE(readBack.IsEOF());
        EXPECT_EQ(readBack.m_UWI.str(), uwi);
        EXPECT_EQ(readBack.m_STAGE.str(), "stage" + std::string(byte));
        // A track of the log, inserted, then updated: its key (the log, its ID) finds the row.
        for (const char* mode : {"INSERT", "UPDATE"}) {
            CLogTrackSet track(nullptr);
            track.m_PRJ_ID = log.c_str();
            track.m_LOG_CONFIG_ID = "C";
            track.m_ID = ("T" + std::string(byte)).c_str();
            track.m_REMARK = (mode + std::string(byte)).c_str();
            const std::string stored = rs_test::StoreRecord(track);
            Bytes t = h.Write();
            Section(t, "ZQ_LOG_TRACK", "DELETE", 1, mode).Raw(stored);
            Pack(t.Text("[END]").str(), m_exp);
            ASSERT_EQ(Import(&error), 1) << mode << " " << error.GetString();
            CLogTrackSet set(&Db());
            set.m_strFilter = "PRJ_ID = " + AfxSqlQuoteText(log.c_str());
            ASSERT_TRUE(set.Open());
            ASSERT_FALSE(set.IsEOF());
            EXPECT_EQ(rs_test::StoreRecord(set), stored) << mode;
            set.MoveNext();
            EXPECT_TRUE(set.IsEOF()) << mode;   // the update replaced the row the insert stored
        }
        // A file before 7.1: its fills in their older form, stored with the file's log.
        const std::string id = "F" + std::string(byte);
        const std::string gradient = std::string(byte) + "g";
        Header old;
        old.version = "7.0.1.0";
        old.appVersion = false;
        Bytes b = old.Write();
        Section(b, "ZQ_PERCENT_FILL", "DELETE FROM ZQ_PERCENT_FILL WHERE LOG_ID = 'L1'", 1).Raw(OldPercentFill(id, gradient));
        Section(b, "ZQ_PROJECT", "DELETE");
        Pack(b.Text("[END]").str(), m_exp);
        ASSERT_EQ(Import(&error), 1) << error.GetString();
        EXPECT_EQ(CountRows("ZQ_PERCENT_FILL", ("ID = " + AfxSqlQuoteText(id.c_str()) + " AND GRADIENT = " +
                                                AfxSqlQuoteText(gradient.c_str()) + " AND LOG_ID = 'L1'")
                                                   .GetString()),
                  1);
    }
    // A NUL in a record's UWI.
    CFormationSet record(nullptr);
    record.m_UWI = std::string("W1\0", 3);
    record.m_ERA = "E";
    Bytes b = Header().Write();
    Section(b, "ZQ_FORMATION", "DELETE", 1).Raw(rs_test::StoreRecord(record));
    Pack(b.Text("[END]").str(), m_exp);
    CString error;
    EXPECT_EQ(Import(&error), -4);
    for (const char* named : {"ZQ_FORMATION", "column UWI", "'W1\\x00'", "byte 0x00"})
        EXPECT_NE(error.Find(named), -1) << named << ": " << error.GetString();
    EXPECT_EQ(CountRows("ZQ_FORMATION", "UWI = 'W1'"), 0);
}

// Texts written by another program that the program cannot hold: a well's own text holding 'Ω'
// fails its export, told with the table, the column, the well and the character; the well's file
// is imported over it, and another well whose UWI holds 'Ω' keeps its rows. A NUL in a text
// outside the keys, which PostgreSQL would store cut and SQLite's driver would read cut, refuses
// the table by name.
TEST_P(ImportTextBytesTest, TextsTheProgramCannotHoldAreToldWithTheirWell)
{
    if (GetParam().encoding != nullptr)
        GTEST_SKIP() << "a SQL_ASCII database keeps bytes, not characters";
    FillWells(Db(), false);
    ASSERT_TRUE(ExportWellOne(Db()));
    const char* omega = IsSQLite() ? "char(937)" : "chr(937)";
    Db().ExecuteSQL(CString("UPDATE ZQ_FORMATION SET STAGE = ") + omega + " || 'mega' WHERE UWI = 'W1'");
    Db().ExecuteSQL(CString("INSERT INTO ZQ_FORMATION (UWI, ERA, STAGE) VALUES ('W' || ") + omega + " || '1', 'E', 'S')");
    const std::string file = export_test::ReadFile(m_exp);
    ui.AnswerBox(IDOK);
    EXPECT_FALSE(ExportWellOne(Db()));
    ASSERT_FALSE(ui.Boxes().empty());
    EXPECT_EQ(ui.Boxes().back().text, "The text in column STAGE of table ZQ_FORMATION, well 'W1' holds the character "
                                      "U+03A9, which the program cannot hold.");
    EXPECT_EQ(export_test::ReadFile(m_exp), file);   // the file exported before stays
    CString error;
    ASSERT_EQ(Import(&error), 1) << error.GetString();
    EXPECT_EQ(CountRows("ZQ_FORMATION", "UWI = 'W1' AND STAGE LIKE '%mega'"), 0);
    EXPECT_EQ(CountRows("ZQ_FORMATION", (CString("UWI = 'W' || ") + omega + " || '1'").GetString()), 1);

    CFormationSet record(nullptr);
    record.m_UWI = "W1";
    record.m_ERA = "E";
    record.m_STAGE = CString("be\0fore", 7);
    Header h;
    Bytes b = h.Write();
    Section(b, "ZQ_FORMATION", "DELETE FROM ZQ_FORMATION WHERE UWI = 'W1'", 1).Raw(rs_test::StoreRecord(record));
    Pack(b.Text("[END]").str(), m_exp);
    EXPECT_EQ(Import(&error), -4);
    EXPECT_EQ(error, "The text in column STAGE of table ZQ_FORMATION, well 'W1' holds a NUL byte, at which the "
                     "database would cut it.");
    EXPECT_EQ(CountRows("ZQ_FORMATION", "UWI = 'W1'"), 1);   // the table as it was
}

INSTANTIATE_TEST_SUITE_P(Encodings, ImportTextBytesTest, ::testing::ValuesIn(xfer_test::EncodingCases()),
                         xfer_test::DatabaseCaseName);

// The import on a LATIN1 database, which lacks the euro sign Windows-1252 holds.
class ImportLatin1Test : public ImportDriverTest {};

// A key holding a character the database's encoding lacks refuses its table as any text does,
// told with the table, the column, the well and the character, whichever statement meets it: the
// look-up of an update, the stored record, the delete statement. Nothing of the table changes.
TEST_P(ImportLatin1Test, AKeyTheEncodingCannotHoldIsToldWithItsColumnAndWell)
{
    FillWells(Db(), false);
    const std::vector<std::string> before = Rows(Db(), *CRecordsetCatalog::FindClass("CDirSurveySet"), "");
    CDirSurveySet survey(nullptr);
    survey.m_UWI = "W1";
    survey.m_ID = "S\x80";
    struct Case {
        const char* what;
        const char* statement;
        const char* mode;
    };
    for (const Case& c : {Case{"update look-up", "DELETE", "UPDATE"}, Case{"insert", "DELETE", "INSERT"},
                          Case{"delete statement", "DELETE FROM ZQ_DIRECTIONAL_SURVEY WHERE UWI = 'W1' AND ID = 'S\x80'",
                               "INSERT"}}) {
        SCOPED_TRACE(c.what);
        Header h;
        Bytes b = h.Write();
        Section(b, "ZQ_DIRECTIONAL_SURVEY", c.statement, 1, c.mode).Raw(rs_test::StoreRecord(survey));
        Pack(b.Text("[END]").str(), m_exp);
        CString error;
        EXPECT_EQ(Import(&error), -4);
        EXPECT_EQ(error, "The text in column ID of table ZQ_DIRECTIONAL_SURVEY, well 'W1' holds the character U+20AC, "
                         "which the database's encoding LATIN1 cannot hold.");
        EXPECT_EQ(Rows(Db(), *CRecordsetCatalog::FindClass("CDirSurveySet"), ""), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, ImportLatin1Test,
                         ::testing::Values(xfer_test::DatabaseCase{xfer_test::DatabaseKind::PostgreSQL, "SYBASE",
                                                                   "PostgreSQL_LATIN1", "LATIN1"}),
                         xfer_test::DatabaseCaseName);

TEST(ImportCatalogTest, NamesFindTheirClassesWithoutRegardToCase)
{
    CImportExport engine;
    engine.m_strServerKind = SERVER_ORACLE;
    engine.m_strHomeDirectory = "/home/geo";
    struct Case {
        const char* table;
        const char* className;
    };
    const Case aliases[] = {
        {"ZQ_ANNOTATION", "CRTFAnnotationSet"},     {"zq_rtf_annotation", "CRTFAnnotationSet"},
        {"ZQ_LITH_CARB_TEX", "CLithCarbonateTextureSet"}, {"ZQ_LITH_CARB_TEXTURE", "CLithCarbonateTextureSet"},
        {"ZQ_RCH_FONT", "CRichFontSet"},           {"ZQ_RCH_FONTS", "CRichFontSet"},
        {"Zq_Well", "CWellSet"},                   {"ZQ_WELL_2", nullptr},
        {"ZQ_NOT_A_TABLE", nullptr},               {"", nullptr},
    };
    for (const Case& c : aliases) {
        SCOPED_TRACE(c.table);
        std::unique_ptr<CExtRecordset> set(engine.CreateRecordset(c.table));
        ASSERT_EQ(set != nullptr, c.className != nullptr);
        if (set) {
            EXPECT_STREQ(set->GetRuntimeClass()->m_lpszClassName, c.className);
            EXPECT_EQ(set->m_strServerKind, SERVER_ORACLE);
        }
    }
    // Every other name is its class's own table.
    int named = 0;
    for (const CRecordsetClass* entry : Tables()) {
        const char* className = CImportExport::FindCatalogClass(entry->m_strTableName);
        // The older annotation table has a class of its own, but a file's section of it reads
        // into the rich-text class (above).
        if (!className || entry->m_strTableName == "ZQ_ANNOTATION")
            continue;
        ++named;
        std::unique_ptr<CExtRecordset> set(engine.CreateRecordset(entry->m_strTableName));
        ASSERT_NE(set, nullptr) << entry->m_strTableName.GetString();
        EXPECT_EQ(set->GetDefaultSQL(), entry->m_strTableName);
    }
    EXPECT_EQ(named, 95);   // 98 names for 95 classes
    // A section of the older annotation table carries that table's records.
    std::unique_ptr<CExtRecordset> older(engine.CreateRecordset("zq_annotation"));
    EXPECT_TRUE(static_cast<CRTFAnnotationSet&>(*older).m_bOlderTableRecords);
    std::unique_ptr<CExtRecordset> rtf(engine.CreateRecordset("ZQ_RTF_ANNOTATION"));
    EXPECT_FALSE(static_cast<CRTFAnnotationSet&>(*rtf).m_bOlderTableRecords);
    // The symbol sets get the home directory's two symbol folders.
    std::unique_ptr<CExtRecordset> symbols(engine.CreateRecordset("ZQ_SYMBOL"));
    EXPECT_EQ(static_cast<CSymbolSet&>(*symbols).m_strSymbolFolder, "/home/geo\\SYMBOL");
    EXPECT_EQ(static_cast<CSymbolSet&>(*symbols).m_strSymbolMFolder, "/home/geo\\SYMBOLM");
    std::unique_ptr<CExtRecordset> staged(engine.CreateRecordset("ZQ_WELL_SYMBOL_STAGING"));
    EXPECT_EQ(static_cast<CWellSymbolStagingSet&>(*staged).m_strSymbolMFolder, "/home/geo\\SYMBOLM");
}

} // namespace

TEST(WellPinTest, TheWellOverrideCountsOnlyWhereItNamesTheFilesWell)
{
    struct Case {
        const char* kind;
        const char* override;
        bool counts;
    };
    // Wells compare exactly, as the servers compare them: trailing blanks and letter case count.
    const Case cases[] = {
        {SERVER_SYBASE, "W1", true},   {SERVER_ORACLE, "W1", true},  {SERVER_SYBASE, "W1  ", false},
        {SERVER_SYBASE, "w1", false},  {SERVER_ORACLE, "w1 ", false}, {SERVER_ORACLE, "w1", false},
        {SERVER_ORACLE, "W2", false},  {SERVER_SYBASE, "W2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.override);
        CDatabase db;   // the records are checked while a file is imported on the connection
        const CWellPinScope importing(&db);
        CFormationSet set(&db);
        set.m_strServerKind = c.kind;
        set.m_strUWI = "W1";
        set.m_strWellUWI = c.override;
        const CWellPin pin(set);
        EXPECT_EQ(pin.Statement().m_arrUWIs.size(), c.counts ? 2u : 1u);
        EXPECT_EQ(ValidateDeleteStatement(CString("DELETE FROM ZQ_FORMATION WHERE UWI = '") + c.override + "'",
                                          "ZQ_FORMATION", nullptr, FALSE, &pin.Statement()),
                  c.counts ? DeleteStatementAction::Execute : DeleteStatementAction::Refused);
        // The record check compares as the server does.
        set.m_UWI = c.override;
        EXPECT_EQ(pin.CheckRecord().IsEmpty(), c.counts) << pin.CheckRecord().GetString();
    }
}
