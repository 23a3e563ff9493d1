// Directional surveys: the records of older files, the key filters, the delete statements that
// list the well's surveys and percent layers (each passing the import's statement check), and a
// well's surveys carried into another database twice without a duplicated station.
#include "recordsets/SurveySets.h"

#include "recordsets/DrillingSets.h"
#include "recordsets/FormationSets.h"
#include "recordsets/PercentSets.h"
#include "recordsets/ReportSets.h"

#include "db/DeleteStatement.h"
#include "db/TableSection.h"
#include "platform/core/Time.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <tuple>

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
    EXPECT_STREQ(survey.m_strKeyFilter, "");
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

// A well with 60 surveys and their stations goes out with its master group and comes into another
// database twice: the statement lists every survey, the stations are removed by the well handed
// to their set, and nothing is duplicated; another well's rows in the target stay.
TEST_P(SurveySetsDatabase, SurveysImportedTwiceAreNotDuplicated)
{
    xfer_test::CTestDatabase source(Kind());
    CDatabase sourceDb;
    source.Open(sourceDb);
    CDirSurveySet survey(&sourceDb);
    CMasterDirSurveyGroupSet master(&sourceDb);
    CDirSurveyPointSet point(&sourceDb);
    CExtRecordset* sets[] = {&survey, &master, &point};
    for (CExtRecordset* set : sets) {
        rs_test::CreateTable(sourceDb, *set);
        rs_test::CreateTable(Db(), *set);
        set->m_strFilter = "UWI = 'W'";
        set->m_strUWI = "W";
    }
    for (int i = 1; i <= 60; ++i) {
        CString header, low, high;
        header.Format("INSERT INTO ZQ_DIRECTIONAL_SURVEY (UWI, ID) VALUES ('W', 'S%02d')", i);
        low.Format("INSERT INTO ZQ_DIRECTIONAL_SURVEY_POINT (UWI, DIR_SURVEY_ID, MEASURED_DEPTH) "
                   "VALUES ('W', 'S%02d', %d.25)", i, 100 + i);
        high.Format("INSERT INTO ZQ_DIRECTIONAL_SURVEY_POINT (UWI, DIR_SURVEY_ID, MEASURED_DEPTH) "
                    "VALUES ('W', 'S%02d', %d.25)", i, 200 + i);
        source.Execute({header.GetString(), low.GetString(), high.GetString()});
    }
    source.Execute({"INSERT INTO ZQ_MASTER_DIR_SURVEY_GROUP (UWI, TOP_DEPTH, GROUP_ID, DIR_SURVEY_ID) "
                    "VALUES ('W', 0, 1, 'S01')"});

    const CString statement = survey.GetDeleteStatement();
    int listed = 0;
    for (int at = statement.Find("(ID = 'S"); at >= 0; at = statement.Find("(ID = 'S", at + 1))
        ++listed;
    EXPECT_EQ(listed, 60);
    ExpectAccepted(statement, "ZQ_DIRECTIONAL_SURVEY");
    rs_test::ScratchFile stream;
    ASSERT_TRUE(rs_test::ExportSections(stream.Path(), {{&survey, TRUE}, {&master, TRUE}, {&point, TRUE}}));

    Execute({"INSERT INTO ZQ_DIRECTIONAL_SURVEY (UWI, ID) VALUES ('V', 'S01')",
             "INSERT INTO ZQ_DIRECTIONAL_SURVEY_POINT (UWI, DIR_SURVEY_ID, MEASURED_DEPTH) VALUES ('V', 'S01', 1)"});
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), kCurrentVersion, "W"));
        EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY", "UWI = 'W'"), 60);
        EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY_POINT", "UWI = 'W'"), 120);
        EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY_POINT", "DIR_SURVEY_ID = 'S60' AND MEASURED_DEPTH = 260.25"), 1);
        EXPECT_EQ(CountRows("ZQ_MASTER_DIR_SURVEY_GROUP", "UWI = 'W'"), 1);
        EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY", "UWI = 'V'"), 1);
        EXPECT_EQ(CountRows("ZQ_DIRECTIONAL_SURVEY_POINT", "UWI = 'V'"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, SurveySetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
