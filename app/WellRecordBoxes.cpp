// Filters and item texts of the record combo boxes over wells, operations, curves and surveys,
// and the curve box's look-up of depth units and scale.
#include "app/WellRecordBoxes.h"

#include "recordsets/KeyFilter.h"

CString WellFilter(const CString& uwi) { return CKeyFilter().Text("UWI = ", uwi); }

// The date text is built here from the timestamp rather than typed, so on servers other than
// Sybase it goes in through Literal between the # marks with no quoting, while on Sybase Text puts
// it in as a quoted value.
CString ReportDateFilter(const CExtRecordset& set, const CString& uwi, const TIMESTAMP_STRUCT& date) {
    CString day = FormatItemDate(date);
    CKeyFilter filter;
    filter.Text("UWI = ", uwi);
    if (set.IsSybase())
        filter.Text(" AND REPORT_DATE = ", day);
    else
        filter.Literal(" AND REPORT_DATE = #").Literal(day).Literal("#");
    return filter;
}

// Every SetFilter in this file calls PrepareFilter before it writes m_strFilter; a filter by well
// alone is rebuilt in full each time, so no earlier text survives.
void CRecAbandonmentPlugBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecAbandonmentPlugBox::FormatItem(CString& text) {
    // Example: plug 3 set from 1200 to 1250 shows as "3 (1200 - 1250)"; each depth is the text its
    // number field holds, so an empty depth leaves an empty place between the marks.
    text = ItemText(m_set.m_ID) + " (" + ItemText(m_set.m_TOP_DEPTH) + " - " + ItemText(m_set.m_BASE_DEPTH) + ")";
}

void CRecAccCtlWellBox::SetFilter() {
    PrepareFilter();
    CString typed;
    // Returning before the CKeyFilter is built means a refused text never reaches any clause; the
    // box's filter stays whatever the base left in it.
    if (!GetTypedBound(typed))
        return;
    CKeyFilter filter;
    // The grantee is a quoted value, but AC_OBJECT_ID = UWI compares two columns and so goes in
    // through Literal; passing it through Text would compare against the quoted text UWI instead
    // of the column.
    filter.Text("AC_GRANTEE_ID = ", m_strGranteeID).Literal(" AND AC_OBJECT_ID = UWI");
    if (!typed.IsEmpty())
        filter.Text(" AND WELL_NAME >= ", typed);
    m_set.m_strFilter = filter;
}
void CRecAccCtlWellBox::FormatItem(CString& text) { text = ItemText(m_set.m_WELL_NAME) + "  [" + ItemText(m_set.m_AC_OBJECT_ID) + "]"; }

void CRecAnnotationBox::SetFilter() {
    PrepareFilter();
    m_set.m_strFilter = CKeyFilter().Text("UWI = ", m_strUWI).Text(" AND GROUP_ID = ", m_strGroupID);
}
void CRecAnnotationBox::FormatItem(CString& text) {
    // Left keeps a description shorter than 20 characters whole, and TEXT_DESC is used as the raw
    // CString it already is.
    text = ItemText(m_set.m_TEXT_Y) + " (" + m_set.m_TEXT_DESC.Left(20) + ")";
}

void CRecAnnotationGroupBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecAnnotationGroupBox::FormatItem(CString& text) { text = ItemText(m_set.m_GROUP_ID); }

void CRecBitRecordBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecBitRecordBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_BIT_NO) + " (" + ItemText(m_set.m_DEPTH_IN) + " - " + ItemText(m_set.m_DEPTH_OUT) + ")";
}

void CRecBusinessAssociateBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    // An empty typed text clears the filter so every associate is listed; the filter object is
    // converted explicitly so both arms of the conditional are CString.
    m_set.m_strFilter = typed.IsEmpty() ? CString() : CString(CKeyFilter().Text("NAME >= ", typed));
}
void CRecBusinessAssociateBox::FormatItem(CString& text) { text = ItemText(m_set.m_NAME); }

void CRecCasingStringBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecCasingStringBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_ID) + " (" + ItemText(m_set.m_OBJ_TYPE) + ", " + ItemText(m_set.m_LANDED_DEPTH) + ")";
}

// The curves table names its well column wb_uwi in lower case, unlike the UWI columns of the other
// sets.
void CRecCurveBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = CKeyFilter().Text("wb_uwi = ", m_strUWI); }
void CRecCurveBox::FormatItem(CString& text) { text = ItemText(m_set.m_curve_name) + " (" + ItemText(m_set.m_curve_units) + ")"; }

BOOL CRecCurveBox::Select() {
    // The base selection runs first; when it fails no look-up is made and the units and scale
    // members keep their earlier values.
    if (!CRecordComboBox::Select())
        return FALSE;
    CDatabase* db = m_set.m_pDatabase;
    // scale is declared outside the block so its filter, built from the interval row, outlives
    // interval; interval is closed and destroyed at the block's end before scale is opened.
    CWellLogCrvScaleSet scale(db);
    {
        CWellLogCurveIntSet interval(db);
        try {
            // The interval rows are matched on the chosen curve's five key fields, the log run
            // compared through the text its number field holds.
            interval.m_strFilter = CKeyFilter()
                                       .Text("wb_uwi = ", m_set.m_wb_uwi)
                                       .Text(" AND source = ", m_set.m_source)
                                       .Text(" AND wlj_job_id = ", m_set.m_wlj_job_id)
                                       .Text(" AND wlt_log_run = ", m_set.m_wlt_log_run.m_strText)
                                       .Text(" AND crv_curve_id = ", m_set.m_curve_id);
            // Sorted by pass_no, the first row read is the one whose depth units and keys are used
            // below.
            interval.m_strSort = "pass_no";
            // A set that will not open ends Select with FALSE before any member changes.
            if (!interval.Open(CRecordset::snapshot))
                return FALSE;
            BOOL found = !interval.IsEOF();
            if (found)
                m_strDepthUnits = interval.m_depth_units;
            // The scale of the first pass; a curve without interval rows has no pass to look up.
            // The pass number is held as text, so it is compared as one.
            CString pass = found ? interval.m_pass_no.m_strText : CString();
            scale.m_strFilter = CKeyFilter()
                                    .Text("wb_uwi = ", found ? interval.m_wb_uwi : CString())
                                    .Text(" AND source = ", found ? interval.m_source : CString())
                                    .Text(" AND wlj_job_id = ", found ? interval.m_wlj_job_id : CString())
                                    .Text(" AND wlt_log_run = ", found ? interval.m_wlt_log_run.m_strText : CString())
                                    .Text(" AND crv_curve_id = ", found ? interval.m_crv_curve_id : CString())
                                    .Text(" AND ci_pass_no = ", AfxSqlNumberValue(pass));
            // Sorted by top_depth, the scale taken is that of the shallowest interval of the pass.
            scale.m_strSort = "top_depth";
            interval.Close();
        } catch (CDBException&) {
            return FALSE;
        }
    }
    try {
        if (!scale.Open(CRecordset::snapshot))
            return FALSE;
        if (!scale.IsEOF()) {
            // The scales are bound as texts: their values are read from them.
            CDecimalString left = scale.m_left_scale;
            CDecimalString right = scale.m_right_scale;
            left.ParseText();
            right.ParseText();
            m_dLeftScale = left.GetValue(0);
            m_dRightScale = right.GetValue(0);
            m_strBackupScaleType = scale.m_backup_scale_type;
        }
        scale.Close();
    } catch (CDBException&) {
        return FALSE;
    }
    // TRUE also when no interval or scale row matched, so the result alone does not tell a found
    // scale from values left by an earlier Select.
    return TRUE;
}

void CRecCurveFillBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecCurveFillBox::FormatItem(CString& text) {
    // Example: fill 2 between curves GR and SP shows as "2 (Curves: GR and SP )", the space before
    // the closing bracket included.
    text = ItemText(m_set.m_ID) + " (Curves: " + ItemText(m_set.m_CURVE_1_ID) + " and " + ItemText(m_set.m_CURVE_2_ID) + " )";
}

