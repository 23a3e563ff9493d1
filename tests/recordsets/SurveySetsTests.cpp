// Directional surveys: the records of older files, the key filters, the delete statements that
// list the well's surveys and percent layers (each passing the import's statement check), and a
// well's surveys (thousands of them, keys NULL) carried into another database twice, every table
// as in the source.
#include "recordsets/SurveySets.h"

#include "recordsets/DrillingSets.h"
#include "recordsets/FormationSets.h"
#include "recordsets/LithologySets.h"
#include "recordsets/PercentSets.h"
#include "recordsets/ReportSets.h"

#include "db/DeleteStatement.h"
#include "db/TableSection.h"
#include "platform/core/Time.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::TextField;

const char kCurrentVersion[] = "2016.0.2.0";

TEST(SurveySets, SurveyRecordsOfOlderFiles)
{
    CDirSurveySet fresh(nullptr);
    EXPECT_STREQ(fresh.m_VERT_SECTION_PLANE.m_strText, "6");
    EXPECT_STREQ(fresh.m_PROGNOSIS, "N");

    struct Case {
        const char* version;
        size_t fields;
        const char* kickoffInc;
        const char* tvdId;
        const char* userCalcFrom;
        const char* prognosis;
    };
    const Case cases[] = {
        {"3.1", 23, "", "", "", "N"},
        {"3.2", 37, "24.5", "f37", "", "N"},
        {"3.2.0.0", 37, "24.5", "f37", "", "N"},
        {"3.2.5", 40, "24.5", "f37", "f40", "N"},
        {"11.0.0.0", 40, "24.5", "f37", "f40", "N"},
        {"12.0.0.0", 41, "24.5", "f37", "f40", "f41"},
    };
    const std::string next = TextField("next record");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CDirSurveySet survey(nullptr);
        survey.m_KICKOFF_INC.m_strText = survey.m_USER_CALC_FROM = "stale";
        survey.m_PROGNOSIS = "Y";
        survey.m_strFileVersion = c.version;
        EXPECT_EQ(LoadRecord(survey, HandMadeRecord(survey, c.fields) + next), next.size());
        EXPECT_STREQ(survey.m_REMARK, "f23");
        EXPECT_STREQ(survey.m_KICKOFF_INC.m_strText, c.kickoffInc);
        EXPECT_STREQ(survey.m_TVD_ID, c.tvdId);
        EXPECT_STREQ(survey.m_USER_CALC_FROM, c.userCalcFrom);
        EXPECT_STREQ(survey.m_PROGNOSIS, c.prognosis);
    }

    // SURVEY_DATE out of range is stored NULL.
    const auto afterNextYear = static_cast<decltype(TIMESTAMP_STRUCT::year)>(CTime::GetCurrentTime().GetYear() + 2);
    for (const TIMESTAMP_STRUCT& date : {TIMESTAMP_STRUCT{1900, 5, 1, 0, 0, 0, 0},
                                         TIMESTAMP_STRUCT{afterNextYear, 5, 1, 0, 0, 0, 0},
                                         TIMESTAMP_STRUCT{2010, 5, 32, 0, 0, 0, 0}}) {
        CDirSurveySet survey(nullptr);
        survey.m_strFileVersion = kCurrentVersion;
        LoadRecord(survey, HandMadeRecord(survey, 41, {{"SURVEY_DATE", DateField(date)}}));
        EXPECT_EQ(survey.m_SURVEY_DATE.year, 0) << date.year << "-" << date.day;
    }
}

