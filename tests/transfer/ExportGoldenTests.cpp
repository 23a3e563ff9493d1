// The export of a whole fixture well, end to end: an Entire Well + Log Configuration export file of
// a SQLite well with a row of its own in every table and a survey of more rows than one section
// holds unpacks to the golden list of sections (table, mode, rows, delete statement), and its
// sections, imported into a second database as one import reads them, give back every row as the
// record sets read it from the source.
#include "transfer/ImportExport.h"

#include "recordsets/Catalog.h"

#include "db/ExtRecordset.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/TableClassTestKit.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// More survey points than one table section holds: they go out as two sections.
constexpr int kSurveyPoints = 66000;

// table|mode|rows|delete statement|, in the order of the stream.
const char kGoldenSections[] = R"(ZQ_WELL|UPDATE|1|DELETE|
ZQ_WELL_SECTION|INSERT|1|DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1'|
ZQ_PROJECT|INSERT|1|DELETE FROM ZQ_PROJECT WHERE ID = 'L1'|
ZQ_LOG_CONFIGURATION|INSERT|1|DELETE FROM ZQ_LOG_CONFIGURATION WHERE PRJ_ID = 'L1'|
ZQ_PERCENT_LAYER|INSERT|1|DELETE FROM ZQ_PERCENT_LAYER  WHERE UWI = 'W1'|
ZQ_PERCENT_FILL|INSERT|1|DELETE FROM ZQ_PERCENT_FILL  WHERE LOG_ID = 'L1'|
ZQ_MORNING_REPORT|INSERT|1|DELETE FROM ZQ_MORNING_REPORT WHERE UWI = 'W1'|
ZQ_LITH_DESC_SUMMARY|INSERT|1|DELETE FROM ZQ_LITH_DESC_SUMMARY WHERE UWI = 'W1'|
ZQ_GAS_SUMMARY|INSERT|1|DELETE FROM ZQ_GAS_SUMMARY WHERE UWI = 'W1'|
ZQ_CORE_TEST|INSERT|1|DELETE FROM ZQ_CORE_TEST WHERE UWI = 'W1'|
ZQ_CORE_ANALYSIS_GROUP|INSERT|1|DELETE FROM ZQ_CORE_ANALYSIS_GROUP WHERE UWI = 'W1'|
ZQ_CORE_ANALYSIS|INSERT|1|DELETE FROM ZQ_CORE_ANALYSIS WHERE UWI = 'W1'|
ZQ_CORE_ANALYSIS_SECTIONS|INSERT|1|DELETE FROM ZQ_CORE_ANALYSIS_SECTIONS WHERE UWI = 'W1'|
ZQ_MDT_RUN|INSERT|1|DELETE FROM ZQ_MDT_RUN WHERE UWI = 'W1'|
ZQ_MDT|INSERT|1|DELETE FROM ZQ_MDT WHERE UWI = 'W1'|
ZQ_RANGE_DATA|INSERT|1|DELETE FROM ZQ_RANGE_DATA WHERE UWI = 'W1'|
ZQ_DEAN_STARK|INSERT|1|DELETE FROM ZQ_DEAN_STARK WHERE UWI = 'W1'|
ZQ_CORE_PERMEABILITY|INSERT|1|DELETE FROM ZQ_CORE_PERMEABILITY WHERE UWI = 'W1'|
ZQ_GEO_PERMEABILITY|INSERT|1|DELETE FROM ZQ_GEO_PERMEABILITY WHERE UWI = 'W1'|
ZQ_NBR_SYMBOL|INSERT|1|DELETE FROM ZQ_NBR_SYMBOL WHERE UWI = 'W1'|
ZQ_OIL_STAINS|INSERT|1|DELETE FROM ZQ_OIL_STAINS WHERE UWI = 'W1'|
ZQ_GRAPHICS|INSERT|1|DELETE FROM ZQ_GRAPHICS WHERE UWI = 'W1'|
ZQ_RTF_ANNOTATION|INSERT|1|DELETE FROM ZQ_RTF_ANNOTATION WHERE UWI = 'W1' AND GROUP_ID <> 'lithtext' |
ZQ_DRILLING_SCHEDULE|INSERT|1|DELETE FROM ZQ_DRILLING_SCHEDULE WHERE UWI = 'W1' |
ZQ_SAMPLE_DESCRIPTION|INSERT|1|DELETE FROM ZQ_SAMPLE_DESCRIPTION WHERE UWI = 'W1' |
ZQ_SAMPLE_CATEGORY_DATA|INSERT|1|DELETE FROM ZQ_SAMPLE_CATEGORY_DATA WHERE UWI = 'W1' |
ZQ_GEOLOGY_DESC_TEXT|INSERT|1|DELETE FROM ZQ_GEOLOGY_DESC_TEXT WHERE UWI = 'W1' |
ZQ_LITH_LOG|UPDATE|1|DELETE|
ZQ_LITH_INTERVAL|INSERT|1|DELETE FROM ZQ_LITH_INTERVAL WHERE UWI = 'W1' |
ZQ_LITH_MAJOR_ROCK_TYPE|INSERT|1|DELETE FROM ZQ_LITH_MAJOR_ROCK_TYPE WHERE UWI = 'W1' |
ZQ_LITH_ROCK_COLOR|INSERT|1|DELETE FROM ZQ_LITH_ROCK_COLOR WHERE UWI = 'W1' |
ZQ_LITH_GRAIN_SIZE|INSERT|1|DELETE FROM ZQ_LITH_GRAIN_SIZE WHERE UWI = 'W1' |
ZQ_LITH_CLASSIFICATION|INSERT|1|DELETE FROM ZQ_LITH_CLASSIFICATION WHERE UWI = 'W1' |
ZQ_LITH_OIL_SHOW|INSERT|1|DELETE FROM ZQ_LITH_OIL_SHOW WHERE UWI = 'W1' |
ZQ_LITH_CATEGORY_SUBINTERVAL_1|INSERT|1|DELETE FROM ZQ_LITH_CATEGORY_SUBINTERVAL_1 WHERE UWI = 'W1' |
ZQ_LITH_CATEGORY_SUBINTERVAL_2|INSERT|1|DELETE FROM ZQ_LITH_CATEGORY_SUBINTERVAL_2 WHERE UWI = 'W1' |
ZQ_LITH_CATEGORY_TYPE|INSERT|1|DELETE FROM ZQ_LITH_CATEGORY_TYPE WHERE UWI = 'W1' |
ZQ_LITH_CARB_TEXTURE|INSERT|1|DELETE FROM ZQ_LITH_CARB_TEXTURE WHERE UWI = 'W1' |
ZQ_RTF_ANNOTATION|INSERT|1|DELETE FROM ZQ_RTF_ANNOTATION WHERE UWI = 'W1' AND GROUP_ID LIKE 'lithtext' |
ZQ_DET_LITHOLOGY_GROUP|UPDATE|1|DELETE|
ZQ_DET_LITHOLOGY|INSERT|1|DELETE FROM ZQ_DET_LITHOLOGY WHERE UWI = 'W1' |
ZQ_DET_LITHOLOGY_SCALE|INSERT|1|DELETE FROM ZQ_DET_LITHOLOGY_SCALE WHERE UWI = 'W1' |
ZQ_DET_ACCESSARY|INSERT|1|DELETE FROM ZQ_DET_ACCESSARY WHERE UWI = 'W1' |
ZQ_SLIDE_ROTATE|INSERT|1|DELETE FROM ZQ_SLIDE_ROTATE WHERE UWI = 'W1' |
ZQ_LITH_INTERBEDS|INSERT|1|DELETE FROM ZQ_LITH_INTERBEDS WHERE UWI = 'W1'|
ZQ_CORE_BOX_DATA|INSERT|1|DELETE FROM ZQ_CORE_BOX_DATA WHERE UWI = 'W1'|
ZQ_CORE_ROW_DATA|INSERT|1|DELETE FROM ZQ_CORE_ROW_DATA WHERE UWI = 'W1'|
ZQ_VISUAL_RANGE_GROUP|INSERT|1|DELETE FROM ZQ_VISUAL_RANGE_GROUP WHERE UWI = 'W1'|
ZQ_VISUAL_RANGE|INSERT|1|DELETE FROM ZQ_VISUAL_RANGE WHERE UWI = 'W1'|
ZQ_SURVEY_COORDS|INSERT|1|DELETE FROM ZQ_SURVEY_COORDS WHERE UWI = 'W1'|
ZQ_SEGMENTS|INSERT|1|DELETE FROM ZQ_SEGMENTS WHERE UWI = 'W1'|
ZQ_STEER_REF|INSERT|1|DELETE FROM ZQ_STEER_REF WHERE UWI = 'W1'|
ZQ_STEER_CURVES|INSERT|1|DELETE FROM ZQ_STEER_CURVES WHERE UWI = 'W1'|
ZQ_STEER_ZONES|INSERT|1|DELETE FROM ZQ_STEER_ZONES WHERE UWI = 'W1'|
ZQ_MULTICURVE_ARRAY_GROUP|INSERT|1|DELETE FROM ZQ_MULTICURVE_ARRAY_GROUP WHERE UWI = 'W1'|
ZQ_MULTICURVE_ARRAY|INSERT|1|DELETE FROM ZQ_MULTICURVE_ARRAY WHERE UWI = 'W1'|
ZQ_DIP_METER_GROUP|INSERT|1|DELETE FROM ZQ_DIP_METER_GROUP WHERE UWI = 'W1'|
ZQ_DIP_METER|INSERT|1|DELETE FROM ZQ_DIP_METER WHERE UWI = 'W1'|
ZQ_CORE_PLUG_DATA_GROUP|INSERT|1|DELETE FROM ZQ_CORE_PLUG_DATA_GROUP WHERE UWI = 'W1'|
ZQ_CORE_PLUG_DATA|INSERT|1|DELETE FROM ZQ_CORE_PLUG_DATA WHERE UWI = 'W1'|
ZQ_CORE_HEADER|INSERT|1|DELETE FROM ZQ_CORE_HEADER WHERE UWI = 'W1'|
ZQ_GENERIC_CATEGORY_GROUP|INSERT|1|DELETE FROM ZQ_GENERIC_CATEGORY_GROUP WHERE UWI = 'W1'|
ZQ_GENERIC_CATEGORY|INSERT|1|DELETE FROM ZQ_GENERIC_CATEGORY WHERE UWI = 'W1'|
ZQ_SIDEWALL_CORE_RUN|INSERT|1|DELETE FROM ZQ_SIDEWALL_CORE_RUN WHERE UWI = 'W1'|
ZQ_SIDEWALL_CORE|INSERT|1|DELETE FROM ZQ_SIDEWALL_CORE WHERE UWI = 'W1'|
ZQ_WELL_ABANDONMENT_PLUG|INSERT|1|DELETE FROM ZQ_WELL_ABANDONMENT_PLUG WHERE UWI = 'W1'|
ZQ_BIT_RECORD|INSERT|1|DELETE FROM ZQ_BIT_RECORD WHERE UWI = 'W1'|
ZQ_WELL_CASING_STRING|INSERT|1|DELETE FROM ZQ_WELL_CASING_STRING WHERE UWI = 'W1'|
ZQ_WELL_CORE|INSERT|1|DELETE FROM ZQ_WELL_CORE WHERE UWI = 'W1'|
ZQ_DIGITAL_CURVE|INSERT|1|DELETE FROM ZQ_DIGITAL_CURVE WHERE UWI = 'W1'|
ZQ_DIGITAL_CURVE_SCALE|INSERT|1|DELETE FROM ZQ_DIGITAL_CURVE_SCALE WHERE UWI = 'W1' |
ZQ_DIRECTIONAL_SURVEY|INSERT|1|DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'W1' AND ((ID = 'f2'))|
ZQ_MASTER_DIR_SURVEY_GROUP|INSERT|1|DELETE FROM ZQ_MASTER_DIR_SURVEY_GROUP WHERE UWI = 'W1'|
ZQ_DIRECTIONAL_SURVEY_POINT|INSERT|65535|DELETE FROM ZQ_DIRECTIONAL_SURVEY_POINT  WHERE UWI = 'W1'|
ZQ_DIRECTIONAL_SURVEY_POINT|INSERT|465|DELETE|
ZQ_FORMATION|INSERT|1|DELETE FROM ZQ_FORMATION WHERE UWI = 'W1'|
ZQ_MUD_TYPE|INSERT|1|DELETE FROM ZQ_MUD_TYPE WHERE UWI = 'W1'|
ZQ_WELL_FORMATION_TEST|INSERT|1|DELETE FROM ZQ_WELL_FORMATION_TEST WHERE UWI = 'W1'|
ZQ_WELL_TEST_PERIOD|INSERT|1|DELETE FROM ZQ_WELL_TEST_PERIOD WHERE UWI = 'W1'|
ZQ_WELL_LOG_JOB|INSERT|1|DELETE FROM ZQ_WELL_LOG_JOB WHERE UWI = 'W1'|
ZQ_WELL_LOG_TRIP|INSERT|1|DELETE FROM ZQ_WELL_LOG_TRIP WHERE UWI = 'W1'|
ZQ_WORK_SCHEDULE|INSERT|1|DELETE FROM ZQ_WORK_SCHEDULE WHERE UWI = 'W1'|
ZQ_CURVE_ANALYSIS|INSERT|1|DELETE FROM ZQ_CURVE_ANALYSIS WHERE UWI = 'W1'|
ZQ_CURVE_ANALYSIS_SCALE|INSERT|1|DELETE FROM ZQ_CURVE_ANALYSIS_SCALE WHERE UWI = 'W1'|
ZQ_LINKS|INSERT|0|DELETE FROM ZQ_LINKS WHERE UWI = 'W1'|
ZQ_LOG_TRACK|INSERT|1|DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'L1'|
ZQ_LOG_LAYER|INSERT|1|DELETE FROM ZQ_LOG_LAYER WHERE PRJ_ID = 'L1'|
ZQ_LAYER_DISPLAY|INSERT|1|DELETE FROM ZQ_LAYER_DISPLAY WHERE PRJ_ID = 'L1'|
)";

