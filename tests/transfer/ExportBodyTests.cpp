// The export body: the sections of an Entire Well + Log Configuration export in their order, with
// their modes and delete statements (each one the import's statement check accepts, keeping to
// the well), the rows carried into a second database, the filters of intervals and sub-rows, and the library runs.
#include "transfer/ImportExport.h"

#include "recordsets/Catalog.h"

#include "db/DeleteStatement.h"
#include "db/ExtRecordset.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One section of the stream as Sections reads it: the table from its header, then the delete
// statement, mode and row count that open its body. hasUwi and logColumn are filled in afterwards
// from the columns of the table's class, and only CheckStatement uses them.
struct Section {
    std::string table;
    std::string statement;
    std::string mode;
    // Read from the stream as a WORD, so at most 65535 per section.
    int rows;
    bool hasUwi = false;   // the table has a UWI column
    std::string logColumn; // the column that ties its rows to a log, or empty
};

// The import's statement check, with the rule that a statement keeps to the file's well W1 (or,
// for a table keyed by a log, its log L1).
DeleteStatementAction CheckStatement(const Section& s, CString* reason)
{
    // W1 and L1 are the well and log that SetUp gives its rows and that the tests give the engine,
    // so a statement reaching beyond them is refused.
    CDeleteStatementWell well;
    well.m_bTableHasUWI = s.hasUwi;
    well.m_arrUWIs = {"W1"};
    well.m_arrLogIDs = {"L1"};
    well.m_strLogColumn = s.logColumn.c_str();
    return ValidateDeleteStatement(s.statement.c_str(), s.table.c_str(), reason, FALSE, &well);
}