TEST(SurveySets, StationAndMasterGroupRecordsOfOlderFiles)
{
    const std::string next = TextField("next record");
    using Case = std::tuple<const char*, size_t, const char*, const char*>;
    for (auto [version, fields, misrun, posx] : std::initializer_list<Case>{{"3.1", 15, "", ""},
                                                                            {"3.2", 16, "f16", ""},
                                                                            {"10.0.0.2", 17, "f16", "17.5"}}) {
        SCOPED_TRACE(version);
        CDirSurveyPointSet point(nullptr);
        point.m_strFileVersion = version;
        EXPECT_EQ(LoadRecord(point, HandMadeRecord(point, fields) + next), next.size());
        EXPECT_STREQ(point.m_ALIGNMENT, "f15");
        EXPECT_STREQ(point.m_MISRUN, misrun);
        EXPECT_STREQ(point.m_POSX.m_strText, posx);
    }

    // Before 3.2.5 a master group record carries no field at all.
    for (auto [version, fields, uwi, curve] : std::initializer_list<Case>{{"3.2", 0, "", ""},
                                                                          {"3.2.5", 4, "f1", ""},
                                                                          {"3.3", 5, "f1", "f5"}}) {
        SCOPED_TRACE(version);
        CMasterDirSurveyGroupSet master(nullptr);
        master.m_UWI = master.m_WELL_PATH_CURVE_ID = "stale";
        master.m_strFileVersion = version;
        EXPECT_EQ(LoadRecord(master, HandMadeRecord(master, fields) + next), next.size());
        EXPECT_STREQ(master.m_UWI, uwi);
        EXPECT_STREQ(master.m_WELL_PATH_CURVE_ID, curve);
    }
}

TEST(SurveySets, KeyFiltersClearingAndImportMethod)
{
    CDirSurveySet survey(nullptr);
    survey.m_UWI = "O'Brien";
    survey.BuildKeyFilter();
    EXPECT_STREQ(survey.m_strKeyFilter, "UWI = 'O''Brien' AND (ID = '' OR ID IS NULL)");
    survey.m_ID = "S'1";
    survey.BuildKeyFilter();
    EXPECT_STREQ(survey.m_strKeyFilter, "UWI = 'O''Brien' AND ID = 'S''1'");

    CDirSurveyPointSet point(nullptr);
    point.m_UWI = "W";
    point.m_DIR_SURVEY_ID = "S1";
    point.BuildKeyFilter();
    EXPECT_STREQ(point.m_strKeyFilter, "");
    point.m_MEASURED_DEPTH.m_strText = "1500.25";
    point.BuildKeyFilter();
    EXPECT_STREQ(point.m_strKeyFilter, "UWI = 'W' AND DIR_SURVEY_ID = 'S1' AND MEASURED_DEPTH = 1500.25");
    point.m_DIR_SURVEY_ID.Empty();
    point.BuildKeyFilter();
    EXPECT_STREQ(point.m_strKeyFilter, "");
    point.m_nImportMethod = -1;
    EXPECT_EQ(point.GetImportMethod(), 2);
    point.m_nImportMethod = 3;
    EXPECT_EQ(point.GetImportMethod(), 3);

    CMasterDirSurveyGroupSet master(nullptr);
    master.m_strFilter = "UWI = 'W'";
    master.m_UWI = "other";
    master.m_TOP_DEPTH.m_strText = master.m_GROUP_ID.m_strText = "1";
    master.m_DIR_SURVEY_ID = master.m_WELL_PATH_CURVE_ID = "x";
    master.BuildKeyFilter();
    EXPECT_STREQ(master.m_strKeyFilter, "UWI = 'W'");
    master.ClearFields();
    EXPECT_TRUE(master.m_UWI.IsEmpty() && master.m_TOP_DEPTH.m_strText.IsEmpty() &&
                master.m_GROUP_ID.m_strText.IsEmpty() && master.m_DIR_SURVEY_ID.IsEmpty() &&
                master.m_WELL_PATH_CURVE_ID.IsEmpty());
}

// The statement passes the import's check, also upper-cased as the ORACLE import runs it again.
void ExpectAccepted(const CString& statement, const CString& table)
{
    SCOPED_TRACE(statement.GetString());
    CString reason;
    EXPECT_EQ(ValidateDeleteStatement(statement, SectionTableName(table), &reason), DeleteStatementAction::Execute)
        << reason.GetString();
    CString upper = statement;
    upper.MakeUpper();
    EXPECT_EQ(ValidateDeleteStatement(upper, SectionTableName(table), &reason), DeleteStatementAction::Execute)
        << reason.GetString();
}

class SurveySetsDatabase : public xfer_test::DatabaseTest {
protected:
    void InsertSurvey(const char* uwi, const char* id, const char* date = "2010-05-01 00:00:00")
    {
        CString insert;
        insert.Format("INSERT INTO ZQ_DIRECTIONAL_SURVEY (UWI, ID, SURVEY_DATE) VALUES (%s, %s, '%s')",
                      AfxSqlQuoteText(uwi).GetString(), AfxSqlQuoteText(id).GetString(), date);
        Execute({insert.GetString()});
    }
};

