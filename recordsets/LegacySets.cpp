/*
 * Table classes for a group of lowercase-named well-log and mud tables, each built on
 * CExtRecordset and registered with the catalogue. Each class names its table in GetDefaultSQL and
 * binds its columns in DoFieldExchange. Numeric values sit in CDecimalString members but are
 * exchanged as text through their m_strText, and dates go through RFX_ExtDate. Columns such as
 * wb_uwi, source, wlj_job_id, wlt_log_run and crv_curve_id recur under the same names across
 * several of these classes. Five of the classes override AssignNextID with a body that only
 * returns TRUE.
 */
#include "recordsets/LegacySets.h"

#include "recordsets/Catalog.h"

// ---------------------------------------------------------------------------------------------
// CWellLogJobsSet

IMPLEMENT_DYNAMIC(CWellLogJobsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellLogJobsSet)

CWellLogJobsSet::CWellLogJobsSet(CDatabase* database)
    : CExtRecordset(database)
{
    // InitColumns is the only constructor step here; CWellLogCrvScaleSet, CWellLogDigitCrvSet and
    // CWellLogCrvDigitsSet also set decimal counts after it.
    InitColumns();
}

CString CWellLogJobsSet::GetDefaultConnect()
{
    // Every class in this file returns the shared kTableDefaultConnect.
    return kTableDefaultConnect;
}

CString CWellLogJobsSet::GetDefaultSQL()
{
    // Table and column names in this file are lowercase, unlike the ZQ_ tables of the lithology
    // classes.
    return "well_log_jobs";
}

void CWellLogJobsSet::DoFieldExchange(CFieldExchange* pFX)
{
    // All columns bind as output columns, in the order of these calls.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "job_id", m_job_id);
    // Only start_date and end_date go through RFX_ExtDate; every other column, numeric or not,
    // goes through RFX_ExtText.
    RFX_ExtDate(pFX, "start_date", m_start_date);
    RFX_ExtText(pFX, "ba_observer", m_ba_observer);
    RFX_ExtText(pFX, "ba_logging_co", m_ba_logging_co);
    RFX_ExtDate(pFX, "end_date", m_end_date);
    // casing_shoe_depth is a CDecimalString exchanged through its m_strText with RFX_ExtText, not
    // through RFX_ExtDecimal.
    RFX_ExtText(pFX, "casing_shoe_depth", m_casing_shoe_depth.m_strText);
    RFX_ExtText(pFX, "remarks", m_remarks);
}

// Reports success without touching any column, so job_id stays as the record gave it.
BOOL CWellLogJobsSet::AssignNextID()
{
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CWellLogTripsSet

IMPLEMENT_DYNAMIC(CWellLogTripsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellLogTripsSet)

CWellLogTripsSet::CWellLogTripsSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWellLogTripsSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellLogTripsSet::GetDefaultSQL()
{
    return "well_log_trips";
}

void CWellLogTripsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "wlj_source", m_wlj_source);
    RFX_ExtText(pFX, "wlj_job_id", m_wlj_job_id);
    // log_run, maximum_depth, tubing_btm_depth and maximum_temp are CDecimalString values
    // exchanged as their text.
    RFX_ExtText(pFX, "log_run", m_log_run.m_strText);
    RFX_ExtText(pFX, "mud_sample_id", m_mud_sample_id);
    RFX_ExtText(pFX, "mud_source", m_mud_source);
    RFX_ExtText(pFX, "maximum_depth", m_maximum_depth.m_strText);
    RFX_ExtText(pFX, "temperature_units", m_temperature_units);
    RFX_ExtText(pFX, "tubing_btm_depth", m_tubing_btm_depth.m_strText);
    // trip_date, on_bottom_date and on_bottom_time all go through RFX_ExtDate.
    RFX_ExtDate(pFX, "trip_date", m_trip_date);
    RFX_ExtText(pFX, "maximum_temp", m_maximum_temp.m_strText);
    RFX_ExtDate(pFX, "on_bottom_date", m_on_bottom_date);
    RFX_ExtDate(pFX, "on_bottom_time", m_on_bottom_time);
    RFX_ExtText(pFX, "remarks", m_remarks);
}

// ---------------------------------------------------------------------------------------------
// CWellLogToolsSet

IMPLEMENT_DYNAMIC(CWellLogToolsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellLogToolsSet)

CWellLogToolsSet::CWellLogToolsSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWellLogToolsSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellLogToolsSet::GetDefaultSQL()
{
    return "well_log_tools";
}

void CWellLogToolsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // Unlike the other classes here, tools have no wb_uwi column; the record holds four text
    // columns only.
    RFX_ExtText(pFX, "tool_id", m_tool_id);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "tool_type", m_tool_type);
    RFX_ExtText(pFX, "tool_name", m_tool_name);
}

// ---------------------------------------------------------------------------------------------
// CWellLogCurvesSet

