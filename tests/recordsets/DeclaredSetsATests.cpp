// The table classes of the well header, formation tops, drilling records, daily reports, well
// locations, digital curves, curve fills and arrays, dip meters, directional surveys, steering
// data and the legacy well-log and mud tables: what each binds, column kind by column kind, that
// a new set holds a record of NULLs (with the defaults its table names), and that each opens and
// exchanges a full row on a database whose tables are made from the classes' own descriptors.
#include "recordsets/Catalog.h"
#include "recordsets/CurveSets.h"
#include "recordsets/FormationSets.h"
#include "recordsets/SurveySets.h"

#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const rs_test::ClassCase kClasses[] = {
    {"CWellSet", "ZQ_WELL", true, "t:50 t40000:1 d0:15 d2:8 D:4"},
    {"CWellSectionSet", "ZQ_WELL_SECTION", true, "t:1 d2:8"},
    {"CWell2Set", "ZQ_WELL_2", true, "t:1"},
    {"CWell3Set", "ZQ_WELL_3", true, "t:1"},
    {"CFormationSet", "ZQ_FORMATION", true, "t:13 t40000:2 x:1 d0:5 d2:9 d3:1"},
    {"CFormationMaxIDSet", "ZQ_FORMATION", false, "d0:1"},
    {"CBitRecordSet", "ZQ_BIT_RECORD", true, "t:28 x:1 d0:38 d1:5 d2:12 d3:3"},
    {"CCasingStringSet", "ZQ_WELL_CASING_STRING", true, "t:7 t40000:3 d0:3 d2:5 D:2"},
    {"CAbandonmentPlugSet", "ZQ_WELL_ABANDONMENT_PLUG", true, "t:4 t40000:2 d0:2 d2:4 D:2"},
    {"CMorningReportSet", "ZQ_MORNING_REPORT", true, "t:2 t40000:3 d0:2 d2:5 D:1"},
    {"CDrillingScheduleSet", "ZQ_DRILLING_SCHEDULE", true, "t:2 d0:1 D:1"},
    {"CWorkScheduleSet", "ZQ_WORK_SCHEDULE", true, "t:5 d0:2 D:2"},
    {"CSlideRotateSet", "ZQ_SLIDE_ROTATE", true, "t:2 d2:2"},
    {"CSurveyCoordsSet", "ZQ_SURVEY_COORDS", true, "t:5 d0:6 d2:7 d6:6"},
    {"CBusinessAssociateSet", "ZQ_BUSINESS_ASSOCIATE", true, "t:9"},
    {"CNodeSet", "nodes", true, "t:6 x:5"},
    {"CDLSNTSSet", "node_dls_nts", true, "t:20"},
    {"CMetesBoundsSet", "node_m_b", true, "t:10 x:2"},
    {"CDigitalCurveSet", "ZQ_DIGITAL_CURVE", true, "t:5 d5:1 B:1"},
    {"CDigitalCurveDigitSet", "ZQ_DIGITAL_CURVE_DIGIT", true, "t:2 d0:1 B:1"},
    {"CDigitalCurveDataSet", "ZQ_DIGITAL_CURVE_DATA", true, "t:2 d2:1 d5:3"},
    {"CDigitalCurveScaleSet", "ZQ_DIGITAL_CURVE_SCALE", true, "t:6 d5:4"},
    {"CPrjCurveSetSet", "ZQ_PRJ_CURVE_SET", true, "t:7 x:2"},
    {"CCurveAnalysisSet", "ZQ_CURVE_ANALYSIS", true, "t:8 d0:3 d2:1 d5:1"},
    {"CCurveAnalysisScaleSet", "ZQ_CURVE_ANALYSIS_SCALE", true, "t:2 d0:1 d2:2 d5:2"},
    {"CMultiArrayGroupSet", "ZQ_MULTICURVE_ARRAY_GROUP", true, "t:5 d0:3 d5:2"},
    {"CMultiArraySet", "ZQ_MULTICURVE_ARRAY", true, "t:3 d0:1"},
    {"CDipMeterGroupSet", "ZQ_DIP_METER_GROUP", true, "t:2"},
    {"CDipMeterSet", "ZQ_DIP_METER", true, "t:3 d2:6"},
    {"CDirSurveySet", "ZQ_DIRECTIONAL_SURVEY", true, "t:21 t40000:1 d2:18 D:1"},
    {"CDirSurveyPointSet", "ZQ_DIRECTIONAL_SURVEY_POINT", true, "t:7 d2:8 d6:2"},
    {"CMasterDirSurveyGroupSet", "ZQ_MASTER_DIR_SURVEY_GROUP", true, "t:3 d0:1 d2:1"},
    {"CSegmentSet", "ZQ_SEGMENTS", true, "t:1 d0:2 d2:7"},
    {"CSteerRefSet", "ZQ_STEER_REF", true, "t:1 d2:7"},
    {"CSteerCurveSet", "ZQ_STEER_CURVES", true, "t:4 d0:8 d2:1"},
    {"CSteerZoneSet", "ZQ_STEER_ZONES", true, "t:2 d0:5 d2:1"},
    {"CWellLogJobsSet", "well_log_jobs", true, "t:6 x:1 D:2"},
    {"CWellLogTripsSet", "well_log_trips", true, "t:7 x:4 D:3"},
    {"CWellLogToolsSet", "well_log_tools", true, "t:4"},
    {"CWellLogCurvesSet", "well_log_curves", true, "t:7 x:1"},
    {"CWellLogCurveIntSet", "well_log_curve_int", true, "t:7 x:4"},
    {"CWellLogCrvScaleSet", "well_log_crv_scale", true, "t:9 x:6"},
    {"CWellLogDigitCrvSet", "well_log_digit_crv", true, "t:8 x:6 D:1"},
    {"CWellLogCrvDigitsSet", "well_log_crv_digits", true, "t:4 x:4"},
    {"CMudSamplesSet", "mud_samples", true, "t:8 x:4 D:1"},
    {"CMudResistivitiesSet", "mud_resistivities", true, "t:6 x:3"},
};