// The head of one table section as the stream gives it: after the table name come the delete
// statement, the mode and the row count. The count is read as a WORD, so one section holds at most
// 65535 rows; the 66000 survey points therefore go out as 65535 + 465.
struct SectionHead {
    CString table;
    CString statement;
    CString mode;
    WORD rows = 0;
};

// Each test gets one row of well W1 (log L1) in every catalogue table, plus the survey points, in
// the database the parameter names. All export and scratch files go in m_folder.
class ExportGoldenTest : public xfer_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skipped case stops here, so there is no folder, no tables and no rows.
        if (IsSkipped())
            return;
        // The folder holds the export file W1.exp and the scratch file rows.dat of RowsThroughSet.
        ASSERT_TRUE(m_folder.Create("golden."));
        for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
            // Catalogue classes that define no table get no table and no row.
            if (!entry->m_bDefinesTable)
                continue;
            std::unique_ptr<CExtRecordset> set(entry->Create(&Db()));
            rs_test::CreateTable(Db(), *set);
            // A link's record carries a file of the home directory, which the fixture has not.
            if (set->GetDefaultSQL() != "ZQ_LINKS")
                InsertWellRow(*set);
            // The lithology texts are annotations of a group of their own, in a section of their own.
            if (set->GetDefaultSQL() == "ZQ_RTF_ANNOTATION")
                InsertWellRow(*set, {{"GROUP_ID", "'lithtext'"}});
        }
        // This runs after the loop, so ZQ_DIRECTIONAL_SURVEY_POINT already holds the one row
        // InsertWellRow gave it; the points add the rest.
        InsertSurveyPoints();
    }

    // The literal of column number i of the fixture's row: the well's keys, else a value of the
    // column's own (see rs_test::SqlLiteral).
    CString Literal(CExtRecordset& set, const CColumnDescriptor& column, int i)
    {
        // Every key that ties a row to the well or its log takes W1's or L1's value, so the export
        // of W1 with L1 carries the row. ZQ_PROJECT's ID is the log itself.
        if (column.name == "UWI" || column.name == "PRIMARY_UWI")
            return "'W1'";
        if (column.name == "PRJ_ID" || column.name == "LOG_ID" ||
            (column.name == "ID" && set.GetDefaultSQL() == "ZQ_PROJECT"))
            return "'L1'";
        // The import numbers formations and annotations anew from 1 (per group) in an empty table.
        if (column.name == "ID" && column.kind == CColumnDescriptor::kindDecimal)
            return "1";
        // The value may be empty, and InsertWellRow then leaves the column out of its INSERT.
        return rs_test::SqlLiteral(column, i);
    }

    // The fixture's row of the set's table; `overrides` gives literals by column name.
    void InsertWellRow(CExtRecordset& set, const std::map<CString, CString>& overrides = {})
    {
        CString names, values;
        int i = 0;
        for (const CColumnDescriptor& column : rs_test::Columns(set)) {
            const auto given = overrides.find(column.name);
            // Columns are numbered by ++i in catalogue order. An overridden column still takes its
            // number (the ++i below), so the columns after it get the same literals as without
            // overrides: with GROUP_ID as column 5 overridden, column 6 still gets literal 6.
            const CString literal = given != overrides.end() ? given->second : Literal(set, column, ++i);
            if (given != overrides.end())
                ++i;
            // Columns without a literal are not named, so the database gives them their default.
            if (literal.IsEmpty())
                continue;
            names += (names.IsEmpty() ? "" : ", ") + rs_test::ColumnName(Db(), column);
            values += (values.IsEmpty() ? "" : ", ") + literal;
        }
        // One row per call. ZQ_RTF_ANNOTATION is called twice, once plain and once with GROUP_ID
        // 'lithtext', and the two rows go out as the two one-row ZQ_RTF_ANNOTATION sections of the
        // golden list.
        Db().ExecuteSQL("INSERT INTO " + set.GetDefaultSQL() + " (" + names + ") VALUES (" + values + ")");
    }

    // The survey's points: every column a value of its own per point.
    void InsertSurveyPoints()
    {
        // Each decimal column gets n * 0.25 plus the length of the column list so far mod 7, so
        // columns reached at different lengths differ for the same point. For n = 2 at a length of
        // 10 the value is 0.5 + 3 = 3.5. Text columns get the first three letters of their name
        // followed by n.
        std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindTable("ZQ_DIRECTIONAL_SURVEY_POINT")->Create(&Db()));
        CString names, values;
        for (const CColumnDescriptor& column : rs_test::Columns(*set)) {
            CString value;
            if (column.name == "UWI")
                value = "'W1'";
            else if (column.kind == CColumnDescriptor::kindDecimal)
                value.Format("(n * 0.25 + %d)", static_cast<int>(names.GetLength() % 7));
            else
                value = "'" + column.name.Left(3) + "' || n";
            names += (names.IsEmpty() ? "" : ", ") + rs_test::ColumnName(Db(), column);
            values += (values.IsEmpty() ? "" : ", ") + value;
        }
        CString statement;
        // The recursive query yields n = 1 through kSurveyPoints - 1, that is 65999 rows. With the
        // row of the setup loop the table holds 66000, which the golden list shows as sections of
        // 65535 and 465.
        statement.Format("INSERT INTO ZQ_DIRECTIONAL_SURVEY_POINT (%s) WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL "
                         "SELECT n + 1 FROM p WHERE n < %d) SELECT %s FROM p",
                         names.GetString(), kSurveyPoints - 1, values.GetString());
        Db().ExecuteSQL(statement);
    }

    // Every row of the table as the set reads it, each as the export record its Serialize writes,
    // sorted.
    std::vector<std::string> RowsThroughSet(CDatabase& db, const CString& table)
    {
        // The set reads its table with the same server kind, well and log as the export, and each
        // row is written by its own Serialize. Rows of the source and of the imported copy
        // therefore compare as the bytes the export would write.
        std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindTable(table)->Create(&db));
        set->m_strServerKind = ServerKind();
        set->m_strUWI = "W1";
        set->m_strLogID = "L1";
        const std::string path = m_folder.GetPath().str() + "/rows.dat";
        std::vector<ULONGLONG> ends;
        {
            // This inner block closes the archive and the file before the bytes are read back.
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            // If Open fails, the loop does not run because IsOpen is false, and the table compares
            // as having no rows.
            EXPECT_TRUE(set->Open(CRecordset::snapshot));
            for (; set->IsOpen() && !set->IsEOF(); set->MoveNext()) {
                set->Serialize(ar);
                // Flushing after each record makes the file position the end of that record's
                // bytes; these positions later cut the file into single rows.
                ar.Flush();
                ends.push_back(file.GetPosition());
            }
            ar.Close();
        }
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> rows;
        ULONGLONG begin = 0;
        for (ULONGLONG end : ends) {
            // Row k is the bytes from the end of row k-1 (0 for the first) to its own recorded
            // end.
            rows.push_back(bytes.substr(begin, end - begin));
            begin = end;
        }
        // Sorting makes the comparison independent of the order in which either database returns
        // its rows.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    CTempFolder m_folder;
};

