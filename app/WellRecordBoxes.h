// The record combo boxes over wells, drilling operations, tests, curves, surveys and log display.
// Each lists the rows of one table narrowed by its context members (set by the owner before the
// lookup dialog runs; read only by SetFilter) and formats one item per row. Filters are built in
// one of these ways:
//   context filter      assigned from literals and context members every time;
//   typed lower bound   the text typed in the box's edit field is checked for quotation marks
//                       ("Query Field"); when it holds one, SetFilter writes nothing (Refresh has
//                       emptied the filter, Requery keeps the last); otherwise the context part
//                       and, for a typed text, the row's clause with it;
//   report-date filter  the well and the report date, quoted on "SYBASE", between "#" elsewhere.
// Every value goes through the quoting helper; a number slot refuses a text that is no number.
#pragma once

#include "app/RecordComboBox.h"

#include "recordsets/AnnotationSets.h"
#include "recordsets/CurveArraySets.h"
#include "recordsets/CurveSets.h"
#include "recordsets/DrillingSets.h"
#include "recordsets/FormationSets.h"
#include "recordsets/FormationTestSets.h"
#include "recordsets/LegacySets.h"
#include "recordsets/LocationSets.h"
#include "recordsets/LogSets.h"
#include "recordsets/MdtSets.h"
#include "recordsets/ReportSets.h"
#include "recordsets/SurveySets.h"
#include "recordsets/SystemSets.h"
#include "recordsets/TrackSets.h"
#include "recordsets/WellSets.h"
#include "recordsets/WirelineSets.h"

// The item pieces: a text as it is, a number as the text it holds, a date as "MMM DD, YYYY".
inline const CString& ItemText(const CString& text) { return text; }
inline const CString& ItemText(const CDecimalString& number) { return number.m_strText; }
inline CString ItemText(const TIMESTAMP_STRUCT& date) { return FormatItemDate(date); }
// "UWI = '<uwi>'".
CString WellFilter(const CString& uwi);
// "UWI = '<uwi>' AND REPORT_DATE = " and the date, 'MMM DD, YYYY' on "SYBASE", #MMM DD, YYYY#
// on every other server kind (the set's).
CString ReportDateFilter(const CExtRecordset& set, const CString& uwi, const TIMESTAMP_STRUCT& date);

