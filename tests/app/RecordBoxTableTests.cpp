// The 54 record combo boxes as one table: the filter each builds from its context (with an
// apostrophe where a key is a text), its sort, and the item text of one row. Then the typed-bound
// clauses, the report dates per server kind and the number slots that refuse texts.
#include "app/GeologyRecordBoxes.h"
#include "app/resources/resource.h"

#include "recordsets/Catalog.h"
#include "tools/SchemaSql.h"

#include "platform/odbc/SqlDialect.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Checks the record combo boxes by building each one bare, setting the context fields a caller
// would set, then calling SetFilter, SetSort and FormatItem and comparing the recordset's filter
// and sort, and the item text, with fixed strings. Further tests cover the direction-survey flags,
// captions, long-binary fetching and how each server kind writes a report date. Boxes subclassed
// onto the Lookup dialog's combo turn typed text into a bound clause; text with quotes leaves the
// filter as it was and shows a stop box, while text in a number slot throws CDBException. The last
// test checks that each whole-table box's sort leads one of the schema tool's indexes. kMar15 is
// the one date every dated row uses.
const TIMESTAMP_STRUCT kMar15{2018, 3, 15, 0, 0, 0, 0};

// One table entry: run builds and exercises a box, and the three strings are what its filter, sort
// and item text must equal exactly, spaces included.
struct Row {
    const char* name;
    std::function<void(CString&, CString&, CString&)> run;   // filter, sort, item
    const char* filter;
    const char* sort;
    const char* item;
};

// Builds a Row for box type TBox; setup fills the context and m_set columns, and the three
// expected strings are kept as pointers, so they must outlive the Row.
template <class TBox>
Row R(const char* name, std::function<void(TBox&)> setup, const char* filter, const char* sort, const char* item) {
    // setup is captured by value, so the lambda stays usable after R returns and the caller's
    // function object is gone.
    auto run = [setup](CString& filter, CString& sort, CString& item) {
        // A fresh box on every run, so context set by one row never reaches the next even when two
        // rows share a type.
        auto box = std::make_unique<TBox>();
        setup(*box);
        // Filter, then sort, then item; FormatItem reads only the m_set columns that setup filled,
        // not a fetched row.
        box->SetFilter();
        box->SetSort();
        box->FormatItem(item);
        // The filter and sort are read back from the box's recordset, which is where SetFilter and
        // SetSort leave them.
        filter = box->GetRecordset()->m_strFilter;
        sort = box->GetRecordset()->m_strSort;
    };
    return Row{name, run, filter, sort, item};
}

// The interval key of the lithology boxes, with an apostrophe in the rock type.
template <class TBox>
void Interval(TBox& b) {
    // Shared by every box keyed on a lithology interval, so the expected text for all of them is
    // the one constant below.
    b.m_strUWI = "W1";
    b.m_strLithLogID = "L";
    b.m_strTopDepth = "100.5";
    b.m_strBaseDepth = "110";
    // The apostrophe must come out doubled inside the quoted literal, as 'sh''ale' in kInterval
    // shows.
    b.m_strMajorRockType = "sh'ale";
    b.m_strBeddingType = "B";
}

// Text keys are quoted and depths are written bare, each followed by two spaces before AND, so
// 100.5 appears as TOP_DEPTH = 100.5  AND with no quotes.
const char* const kInterval =
    "UWI = 'W1' AND LITH_LOG_ID = 'L' AND TOP_DEPTH = 100.5  AND BASE_DEPTH = 110  AND MAJOR_ROCK_TYPE = 'sh''ale' "
    "AND BEDDING_TYPE = 'B'";