// Each test starts on a database that holds every table of the schema, with one row of W1 in each
// table that has a key column the fixture fills.
class ExportBodyTest : public xfer_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // The stream file of this test; TearDown removes it.
        m_stream = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("body") + ".dat";
        // Every table of the schema, and one row of well W1 (log L1) in each that has the columns.
        for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
            if (!entry->m_bDefinesTable)
                continue;
            std::unique_ptr<CExtRecordset> set(entry->Create(&Db()));
            // Every defining table is created, ZQ_LINKS too, so that its section can still be read
            // and imported although it gets no row.
            CreateTable(Db(), *set);
            // A link's record carries a file from the home directory, which the test has not.
            if (set->GetDefaultSQL() == "ZQ_LINKS")
                continue;
            std::vector<CColumnDescriptor> columns;
            set->GetColumnDescriptors(columns);
            CString names, values;
            // Only the well, log and depth columns get values; every other column is left out of
            // the insert.
            for (const CColumnDescriptor& c : columns) {
                CString value;
                if (c.name == "UWI" || c.name == "PRIMARY_UWI")
                    value = "'W1'";
                else if (c.name == "PRJ_ID" || c.name == "LOG_ID" || (c.name == "ID" && set->GetDefaultSQL() == "ZQ_PROJECT"))
                    value = "'L1'";
                else if (c.name == "TOP_DEPTH")
                    value = "150";
                else
                    continue;
                // Quoted through the dialect, so a column name the DBMS reserves still inserts.
                names += (names.IsEmpty() ? "" : ", ") + Db().GetDialect().QuoteIdentifier(c.name);
                values += (values.IsEmpty() ? "" : ", ") + value;
            }
            // A table with none of these columns gets no row.
            if (!names.IsEmpty())
                Execute({"INSERT INTO " + set->GetDefaultSQL() + " (" + names + ") VALUES (" + values + ")"});
        }
    }
    void TearDown() override
    {
        std::remove(m_stream.c_str());
        DatabaseTest::TearDown();
    }

    // A new engine bound to the fixture's database and server kind; each test sets the well, log
    // and selections it exports.
    std::unique_ptr<CImportExport> Engine()
    {
        auto e = std::make_unique<CImportExport>();
        e->m_pDatabase = &Db();
        e->m_strServerKind = ServerKind();
        return e;
    }

    // Runs the body into the stream file.
    BOOL RunBody(CImportExport& engine)
    {
        // modeCreate truncates, so each run replaces the stream of the one before, as the cases of
        // LibraryRunsWriteOnlyTheirSections need.
        CFile file(m_stream.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        BOOL written = engine.ExportData(ar);
        // Closing the archive first writes out what it still buffers; closing the file before it
        // would leave the stream short.
        ar.Close();
        file.Close();
        return written;
    }

    // The sections of the stream; with a target database each is also imported there through
    // the class of its table.
    std::vector<Section> Sections(CDatabase* target = nullptr)
    {
        std::vector<Section> sections;
        CFile file(m_stream.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        for (;;) {
            // The archive reads ahead; Flush brings the file position back to what it has
            // consumed, so the end test compares the real position of the next section.
            ar.Flush();
            if (file.GetPosition() >= file.GetLength())
                break;
            CString tag, table;
            ar >> tag >> table;
            EXPECT_STREQ(tag, "[TABLE]");
            ar.Flush();
            // Where the body begins. After the statement, mode and row count are read for the
            // Section, the file is set back here so the import, or the skipping below, reads the
            // body from its start.
            const ULONGLONG at = file.GetPosition();
            CString statement, mode;
            WORD rows = 0;
            ar >> statement >> mode >> rows;
            sections.push_back({table.str(), statement.str(), mode.str(), rows, false, std::string()});
            ar.Flush();
            file.Seek(static_cast<LONGLONG>(at), CFile::begin);
            const CRecordsetClass* entry = CRecordsetCatalog::FindTable(table);
            // Without a class the records of the section cannot be stepped over, so reading stops
            // here.
            if (!entry) {
                ADD_FAILURE() << "no class for " << table.GetString();
                break;
            }
            std::unique_ptr<CExtRecordset> set(entry->Create(target ? target : &Db()));
            std::vector<CColumnDescriptor> columns;
            set->GetColumnDescriptors(columns);
            std::vector<CString> names;
            for (const CColumnDescriptor& c : columns) {
                // Only a column named UWI counts; a PRIMARY_UWI column leaves hasUwi false.
                sections.back().hasUwi = sections.back().hasUwi || c.name == "UWI";
                names.push_back(c.name);
            }
            sections.back().logColumn = LogKeyColumn(table, names).str();
            // The context of the import: the same server kind, and the well and log of the rows
            // written.
            set->m_strServerKind = ServerKind();
            set->m_strFileVersion = "2016.0.2.0";
            set->m_strUWI = "W1";
            set->m_strLogID = "L1";
            if (target) {
                CString error;
                // ImportTable reads the whole body itself, from the statement to the last record,
                // leaving the archive at the next section's tag.
                EXPECT_TRUE(set->ImportTable(&ar, nullptr, TRUE, &error)) << table.GetString() << ": " << error.GetString();
            } else {
                // Reading without storing: the records are only stepped over.
                ar >> statement >> mode >> rows;
                for (WORD r = 0; r < rows; ++r)
                    set->ReadRecord(ar);
            }
        }
        return sections;
    }

    std::string m_stream;
};

TEST_P(ExportBodyTest, EntireWellWithLogConfiguration)
{
    auto engine = Engine();
    engine->m_strUWI = "W1";
    engine->m_strLogID = "L1";
    engine->m_bEntireWell = TRUE;
    engine->m_bLogConfiguration = TRUE;
    ASSERT_TRUE(RunBody(*engine));
    const std::vector<Section> sections = Sections();

    std::vector<std::string> names;
    for (const Section& s : sections) {
        names.push_back(s.table);
        SCOPED_TRACE(s.table + ": " + s.statement);
        CString reason;
        // Every section's delete statement has to pass the import's check, held to W1 and L1.
        const DeleteStatementAction action = CheckStatement(s, &reason);
        EXPECT_NE(action, DeleteStatementAction::Refused) << reason.GetString();
        // ZQ_WELL, ZQ_LITH_LOG and ZQ_DET_LITHOLOGY_GROUP are written as UPDATE, every other
        // section as INSERT.
        EXPECT_EQ(s.mode, s.table == "ZQ_WELL" || s.table == "ZQ_LITH_LOG" || s.table == "ZQ_DET_LITHOLOGY_GROUP"
                              ? "UPDATE"
                              : "INSERT");
    }
    // The order of the sections as written: ZQ_RTF_ANNOTATION comes twice, among the interval
    // categories and again with the lithology, and ZQ_LINKS, which SetUp leaves empty, still has
    // its section.
    const std::vector<std::string> expected = {
        "ZQ_WELL", "ZQ_WELL_SECTION", "ZQ_PROJECT", "ZQ_LOG_CONFIGURATION", "ZQ_PERCENT_LAYER", "ZQ_PERCENT_FILL",
        "ZQ_MORNING_REPORT", "ZQ_LITH_DESC_SUMMARY", "ZQ_GAS_SUMMARY",
        // interval-based categories
        "ZQ_CORE_TEST", "ZQ_CORE_ANALYSIS_GROUP", "ZQ_CORE_ANALYSIS", "ZQ_CORE_ANALYSIS_SECTIONS", "ZQ_MDT_RUN",
        "ZQ_MDT", "ZQ_RANGE_DATA", "ZQ_DEAN_STARK", "ZQ_CORE_PERMEABILITY", "ZQ_GEO_PERMEABILITY", "ZQ_NBR_SYMBOL",
        "ZQ_OIL_STAINS", "ZQ_GRAPHICS", "ZQ_RTF_ANNOTATION", "ZQ_DRILLING_SCHEDULE", "ZQ_SAMPLE_DESCRIPTION",
        "ZQ_SAMPLE_CATEGORY_DATA", "ZQ_GEOLOGY_DESC_TEXT", "ZQ_LITH_LOG", "ZQ_LITH_INTERVAL",
        "ZQ_LITH_MAJOR_ROCK_TYPE", "ZQ_LITH_ROCK_COLOR", "ZQ_LITH_GRAIN_SIZE", "ZQ_LITH_CLASSIFICATION",
        "ZQ_LITH_OIL_SHOW", "ZQ_LITH_CATEGORY_SUBINTERVAL_1", "ZQ_LITH_CATEGORY_SUBINTERVAL_2",
        "ZQ_LITH_CATEGORY_TYPE", "ZQ_LITH_CARB_TEXTURE", "ZQ_RTF_ANNOTATION", "ZQ_DET_LITHOLOGY_GROUP",
        "ZQ_DET_LITHOLOGY", "ZQ_DET_LITHOLOGY_SCALE", "ZQ_DET_ACCESSARY", "ZQ_SLIDE_ROTATE", "ZQ_LITH_INTERBEDS",
        "ZQ_CORE_BOX_DATA", "ZQ_CORE_ROW_DATA", "ZQ_VISUAL_RANGE_GROUP", "ZQ_VISUAL_RANGE",
        // record-based categories
        "ZQ_SURVEY_COORDS", "ZQ_SEGMENTS", "ZQ_STEER_REF", "ZQ_STEER_CURVES", "ZQ_STEER_ZONES",
        "ZQ_MULTICURVE_ARRAY_GROUP", "ZQ_MULTICURVE_ARRAY", "ZQ_DIP_METER_GROUP", "ZQ_DIP_METER",
        "ZQ_CORE_PLUG_DATA_GROUP", "ZQ_CORE_PLUG_DATA", "ZQ_CORE_HEADER", "ZQ_GENERIC_CATEGORY_GROUP",
        "ZQ_GENERIC_CATEGORY", "ZQ_SIDEWALL_CORE_RUN", "ZQ_SIDEWALL_CORE", "ZQ_WELL_ABANDONMENT_PLUG",
        "ZQ_BIT_RECORD", "ZQ_WELL_CASING_STRING", "ZQ_WELL_CORE", "ZQ_DIGITAL_CURVE", "ZQ_DIGITAL_CURVE_SCALE",
        "ZQ_DIRECTIONAL_SURVEY", "ZQ_MASTER_DIR_SURVEY_GROUP", "ZQ_DIRECTIONAL_SURVEY_POINT", "ZQ_FORMATION",
        "ZQ_MUD_TYPE", "ZQ_WELL_FORMATION_TEST", "ZQ_WELL_TEST_PERIOD", "ZQ_WELL_LOG_JOB", "ZQ_WELL_LOG_TRIP",
        "ZQ_WORK_SCHEDULE", "ZQ_CURVE_ANALYSIS", "ZQ_CURVE_ANALYSIS_SCALE", "ZQ_LINKS",
        // log tracks
        "ZQ_LOG_TRACK", "ZQ_LOG_LAYER", "ZQ_LAYER_DISPLAY",
    };
    EXPECT_EQ(names, expected);
    for (const Section& s : sections) {
        // SetUp's single W1 row is the one row of ZQ_WELL_SECTION.
        if (s.table == "ZQ_WELL_SECTION") {
            EXPECT_EQ(s.statement, "DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1'");
            EXPECT_EQ(s.rows, 1);
        }
        if (s.table == "ZQ_LOG_TRACK") {
            EXPECT_EQ(s.statement, "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'L1'");
        }
    }

    // The rows come back in a second database.
    xfer_test::CTestDatabase second(Kind());
    CDatabase target;
    second.Open(target);
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(entry->Create(&target));
        CreateTable(target, *set);
    }
    Sections(&target);
    // Each of these tables had one row of W1 in the source, so a count of 1 shows the row carried
    // over once.
    for (const char* table : {"ZQ_WELL", "ZQ_WELL_SECTION", "ZQ_CORE_TEST", "ZQ_LITH_INTERVAL", "ZQ_FORMATION",
                              "ZQ_DIGITAL_CURVE", "ZQ_LOG_LAYER"}) {
        SCOPED_TRACE(table);
        std::unique_ptr<CExtRecordset> rows(CRecordsetCatalog::FindTable(table)->Create(&target));
        // Long binary columns are not fetched; the loop only counts rows.
        rows->m_bFetchLongBinary = FALSE;
        ASSERT_TRUE(rows->Open());
        int count = 0;
        for (; !rows->IsEOF(); rows->MoveNext())
            ++count;
        EXPECT_EQ(count, 1);
    }
}