class CRecAbandonmentPlugBox : public CRecordBox<CAbandonmentPlugSet> {
public:
    CRecAbandonmentPlugBox() : CRecordBox("ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecAccCtlWellBox : public CRecordBox<CAccCtlWellSet> {
public:
    CRecAccCtlWellBox() : CRecordBox("WELL_NAME, UWI") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strGranteeID;
};

class CRecAnnotationBox : public CRecordBox<CAnnotationSet> {
public:
    CRecAnnotationBox() : CRecordBox("TEXT_Y") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strGroupID;
};

class CRecAnnotationGroupBox : public CRecordBox<CAnnotationGroupSet> {
public:
    CRecAnnotationGroupBox() : CRecordBox("GROUP_ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecBitRecordBox : public CRecordBox<CBitRecordSet> {
public:
    CRecBitRecordBox() : CRecordBox("DEPTH_IN") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecBusinessAssociateBox : public CRecordBox<CBusinessAssociateSet> {
public:
    CRecBusinessAssociateBox() : CRecordBox("NAME") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecCasingStringBox : public CRecordBox<CCasingStringSet> {
public:
    CRecCasingStringBox() : CRecordBox("ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

// Select also looks up the chosen curve's depth units (well_log_curve_int, first pass) and scale
// (well_log_crv_scale of that pass); a failed look-up returns FALSE, values not found stay.
class CRecCurveBox : public CRecordBox<CWellLogCurvesSet> {
public:
    CRecCurveBox() : CRecordBox("curve_name") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    BOOL Select() override;
    CString m_strUWI;
    CString m_strDepthUnits;
    double m_dLeftScale = 0;
    double m_dRightScale = 0;
    CString m_strBackupScaleType;
};

class CRecCurveFillBox : public CRecordBox<CCurveAnalysisSet> {
public:
    CRecCurveFillBox() : CRecordBox("ID", TRUE) {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strCurveID;   // not read
};

class CRecCurveScaleBox : public CRecordBox<CDigitalCurveScaleSet> {
public:
    CRecCurveScaleBox() : CRecordBox("TOP_DEPTH, BOTTOM_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strCurveID;
};

class CRecDipMeterRecordBox : public CRecordBox<CDipMeterSet> {
public:
    CRecDipMeterRecordBox() : CRecordBox("DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strGroupID;
};

class CRecDirSurveyBox : public CRecordBox<CDirSurveySet> {
public:
    CRecDirSurveyBox() : CRecordBox("SURVEY_DATE") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    BOOL m_bPrognosis = FALSE;
    BOOL m_bAnyPrognosis = FALSE;
    BOOL m_bIncludeSystem = FALSE;
};

class CRecDirSurveyPointBox : public CRecordBox<CDirSurveyPointSet> {
public:
    CRecDirSurveyPointBox() : CRecordBox("MEASURED_DEPTH") { m_strCaption = "MD (TVD; Drift Angle; Azimuth)"; }
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strDirSurveyID;
};

class CRecDrillingScheduleBox : public CRecordBox<CDrillingScheduleSet> {
public:
    CRecDrillingScheduleBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecFormationBox : public CRecordBox<CFormationSet> {
public:
    CRecFormationBox() : CRecordBox("SAMPLE_TOP_MD") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecGasSummaryBox : public CRecordBox<CGasSummarySet> {
public:
    CRecGasSummaryBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    TIMESTAMP_STRUCT m_tsReportDate{};
};

class CRecIntervalBox : public CRecordBox<CWorkScheduleSet> {
public:
    CRecIntervalBox() : CRecordBox("OBJ_TYPE, TOP_DEPTH, BASE_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecLogConfigBox : public CRecordBox<CLogConfigSet> {
public:
    CRecLogConfigBox() : CRecordBox("ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strPrjID;
};

class CRecLogLayerBox : public CRecordBox<CLogLayerSet> {
public:
    CRecLogLayerBox() : CRecordBox("ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strPrjID;
    CString m_strLogConfigID;
    CString m_strTrackID;
};

class CRecLogTrackBox : public CRecordBox<CLogTrackSet> {
public:
    CRecLogTrackBox() : CRecordBox("ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strPrjID;
    CString m_strLogConfigID;
};

// The depth unit after each depth is "ft" when m_strUnits (the application's storage-units
// letter, set by the owner) is I or i, otherwise "m".
class CRecMDTBox : public CRecordBox<CMDTSet> {
public:
    CRecMDTBox() : CRecordBox("MEASURED_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CDecimalString m_RunNo;
    CString m_strUnits;
};

class CRecMorningReportBox : public CRecordBox<CMorningReportSet> {
public:
    CRecMorningReportBox() : CRecordBox("REPORT_DATE DESC") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecMudTypeBox : public CRecordBox<CMudTypeSet> {
public:
    CRecMudTypeBox() : CRecordBox("TOP_DEPTH") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecNodeBox : public CRecordBox<CNodeSet> {
public:
    CRecNodeBox() : CRecordBox("loc_qual, node_position desc, latitude, longitude") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecProjectBox : public CRecordBox<CProjectSet> {
public:
    CRecProjectBox() : CRecordBox("ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecTestPeriodBox : public CRecordBox<CWellTestPeriodSet> {
public:
    CRecTestPeriodBox() : CRecordBox("PERIOD_OBS_NO") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CDecimalString m_RunNo;
    CString m_strTestNo;
    CString m_strTestType;
};

class CRecWellBox : public CRecordBox<CWellSet> {
public:
    CRecWellBox() : CRecordBox("WELL_NAME, UWI") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
};

class CRecWellTestBox : public CRecordBox<CWellTestSet> {
public:
    CRecWellTestBox() : CRecordBox("RUN_NO, TEST_NO") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecWirelineLogBox : public CRecordBox<CWirelineLoggingSet> {
public:
    CRecWirelineLogBox() : CRecordBox("JOB_ID") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};

class CRecWirelineLogTripBox : public CRecordBox<CWirelineTripSet> {
public:
    CRecWirelineLogTripBox() : CRecordBox("RUN_NO") {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
    CString m_strJobID;
};

// A curve whose REMARK contains "CORE" (that case) is left out of the list.
class CRecZQCurveBox : public CRecordBox<CDigitalCurveSet> {
public:
    CRecZQCurveBox() : CRecordBox("ID", TRUE) {}
    void SetFilter() override;
    void FormatItem(CString& text) override;
    CString m_strUWI;
};