TEST(RecordBoxTableTest, FilterSortAndItemOfEveryBox) {
    // The category boxes add their own clause after the interval key; intervalCat must live as
    // long as rows, since those rows keep only its c_str pointer.
    const std::string intervalCat = std::string(kInterval) + " AND CATEGORY = 'prm'";
    // A box type can appear more than once with a different setup, as ZQCurve, CorePlug,
    // GeologyDescText, LithCatSubInterval2 and VisualRange do, to reach another branch of its item
    // text or filter.
    const Row rows[] = {
        R<CRecAbandonmentPlugBox>("AbandonmentPlug", [](auto& b) { b.m_strUWI = "O'Neil"; b.m_set.m_ID = "P1"; b.m_set.m_TOP_DEPTH = "10"; b.m_set.m_BASE_DEPTH = "20"; },
            "UWI = 'O''Neil'", "ID", "P1 (10 - 20)"),
        R<CRecAccCtlWellBox>("AccCtlWell", [](auto& b) { b.m_strGranteeID = "G"; b.m_set.m_WELL_NAME = "Alpha"; b.m_set.m_AC_OBJECT_ID = "U1"; },
            "AC_GRANTEE_ID = 'G' AND AC_OBJECT_ID = UWI", "WELL_NAME, UWI", "Alpha  [U1]"),
        R<CRecAnnotationBox>("Annotation", [](auto& b) { b.m_strUWI = "W"; b.m_strGroupID = "G"; b.m_set.m_TEXT_Y = "5.5"; b.m_set.m_TEXT_DESC = "abcdefghijklmnopqrstuvwxyz"; },
            "UWI = 'W' AND GROUP_ID = 'G'", "TEXT_Y", "5.5 (abcdefghijklmnopqrst)"),
        R<CRecAnnotationGroupBox>("AnnotationGroup", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_GROUP_ID = "G1"; },
            "UWI = 'W'", "GROUP_ID", "G1"),
        R<CRecBitRecordBox>("BitRecord", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_BIT_NO = "3"; b.m_set.m_DEPTH_IN = "100"; b.m_set.m_DEPTH_OUT = "250"; },
            "UWI = 'W'", "DEPTH_IN", "3 (100 - 250)"),
        R<CRecBusinessAssociateBox>("BusinessAssociate", [](auto& b) { b.m_set.m_NAME = "Acme"; },
            "", "NAME", "Acme"),
        R<CRecCasingStringBox>("CasingString", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_ID = "C1"; b.m_set.m_OBJ_TYPE = "SURF"; b.m_set.m_LANDED_DEPTH = "300"; },
            "UWI = 'W'", "ID", "C1 (SURF, 300)"),
        R<CRecCurveBox>("Curve", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_curve_name = "Gamma"; b.m_set.m_curve_units = "API"; },
            "wb_uwi = 'W'", "curve_name", "Gamma (API)"),
        R<CRecCurveFillBox>("CurveFill", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_ID = "F"; b.m_set.m_CURVE_1_ID = "GR"; b.m_set.m_CURVE_2_ID = "SP"; },
            "UWI = 'W'", "ID", "F (Curves: GR and SP )"),
        R<CRecCurveScaleBox>("CurveScale", [](auto& b) { b.m_strUWI = "W"; b.m_strCurveID = "GR"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BOTTOM_DEPTH = "2"; b.m_set.m_LEFT_SCALE = "0"; b.m_set.m_RIGHT_SCALE = "150"; },
            "UWI = 'W' AND CURVE_ID = 'GR'", "TOP_DEPTH, BOTTOM_DEPTH", "1 - 2 (0 - 150)"),
        R<CRecDipMeterRecordBox>("DipMeter", [](auto& b) { b.m_strUWI = "W"; b.m_strGroupID = "G"; b.m_set.m_DEPTH = "9"; b.m_set.m_DIP = "1"; b.m_set.m_AZIM = "2"; b.m_set.m_QUAL = "3"; b.m_set.m_DEVI = "4"; b.m_set.m_HAZI = "5"; b.m_set.m_TYPE = "6"; },
            "UWI = 'W' AND GROUP_ID = 'G'", "DEPTH", "9 -  [1, 2, 3, 4, 5, 6]"),
        R<CRecDirSurveyBox>("DirSurvey", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_SURVEY_DATE = kMar15; b.m_set.m_ID = "S"; b.m_set.m_SURVEY_TYPE = "T"; b.m_set.m_SURVEY_MODE = "M"; },
            "UWI = 'W' AND ID <> 'SYSTEM' AND (PROGNOSIS <> 'y' OR PROGNOSIS IS NULL) ", "SURVEY_DATE", "Mar 15, 2018 S T M"),
        R<CRecDirSurveyPointBox>("DirSurveyPoint", [](auto& b) { b.m_strUWI = "W"; b.m_strDirSurveyID = "S"; b.m_set.m_MEASURED_DEPTH = "100"; b.m_set.m_TV_DEPTH = "99"; b.m_set.m_DEVIATION_ANGLE = "2"; b.m_set.m_DEVIATION_AZIMUTH = "45"; },
            "UWI = 'W' AND DIR_SURVEY_ID = 'S'", "MEASURED_DEPTH", "100  (99; 2\xB0; 45)"),
        R<CRecDrillingScheduleBox>("DrillingSchedule", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_TOP_DEPTH = "5"; b.m_set.m_DRILLING_DATE = kMar15; },
            "UWI = 'W'", "TOP_DEPTH", "5 Mar 15, 2018"),
        R<CRecFormationBox>("Formation", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_FORMATION = "Leduc"; b.m_set.m_SAMPLE_TOP_MD = "1500"; },
            "UWI = 'W'", "SAMPLE_TOP_MD", "Leduc (1500)"),
        R<CRecGasSummaryBox>("GasSummary", [](auto& b) { b.m_strUWI = "W"; b.m_tsReportDate = kMar15; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; },
            "UWI = 'W' AND REPORT_DATE = #Mar 15, 2018#", "TOP_DEPTH", "1 - 2"),
        R<CRecIntervalBox>("Interval", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; b.m_set.m_OBJ_TYPE = "Core"; },
            "UWI = 'W'", "OBJ_TYPE, TOP_DEPTH, BASE_DEPTH", "1 to 2  Core"),
        R<CRecLogConfigBox>("LogConfig", [](auto& b) { b.m_strPrjID = "P"; b.m_set.m_ID = "C"; },
            "PRJ_ID = 'P'", "ID", "C"),
        R<CRecLogLayerBox>("LogLayer", [](auto& b) { b.m_strPrjID = "P"; b.m_strLogConfigID = "C"; b.m_strTrackID = "T"; b.m_set.m_ID = "L"; },
            "PRJ_ID = 'P' AND LOG_CONFIG_ID = 'C' AND TRACK_ID = 'T'", "ID", "L"),
        R<CRecLogTrackBox>("LogTrack", [](auto& b) { b.m_strPrjID = "P"; b.m_strLogConfigID = "C"; b.m_set.m_ID = "T"; },
            "PRJ_ID = 'P' AND LOG_CONFIG_ID = 'C'", "ID", "T"),
        R<CRecMDTBox>("MDT", [](auto& b) { b.m_strUWI = "W"; b.m_RunNo = "2"; b.m_strUnits = "i"; b.m_set.m_MEASURED_DEPTH = "1234.5"; b.m_set.m_RUN_NO = "2"; b.m_set.m_SEQ_NO = "7"; b.m_set.m_TVD_DEPTH = "1200"; },
            "UWI = 'W' AND RUN_NO = 2", "MEASURED_DEPTH", "1234.5ft -  [ Run#2, Seq# 7, TVD 1200ft]"),
        R<CRecMorningReportBox>("MorningReport", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_REPORT_DATE = kMar15; b.m_set.m_REPORT_DEPTH = "800"; },
            "UWI = 'W'", "REPORT_DATE DESC", "Mar 15, 2018 (800)"),
        R<CRecMudTypeBox>("MudType", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; b.m_set.m_NAME = "Gel"; },
            "UWI = 'W'", "TOP_DEPTH", "1 - 2 (Gel)"),
        R<CRecNodeBox>("Node", [](auto& b) { b.m_set.m_loc_qual = "Q"; b.m_set.m_node_position = "S"; b.m_set.m_latitude = "51"; b.m_set.m_longitude = "-114"; },
            "", "loc_qual, node_position desc, latitude, longitude", "Q  S  51  -114"),
        R<CRecProjectBox>("Project", [](auto& b) { b.m_set.m_OBJ_TYPE = "HoRz"; b.m_set.m_ID = "P1"; b.m_set.m_PRIMARY_UWI = "W"; },
            "", "ID", "H  P1 [W]"),
        R<CRecTestPeriodBox>("TestPeriod", [](auto& b) { b.m_strUWI = "W"; b.m_RunNo = "1"; b.m_strTestNo = "T'1"; b.m_strTestType = "DST"; b.m_set.m_PERIOD_OBS_NO = "4"; b.m_set.m_PERIOD_TYPE = "F"; b.m_set.m_START_PRESSURE = "10"; b.m_set.m_END_PRESSURE = "20"; b.m_set.m_DURATION = "30"; },
            "UWI = 'W' AND RUN_NO = 1 AND TEST_NO = 'T''1' AND TEST_TYPE = 'DST'", "PERIOD_OBS_NO", "4 (F 10 - 20 30)"),
        R<CRecWellBox>("Well", [](auto& b) { b.m_set.m_WELL_NAME = "Alpha"; b.m_set.m_UWI = "U1"; },
            "", "WELL_NAME, UWI", "Alpha  [U1]"),
        R<CRecWellTestBox>("WellTest", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_RUN_NO = "1"; b.m_set.m_TEST_NO = "2"; b.m_set.m_TEST_TYPE = "DST"; },
            "UWI = 'W'", "RUN_NO, TEST_NO", "1, 2, DST"),
        R<CRecWirelineLogBox>("WirelineLog", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_JOB_ID = "J"; },
            "UWI = 'W'", "JOB_ID", "J"),
        R<CRecWirelineLogTripBox>("WirelineLogTrip", [](auto& b) { b.m_strUWI = "W"; b.m_strJobID = "J"; b.m_set.m_RUN_NO = "3"; },
            "UWI = 'W' AND JOB_ID = 'J'", "RUN_NO", "3"),
        R<CRecZQCurveBox>("ZQCurve", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_ID = "GR"; b.m_set.m_UNITS = "API"; b.m_set.m_REMARK = "core run"; },
            "UWI = 'W'", "ID", "GR (API)"),
        R<CRecZQCurveBox>("ZQCurve left out", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_ID = "GR"; b.m_set.m_REMARK = "from CORE"; },
            "UWI = 'W'", "ID", ""),
        // Geology, lithology, cores and fills.
        R<CFillTypeBox>("FillType", [](auto& b) { b.m_set.m_GROUP_ID = "G"; }, "", "GROUP_ID", "G"),
        R<CGenericGroupsBox>("GenericGroups", [](auto& b) { b.m_set.m_ID = "A"; }, "", "ID", "A"),
        R<CRecCoreBoxRecordBox>("CoreBox", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_CORE_TOP_DEPTH = "1"; b.m_set.m_CORE_BASE_DEPTH = "2"; b.m_set.m_CORE_NUMBER = "3"; b.m_set.m_BOX_NUMBER = "4"; },
            "UWI = 'W'", "CORE_TOP_DEPTH", "1 to 2 -- Core No. 3, Box No. 4"),
        R<CRecCorePlugRecordBox>("CorePlug", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_SAMPLE_CODE = "S1"; b.m_set.m_SAMPLE_NO = "S1"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; },
            "UWI = 'W'", "TOP_DEPTH", "S1 -  [1 to 2]"),
        R<CRecCorePlugRecordBox>("CorePlug number", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_SAMPLE_CODE = "S1"; b.m_set.m_SAMPLE_NO = "s1"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; },
            "UWI = 'W'", "TOP_DEPTH", "S1s1 -  [1 to 2]"),
        R<CRecDetLithologyBox>("DetLithology", [](auto& b) { b.m_strUWI = "W"; b.m_strGroupID = "G"; b.m_set.m_MAJOR_ROCK_TYPE = "SS"; b.m_set.m_SEQ_NO = "1"; b.m_set.m_MD_1 = "10"; b.m_set.m_TVD_1 = "9"; b.m_set.m_MD_3 = "12"; b.m_set.m_TVD_2 = "11"; },
            "UWI = 'W' AND GROUP_ID = 'G'", "MD_1", "SS - 1 (10, 9, 12, 11)"),
        R<CRecDetLithologyGroupBox>("DetLithologyGroup", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_GROUP_ID = "G"; },
            "UWI = 'W'", "GROUP_ID", "G"),
        R<CRecGeologyDescTextBox>("GeologyDescText sample", [](auto& b) { b.m_strUWI = "W"; b.m_strDescKind = "sample"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; b.m_set.m_HEADING = "H"; b.m_set.m_ROCK_PCT = "50"; },
            "UWI = 'W' AND (DESC_TYPE IS NULL OR DESC_TYPE = '')", "TOP_DEPTH, ROCK_PCT DESC, HEADING", "1 - 2 H (50%)"),
        R<CRecGeologyDescTextBox>("GeologyDescText other", [](auto& b) { b.m_strUWI = "W"; b.m_strDescKind = "All"; b.m_set.m_DESC_TYPE = "C"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; b.m_set.m_HEADING = "H"; b.m_set.m_ROCK_PCT = "50"; },
            "UWI = 'W' AND DESC_TYPE = 'C'", "TOP_DEPTH, ROCK_PCT DESC, HEADING", "C 1 - 2 H (50%)"),
        R<CRecGeologyDictBox>("GeologyDict", [](auto& b) { b.m_set.m_LONG_FORM = "sandstone"; b.m_set.m_SHORT_FORM = "ss"; b.m_set.m_CATEGORY = "rock"; },
            "", "CATEGORY, LONG_FORM", "sandstone [ss] rock"),
        R<CRecLithCatSubInterval1Box>("LithCatSubInterval1", [](auto& b) { Interval(b); b.m_strCategory = "prm"; b.m_set.m_SUB_TOP_DEPTH = "1"; b.m_set.m_SUB_BASE_DEPTH = "2"; },
            intervalCat.c_str(), "SUB_TOP_DEPTH, TOTAL_FROM DESC", "1 - 2 (%)"),
        R<CRecLithCatSubInterval2Box>("LithCatSubInterval2 prm", [](auto& b) { Interval(b); b.m_strCategory = "prm"; b.m_set.m_CATEGORY = "PRM"; b.m_set.m_SUB_TOP_DEPTH = "1"; b.m_set.m_SUB_BASE_DEPTH = "2"; b.m_set.m_OBJ_TYPE = "ooid"; b.m_set.m_TOTAL_FROM = "5"; b.m_set.m_TOTAL_TO = "10"; },
            intervalCat.c_str(), "SUB_TOP_DEPTH, TOTAL_FROM DESC, SEQ_NO", "1 - 2 (ooid 5 - 10mD)"),
        R<CRecLithCatSubInterval2Box>("LithCatSubInterval2 no totals", [](auto& b) { Interval(b); b.m_strCategory = "prm"; b.m_set.m_CATEGORY = "por"; b.m_set.m_SUB_TOP_DEPTH = "1"; b.m_set.m_SUB_BASE_DEPTH = "2"; b.m_set.m_OBJ_TYPE = "vug"; b.m_set.m_OBJ_TYPE_TO = "pin"; },
            intervalCat.c_str(), "SUB_TOP_DEPTH, TOTAL_FROM DESC, SEQ_NO", "1 - 2 (vug - pin)"),
        R<CRecLithDescSummaryBox>("LithDescSummary", [](auto& b) { b.m_strUWI = "W"; b.m_tsReportDate = kMar15; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; },
            "UWI = 'W' AND REPORT_DATE = #Mar 15, 2018#", "TOP_DEPTH", "1 - 2"),
        R<CRecLithDescTpBox>("LithDescTp", [](auto& b) { b.m_set.m_TP_ID = "T"; }, "", "TP_ID", "T"),
        R<CRecLithGrainSizeBox>("LithGrainSize", [](auto& b) { Interval(b); b.m_set.m_SUB_TOP_DEPTH = "1"; b.m_set.m_SUB_BASE_DEPTH = "2"; },
            kInterval, "SUB_TOP_DEPTH", "1 - 2"),
        R<CRecLithIntervalBox>("LithInterval", [](auto& b) { b.m_strUWI = "W"; b.m_strLithLogID = "L"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; },
            "UWI = 'W' AND LITH_LOG_ID = 'L'", "TOP_DEPTH", "1 - 2"),
        R<CRecLithLogBox>("LithLog", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_ID = "L"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; },
            "UWI = 'W'", "TOP_DEPTH", "L (1 - 2)"),
        R<CRecLithOilShowBox>("LithOilShow", [](auto& b) { Interval(b); b.m_set.m_SUB_TOP_DEPTH = "1"; b.m_set.m_SUB_BASE_DEPTH = "2"; },
            kInterval, "SUB_TOP_DEPTH", "1 - 2"),
        R<CRecLithRockClassBox>("LithRockClass", [](auto& b) { Interval(b); b.m_set.m_SUB_TOP_DEPTH = "1"; b.m_set.m_SUB_BASE_DEPTH = "2"; },
            kInterval, "SUB_TOP_DEPTH", "1 - 2"),
        R<CRecLithRockColorBox>("LithRockColor", [](auto& b) { Interval(b); b.m_set.m_SUB_TOP_DEPTH = "1"; b.m_set.m_SUB_BASE_DEPTH = "2"; },
            kInterval, "SUB_TOP_DEPTH", "1 - 2"),
        R<CRecLithRockTypeBox>("LithRockType", [](auto& b) { b.m_strUWI = "W"; b.m_strLithLogID = "L"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; b.m_set.m_MAJOR_ROCK_TYPE = "SH"; b.m_set.m_BEDDING_TYPE = "B"; b.m_set.m_MAJOR_ROCK_TYPE_PCT = "60"; },
            "UWI = 'W' AND LITH_LOG_ID = 'L'", "TOP_DEPTH, MAJOR_ROCK_TYPE_PCT DESC", "1 - 2 SH B (60%)"),
        R<CRecSampleDescBox>("SampleDesc", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; b.m_set.m_ROCK_TYPE = "SS"; b.m_set.m_ROCK_PCT = "70"; },
            "UWI = 'W'", "TOP_DEPTH, ROCK_PCT, ROCK_TYPE", "1 - 2 SS (70%)"),
        R<CRecSneiderRockGRecordBox>("SneiderRockG", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; b.m_set.m_A_TYPE_PCT = "10"; b.m_set.m_C_TYPE_PCT = "30"; b.m_set.m_TWO_TYPE_PCT = "5"; },
            "UWI = 'W'", "TOP_DEPTH", "1 to 2 -- 10 |  | 30 |  |  | 5"),
        R<CRecWellCoreBox>("WellCore", [](auto& b) { b.m_strUWI = "W"; b.m_set.m_ID = "C1"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; },
            "UWI = 'W'", "ID", "C1 (1, 2)"),
        R<CVisualRangeBox>("VisualRange", [](auto& b) { b.m_strGroupID = "G"; b.m_strUWI = "W"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; b.m_set.m_DIR_TYPE = "1"; },
            "GROUP_ID = 'G' AND UWI = 'W'", "TOP_DEPTH", "1 - 2 [ Increasing ]"),
        R<CVisualRangeBox>("VisualRange empty", [](auto& b) { b.m_strGroupID = "G"; b.m_strUWI = "W"; b.m_set.m_TOP_DEPTH = "1"; b.m_set.m_BASE_DEPTH = "2"; },
            "GROUP_ID = 'G' AND UWI = 'W'", "TOP_DEPTH", "1 - 2 [ Decreasing ]"),
    };
    // SCOPED_TRACE tags every failure with the row's name, since a single loop covers all rows.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CString filter, sort, item;
        row.run(filter, sort, item);
        // CString is compared with a plain string, so whitespace differences such as the double
        // spaces fail the row.
        EXPECT_EQ(filter, row.filter);
        EXPECT_EQ(sort, row.sort);
        EXPECT_EQ(item, row.item);
    }
}