// The round trips run on every server kind.
class SurveyRoundTrip : public SurveySetsDatabase {};

// The survey statement lists the IDs of the exported well's surveys; the percent-layer statement
// deletes by the export's filter when the well has layers. Without rows neither deletes anything,
// without a well both are empty.
TEST_P(SurveySetsDatabase, StatementsListTheWellsRows)
{
    CDirSurveySet survey(&Db());
    CPercentSet percent(&Db());
    rs_test::CreateTable(Db(), survey);
    rs_test::CreateTable(Db(), percent);
    EXPECT_STREQ(survey.GetDeleteStatement(), "");
    EXPECT_STREQ(percent.GetDeleteStatement(), "");

    survey.m_strUWI = percent.m_strUWI = "O'Neil";
    percent.m_strFilter = "UWI = 'O''Neil'";
    EXPECT_STREQ(survey.GetDeleteStatement(), "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = ''");
    EXPECT_STREQ(percent.GetDeleteStatement(), "DELETE FROM ZQ_PERCENT_LAYER  WHERE UWI = ''");
    ExpectAccepted(survey.GetDeleteStatement(), "ZQ_DIRECTIONAL_SURVEY");
    ExpectAccepted(percent.GetDeleteStatement(), "ZQ_PERCENT_LAYER");

    InsertSurvey("O'Neil", "A");
    InsertSurvey("other", "C");
    InsertSurvey("O'Neil", "B'2");
    Execute({"INSERT INTO ZQ_PERCENT_LAYER (ID, UWI, TOP_DEPTH) VALUES ('1', 'O''Neil', 100)"});
    const CString listed = survey.GetDeleteStatement();
    // The order of the list is the order in which the database delivers the rows.
    const CString head = "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'O''Neil' AND ";
    EXPECT_TRUE(listed == head + "((ID = 'A') OR (ID = 'B''2'))" || listed == head + "((ID = 'B''2') OR (ID = 'A'))")
        << listed.GetString();
    ExpectAccepted(listed, "ZQ_DIRECTIONAL_SURVEY");

    // An Entire Well export deletes the well's layers; an interval export only those of its
    // intervals.
    EXPECT_STREQ(percent.GetDeleteStatement(), "DELETE FROM ZQ_PERCENT_LAYER  WHERE UWI = 'O''Neil'");
    percent.m_strFilter = "UWI = 'O''Neil' AND ((TOP_DEPTH >= 100.00 AND TOP_DEPTH < 200.00))";
    const CString interval = percent.GetDeleteStatement();
    EXPECT_STREQ(interval, "DELETE FROM ZQ_PERCENT_LAYER  WHERE UWI = 'O''Neil' AND ((TOP_DEPTH >= 100.00 AND "
                           "TOP_DEPTH < 200.00))");
    ExpectAccepted(interval, "ZQ_PERCENT_LAYER");
    percent.m_strFilter.Empty();
    EXPECT_STREQ(percent.GetDeleteStatement(), "DELETE FROM ZQ_PERCENT_LAYER  WHERE UWI = 'O''Neil'");
}

// Every other class of this family deletes by its export filter (the stations by the well handed
// over): each statement passes the import's check.
TEST_P(SurveySetsDatabase, EveryStatementOfTheseClassesPassesTheImportCheck)
{
    CFormationSet formation(&Db());
    CBitRecordSet bit(&Db());
    CCasingStringSet casing(&Db());
    CAbandonmentPlugSet plug(&Db());
    CMorningReportSet morning(&Db());
    CDrillingScheduleSet drilling(&Db());
    CWorkScheduleSet work(&Db());
    CSlideRotateSet slide(&Db());
    CDirSurveyPointSet point(&Db());
    CMasterDirSurveyGroupSet master(&Db());
    for (CExtRecordset* set : std::initializer_list<CExtRecordset*>{&formation, &bit, &casing, &plug, &morning,
                                                                     &drilling, &work, &slide, &point, &master}) {
        set->m_strUWI = "O'Neil";
        set->m_strFilter = "UWI = 'O''Neil'";
        ExpectAccepted(set->GetDeleteStatement(), set->GetDefaultSQL());
    }
    EXPECT_STREQ(point.GetDeleteStatement(), "DELETE FROM ZQ_DIRECTIONAL_SURVEY_POINT  WHERE UWI = 'O''Neil'");
    formation.m_strFilter = "UWI = 'O''Neil' AND ID IN (3, 5)";
    ExpectAccepted(formation.GetDeleteStatement(), "ZQ_FORMATION");
    for (const char* kind : {"MICROSOFT JET", "SYBASE", "ORACLE"}) {
        morning.m_strServerKind = kind;
        morning.m_strFilter = "UWI = 'O''Neil' AND REPORT_DATE >= " + morning.DateLiteral({2015, 3, 5, 0, 0, 0, 0}) +
                              " AND REPORT_DATE <= " + morning.DateLiteral({2015, 3, 9, 0, 0, 0, 0});
        CString statement = morning.GetDeleteStatement();
        morning.RewriteDates(statement);
        ExpectAccepted(statement, "ZQ_MORNING_REPORT");
    }
}

