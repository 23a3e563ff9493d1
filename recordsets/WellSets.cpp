#include "recordsets/WellSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ArchiveFields.h"

// ---------------------------------------------------------------------------------------------
// CWellSet

IMPLEMENT_DYNAMIC(CWellSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellSet)

CWellSet::CWellSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 78;
    m_CONF_INDEX_RATIO.SetDecimals(0);
    m_CONF_INDEX_LEVEL.SetDecimals(0);
    m_WHIPSTOCK_DEPTH.SetDecimals(0);
    m_WATER_DEPTH.SetDecimals(0);
    m_TVD_DEPTH.SetDecimals(2);
    m_REF_ELEV.SetDecimals(0);
    m_PLUGBACK_DEPTH.SetDecimals(0);
    m_KB_ELEV.SetDecimals(0);
    m_GROUND_ELEV.SetDecimals(0);
    m_DRILL_TOTAL_DEPTH.SetDecimals(2);
    m_CONFIDLTY_DEPTH.SetDecimals(0);
    m_CASING_FLANGE_ELEV.SetDecimals(0);
    m_CONFIDENCE_INDEX.SetDecimals(0);
    m_CUT.SetDecimals(0);
    m_FILL.SetDecimals(0);
    m_KB_TO_GROUND.SetDecimals(0);
    m_STEEL_LINE_DEPTH.SetDecimals(2);
    m_STEEL_LINE_TVD.SetDecimals(2);
    m_LOGGER_DEPTH.SetDecimals(2);
    m_LOGGER_TVD.SetDecimals(2);
    m_UTM_NORTH.SetDecimals(2);
    m_UTM_EAST.SetDecimals(2);
    m_RIG_NO.SetDecimals(0);
}

CString CWellSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellSet::GetDefaultSQL()
{
    return "ZQ_WELL";
}

void CWellSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "STORAGE_UNITS", m_STORAGE_UNITS);
    RFX_ExtText(pFX, "AGENT", m_AGENT);
    RFX_ExtText(pFX, "LICENSEE", m_LICENSEE);
    RFX_ExtText(pFX, "OPERATOR", m_OPERATOR);
    RFX_ExtText(pFX, "SURFACE_LONGITUDE", m_SURFACE_LONGITUDE);
    RFX_ExtText(pFX, "SURFACE_LATITUDE", m_SURFACE_LATITUDE);
    RFX_ExtText(pFX, "SURFACE_NS", m_SURFACE_NS);
    RFX_ExtText(pFX, "SURFACE_EW", m_SURFACE_EW);
    RFX_ExtText(pFX, "BASE_LONGITUDE", m_BASE_LONGITUDE);
    RFX_ExtText(pFX, "BASE_LATITUDE", m_BASE_LATITUDE);
    RFX_ExtText(pFX, "BASE_NS", m_BASE_NS);
    RFX_ExtText(pFX, "BASE_EW", m_BASE_EW);
    RFX_ExtText(pFX, "TERMINATING_FORM", m_TERMINATING_FORM);
    RFX_ExtText(pFX, "CONFIDENTIAL_FORM", m_CONFIDENTIAL_FORM);
    RFX_ExtText(pFX, "ASSIGNED_FIELD", m_ASSIGNED_FIELD);
    RFX_ExtDecimal(pFX, "CONF_INDEX_RATIO", m_CONF_INDEX_RATIO);
    RFX_ExtDecimal(pFX, "CONF_INDEX_LEVEL", m_CONF_INDEX_LEVEL);
    RFX_ExtDecimal(pFX, "WHIPSTOCK_DEPTH", m_WHIPSTOCK_DEPTH);
    RFX_ExtText(pFX, "WELL_NO", m_WELL_NO);
    RFX_ExtText(pFX, "WELL_NAME", m_WELL_NAME);
    RFX_ExtText(pFX, "WATER_DEPTH_REF", m_WATER_DEPTH_REF);
    RFX_ExtDecimal(pFX, "WATER_DEPTH", m_WATER_DEPTH);
    RFX_ExtDecimal(pFX, "TVD_DEPTH", m_TVD_DEPTH);
    RFX_ExtDate(pFX, "SPUD_DATE", m_SPUD_DATE);
    RFX_ExtText(pFX, "SHORT_NAME", m_SHORT_NAME);
    RFX_ExtDate(pFX, "RIG_RELEASE_DATE", m_RIG_RELEASE_DATE);
    RFX_ExtDecimal(pFX, "REF_ELEV", m_REF_ELEV);
    RFX_ExtText(pFX, "PROVINCE_STATE", m_PROVINCE_STATE);
    RFX_ExtText(pFX, "PROPRIETARY_IND", m_PROPRIETARY_IND);
    RFX_ExtDecimal(pFX, "PLUGBACK_DEPTH", m_PLUGBACK_DEPTH);
    RFX_ExtText(pFX, "PLOT_SYMBOL", m_PLOT_SYMBOL);
    RFX_ExtText(pFX, "DISTRICT", m_DISTRICT);
    RFX_ExtText(pFX, "DISCOVERY_IND", m_DISCOVERY_IND);
    RFX_ExtText(pFX, "DEVIATION_IND", m_DEVIATION_IND);
    RFX_ExtText(pFX, "COUNTY", m_COUNTY);
    RFX_ExtText(pFX, "COUNTRY", m_COUNTRY);
    RFX_ExtText(pFX, "CONFIDLTY_TYPE", m_CONFIDLTY_TYPE);
    RFX_ExtDate(pFX, "CONFIDLTY_RM_DATE", m_CONFIDLTY_RM_DATE);
    RFX_ExtText(pFX, "CONFIDLTY_IND", m_CONFIDLTY_IND);
    RFX_ExtText(pFX, "PLOT_NAME", m_PLOT_NAME);
    RFX_ExtText(pFX, "ORIGINAL_UNITS", m_ORIGINAL_UNITS);
    RFX_ExtText(pFX, "LEASE_NUMBER", m_LEASE_NUMBER);
    RFX_ExtText(pFX, "LEASE_NAME", m_LEASE_NAME);
    RFX_ExtDecimal(pFX, "KB_ELEV", m_KB_ELEV);
    RFX_ExtText(pFX, "INITIAL_CLASS", m_INITIAL_CLASS);
    RFX_ExtText(pFX, "HOLE_DIRECTION", m_HOLE_DIRECTION);
    RFX_ExtDecimal(pFX, "GROUND_ELEV", m_GROUND_ELEV);
    RFX_ExtText(pFX, "GOVT_ASSIGN_NUMBER", m_GOVT_ASSIGN_NUMBER);
    RFX_ExtText(pFX, "GEOLOGIC_PROVINCE", m_GEOLOGIC_PROVINCE);
    RFX_ExtDate(pFX, "FINAL_DRILL_DATE", m_FINAL_DRILL_DATE);
    RFX_ExtText(pFX, "FIELD_POOL_WILDCAT", m_FIELD_POOL_WILDCAT);
    RFX_ExtText(pFX, "FAULTED_IND", m_FAULTED_IND);
    RFX_ExtText(pFX, "ELEVATION_REF", m_ELEVATION_REF);
    RFX_ExtDecimal(pFX, "DRILL_TOTAL_DEPTH", m_DRILL_TOTAL_DEPTH);
    RFX_ExtText(pFX, "DISTRICT_NUMBER", m_DISTRICT_NUMBER);
    RFX_ExtDecimal(pFX, "CONFIDLTY_DEPTH", m_CONFIDLTY_DEPTH);
    RFX_ExtDecimal(pFX, "CASING_FLANGE_ELEV", m_CASING_FLANGE_ELEV);
    RFX_ExtDecimal(pFX, "CONFIDENCE_INDEX", m_CONFIDENCE_INDEX);
    RFX_ExtText(pFX, "CLASS", m_CLASS);
    RFX_ExtDecimal(pFX, "CUT", m_CUT);
    RFX_ExtDecimal(pFX, "FILL", m_FILL);
    RFX_ExtDecimal(pFX, "KB_TO_GROUND", m_KB_TO_GROUND);
    RFX_ExtDecimal(pFX, "STEEL_LINE_DEPTH", m_STEEL_LINE_DEPTH);
    RFX_ExtDecimal(pFX, "STEEL_LINE_TVD", m_STEEL_LINE_TVD);
    RFX_ExtDecimal(pFX, "LOGGER_DEPTH", m_LOGGER_DEPTH);
    RFX_ExtDecimal(pFX, "LOGGER_TVD", m_LOGGER_TVD);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
    RFX_ExtText(pFX, "WELL_STATUS", m_WELL_STATUS);
    RFX_ExtDecimal(pFX, "UTM_NORTH", m_UTM_NORTH);
    RFX_ExtDecimal(pFX, "UTM_EAST", m_UTM_EAST);
    RFX_ExtText(pFX, "HOLE_ID", m_HOLE_ID);
    RFX_ExtText(pFX, "ICP_LONGITUDE", m_ICP_LONGITUDE);
    RFX_ExtText(pFX, "ICP_LATITUDE", m_ICP_LATITUDE);
    RFX_ExtText(pFX, "ICP_NS", m_ICP_NS);
    RFX_ExtText(pFX, "ICP_EW", m_ICP_EW);
    RFX_ExtDecimal(pFX, "RIG_NO", m_RIG_NO);
    RFX_ExtText(pFX, "SURFACE_LOCATION", m_SURFACE_LOCATION);
}

void CWellSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArchiveWriteText(ar, m_UWI);
        ArchiveWriteText(ar, m_STORAGE_UNITS);
        ArchiveWriteText(ar, m_AGENT);
        ArchiveWriteText(ar, m_LICENSEE);
        ArchiveWriteText(ar, m_OPERATOR);
        ArchiveWriteText(ar, m_SURFACE_LONGITUDE);
        ArchiveWriteText(ar, m_SURFACE_LATITUDE);
        ArchiveWriteText(ar, m_SURFACE_NS);
        ArchiveWriteText(ar, m_SURFACE_EW);
        ArchiveWriteText(ar, m_BASE_LONGITUDE);
        ArchiveWriteText(ar, m_BASE_LATITUDE);
        ArchiveWriteText(ar, m_BASE_NS);
        ArchiveWriteText(ar, m_BASE_EW);
        ArchiveWriteText(ar, m_TERMINATING_FORM);
        ArchiveWriteText(ar, m_CONFIDENTIAL_FORM);
        ArchiveWriteText(ar, m_ASSIGNED_FIELD);
        ArchiveWriteText(ar, m_CONF_INDEX_RATIO.m_strText);
        ArchiveWriteText(ar, m_CONF_INDEX_LEVEL.m_strText);
        ArchiveWriteText(ar, m_WHIPSTOCK_DEPTH.m_strText);
        ArchiveWriteText(ar, m_WELL_NO);
        ArchiveWriteText(ar, m_WELL_NAME);
        ArchiveWriteText(ar, m_WATER_DEPTH_REF);
        ArchiveWriteText(ar, m_WATER_DEPTH.m_strText);
        ArchiveWriteText(ar, m_TVD_DEPTH.m_strText);
        ArchiveWriteTimestamp(ar, m_SPUD_DATE);
        ArchiveWriteText(ar, m_SHORT_NAME);
        ArchiveWriteTimestamp(ar, m_RIG_RELEASE_DATE);
        ArchiveWriteText(ar, m_REF_ELEV.m_strText);
        ArchiveWriteText(ar, m_PROVINCE_STATE);
        ArchiveWriteText(ar, m_PROPRIETARY_IND);
        ArchiveWriteText(ar, m_PLUGBACK_DEPTH.m_strText);
        ArchiveWriteText(ar, m_PLOT_SYMBOL);
        ArchiveWriteText(ar, m_DISTRICT);
        ArchiveWriteText(ar, m_DISCOVERY_IND);
        ArchiveWriteText(ar, m_DEVIATION_IND);
        ArchiveWriteText(ar, m_COUNTY);
        ArchiveWriteText(ar, m_COUNTRY);
        ArchiveWriteText(ar, m_CONFIDLTY_TYPE);
        ArchiveWriteTimestamp(ar, m_CONFIDLTY_RM_DATE);
        ArchiveWriteText(ar, m_CONFIDLTY_IND);
        ArchiveWriteText(ar, m_PLOT_NAME);
        ArchiveWriteText(ar, m_ORIGINAL_UNITS);
        ArchiveWriteText(ar, m_LEASE_NUMBER);
        ArchiveWriteText(ar, m_LEASE_NAME);
        ArchiveWriteText(ar, m_KB_ELEV.m_strText);
        ArchiveWriteText(ar, m_INITIAL_CLASS);
        ArchiveWriteText(ar, m_HOLE_DIRECTION);
        ArchiveWriteText(ar, m_GROUND_ELEV.m_strText);
        ArchiveWriteText(ar, m_GOVT_ASSIGN_NUMBER);
        ArchiveWriteText(ar, m_GEOLOGIC_PROVINCE);
        ArchiveWriteTimestamp(ar, m_FINAL_DRILL_DATE);
        ArchiveWriteText(ar, m_FIELD_POOL_WILDCAT);
        ArchiveWriteText(ar, m_FAULTED_IND);
        ArchiveWriteText(ar, m_ELEVATION_REF);
        ArchiveWriteText(ar, m_DRILL_TOTAL_DEPTH.m_strText);
        ArchiveWriteText(ar, m_DISTRICT_NUMBER);
        ArchiveWriteText(ar, m_CONFIDLTY_DEPTH.m_strText);
        ArchiveWriteText(ar, m_CASING_FLANGE_ELEV.m_strText);
        ArchiveWriteText(ar, m_CONFIDENCE_INDEX.m_strText);
        ArchiveWriteText(ar, m_CLASS);
        ArchiveWriteText(ar, m_CUT.m_strText);
        ArchiveWriteText(ar, m_FILL.m_strText);
        ArchiveWriteText(ar, m_KB_TO_GROUND.m_strText);
        ArchiveWriteText(ar, m_STEEL_LINE_DEPTH.m_strText);
        ArchiveWriteText(ar, m_STEEL_LINE_TVD.m_strText);
        ArchiveWriteText(ar, m_LOGGER_DEPTH.m_strText);
        ArchiveWriteText(ar, m_LOGGER_TVD.m_strText);
        ArchiveWriteText(ar, m_REMARK);
        ArchiveWriteText(ar, m_WELL_STATUS);
        ArchiveWriteText(ar, m_UTM_NORTH.m_strText);
        ArchiveWriteText(ar, m_UTM_EAST.m_strText);
        ArchiveWriteText(ar, m_HOLE_ID);
        ArchiveWriteText(ar, m_ICP_LONGITUDE);
        ArchiveWriteText(ar, m_ICP_LATITUDE);
        ArchiveWriteText(ar, m_ICP_NS);
        ArchiveWriteText(ar, m_ICP_EW);
        ArchiveWriteText(ar, m_RIG_NO.m_strText);
        ArchiveWriteText(ar, m_SURFACE_LOCATION);
        return;
    }

    ArchiveReadText(ar, m_UWI);
    ArchiveReadText(ar, m_STORAGE_UNITS);
    ArchiveReadText(ar, m_AGENT);
    ArchiveReadText(ar, m_LICENSEE);
    ArchiveReadText(ar, m_OPERATOR);
    ArchiveReadText(ar, m_SURFACE_LONGITUDE);
    ArchiveReadText(ar, m_SURFACE_LATITUDE);
    ArchiveReadText(ar, m_SURFACE_NS);
    ArchiveReadText(ar, m_SURFACE_EW);
    ArchiveReadText(ar, m_BASE_LONGITUDE);
    ArchiveReadText(ar, m_BASE_LATITUDE);
    ArchiveReadText(ar, m_BASE_NS);
    ArchiveReadText(ar, m_BASE_EW);
    ArchiveReadText(ar, m_TERMINATING_FORM);
    ArchiveReadText(ar, m_CONFIDENTIAL_FORM);
    ArchiveReadText(ar, m_ASSIGNED_FIELD);
    ArchiveReadText(ar, m_CONF_INDEX_RATIO.m_strText);
    ArchiveReadText(ar, m_CONF_INDEX_LEVEL.m_strText);
    ArchiveReadText(ar, m_WHIPSTOCK_DEPTH.m_strText);
    ArchiveReadText(ar, m_WELL_NO);
    ArchiveReadText(ar, m_WELL_NAME);
    ArchiveReadText(ar, m_WATER_DEPTH_REF);
    ArchiveReadText(ar, m_WATER_DEPTH.m_strText);
    ArchiveReadText(ar, m_TVD_DEPTH.m_strText);
    ArchiveReadTimestamp(ar, m_SPUD_DATE);
    ArchiveReadText(ar, m_SHORT_NAME);
    ArchiveReadTimestamp(ar, m_RIG_RELEASE_DATE);
    ArchiveReadText(ar, m_REF_ELEV.m_strText);
    ArchiveReadText(ar, m_PROVINCE_STATE);
    ArchiveReadText(ar, m_PROPRIETARY_IND);
    ArchiveReadText(ar, m_PLUGBACK_DEPTH.m_strText);
    ArchiveReadText(ar, m_PLOT_SYMBOL);
    ArchiveReadText(ar, m_DISTRICT);
    ArchiveReadText(ar, m_DISCOVERY_IND);
    ArchiveReadText(ar, m_DEVIATION_IND);
    ArchiveReadText(ar, m_COUNTY);
    ArchiveReadText(ar, m_COUNTRY);
    ArchiveReadText(ar, m_CONFIDLTY_TYPE);
    ArchiveReadTimestamp(ar, m_CONFIDLTY_RM_DATE);
    ArchiveReadText(ar, m_CONFIDLTY_IND);
    ArchiveReadText(ar, m_PLOT_NAME);
    ArchiveReadText(ar, m_ORIGINAL_UNITS);
    ArchiveReadText(ar, m_LEASE_NUMBER);
    ArchiveReadText(ar, m_LEASE_NAME);
    ArchiveReadText(ar, m_KB_ELEV.m_strText);
    ArchiveReadText(ar, m_INITIAL_CLASS);
    ArchiveReadText(ar, m_HOLE_DIRECTION);
    ArchiveReadText(ar, m_GROUND_ELEV.m_strText);
    ArchiveReadText(ar, m_GOVT_ASSIGN_NUMBER);
    ArchiveReadText(ar, m_GEOLOGIC_PROVINCE);
    ArchiveReadTimestamp(ar, m_FINAL_DRILL_DATE);
    ArchiveReadText(ar, m_FIELD_POOL_WILDCAT);
    ArchiveReadText(ar, m_FAULTED_IND);
    ArchiveReadText(ar, m_ELEVATION_REF);
    ArchiveReadText(ar, m_DRILL_TOTAL_DEPTH.m_strText);
    ArchiveReadText(ar, m_DISTRICT_NUMBER);
    ArchiveReadText(ar, m_CONFIDLTY_DEPTH.m_strText);
    ArchiveReadText(ar, m_CASING_FLANGE_ELEV.m_strText);
    ArchiveReadText(ar, m_CONFIDENCE_INDEX.m_strText);
    ArchiveReadText(ar, m_CLASS);
    ArchiveReadText(ar, m_CUT.m_strText);
    ArchiveReadText(ar, m_FILL.m_strText);
    ArchiveReadText(ar, m_KB_TO_GROUND.m_strText);
    ArchiveReadText(ar, m_STEEL_LINE_DEPTH.m_strText);
    ArchiveReadText(ar, m_STEEL_LINE_TVD.m_strText);
    ArchiveReadText(ar, m_LOGGER_DEPTH.m_strText);
    ArchiveReadText(ar, m_LOGGER_TVD.m_strText);
    ArchiveReadText(ar, m_REMARK);
    // Columns that later versions of the format added; older files leave them NULL, also when
    // the record updates an existing well.
    if (CompareVersion("3.1", ">=")) {
        ArchiveReadText(ar, m_WELL_STATUS);
    } else {
        m_WELL_STATUS.Empty();
    }
    if (CompareVersion("7.1.0.0", ">=")) {
        ArchiveReadText(ar, m_UTM_NORTH.m_strText);
        ArchiveReadText(ar, m_UTM_EAST.m_strText);
        ArchiveReadText(ar, m_HOLE_ID);
    } else {
        m_UTM_NORTH.m_strText.Empty();
        m_UTM_EAST.m_strText.Empty();
        m_HOLE_ID.Empty();
    }
    if (CompareVersion("9.0.0.9", ">=")) {
        ArchiveReadText(ar, m_ICP_LONGITUDE);
        ArchiveReadText(ar, m_ICP_LATITUDE);
        ArchiveReadText(ar, m_ICP_NS);
        ArchiveReadText(ar, m_ICP_EW);
    } else {
        m_ICP_LONGITUDE.Empty();
        m_ICP_LATITUDE.Empty();
        m_ICP_NS.Empty();
        m_ICP_EW.Empty();
    }
    if (CompareVersion("10.0.0.0", ">=")) {
        ArchiveReadText(ar, m_RIG_NO.m_strText);
    } else {
        m_RIG_NO.m_strText.Empty();
    }
    if (CompareVersion("12.0.0.0", ">=")) {
        ArchiveReadText(ar, m_SURFACE_LOCATION);
    } else {
        m_SURFACE_LOCATION.Empty();
    }

    RepairDate(m_RIG_RELEASE_DATE);
    RepairDate(m_SPUD_DATE);
    RepairDate(m_CONFIDLTY_RM_DATE);
    RepairDate(m_FINAL_DRILL_DATE);

    m_UWI.TrimRight();
    m_WELL_NAME.TrimRight();
    m_strWellUWI = m_UWI;
    m_strWellName = m_WELL_NAME;
}