// Checks behaviour the table cannot reach: flag-driven filters, fixed captions, the long-binary
// fetch setting and item text with missing or out-of-range values.
TEST(RecordBoxTableTest, ContextFlagsCaptionAndLongData) {
    CRecDirSurveyBox survey;
    survey.m_strUWI = "W";
    // With m_bPrognosis set, the filter keeps PROGNOSIS = 'y' in place of the table row's clause,
    // which accepted any value other than 'y' and NULL.
    survey.m_bPrognosis = TRUE;
    survey.SetFilter();
    EXPECT_EQ(survey.m_set.m_strFilter, "UWI = 'W' AND ID <> 'SYSTEM' AND PROGNOSIS = 'y'");
    // With both flags set, the ID and PROGNOSIS clauses are both dropped and only the well clause
    // is left.
    survey.m_bIncludeSystem = TRUE;
    survey.m_bAnyPrognosis = TRUE;
    survey.SetFilter();
    EXPECT_EQ(survey.m_set.m_strFilter, "UWI = 'W'");

    // The caption describes the item layout MD (TVD; angle; azimuth) seen in the table row.
    EXPECT_EQ(CRecDirSurveyPointBox().m_strCaption, "MD (TVD; Drift Angle; Azimuth)");
    EXPECT_EQ(CRecWellBox().m_strCaption, "");
    CRecZQCurveBox curves;
    // The curve box starts with long-binary fetching off, and SetFilter turns it off again even
    // after it was switched on.
    EXPECT_FALSE(curves.m_set.m_bFetchLongBinary);
    curves.m_set.m_bFetchLongBinary = TRUE;
    curves.SetFilter();
    EXPECT_FALSE(curves.m_set.m_bFetchLongBinary);
    // The well box, by contrast, fetches long binary data by default.
    EXPECT_TRUE(CRecWellBox().m_set.m_bFetchLongBinary);

    // With no units set, the depth carries an m suffix; the table row sets m_strUnits to "i" and
    // gets ft.
    CRecMDTBox mdt;
    mdt.m_set.m_MEASURED_DEPTH = "5";
    CString item;
    mdt.FormatItem(item);
    EXPECT_EQ(item.Left(5), "5m - ");
    CRecMorningReportBox report;
    // A year-999 date gives no date text at all, so the item starts with the space that precedes
    // the depth.
    report.m_set.m_REPORT_DATE = TIMESTAMP_STRUCT{999, 1, 1, 0, 0, 0, 0};
    report.m_set.m_REPORT_DEPTH = "7";
    item.Empty();
    report.FormatItem(item);
    EXPECT_EQ(item, " (7)");
}