void CRecCurveScaleBox::SetFilter() {
    PrepareFilter();
    // Scales are listed for one curve of one well, both values going in quoted.
    m_set.m_strFilter = CKeyFilter().Text("UWI = ", m_strUWI).Text(" AND CURVE_ID = ", m_strCurveID);
}
void CRecCurveScaleBox::FormatItem(CString& text) {
    // Example: "1000 - 2000 (0 - 150)", the depth range first, then the left and right scale.
    text = ItemText(m_set.m_TOP_DEPTH) + " - " + ItemText(m_set.m_BOTTOM_DEPTH) + " (" + ItemText(m_set.m_LEFT_SCALE) +
           " - " + ItemText(m_set.m_RIGHT_SCALE) + ")";
}

void CRecDipMeterRecordBox::SetFilter() {
    PrepareFilter();
    m_set.m_strFilter = CKeyFilter().Text("UWI = ", m_strUWI).Text(" AND GROUP_ID = ", m_strGroupID);
}
void CRecDipMeterRecordBox::FormatItem(CString& text) {
    // Example: depth 1520 with the six readings 12, 80, A, 3, 45 and T gives "1520 -  [12, 80, A,
    // 3, 45, T]".
    text = ItemText(m_set.m_DEPTH) + " -  [" + ItemText(m_set.m_DIP) + ", " + ItemText(m_set.m_AZIM) + ", " +
           ItemText(m_set.m_QUAL) + ", " + ItemText(m_set.m_DEVI) + ", " + ItemText(m_set.m_HAZI) + ", " +
           ItemText(m_set.m_TYPE) + "]";
}

void CRecDirSurveyBox::SetFilter() {
    PrepareFilter();
    CString filter = WellFilter(m_strUWI);
    // The survey stored under ID 'SYSTEM' is left out unless m_bIncludeSystem is set; these
    // appended pieces are fixed literals, not typed values.
    if (!m_bIncludeSystem)
        filter += " AND ID <> 'SYSTEM'";
    // m_bAnyPrognosis drops the prognosis test; otherwise m_bPrognosis picks rows marked 'y' or
    // all the others, the IS NULL arm needed because PROGNOSIS <> 'y' is not true for a NULL
    // column in SQL. With all three flags FALSE the filter ends AND ID <> 'SYSTEM' AND (PROGNOSIS
    // <> 'y' OR PROGNOSIS IS NULL).
    if (!m_bAnyPrognosis)
        filter += m_bPrognosis ? " AND PROGNOSIS = 'y'" : " AND (PROGNOSIS <> 'y' OR PROGNOSIS IS NULL) ";
    m_set.m_strFilter = filter;
}
void CRecDirSurveyBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_SURVEY_DATE) + " " + ItemText(m_set.m_ID) + " " + ItemText(m_set.m_SURVEY_TYPE) + " " + ItemText(m_set.m_SURVEY_MODE);
}

void CRecDirSurveyPointBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    CKeyFilter filter;
    filter.Text("UWI = ", m_strUWI).Text(" AND DIR_SURVEY_ID = ", m_strDirSurveyID);
    // The typed depth is first turned into an unquoted number, so it is added with Literal; "1500"
    // gives MEASURED_DEPTH >= 1500, listing points from that depth on.
    if (!typed.IsEmpty())
        filter.Literal(" AND MEASURED_DEPTH >= ").Literal(AfxSqlNumberValue(typed));
    m_set.m_strFilter = filter;
}
void CRecDirSurveyPointBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_MEASURED_DEPTH) + "  (" + ItemText(m_set.m_TV_DEPTH) + "; " +
           ItemText(m_set.m_DEVIATION_ANGLE) + "\xB0; " + ItemText(m_set.m_DEVIATION_AZIMUTH) + ")";
}

void CRecDrillingScheduleBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecDrillingScheduleBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_TOP_DEPTH) + " " + ItemText(m_set.m_DRILLING_DATE);
}

void CRecFormationBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    CKeyFilter filter;
    filter.Text("UWI = ", m_strUWI);
    if (!typed.IsEmpty())
        filter.Text(" AND FORMATION >= ", typed);
    m_set.m_strFilter = filter;
}
void CRecFormationBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_FORMATION) + " (" + ItemText(m_set.m_SAMPLE_TOP_MD) + ")";
}

void CRecGasSummaryBox::SetFilter() {
    PrepareFilter();
    // Only rows of the report day held in m_tsReportDate are listed; the set's server kind decides
    // how the date is written.
    m_set.m_strFilter = ReportDateFilter(m_set, m_strUWI, m_tsReportDate);
}
void CRecGasSummaryBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_TOP_DEPTH) + " - " + ItemText(m_set.m_BASE_DEPTH);
}

void CRecIntervalBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    CString filter = WellFilter(m_strUWI);
    if (!typed.IsEmpty())
        filter += " AND TOP_DEPTH >= " + AfxSqlNumberValue(typed);
    m_set.m_strFilter = filter;
}
void CRecIntervalBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_TOP_DEPTH) + " to " + ItemText(m_set.m_BASE_DEPTH) + "  " + ItemText(m_set.m_OBJ_TYPE);
}

void CRecLogConfigBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    CKeyFilter filter;
    filter.Text("PRJ_ID = ", m_strPrjID);
    if (!typed.IsEmpty())
        filter.Text(" AND ID >= ", typed);
    m_set.m_strFilter = filter;
}
void CRecLogConfigBox::FormatItem(CString& text) { text = ItemText(m_set.m_ID); }

void CRecLogLayerBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    CKeyFilter filter;
    // Configurations are narrowed by project, tracks by project and configuration, and layers by
    // all three, so each box lists the children of the levels chosen above it.
    filter.Text("PRJ_ID = ", m_strPrjID).Text(" AND LOG_CONFIG_ID = ", m_strLogConfigID).Text(" AND TRACK_ID = ", m_strTrackID);
    if (!typed.IsEmpty())
        filter.Text(" AND ID >= ", typed);
    m_set.m_strFilter = filter;
}
void CRecLogLayerBox::FormatItem(CString& text) { text = ItemText(m_set.m_ID); }

void CRecLogTrackBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    CKeyFilter filter;
    filter.Text("PRJ_ID = ", m_strPrjID).Text(" AND LOG_CONFIG_ID = ", m_strLogConfigID);
    if (!typed.IsEmpty())
        filter.Text(" AND ID >= ", typed);
    m_set.m_strFilter = filter;
}
void CRecLogTrackBox::FormatItem(CString& text) { text = ItemText(m_set.m_ID); }

void CRecMDTBox::SetFilter() {
    PrepareFilter();
    // The run number's text goes in unquoted through AfxSqlNumberValue; a CDBException from it is
    // not caught in this method.
    m_set.m_strFilter = WellFilter(m_strUWI) + " AND RUN_NO = " + AfxSqlNumberValue(m_RunNo.m_strText);
}
void CRecMDTBox::FormatItem(CString& text) {
    // Only "I" or "i" selects feet; any other letter, or none, gives metres. Example: depth 1500,
    // run 2, sequence 4, TVD 1490 in "I" units shows "1500ft -  [ Run#2, Seq# 4, TVD 1490ft]".
    const char* unit = (m_strUnits == "I" || m_strUnits == "i") ? "ft" : "m";
    text = ItemText(m_set.m_MEASURED_DEPTH) + unit + " -  [ Run#" + ItemText(m_set.m_RUN_NO) + ", Seq# " +
           ItemText(m_set.m_SEQ_NO) + ", TVD " + ItemText(m_set.m_TVD_DEPTH) + unit + "]";
}

void CRecMorningReportBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecMorningReportBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_REPORT_DATE) + " (" + ItemText(m_set.m_REPORT_DEPTH) + ")";
}

void CRecMudTypeBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecMudTypeBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_TOP_DEPTH) + " - " + ItemText(m_set.m_BASE_DEPTH) + " (" + ItemText(m_set.m_NAME) + ")";
}

void CRecNodeBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    // A typed text bounds latitude as a number and an empty one lists every node; the sort starts
    // with loc_qual, so the bound only narrows rows and does not make the list start at the typed
    // latitude.
    m_set.m_strFilter = typed.IsEmpty() ? CString() : "latitude >= " + AfxSqlNumberValue(typed);
}
void CRecNodeBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_loc_qual) + "  " + ItemText(m_set.m_node_position) + "  " + ItemText(m_set.m_latitude) + "  " +
           ItemText(m_set.m_longitude);
}

void CRecProjectBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    m_set.m_strFilter = typed.IsEmpty() ? CString() : CString(CKeyFilter().Text("ID >= ", typed));
}
void CRecProjectBox::FormatItem(CString& text) {
    // An OBJ_TYPE of "horz" in any case shows H, every other type V; example: project P1 with
    // primary well W1 shows "H  P1 [W1]".
    text = CString(m_set.m_OBJ_TYPE.CompareNoCase("horz") == 0 ? "H" : "V") + "  " + m_set.m_ID + " [" +
           m_set.m_PRIMARY_UWI + "]";
}

void CRecTestPeriodBox::SetFilter() {
    PrepareFilter();
    // The run number goes in unquoted through AfxSqlNumberValue, the test number and type as
    // quoted texts.
    m_set.m_strFilter = CKeyFilter()
                            .Text("UWI = ", m_strUWI)
                            .Literal(" AND RUN_NO = ")
                            .Literal(AfxSqlNumberValue(m_RunNo.m_strText))
                            .Text(" AND TEST_NO = ", m_strTestNo)
                            .Text(" AND TEST_TYPE = ", m_strTestType);
}
void CRecTestPeriodBox::FormatItem(CString& text) {
    // Example: observation 1 of period type FLOW from 2000 to 1800 over 30 shows "1 (FLOW 2000 -
    // 1800 30)".
    text = ItemText(m_set.m_PERIOD_OBS_NO) + " (" + ItemText(m_set.m_PERIOD_TYPE) + " " + ItemText(m_set.m_START_PRESSURE) +
           " - " + ItemText(m_set.m_END_PRESSURE) + " " + ItemText(m_set.m_DURATION) + ")";
}

void CRecWellBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    m_set.m_strFilter = typed.IsEmpty() ? CString() : CString(CKeyFilter().Text("WELL_NAME >= ", typed));
}
void CRecWellBox::FormatItem(CString& text) { text = ItemText(m_set.m_WELL_NAME) + "  [" + ItemText(m_set.m_UWI) + "]"; }

void CRecWellTestBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecWellTestBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_RUN_NO) + ", " + ItemText(m_set.m_TEST_NO) + ", " + ItemText(m_set.m_TEST_TYPE);
}

void CRecWirelineLogBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecWirelineLogBox::FormatItem(CString& text) { text = ItemText(m_set.m_JOB_ID); }

void CRecWirelineLogTripBox::SetFilter() {
    PrepareFilter();
    // Trips are listed for one logging job of one well.
    m_set.m_strFilter = CKeyFilter().Text("UWI = ", m_strUWI).Text(" AND JOB_ID = ", m_strJobID);
}
void CRecWirelineLogTripBox::FormatItem(CString& text) { text = ItemText(m_set.m_RUN_NO); }

void CRecZQCurveBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecZQCurveBox::FormatItem(CString& text) {
    // Find matches anywhere in the remark, so "SIDEWALL CORE" matches; the early return leaves
    // text unassigned.
    if (m_set.m_REMARK.Find("CORE") >= 0)
        return;
    text = ItemText(m_set.m_ID) + " (" + ItemText(m_set.m_UNITS) + ")";
}