TEST_P(ExportBodyTest, IntervalsAndSubRowsGiveTheirFilters)
{
    auto engine = Engine();
    engine->m_strUWI = "W1";
    // Tops and bases pair up by index: two intervals give two terms joined by OR, inclusive with
    // BETWEEN and half-open with the range clause.
    engine->m_arrIntervalTops.Add("100.00");
    engine->m_arrIntervalBases.Add("200.00");
    engine->m_arrIntervalTops.Add("300.00");
    engine->m_arrIntervalBases.Add("400.00");
    EXPECT_STREQ(engine->BuildBetweenClause("TOP_DEPTH"),
                 " AND (TOP_DEPTH BETWEEN 100.00 AND 200.00 OR TOP_DEPTH BETWEEN 300.00 AND 400.00)");
    EXPECT_STREQ(engine->BuildRangeClause("TOP_DEPTH"),
                 " AND ((TOP_DEPTH >= 100.00 AND TOP_DEPTH < 200.00) OR (TOP_DEPTH >= 300.00 AND TOP_DEPTH < 400.00))");
    // The entries indented under "Curves" give the curve filter, the blank one left out; from the
    // entry under "Formation" the filter takes '7', its first word. "Core" has no entries.
    for (const char* entry : {"Curves", "  GR", "   ", "  RHOB", "Formation", "   7 1200.00 Top Sand", "Core"})
        engine->m_arrRecordData.Add(entry);
    EXPECT_STREQ(engine->BuildCurveFilter("ID"), " AND ID IN ( 'GR', 'RHOB')");
    EXPECT_STREQ(engine->BuildFormationFilter("ID"), " AND ID IN ( '7')");
    // These names select the Range Data and Oil Staining sections; without m_bEntireWell the body
    // holds only the sections listed below.
    engine->m_arrIntervalData.Add("Range Data");
    engine->m_arrIntervalData.Add("Oil Staining");
    ASSERT_TRUE(RunBody(*engine));
    std::vector<std::string> statements;
    for (const Section& s : Sections())
        statements.push_back(s.table + ": " + s.statement);
    // ZQ_WELL's statement is DELETE alone, the scale table filters by CURVE_ID from the same
    // curves, and ZQ_WELL_CORE is filtered by well only.
    const std::vector<std::string> expected = {
        "ZQ_WELL: DELETE",
        "ZQ_WELL_SECTION: DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1'",
        "ZQ_RANGE_DATA: DELETE FROM ZQ_RANGE_DATA WHERE UWI = 'W1' AND (TOP_DEPTH BETWEEN 100.00 AND 200.00 OR "
        "TOP_DEPTH BETWEEN 300.00 AND 400.00)",
        "ZQ_OIL_STAINS: DELETE FROM ZQ_OIL_STAINS WHERE UWI = 'W1' AND ((TOP_DEPTH >= 100.00 AND TOP_DEPTH < 200.00) "
        "OR (TOP_DEPTH >= 300.00 AND TOP_DEPTH < 400.00))",
        "ZQ_DIGITAL_CURVE: DELETE FROM ZQ_DIGITAL_CURVE WHERE UWI = 'W1' AND ID IN ( 'GR', 'RHOB')",
        "ZQ_DIGITAL_CURVE_SCALE: DELETE FROM ZQ_DIGITAL_CURVE_SCALE WHERE UWI = 'W1'  AND CURVE_ID IN ( 'GR', 'RHOB')",
        "ZQ_FORMATION: DELETE FROM ZQ_FORMATION WHERE UWI = 'W1' AND ID IN ( '7')",
        "ZQ_WELL_CORE: DELETE FROM ZQ_WELL_CORE WHERE UWI = 'W1'",
    };
    EXPECT_EQ(statements, expected);
}