// Only the exact kind "SYBASE" writes the date as a quoted text; every other kind shown, lowercase
// "sybase" included, uses the #date# form.
TEST(RecordBoxTableTest, ReportDateByServerKind) {
    struct Case {
        const char* kind;
        const char* filter;
    };
    const Case cases[] = {
        {"SYBASE", "UWI = 'W''1' AND REPORT_DATE = 'Mar 15, 2018'"},
        {"ORACLE", "UWI = 'W''1' AND REPORT_DATE = #Mar 15, 2018#"},
        {"MICROSOFT JET", "UWI = 'W''1' AND REPORT_DATE = #Mar 15, 2018#"},
        {"sybase", "UWI = 'W''1' AND REPORT_DATE = #Mar 15, 2018#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CRecGasSummaryBox gas;
        gas.m_set.m_strServerKind = c.kind;
        // The apostrophe in the well id is doubled in every case, whichever date form is used.
        gas.m_strUWI = "W'1";
        gas.m_tsReportDate = kMar15;
        gas.SetFilter();
        EXPECT_EQ(gas.m_set.m_strFilter, c.filter);
    }
}

// Boxes attached to the Lookup template's combo, so that the typed text is the edit's.
class TypedBoundTest : public ::testing::Test {
protected:
    // The app name is set before the dialog is created, and the host dialog comes from the same
    // IDD_LOOKUP_TABLE template Filter subclasses into.
    void SetUp() override {
        AfxSetAppName("Test Title");
        ASSERT_TRUE(host.Create(IDD_LOOKUP_TABLE, nullptr));
    }
    void TearDown() override {
        host.DestroyWindow();
        AfxSetAppName(nullptr);   // the resource title again for the tests that follow
        // Checked after the dialog is gone, so expectations set with ExpectBox that the driver
        // reports as unused fail the test.
        EXPECT_EQ(driver.Unused(), "");
    }
    // The filter SetFilter writes for the typed text, starting from `before`.
    template <class TBox>
    CString Filter(TBox& box, const char* typed, const char* before = "") {
        // The box takes over the dialog's combo, so SetWindowText below puts the typed text into
        // the edit that SetFilter reads.
        box.SubclassDlgItem(IDC_LOOKUP_COMBO, &host);
        box.SetWindowText(typed);
        // Seeding the filter with `before` shows whether SetFilter keeps, replaces or extends what
        // was there.
        box.GetRecordset()->m_strFilter = before;
        // Detach runs in a destructor so it happens even when SetFilter throws; otherwise the box
        // would keep the dialog's window handle when destroyed or subclassed again by the next
        // Filter call.
        struct Detacher {
            CWnd& wnd;
            ~Detacher() { wnd.Detach(); }
        } detach{box};
        box.SetFilter();
        return box.GetRecordset()->m_strFilter;
    }
    // Stands in for the message boxes: ExpectBox scripts one and Boxes records those shown, with
    // their type.
    CScriptedUiDriver driver;
    // Declared after driver, so the dialog object is destroyed first; TearDown has already
    // destroyed its window.
    CDialog host{IDD_LOOKUP_TABLE};
};

TEST_F(TypedBoundTest, ClausesWithTheTypedText) {
    CRecWellBox well;
    // Text columns get a quoted bound and number columns a bare one, as the depth, latitude and MD
    // cases below show.
    EXPECT_EQ(Filter(well, "M"), "WELL_NAME >= 'M'");
    // Empty typed text adds no clause, so with no context the filter stays empty.
    EXPECT_EQ(Filter(well, ""), "");
    CRecFormationBox formation;
    formation.m_strUWI = "W";
    EXPECT_EQ(Filter(formation, "Le"), "UWI = 'W' AND FORMATION >= 'Le'");
    CRecIntervalBox interval;
    interval.m_strUWI = "W";
    EXPECT_EQ(Filter(interval, "1500.5"), "UWI = 'W' AND TOP_DEPTH >= 1500.5");
    CRecDirSurveyPointBox point;
    point.m_strUWI = "W";
    point.m_strDirSurveyID = "S";
    EXPECT_EQ(Filter(point, "-5"), "UWI = 'W' AND DIR_SURVEY_ID = 'S' AND MEASURED_DEPTH >= -5");
    CRecNodeBox node;
    EXPECT_EQ(Filter(node, "49.5"), "latitude >= 49.5");
    CRecProjectBox project;
    EXPECT_EQ(Filter(project, "P"), "ID >= 'P'");
    CRecLogConfigBox config;
    config.m_strPrjID = "P";
    EXPECT_EQ(Filter(config, "C"), "PRJ_ID = 'P' AND ID >= 'C'");
    CRecAccCtlWellBox acl;
    acl.m_strGranteeID = "G";
    EXPECT_EQ(Filter(acl, "B"), "AC_GRANTEE_ID = 'G' AND AC_OBJECT_ID = UWI AND WELL_NAME >= 'B'");
    CRecGeologyDescTextBox desc;
    desc.m_strUWI = "W";
    desc.m_strDescKind = "all";
    // With the kind "all" and no DESC_TYPE on the set, no DESC_TYPE clause appears, so the bound
    // follows the well clause directly.
    EXPECT_EQ(Filter(desc, "10"), "UWI = 'W' AND TOP_DEPTH >= 10");
    CRecGeologyDictBox dict;
    EXPECT_EQ(Filter(dict, "s"), "LONG_FORM >= 's'");
    CRecLithDescTpBox tp;
    EXPECT_EQ(Filter(tp, "T"), "TP_ID >= 'T'");
    CRecLithRockTypeBox rock;
    rock.m_strUWI = "W";
    rock.m_strLithLogID = "L";
    EXPECT_EQ(Filter(rock, "3"), "UWI = 'W' AND LITH_LOG_ID = 'L' AND TOP_DEPTH >= 3");
    CRecSampleDescBox sample;
    sample.m_strUWI = "W";
    EXPECT_EQ(Filter(sample, "3"), "UWI = 'W' AND TOP_DEPTH >= 3");
    CVisualRangeBox range;
    range.m_strGroupID = "G";
    range.m_strUWI = "W";
    // For this box the bound takes the place of the GROUP_ID equality and stays ahead of the UWI
    // clause.
    EXPECT_EQ(Filter(range, "H"), "GROUP_ID >= 'H' AND UWI = 'W'");
    // The detailed lithology box reads a number with two decimals and drops any other text.
    CRecDetLithologyBox det;
    det.m_strUWI = "W";
    det.m_strGroupID = "G";
    EXPECT_EQ(Filter(det, "12.5"), "UWI = 'W' AND GROUP_ID = 'G' AND MD_1 >= 12.50");
    // Unlike the interval and node boxes, text with no number is dropped here without throwing,
    // and only the context clauses remain.
    EXPECT_EQ(Filter(det, "abc"), "UWI = 'W' AND GROUP_ID = 'G'");
    EXPECT_EQ(Filter(det, "7 OR 1=1"), "UWI = 'W' AND GROUP_ID = 'G' AND MD_1 >= 7.00");
}

TEST_F(TypedBoundTest, QuotationsLeaveTheFilterAndNumbersRefuseTexts) {
    CRecWellBox well;
    // Scripts the one message box a quote in the typed text must raise.
    driver.ExpectBox("Query Field may not contain single or double quotations.");
    // The filter that was there before is left untouched, so a typed quote never reaches the SQL.
    EXPECT_EQ(Filter(well, "O'Brien", "WELL_NAME >= 'K'"), "WELL_NAME >= 'K'");
    // The box raised must be the stop kind, not just any message.
    EXPECT_EQ(driver.Boxes().back().type, static_cast<UINT>(MB_ICONSTOP));

    struct Case {
        const char* name;
        std::function<void()> setFilter;
    };
    CRecIntervalBox interval;
    CRecNodeBox node;
    CRecMDTBox mdt;
    // Unlike the detailed lithology box, the run number is not cut back to its leading digits; the
    // whole value must be a number or SetFilter refuses it.
    mdt.m_RunNo = "1; DROP TABLE ZQ_MDT";
    CRecLithGrainSizeBox grain;
    Interval(grain);
    // Context depths are checked as numbers too, not only typed text.
    grain.m_strTopDepth = "100 OR 1=1";
    const Case cases[] = {
        {"typed depth", [&] { Filter(interval, "abc"); }},
        {"typed latitude", [&] { Filter(node, "1e"); }},
        {"run number", [&] { mdt.SetFilter(); }},
        {"interval depth", [&] { grain.SetFilter(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must throw CDBException; reaching ADD_FAILURE means the text went through.
        try {
            c.setFilter();
            ADD_FAILURE() << "no refusal";
        } catch (CDBException& e) {
            // Only the message tail is matched, since the start of the message may differ from one
            // slot to another.
            EXPECT_NE(e.m_strError.Find("is not a number."), -1);
        }
    }
}

}  // namespace

// The boxes that page through a whole table (no well in their filter) find an index of the
// schema tool that leads with their sort, so that neither the first page nor a typed bound sorts
// the table.
TEST(RecordBoxTableTest, WholeTableBoxesHaveAnIndexInTheirOrder) {
    // make creates a box, hands ownership to keep and returns the box's recordset, which stays
    // valid only while keep holds the box.
    struct Case {
        const char* name;
        std::function<CExtRecordset*(std::unique_ptr<CRecordComboBox>&)> make;
    };
    // Wraps a box made with new; keep owns it from the first call, and SetSort is run so m_strSort
    // holds the order the box pages in.
    auto box = [](auto* made) {
        return [made](std::unique_ptr<CRecordComboBox>& keep) {
            keep.reset(made);
            keep->SetSort();
            return keep->GetRecordset();
        };
    };
    const Case cases[] = {
        {"Well", box(new CRecWellBox)},
        {"BusinessAssociate", box(new CRecBusinessAssociateBox)},
        {"Node", box(new CRecNodeBox)},
        {"Project", box(new CRecProjectBox)},
        {"GeologyDict", box(new CRecGeologyDictBox)},
        {"LithDescTp", box(new CRecLithDescTpBox)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CRecordComboBox> keep;
        CExtRecordset* set = c.make(keep);
        // Looks for an opening bracket followed directly by the sort text, so an index whose
        // column list begins with these same columns, spelled the same way including any desc,
        // matches; the same columns later in the list do not.
        CString wanted = "(" + set->m_strSort;
        // The indexes of the class that defines the table (the box may read it through a query
        // class).
        const CRecordsetClass* table = CRecordsetCatalog::FindTable(set->GetDefaultSQL());
        ASSERT_NE(table, nullptr);
        // The defining recordset is created only to feed the index builder and is freed when the
        // loop turn ends.
        std::unique_ptr<CExtRecordset> definer(table->Create(nullptr));
        bool found = false;
        // Indexes are built for the SQLite dialect; any one of them leading with the sort is
        // enough.
        for (const CString& index : BuildCreateIndexes(*definer, CSqlDialect("SQLite")))
            found = found || index.Find(wanted) >= 0;
        // The message names the table and the sort that has no leading index.
        EXPECT_TRUE(found) << "no index on " << set->GetDefaultSQL().str() << " leads with " << set->m_strSort.str();
    }
}