IMPLEMENT_DYNAMIC(CWellLogCurvesSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellLogCurvesSet)

CWellLogCurvesSet::CWellLogCurvesSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWellLogCurvesSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellLogCurvesSet::GetDefaultSQL()
{
    return "well_log_curves";
}

void CWellLogCurvesSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // Curves repeat wb_uwi, source, wlj_job_id and wlt_log_run, the columns that the curve
    // interval, scale and digit classes also open with.
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "wlj_job_id", m_wlj_job_id);
    RFX_ExtText(pFX, "wlt_log_run", m_wlt_log_run.m_strText);
    RFX_ExtText(pFX, "curve_id", m_curve_id);
    RFX_ExtText(pFX, "curve_name", m_curve_name);
    RFX_ExtText(pFX, "curve_units", m_curve_units);
    RFX_ExtText(pFX, "lt_tool_id", m_lt_tool_id);
}

// Only returns TRUE, like the jobs' override.
BOOL CWellLogCurvesSet::AssignNextID()
{
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CWellLogCurveIntSet

IMPLEMENT_DYNAMIC(CWellLogCurveIntSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellLogCurveIntSet)

CWellLogCurveIntSet::CWellLogCurveIntSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWellLogCurveIntSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellLogCurveIntSet::GetDefaultSQL()
{
    return "well_log_curve_int";
}

void CWellLogCurveIntSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "wlj_job_id", m_wlj_job_id);
    RFX_ExtText(pFX, "wlt_log_run", m_wlt_log_run.m_strText);
    RFX_ExtText(pFX, "crv_curve_id", m_crv_curve_id);
    // pass_no, top_depth and bottom_depth are numbers exchanged as text; the scale and digit
    // classes name the pass ci_pass_no instead.
    RFX_ExtText(pFX, "pass_no", m_pass_no.m_strText);
    RFX_ExtText(pFX, "top_depth", m_top_depth.m_strText);
    RFX_ExtText(pFX, "bottom_depth", m_bottom_depth.m_strText);
    RFX_ExtText(pFX, "depth_units", m_depth_units);
    RFX_ExtText(pFX, "quality", m_quality);
    RFX_ExtText(pFX, "remarks", m_remarks);
}

// ---------------------------------------------------------------------------------------------
// CWellLogCrvScaleSet

IMPLEMENT_DYNAMIC(CWellLogCrvScaleSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellLogCrvScaleSet)

CWellLogCrvScaleSet::CWellLogCrvScaleSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    // Only the two scales get a decimal count here; the depths are given none in this constructor.
    m_right_scale.SetDecimals(4);
    m_left_scale.SetDecimals(4);
}

CString CWellLogCrvScaleSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellLogCrvScaleSet::GetDefaultSQL()
{
    return "well_log_crv_scale";
}

void CWellLogCrvScaleSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "wlj_job_id", m_wlj_job_id);
    RFX_ExtText(pFX, "wlt_log_run", m_wlt_log_run.m_strText);
    RFX_ExtText(pFX, "crv_curve_id", m_crv_curve_id);
    RFX_ExtText(pFX, "ci_pass_no", m_ci_pass_no.m_strText);
    RFX_ExtText(pFX, "scale_id", m_scale_id);
    RFX_ExtText(pFX, "top_depth", m_top_depth.m_strText);
    RFX_ExtText(pFX, "bottom_depth", m_bottom_depth.m_strText);
    RFX_ExtText(pFX, "backup_scale_type", m_backup_scale_type);
    RFX_ExtText(pFX, "matrix", m_matrix);
    // vert_scale_ratio is exchanged directly, not through a CDecimalString's text like the scales
    // and depths.
    RFX_ExtText(pFX, "vert_scale_ratio", m_vert_scale_ratio);
    RFX_ExtText(pFX, "transform_type", m_transform_type);
    RFX_ExtText(pFX, "right_scale", m_right_scale.m_strText);
    RFX_ExtText(pFX, "left_scale", m_left_scale.m_strText);
}

// Only returns TRUE, assigning nothing.
BOOL CWellLogCrvScaleSet::AssignNextID()
{
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CWellLogDigitCrvSet

IMPLEMENT_DYNAMIC(CWellLogDigitCrvSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellLogDigitCrvSet)

CWellLogDigitCrvSet::CWellLogDigitCrvSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    // The depths get 5 decimals here, where CWellLogCrvDigitsSet gives its depth 2; each count is
    // set per field after InitColumns.
    m_top_depth.SetDecimals(5);
    m_bottom_depth.SetDecimals(5);
    m_null_value.SetDecimals(4);
    m_depth_increment.SetDecimals(2);
}

CString CWellLogDigitCrvSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellLogDigitCrvSet::GetDefaultSQL()
{
    return "well_log_digit_crv";
}

void CWellLogDigitCrvSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "wlj_job_id", m_wlj_job_id);
    RFX_ExtText(pFX, "wlt_log_run", m_wlt_log_run.m_strText);
    RFX_ExtText(pFX, "crv_curve_id", m_crv_curve_id);
    RFX_ExtText(pFX, "ci_pass_no", m_ci_pass_no.m_strText);
    RFX_ExtText(pFX, "digital_curve_id", m_digital_curve_id);
    RFX_ExtText(pFX, "top_depth", m_top_depth.m_strText);
    RFX_ExtText(pFX, "bottom_depth", m_bottom_depth.m_strText);
    RFX_ExtText(pFX, "ba_digitizer", m_ba_digitizer);
    RFX_ExtText(pFX, "depth_corr_method", m_depth_corr_method);
    RFX_ExtText(pFX, "quality", m_quality);
    RFX_ExtText(pFX, "null_value", m_null_value.m_strText);
    RFX_ExtText(pFX, "depth_increment", m_depth_increment.m_strText);
    // digitized_date is the only date column of this record.
    RFX_ExtDate(pFX, "digitized_date", m_digitized_date);
}

BOOL CWellLogDigitCrvSet::AssignNextID()
{
    // Only returns TRUE, assigning nothing.
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CWellLogCrvDigitsSet

IMPLEMENT_DYNAMIC(CWellLogCrvDigitsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellLogCrvDigitsSet)

CWellLogCrvDigitsSet::CWellLogCrvDigitsSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    // value keeps 10 decimals, the most of any field in this file.
    m_depth.SetDecimals(2);
    m_value.SetDecimals(10);
}

CString CWellLogCrvDigitsSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellLogCrvDigitsSet::GetDefaultSQL()
{
    return "well_log_crv_digits";
}

void CWellLogCrvDigitsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "wlj_job_id", m_wlj_job_id);
    RFX_ExtText(pFX, "wlt_log_run", m_wlt_log_run.m_strText);
    RFX_ExtText(pFX, "crv_curve_id", m_crv_curve_id);
    RFX_ExtText(pFX, "ci_pass_no", m_ci_pass_no.m_strText);
    RFX_ExtText(pFX, "depth", m_depth.m_strText);
    // Each row holds one depth and one value beside the well, job, run, curve and pass columns.
    RFX_ExtText(pFX, "value", m_value.m_strText);
}

// ---------------------------------------------------------------------------------------------
// CMudSamplesSet

IMPLEMENT_DYNAMIC(CMudSamplesSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMudSamplesSet)

CMudSamplesSet::CMudSamplesSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMudSamplesSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMudSamplesSet::GetDefaultSQL()
{
    return "mud_samples";
}

void CMudSamplesSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // Mud samples name their own columns sample_id and source; trips hold mud_sample_id and
    // mud_source, and resistivities hold mud_sample_id.
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "sample_id", m_sample_id);
    RFX_ExtDate(pFX, "circ_stop_date", m_circ_stop_date);
    RFX_ExtText(pFX, "density_units", m_density_units);
    RFX_ExtText(pFX, "viscosity_units", m_viscosity_units);
    RFX_ExtText(pFX, "source_location", m_source_location);
    // Density, pH, viscosity and fluid loss are numbers exchanged as text; density and viscosity
    // have separate units columns.
    RFX_ExtText(pFX, "mud_density", m_mud_density.m_strText);
    RFX_ExtText(pFX, "mud_ph", m_mud_ph.m_strText);
    RFX_ExtText(pFX, "mud_type", m_mud_type);
    RFX_ExtText(pFX, "remarks", m_remarks);
    RFX_ExtText(pFX, "mud_viscosity", m_mud_viscosity.m_strText);
    RFX_ExtText(pFX, "fluid_loss", m_fluid_loss.m_strText);
}

BOOL CMudSamplesSet::AssignNextID()
{
    // Only returns TRUE, like the other four overrides in this file.
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CMudResistivitiesSet

IMPLEMENT_DYNAMIC(CMudResistivitiesSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMudResistivitiesSet)

CMudResistivitiesSet::CMudResistivitiesSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMudResistivitiesSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMudResistivitiesSet::GetDefaultSQL()
{
    return "mud_resistivities";
}

void CMudResistivitiesSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "wb_uwi", m_wb_uwi);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "mud_sample_id", m_mud_sample_id);
    RFX_ExtText(pFX, "sample_type", m_sample_type);
    // resist_obs_no, mud_resistivity and resistivity_temp are numbers exchanged as text, while
    // temperature_units is plain text.
    RFX_ExtText(pFX, "resist_obs_no", m_resist_obs_no.m_strText);
    RFX_ExtText(pFX, "mud_resistivity", m_mud_resistivity.m_strText);
    RFX_ExtText(pFX, "resistivity_temp", m_resistivity_temp.m_strText);
    RFX_ExtText(pFX, "temperature_units", m_temperature_units);
    // Like trips, tools and curve digits, resistivities have no AssignNextID override in this
    // file.
    RFX_ExtText(pFX, "remarks", m_remarks);
}