CString CWellSet::GetFieldCaption(const CString& column)
{
    if (column.CompareNoCase("AGENT") == 0)
        return "Drilling Contractor";
    if (column.CompareNoCase("LICENSEE") == 0)
        return "Oil Company";
    return CString();
}

CString CWellSet::GetWellUWI()
{
    return m_UWI;
}

CString CWellSet::GetWellName()
{
    return m_WELL_NAME;
}

void CWellSet::AfterMove()
{
}

void CWellSet::AfterAddNew()
{
    m_lWorkValue1 = 0;
    m_lWorkValue2 = 0;
    m_lWorkValue3 = 0;
    m_strWorkText.Empty();
}

void CWellSet::BuildKeyFilter()
{
    m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CWellSectionSet

IMPLEMENT_DYNAMIC(CWellSectionSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellSectionSet)

CWellSectionSet::CWellSectionSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 9;
    m_VERT_PRINT_TOP_DEPTH.SetDecimals(2);
    m_VERT_PRINT_BASE_DEPTH.SetDecimals(2);
    m_BUILD_PRINT_TOP_DEPTH.SetDecimals(2);
    m_BUILD_PRINT_BASE_DEPTH.SetDecimals(2);
    m_HORZ_PRINT_TOP_DEPTH.SetDecimals(2);
    m_HORZ_PRINT_BASE_DEPTH.SetDecimals(2);
    m_TODAY_PRINT_TOP_DEPTH.SetDecimals(2);
    m_TODAY_PRINT_BASE_DEPTH.SetDecimals(2);
}