// A listing that fails part way is shown, and the statement closes after the surveys listed so
// far. (SQLite keeps dates as text, so a row can hold one that cannot be read.)
TEST_P(SurveySetsDatabase, ListingErrorKeepsTheStatementWhole)
{
    if (!IsSQLite())
        GTEST_SKIP() << "needs a date the database cannot deliver";
    CDirSurveySet survey(&Db());
    rs_test::CreateTable(Db(), survey);
    InsertSurvey("W", "A");
    InsertSurvey("W", "B");
    InsertSurvey("W", "C", "not a date");
    CScriptedUiDriver driver;
    driver.AnswerBox(IDOK);
    survey.m_strUWI = "W";
    const CString statement = survey.GetDeleteStatement();
    EXPECT_STREQ(statement, "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'W' AND ((ID = 'A') OR (ID = 'B'))");
    ExpectAccepted(statement, "ZQ_DIRECTIONAL_SURVEY");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes().back().caption, "");
}

// The rows of the well in the set's table, each as its export record, in byte order: two
// databases hold the same rows when these are equal.
template <class TSet>
std::vector<std::string> WellRows(CDatabase& db, const char* uwi)
{
    TSet set(&db);
    set.m_strFilter = CString("UWI = ") + AfxSqlQuoteText(uwi);
    std::vector<std::string> rows;
    if (set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly))
        for (; !set.IsBOF() && !set.IsEOF(); set.MoveNext())
            rows.push_back(rs_test::StoreRecord(set));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Rows given as SQL values, inserted many per statement.
void InsertRows(xfer_test::CTestDatabase& db, const char* head, const std::vector<std::string>& values)
{
    for (size_t first = 0; first < values.size(); first += 500) {
        std::string insert = head;
        for (size_t i = first; i < values.size() && i < first + 500; ++i)
            insert += (i > first ? ", " : " VALUES ") + values[i];
        db.Execute({insert.c_str()});
    }
}

