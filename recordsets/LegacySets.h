// Tables of an older schema whose table and column names are lower case: wireline jobs, trips
// and tools, logged curves with their intervals, scales and digitised values, mud samples and
// their resistivities. Nothing transfers them; they are bound as the schema has them. Their
// numbers are kept exactly as written (bound as text: no NULL marking, no trimming of zeros).
#pragma once

#include "db/ExtRecordset.h"

// well_log_jobs: wireline logging jobs.
class CWellLogJobsSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellLogJobsSet)
public:
    explicit CWellLogJobsSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Changes nothing; TRUE.
    BOOL AssignNextID() override;

    CString m_wb_uwi;
    CString m_source;
    CString m_job_id;
    TIMESTAMP_STRUCT m_start_date{};
    CString m_ba_observer;
    CString m_ba_logging_co;
    TIMESTAMP_STRUCT m_end_date{};
    CDecimalString m_casing_shoe_depth;
    CString m_remarks;
};

// well_log_trips: the trips of a job into the hole.
class CWellLogTripsSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellLogTripsSet)
public:
    explicit CWellLogTripsSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_wb_uwi;
    CString m_wlj_source;
    CString m_wlj_job_id;
    CDecimalString m_log_run;
    CString m_mud_sample_id;
    CString m_mud_source;
    CDecimalString m_maximum_depth;
    CString m_temperature_units;
    CDecimalString m_tubing_btm_depth;
    TIMESTAMP_STRUCT m_trip_date{};
    CDecimalString m_maximum_temp;
    TIMESTAMP_STRUCT m_on_bottom_date{};
    TIMESTAMP_STRUCT m_on_bottom_time{};
    CString m_remarks;
};

// well_log_tools: logging tools.
class CWellLogToolsSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellLogToolsSet)
public:
    explicit CWellLogToolsSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_tool_id;
    CString m_source;
    CString m_tool_type;
    CString m_tool_name;
};

// well_log_curves: the curves logged on a run, with their tool.
class CWellLogCurvesSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellLogCurvesSet)
public:
    explicit CWellLogCurvesSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Changes nothing; TRUE.
    BOOL AssignNextID() override;

    CString m_wb_uwi;
    CString m_source;
    CString m_wlj_job_id;
    CDecimalString m_wlt_log_run;
    CString m_curve_id;
    CString m_curve_name;
    CString m_curve_units;
    CString m_lt_tool_id;
};

// well_log_curve_int: the logged intervals of a curve per pass.
class CWellLogCurveIntSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellLogCurveIntSet)
public:
    explicit CWellLogCurveIntSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_wb_uwi;
    CString m_source;
    CString m_wlj_job_id;
    CDecimalString m_wlt_log_run;
    CString m_crv_curve_id;
    CDecimalString m_pass_no;
    CDecimalString m_top_depth;
    CDecimalString m_bottom_depth;
    CString m_depth_units;
    CString m_quality;
    CString m_remarks;
};

// well_log_crv_scale: the scales of a curve per pass.
class CWellLogCrvScaleSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellLogCrvScaleSet)
public:
    explicit CWellLogCrvScaleSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Changes nothing; TRUE.
    BOOL AssignNextID() override;

    CString m_wb_uwi;
    CString m_source;
    CString m_wlj_job_id;
    CDecimalString m_wlt_log_run;
    CString m_crv_curve_id;
    CDecimalString m_ci_pass_no;
    CString m_scale_id;
    CDecimalString m_top_depth;
    CDecimalString m_bottom_depth;
    CString m_backup_scale_type;
    CString m_matrix;
    CString m_vert_scale_ratio;
    CString m_transform_type;
    CDecimalString m_right_scale;
    CDecimalString m_left_scale;
};

// well_log_digit_crv: digitised curves of a curve per pass.
class CWellLogDigitCrvSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellLogDigitCrvSet)
public:
    explicit CWellLogDigitCrvSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Changes nothing; TRUE.
    BOOL AssignNextID() override;

    CString m_wb_uwi;
    CString m_source;
    CString m_wlj_job_id;
    CDecimalString m_wlt_log_run;
    CString m_crv_curve_id;
    CDecimalString m_ci_pass_no;
    CString m_digital_curve_id;
    CDecimalString m_top_depth;
    CDecimalString m_bottom_depth;
    CString m_ba_digitizer;
    CString m_depth_corr_method;
    CString m_quality;
    CDecimalString m_null_value;
    CDecimalString m_depth_increment;
    TIMESTAMP_STRUCT m_digitized_date{};
};

// well_log_crv_digits: digitised values per depth.
class CWellLogCrvDigitsSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellLogCrvDigitsSet)
public:
    explicit CWellLogCrvDigitsSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_wb_uwi;
    CString m_source;
    CString m_wlj_job_id;
    CDecimalString m_wlt_log_run;
    CString m_crv_curve_id;
    CDecimalString m_ci_pass_no;
    CDecimalString m_depth;
    CDecimalString m_value;
};

// mud_samples: mud samples of a well.
class CMudSamplesSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMudSamplesSet)
public:
    explicit CMudSamplesSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Changes nothing; TRUE.
    BOOL AssignNextID() override;

    CString m_wb_uwi;
    CString m_source;
    CString m_sample_id;
    TIMESTAMP_STRUCT m_circ_stop_date{};
    CString m_density_units;
    CString m_viscosity_units;
    CString m_source_location;
    CDecimalString m_mud_density;
    CDecimalString m_mud_ph;
    CString m_mud_type;
    CString m_remarks;
    CDecimalString m_mud_viscosity;
    CDecimalString m_fluid_loss;
};

// mud_resistivities: resistivities measured on a mud sample.
class CMudResistivitiesSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMudResistivitiesSet)
public:
    explicit CMudResistivitiesSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_wb_uwi;
    CString m_source;
    CString m_mud_sample_id;
    CString m_sample_type;
    CDecimalString m_resist_obs_no;
    CDecimalString m_mud_resistivity;
    CDecimalString m_resistivity_temp;
    CString m_temperature_units;
    CString m_remarks;
};