TEST_P(ExportBodyTest, ReportDatesPerServerKind)
{
    auto engine = Engine();
    struct Case {
        const char* kind;
        const char* clause;
    };
    // Jet takes # literals with >= and <=, Sybase a BETWEEN of the dates as given, and Oracle a
    // BETWEEN of the dates as DD-Mon-YYYY.
    for (const Case& c : {Case{SERVER_JET, " AND REPORT_DATE >= #Mar 05, 2015# AND REPORT_DATE <= #Mar 09, 2015#"},
                          Case{SERVER_SYBASE, " AND REPORT_DATE BETWEEN 'Mar 05, 2015' AND 'Mar 09, 2015'"},
                          Case{SERVER_ORACLE, " AND REPORT_DATE BETWEEN '05-Mar-2015' AND '09-Mar-2015'"}}) {
        engine->m_strServerKind = c.kind;
        EXPECT_STREQ(engine->BuildReportDateClause("Mar 05, 2015", "Mar 09, 2015"), c.clause);
    }
    engine->m_strServerKind = SERVER_ORACLE;
    // On Oracle, a date without the comma gives no clause.
    EXPECT_TRUE(engine->BuildReportDateClause("Mar 05 2015", "Mar 09, 2015").IsEmpty());
    engine->m_bEntireWell = TRUE;
    // An Entire Well export gives no date clause, even for well-formed dates.
    EXPECT_TRUE(engine->BuildReportDateClause("Mar 05, 2015", "Mar 09, 2015").IsEmpty());
}