// A well's surveys with their stations, its master group and a lithology log go out and come into
// another database twice: 60 surveys; 5,000 surveys with long IDs, whose list the export splits
// over several statements; and keys that are NULL (a survey and a log without ID, which travel
// as empty texts). After each import the well's rows equal the source's, so nothing is
// duplicated, and another well's rows in the target stay. Then a statement of an earlier version
// listing thousands of surveys in one chain still runs.
TEST_P(SurveyRoundTrip, SurveysAndLogsImportedTwiceEqualTheSource)
{
    struct Case {
        const char* name;
        int surveys;
        const char* idFormat;
        bool nullKeys;
        size_t statements;   // the survey table's delete statements
    };
    const Case cases[] = {
        {"60 surveys", 60, "S%02d", false, 1},
        {"5,000 surveys", 5000, "S%04d directional survey of the well W-1", true, 5},
        {"NULL keys", 3, "S%d", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xfer_test::CTestDatabase source(Kind());
        CDatabase sourceDb;
        source.Open(sourceDb);
        CDirSurveySet survey(&sourceDb);
        CMasterDirSurveyGroupSet master(&sourceDb);
        CDirSurveyPointSet point(&sourceDb);
        CLithLogSet log(&sourceDb);
        CExtRecordset* sets[] = {&survey, &master, &point, &log};
        for (CExtRecordset* set : sets) {
            rs_test::CreateTable(sourceDb, *set);
            Execute({(CString("DROP TABLE IF EXISTS ") + set->GetDefaultSQL()).GetString()});
            rs_test::CreateTable(Db(), *set);
            set->m_strFilter = "UWI = 'W'";
            set->m_strUWI = "W";
        }
        std::vector<std::string> headers, stations, logs = {"('W', 'L1', 'log', 10.5)"};
        for (int i = 1; i <= c.surveys; ++i) {
            CString id;
            id.Format(c.idFormat, i);
            const std::string quoted = AfxSqlQuoteText(id).str();
            headers.push_back("('W', " + quoted + ", 'co " + std::to_string(i) + "')");
            stations.push_back("('W', " + quoted + ", " + std::to_string(100 + i) + ".25, 'N')");
            stations.push_back("('W', " + quoted + ", " + std::to_string(200 + i) + ".25, 'S')");
        }
        if (c.nullKeys) {
            headers.push_back("('W', NULL, 'no ID')");
            stations.push_back("('W', NULL, 5.5, 'E')");
            logs.push_back("('W', NULL, 'no ID', 20)");
        }
        InsertRows(source, "INSERT INTO ZQ_DIRECTIONAL_SURVEY (UWI, ID, SURVEY_COMPANY)", headers);
        InsertRows(source, "INSERT INTO ZQ_DIRECTIONAL_SURVEY_POINT (UWI, DIR_SURVEY_ID, MEASURED_DEPTH, N_S_DIR)",
                   stations);
        InsertRows(source, "INSERT INTO ZQ_LITH_LOG (UWI, ID, SOURCE, TOP_DEPTH)", logs);
        source.Execute({"INSERT INTO ZQ_MASTER_DIR_SURVEY_GROUP (UWI, TOP_DEPTH, GROUP_ID, DIR_SURVEY_ID) "
                        "VALUES ('W', 0, 1, 'S01')"});

        // Every survey listed once, in statements the import's check accepts.
        const std::vector<CString> statements = survey.GetDeleteStatements();
        EXPECT_EQ(statements.size(), c.statements);
        int listed = 0;
        for (const CString& statement : statements) {
            EXPECT_LE(statement.GetLength(), DELETE_STATEMENT_WRITTEN_MAX_LENGTH);
            ExpectAccepted(statement, "ZQ_DIRECTIONAL_SURVEY");
            for (int at = statement.Find("(ID = '"); at >= 0; at = statement.Find("(ID = '", at + 1))
                ++listed;
        }
        EXPECT_EQ(listed, c.surveys + (c.nullKeys ? 1 : 0));
        rs_test::ScratchFile stream;
        ASSERT_TRUE(rs_test::ExportSections(stream.Path(),
                                            {{&survey, TRUE}, {&master, TRUE}, {&point, TRUE}, {&log, FALSE}}));

        Execute({"INSERT INTO ZQ_DIRECTIONAL_SURVEY (UWI, ID) VALUES ('V', 'S01')",
                 "INSERT INTO ZQ_DIRECTIONAL_SURVEY_POINT (UWI, DIR_SURVEY_ID, MEASURED_DEPTH) VALUES ('V', 'S01', 1)",
                 "INSERT INTO ZQ_LITH_LOG (UWI, ID) VALUES ('V', NULL)"});
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "W"));
            EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY", "UWI = 'W'"), static_cast<long>(headers.size()));
            EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY_POINT", "UWI = 'W'"), static_cast<long>(stations.size()));
            EXPECT_EQ(CountRows("ZQ_LITH_LOG", "UWI = 'W'"), static_cast<long>(logs.size()));
            EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY", "UWI = 'V'"), 1);
            EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY_POINT", "UWI = 'V'"), 1);
            EXPECT_EQ(CountRows("ZQ_LITH_LOG", "UWI = 'V'"), 1);
        }
        // Every column of every row as in the source.
        EXPECT_EQ(WellRows<CDirSurveySet>(Db(), "W"), WellRows<CDirSurveySet>(sourceDb, "W"));
        EXPECT_EQ(WellRows<CDirSurveyPointSet>(Db(), "W"), WellRows<CDirSurveyPointSet>(sourceDb, "W"));
        EXPECT_EQ(WellRows<CMasterDirSurveyGroupSet>(Db(), "W"), WellRows<CMasterDirSurveyGroupSet>(sourceDb, "W"));
        EXPECT_EQ(WellRows<CLithLogSet>(Db(), "W"), WellRows<CLithLogSet>(sourceDb, "W"));
        sourceDb.Close();
    }

    // An earlier version listed every survey in one statement, up to the check's limit: its
    // chain of thousands of terms runs on every server.
    CString statement = "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'W' AND (";
    for (int i = 1; i <= 8000; ++i) {
        CString term;
        term.Format("%s(ID = 'S%d')", i > 1 ? " OR " : "", i);
        statement += term;
    }
    statement += ")";
    ASSERT_LE(statement.GetLength(), DELETE_STATEMENT_MAX_LENGTH);
    ExpectAccepted(statement, "ZQ_DIRECTIONAL_SURVEY");
    rs_test::ScratchFile older;
    {
        CFile file(older.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString(TABLE_SECTION_TAG) << CString("ZQ_DIRECTIONAL_SURVEY") << statement << CString("INSERT")
           << static_cast<WORD>(0);
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(older.Path(), Db(), ServerKind(), kCurrentVersion, "W"));
    EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY", "UWI = 'W'"), 1);   // the one without ID
    EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY", "UWI = 'V'"), 1);
}