CString CWellSectionSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellSectionSet::GetDefaultSQL()
{
    return "ZQ_WELL_SECTION";
}

void CWellSectionSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "VERT_PRINT_TOP_DEPTH", m_VERT_PRINT_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "VERT_PRINT_BASE_DEPTH", m_VERT_PRINT_BASE_DEPTH);
    RFX_ExtDecimal(pFX, "BUILD_PRINT_TOP_DEPTH", m_BUILD_PRINT_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "BUILD_PRINT_BASE_DEPTH", m_BUILD_PRINT_BASE_DEPTH);
    RFX_ExtDecimal(pFX, "HORZ_PRINT_TOP_DEPTH", m_HORZ_PRINT_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "HORZ_PRINT_BASE_DEPTH", m_HORZ_PRINT_BASE_DEPTH);
    RFX_ExtDecimal(pFX, "TODAY_PRINT_TOP_DEPTH", m_TODAY_PRINT_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "TODAY_PRINT_BASE_DEPTH", m_TODAY_PRINT_BASE_DEPTH);
}

void CWellSectionSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ArchiveWriteText(ar, m_UWI);
        ArchiveWriteText(ar, m_VERT_PRINT_TOP_DEPTH.m_strText);
        ArchiveWriteText(ar, m_VERT_PRINT_BASE_DEPTH.m_strText);
        ArchiveWriteText(ar, m_BUILD_PRINT_TOP_DEPTH.m_strText);
        ArchiveWriteText(ar, m_BUILD_PRINT_BASE_DEPTH.m_strText);
        ArchiveWriteText(ar, m_HORZ_PRINT_TOP_DEPTH.m_strText);
        ArchiveWriteText(ar, m_HORZ_PRINT_BASE_DEPTH.m_strText);
        ArchiveWriteText(ar, m_TODAY_PRINT_TOP_DEPTH.m_strText);
        ArchiveWriteText(ar, m_TODAY_PRINT_BASE_DEPTH.m_strText);
    } else {
        ArchiveReadText(ar, m_UWI);
        ArchiveReadText(ar, m_VERT_PRINT_TOP_DEPTH.m_strText);
        ArchiveReadText(ar, m_VERT_PRINT_BASE_DEPTH.m_strText);
        ArchiveReadText(ar, m_BUILD_PRINT_TOP_DEPTH.m_strText);
        ArchiveReadText(ar, m_BUILD_PRINT_BASE_DEPTH.m_strText);
        ArchiveReadText(ar, m_HORZ_PRINT_TOP_DEPTH.m_strText);
        ArchiveReadText(ar, m_HORZ_PRINT_BASE_DEPTH.m_strText);
        ArchiveReadText(ar, m_TODAY_PRINT_TOP_DEPTH.m_strText);
        ArchiveReadText(ar, m_TODAY_PRINT_BASE_DEPTH.m_strText);
    }
}

// ---------------------------------------------------------------------------------------------
// CWell2Set

IMPLEMENT_DYNAMIC(CWell2Set, CExtRecordset)
REGISTER_TABLE_CLASS(CWell2Set)

CWell2Set::CWell2Set(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 1;
}

CString CWell2Set::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWell2Set::GetDefaultSQL()
{
    return "ZQ_WELL_2";
}

void CWell2Set::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CWell3Set

IMPLEMENT_DYNAMIC(CWell3Set, CExtRecordset)
REGISTER_TABLE_CLASS(CWell3Set)

CWell3Set::CWell3Set(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 1;
}

CString CWell3Set::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWell3Set::GetDefaultSQL()
{
    return "ZQ_WELL_3";
}

void CWell3Set::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
}