TEST_P(ExportGoldenTest, EntireWellFileGivesTheGoldenSectionsAndEveryRowBack)
{
    CScriptedUiDriver ui;
    CImportExport engine;
    engine.m_pDatabase = &Db();
    engine.m_strServerKind = ServerKind();
    engine.m_strUWI = "W1";
    engine.m_strLogID = "L1";
    engine.m_strWellName = "Golden 1";
    // Entire Well and Log Configuration together give the section list of kGoldenSections.
    engine.m_bEntireWell = TRUE;
    engine.m_bLogConfiguration = TRUE;
    // The same password unpacks the file again below.
    engine.m_strPassword = "golden";
    engine.m_strExportFile = (m_folder.GetPath().str() + "/W1.exp").c_str();
    ASSERT_TRUE(engine.Export());

    // Unpacked, the stream holds the header, the sections and the end marker.
    CImportExport reader;
    CString streamPath;
    CString error;
    ASSERT_TRUE(reader.ExpandExportFile(engine.m_strExportFile, streamPath, "golden", TRUE, &error))
        << error.GetString();
    CFile file(AfxMapPath(streamPath), CFile::modeRead);
    // Only the first 65536 bytes (1 << 16), or the whole stream if it is shorter, are searched for
    // the first section; the header comes before it.
    std::string head(static_cast<size_t>(std::min<ULONGLONG>(file.GetLength(), 1 << 16)), '\0');
    file.Read(head.data(), static_cast<UINT>(head.size()));
    // The 8 bytes are the length byte 7 and the text [TABLE], as a text under 255 characters is
    // written, so a bare [TABLE] inside another text does not match. Seeking there skips the
    // header.
    const size_t first = head.find(std::string("\x07[TABLE]", 8));
    ASSERT_NE(first, std::string::npos);
    file.Seek(static_cast<LONGLONG>(first), CFile::begin);

    // Each section is imported into a second database through the class of its table, as the
    // import does: the sections of one table in one transaction.
    xfer_test::CTestDatabase second(Kind());
    // The second database starts with every catalogue table created and empty.
    CDatabase target;
    second.Open(target);
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses())
        if (entry->m_bDefinesTable) {
            std::unique_ptr<CExtRecordset> set(entry->Create(&target));
            rs_test::CreateTable(target, *set);
        }
    // One importer serves every section, so CommitTableSections after the loop covers all of them.
    CImportExport importer;
    importer.m_pDatabase = &target;
    importer.m_strServerKind = ServerKind();

    std::ostringstream sections;
    std::set<CString> tables;
    CArchive ar(&file, CArchive::load);
    for (;;) {
        CString tag;
        // Each pass reads one tag; [END] ends the stream, and any tag other than [TABLE] fails the
        // test.
        ar >> tag;
        if (tag == "[END]")
            break;
        ASSERT_EQ(tag, "[TABLE]");
        SectionHead s;
        ar >> s.table;
        // Flush lines the file's position up with what the archive has read, so `at` is the offset
        // just after the table name.
        ar.Flush();
        const ULONGLONG at = file.GetPosition();
        // The statement, mode and row count are read here only for the golden listing.
        ar >> s.statement >> s.mode >> s.rows;
        sections << s.table.GetString() << '|' << s.mode.GetString() << '|' << s.rows << '|'
                 << s.statement.GetString() << "|\n";
        tables.insert(s.table);
        ar.Flush();
        // Seeking back to `at` lets ImportTableSection read the section itself from its statement
        // on, as an import does after the table name.
        file.Seek(static_cast<LONGLONG>(at), CFile::begin);
        // The set is set up with the file version, well and log the import would give it.
        std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindTable(s.table)->Create(&target));
        set->m_strServerKind = ServerKind();
        set->m_strFileVersion = EXP_VERSION;
        set->m_strUWI = "W1";
        set->m_strLogID = "L1";
        ASSERT_TRUE(importer.ImportTableSection(*set, ar, s.table, TRUE, &error))
            << s.table.GetString() << ": " << error.GetString();
    }
    // Nothing is committed before the last section has been read.
    ASSERT_TRUE(importer.CommitTableSections(TRUE, &error)) << error.GetString();
    ar.Flush();
    // After [END] the stream must be fully read, with no bytes left over.
    EXPECT_EQ(file.GetPosition(), file.GetLength());
    // The comparison is exact: section order, modes, row counts and each delete statement's
    // spacing, including the double blanks and trailing blanks.
    EXPECT_EQ(sections.str(), kGoldenSections);

    // `tables` is a set, so a table with two sections (the annotations, the survey points) is
    // compared once, over all its rows.
    for (const CString& table : tables) {
        SCOPED_TRACE(table.GetString());
        const std::vector<std::string> source = RowsThroughSet(Db(), table);
        const std::vector<std::string> copy = RowsThroughSet(target, table);
        // A link's record needs a file of the home directory: the fixture has none.
        EXPECT_EQ(source.empty(), table == "ZQ_LINKS");
        EXPECT_EQ(copy.size(), source.size());
        // std::mismatch walks copy as far as source, so it runs only when the two have the same
        // size.
        if (copy.size() == source.size()) {
            const auto differ = std::mismatch(source.begin(), source.end(), copy.begin());
            EXPECT_TRUE(differ.first == source.end()) << "source row: " << ::testing::PrintToString(*differ.first)
                                                      << "\nimported:   " << ::testing::PrintToString(*differ.second);
        }
    }
}

// The only case is SQLite with SERVER_JET as the server kind, named SQLite_JET.
INSTANTIATE_TEST_SUITE_P(SQLite, ExportGoldenTest,
                         ::testing::Values(xfer_test::DatabaseCase{xfer_test::DatabaseKind::SQLite, SERVER_JET,
                                                                   "SQLite_JET"}),
                         xfer_test::DatabaseCaseName);

} // namespace