// A file written before the survey statements named an empty ID "(ID = '' OR ID IS NULL)"
// carries (ID = '') for it, as the section writer of then wrote it; the import stores that survey
// with a NULL ID, and importing the file again replaces it instead of adding a second copy.
// Another well's survey without ID stays.
class COlderSurveySet : public CDirSurveySet {
public:
    using CDirSurveySet::CDirSurveySet;
    std::vector<CString> GetDeleteStatements() override
    {
        std::vector<CString> statements = CDirSurveySet::GetDeleteStatements();
        for (CString& statement : statements)
            statement.Replace("(ID = '' OR ID IS NULL)", "(ID = '')");
        return statements;
    }
};

TEST_P(SurveyRoundTrip, AnOlderFilesEmptyIdIsReplacedNotDuplicated)
{
    COlderSurveySet survey(&Db());
    rs_test::CreateTable(Db(), survey);
    Execute({"INSERT INTO ZQ_DIRECTIONAL_SURVEY (UWI, ID, SURVEY_COMPANY) VALUES ('W', 'S1', 'one'), "
             "('W', NULL, 'no ID'), ('V', NULL, 'other well')"});
    survey.m_strFilter = "UWI = 'W'";
    survey.m_strUWI = "W";
    const std::vector<CString> statements = survey.GetDeleteStatements();
    ASSERT_EQ(statements.size(), 1u);
    const CString head = "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'W' AND ";
    EXPECT_TRUE(statements[0] == head + "((ID = 'S1') OR (ID = ''))" ||
                statements[0] == head + "((ID = '') OR (ID = 'S1'))")
        << statements[0].GetString();
    rs_test::ScratchFile stream;
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&survey, TRUE}}));
    const std::vector<std::string> rows = WellRows<CDirSurveySet>(Db(), "W");
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "W"));
        EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY", "UWI = 'W' AND ID IS NULL"), 1);
        EXPECT_EQ(WellRows<CDirSurveySet>(Db(), "W"), rows);
        EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY", "UWI = 'V' AND ID IS NULL"), 1);
    }
    // A statement of any other form runs as written: this one matches no row.
    rs_test::ScratchFile other;
    {
        CFile file(other.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString(TABLE_SECTION_TAG) << CString("ZQ_DIRECTIONAL_SURVEY")
           << CString("DELETE FROM ZQ_DIRECTIONAL_SURVEY WHERE UWI = 'W' AND ID = '' AND ID IS NULL") << CString("INSERT")
           << static_cast<WORD>(0);
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(other.Path(), Db(), ServerKind(), kCurrentVersion, "W"));
    EXPECT_EQ(WellRows<CDirSurveySet>(Db(), "W"), rows);
}

INSTANTIATE_TEST_SUITE_P(Databases, SurveySetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);
INSTANTIATE_TEST_SUITE_P(Databases, SurveyRoundTrip, ::testing::ValuesIn(xfer_test::AllDatabaseCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