TEST(DeclaredSetsA, RegisteredWithTheirTablesAndColumnKinds)
{
    for (const rs_test::ClassCase& c : kClasses)
        rs_test::CheckDeclaredClass(c);
    EXPECT_STREQ(rs_test::Columns(*rs_test::Create("CFormationMaxIDSet", nullptr))[0].name, "MAX(ID)");
}

TEST(DeclaredSetsA, ConstructorDefaults)
{
    CDirSurveySet survey(nullptr);
    EXPECT_STREQ(survey.m_VERT_SECTION_PLANE.m_strText, "6");
    EXPECT_EQ(survey.m_VERT_SECTION_PLANE.m_nDecimals, 2);
    EXPECT_STREQ(survey.m_PROGNOSIS, "N");
    EXPECT_TRUE(survey.m_UWI.IsEmpty());
    EXPECT_TRUE(survey.m_KICKOFF_INC.m_strText.IsEmpty());

    CDigitalCurveScaleSet scale(nullptr);
    EXPECT_TRUE(scale.m_bCurveFound);
    EXPECT_EQ(scale.m_RIGHT_SCALE.m_nDecimals, 5);

    CDigitalCurveSet curve(nullptr);
    EXPECT_EQ(curve.m_DIGITS.m_hData, nullptr);
    EXPECT_EQ(curve.m_DIGITS.m_dwDataLength, 0u);
    EXPECT_EQ(curve.m_astrLoadedIDs.GetSize(), 0);
}

class DeclaredSetsADatabase : public xfer_test::DatabaseTest {};

// Each table class reads a row whose every column holds its own value and writes all its members
// back (every field marked changed): the row is unchanged only when every column travels through
// a member of its own. A set just put in AddNew mode stores nothing. The query class then reads
// the highest ID.
TEST_P(DeclaredSetsADatabase, OpensAndExchangesEveryColumn)
{
    for (const rs_test::ClassCase& c : kClasses) {
        if (!c.definesTable)
            continue;
        SCOPED_TRACE(c.className);
        std::unique_ptr<CExtRecordset> set = rs_test::Create(c.className, &Db());
        CreateTable(Db(), *set);
        const CString row = rs_test::InsertDistinctRow(Db(), *set);

        ASSERT_TRUE(set->Open(CRecordset::dynaset));
        ASSERT_FALSE(set->IsEOF());
        set->Edit();
        set->SetFieldDirty(nullptr, TRUE);
        set->Update();
        set->AddNew();
        EXPECT_FALSE(set->Update());
        set->Close();
        EXPECT_EQ(CountRows(c.table, row), 1);
        EXPECT_EQ(CountRows(c.table), 1);
    }

    Execute({"INSERT INTO ZQ_FORMATION (UWI, ID) VALUES ('f1', 9)"});
    CFormationMaxIDSet maxID(&Db());
    maxID.m_strFilter = "UWI = 'f1'";
    ASSERT_TRUE(maxID.Open());
    ASSERT_FALSE(maxID.IsEOF());
    EXPECT_STREQ(maxID.m_MAX_ID.m_strText, "9");
}

// Curve points are fetched only while the set fetches long binaries.
TEST_P(DeclaredSetsADatabase, CurvePointsSkippedWhileNotFetched)
{
    CDigitalCurveSet curves(&Db());
    CreateTable(Db(), curves);
    Execute({IsSQLite() ? "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID, DIGITS) VALUES ('W', 'GR', X'0102030405')"
                        : "INSERT INTO ZQ_DIGITAL_CURVE (UWI, ID, DIGITS) VALUES ('W', 'GR', '\\x0102030405'::bytea)"});

    curves.m_bFetchLongBinary = FALSE;
    ASSERT_TRUE(curves.Open());
    ASSERT_FALSE(curves.IsEOF());
    EXPECT_STREQ(curves.m_ID, "GR");
    EXPECT_EQ(curves.m_DIGITS.m_hData, nullptr);
    curves.Close();

    curves.m_bFetchLongBinary = TRUE;
    ASSERT_TRUE(curves.Open());
    ASSERT_FALSE(curves.IsEOF());
    EXPECT_NE(curves.m_DIGITS.m_hData, nullptr);
    EXPECT_EQ(curves.m_DIGITS.m_dwDataLength, 5u);
}

INSTANTIATE_TEST_SUITE_P(Databases, DeclaredSetsADatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