TEST_P(ExportBodyTest, LibraryRunsWriteOnlyTheirSections)
{
    struct Case {
        // A pointer to the engine's flag, so each case sets just its own flag on a new engine.
        BOOL CImportExport::*flag;
        std::vector<std::string> tables;
    };
    const Case cases[] = {
        {&CImportExport::m_bGeologyDictionary, {"ZQ_GEOLOGY_DICTIONARY"}},
        {&CImportExport::m_bSystemSymbolsOnly, {"ZQ_SYMBOL", "ZQ_SYMBOL_REFERENCE", "ZQ_CHOICE_LIST", "ZQ_FAVORITES"}},
        {&CImportExport::m_bGenericCategoriesOnly, {"ZQ_FACIES_FILL_TYPES"}},
    };
    for (const Case& c : cases) {
        auto engine = Engine();
        (*engine).*(c.flag) = TRUE;
        ASSERT_TRUE(RunBody(*engine));
        std::vector<std::string> tables;
        for (const Section& s : Sections()) {
            tables.push_back(s.table);
            CString reason;
            // A library section's statement must also pass the check made for W1 and L1.
            EXPECT_NE(CheckStatement(s, &reason), DeleteStatementAction::Refused)
                << s.table << ": " << s.statement << ": " << reason.GetString();
        }
        EXPECT_EQ(tables, c.tables);
    }
    // No well, no log, no library: an empty body.
    auto empty = Engine();
    ASSERT_TRUE(RunBody(*empty));
    EXPECT_TRUE(Sections().empty());
}

// Each test of the fixture runs once for each database kind the support code lists.
INSTANTIATE_TEST_SUITE_P(Databases, ExportBodyTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
