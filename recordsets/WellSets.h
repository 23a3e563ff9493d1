// The well header: ZQ_WELL (one row per well, keyed by UWI), ZQ_WELL_SECTION (a well's print
// sections and today's interval) and the companion tables ZQ_WELL_2 and ZQ_WELL_3, of which only
// UWI is bound.
#pragma once

#include "db/ExtRecordset.h"

// ZQ_WELL. Reading a record trims UWI and WELL_NAME and hands them to m_strWellUWI and
// m_strWellName; the key filter is the UWI.
class CWellSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellSet)
public:
    explicit CWellSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "Drilling Contractor" for AGENT, "Oil Company" for LICENSEE (any case); empty otherwise.
    CString GetFieldCaption(const CString& column) override;
    CString GetWellUWI() override;
    CString GetWellName() override;
    void AfterMove() override;
    // Resets the working values.
    void AfterAddNew() override;
    void BuildKeyFilter() override;
    BOOL ReadsRecordsAhead() const override { return TRUE; }

    CString m_UWI;
    CString m_STORAGE_UNITS;
    CString m_AGENT;
    CString m_LICENSEE;
    CString m_OPERATOR;
    CString m_SURFACE_LONGITUDE;
    CString m_SURFACE_LATITUDE;
    CString m_SURFACE_NS;
    CString m_SURFACE_EW;
    CString m_BASE_LONGITUDE;
    CString m_BASE_LATITUDE;
    CString m_BASE_NS;
    CString m_BASE_EW;
    CString m_TERMINATING_FORM;
    CString m_CONFIDENTIAL_FORM;
    CString m_ASSIGNED_FIELD;
    CDecimalString m_CONF_INDEX_RATIO;
    CDecimalString m_CONF_INDEX_LEVEL;
    CDecimalString m_WHIPSTOCK_DEPTH;
    CString m_WELL_NO;
    CString m_WELL_NAME;
    CString m_WATER_DEPTH_REF;
    CDecimalString m_WATER_DEPTH;
    CDecimalString m_TVD_DEPTH;
    TIMESTAMP_STRUCT m_SPUD_DATE{};
    CString m_SHORT_NAME;
    TIMESTAMP_STRUCT m_RIG_RELEASE_DATE{};
    CDecimalString m_REF_ELEV;
    CString m_PROVINCE_STATE;
    CString m_PROPRIETARY_IND;
    CDecimalString m_PLUGBACK_DEPTH;
    CString m_PLOT_SYMBOL;
    CString m_DISTRICT;
    CString m_DISCOVERY_IND;
    CString m_DEVIATION_IND;
    CString m_COUNTY;
    CString m_COUNTRY;
    CString m_CONFIDLTY_TYPE;
    TIMESTAMP_STRUCT m_CONFIDLTY_RM_DATE{};
    CString m_CONFIDLTY_IND;
    CString m_PLOT_NAME;
    CString m_ORIGINAL_UNITS;
    CString m_LEASE_NUMBER;
    CString m_LEASE_NAME;
    CDecimalString m_KB_ELEV;
    CString m_INITIAL_CLASS;
    CString m_HOLE_DIRECTION;
    CDecimalString m_GROUND_ELEV;
    CString m_GOVT_ASSIGN_NUMBER;
    CString m_GEOLOGIC_PROVINCE;
    TIMESTAMP_STRUCT m_FINAL_DRILL_DATE{};
    CString m_FIELD_POOL_WILDCAT;
    CString m_FAULTED_IND;
    CString m_ELEVATION_REF;
    CDecimalString m_DRILL_TOTAL_DEPTH;
    CString m_DISTRICT_NUMBER;
    CDecimalString m_CONFIDLTY_DEPTH;
    CDecimalString m_CASING_FLANGE_ELEV;
    CDecimalString m_CONFIDENCE_INDEX;
    CString m_CLASS;
    CDecimalString m_CUT;
    CDecimalString m_FILL;
    CDecimalString m_KB_TO_GROUND;
    CDecimalString m_STEEL_LINE_DEPTH;
    CDecimalString m_STEEL_LINE_TVD;
    CDecimalString m_LOGGER_DEPTH;
    CDecimalString m_LOGGER_TVD;
    CString m_REMARK;
    CString m_WELL_STATUS;
    CDecimalString m_UTM_NORTH;
    CDecimalString m_UTM_EAST;
    CString m_HOLE_ID;
    CString m_ICP_LONGITUDE;
    CString m_ICP_LATITUDE;
    CString m_ICP_NS;
    CString m_ICP_EW;
    CDecimalString m_RIG_NO;
    CString m_SURFACE_LOCATION;

    // Working values, reset by AfterAddNew; nothing reads them.
    LONG m_lWorkValue1 = 0;
    LONG m_lWorkValue2 = 0;
    LONG m_lWorkValue3 = 0;
    CString m_strWorkText;
};

// ZQ_WELL_SECTION: top and base depth of the vertical, build and horizontal print sections
// and of today's interval. Its key filter is the base one.
class CWellSectionSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellSectionSet)
public:
    explicit CWellSectionSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;

    CString m_UWI;
    CDecimalString m_VERT_PRINT_TOP_DEPTH;
    CDecimalString m_VERT_PRINT_BASE_DEPTH;
    CDecimalString m_BUILD_PRINT_TOP_DEPTH;
    CDecimalString m_BUILD_PRINT_BASE_DEPTH;
    CDecimalString m_HORZ_PRINT_TOP_DEPTH;
    CDecimalString m_HORZ_PRINT_BASE_DEPTH;
    CDecimalString m_TODAY_PRINT_TOP_DEPTH;
    CDecimalString m_TODAY_PRINT_BASE_DEPTH;
};

// ZQ_WELL_2: the import adds a row with the UWI of a new well (MICROSOFT JET).
class CWell2Set : public CExtRecordset {
    DECLARE_DYNAMIC(CWell2Set)
public:
    explicit CWell2Set(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
};

// ZQ_WELL_3: as ZQ_WELL_2.
class CWell3Set : public CExtRecordset {
    DECLARE_DYNAMIC(CWell3Set)
public:
    explicit CWell3Set(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
};
