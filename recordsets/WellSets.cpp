/*
 * Binds the well header tables ZQ_WELL, ZQ_WELL_SECTION, ZQ_WELL_2 and ZQ_WELL_3 to recordset
 * classes derived from CExtRecordset. Each class calls InitColumns from its constructor, returns
 * kTableDefaultConnect and its table name as the default SQL, and lists its columns as output
 * columns in DoFieldExchange. CWellSet and CWellSectionSet move records through archives with
 * SerializeRecord. CWellSet also trims the UWI and well name it loads, copies them into base-class
 * members, and limits the key filter to one UWI.
 */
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
    // Runs once in each constructor, so it happens before the set can be opened or exchanged.
    InitColumns();
}

CString CWellSet::GetDefaultConnect()
{
    // Every table class in this document returns this same connect string.
    return kTableDefaultConnect;
}

CString CWellSet::GetDefaultSQL()
{
    // The bare table name is the default SQL, so the recordset selects from ZQ_WELL over the
    // columns bound below.
    return "ZQ_WELL";
}

void CWellSet::DoFieldExchange(CFieldExchange* pFX)
{
    // Every binding in this method is an output column, so the set binds no parameters.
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
    RFX_ExtDecimal(pFX, "CONF_INDEX_RATIO", m_CONF_INDEX_RATIO, 0);
    RFX_ExtDecimal(pFX, "CONF_INDEX_LEVEL", m_CONF_INDEX_LEVEL, 0);
    RFX_ExtDecimal(pFX, "WHIPSTOCK_DEPTH", m_WHIPSTOCK_DEPTH, 0);
    RFX_ExtText(pFX, "WELL_NO", m_WELL_NO);
    RFX_ExtText(pFX, "WELL_NAME", m_WELL_NAME);
    RFX_ExtText(pFX, "WATER_DEPTH_REF", m_WATER_DEPTH_REF);
    RFX_ExtDecimal(pFX, "WATER_DEPTH", m_WATER_DEPTH, 0);
    RFX_ExtDecimal(pFX, "TVD_DEPTH", m_TVD_DEPTH, 2);
    RFX_ExtDate(pFX, "SPUD_DATE", m_SPUD_DATE);
    RFX_ExtText(pFX, "SHORT_NAME", m_SHORT_NAME);
    RFX_ExtDate(pFX, "RIG_RELEASE_DATE", m_RIG_RELEASE_DATE);
    RFX_ExtDecimal(pFX, "REF_ELEV", m_REF_ELEV, 0);
    RFX_ExtText(pFX, "PROVINCE_STATE", m_PROVINCE_STATE);
    RFX_ExtText(pFX, "PROPRIETARY_IND", m_PROPRIETARY_IND);
    RFX_ExtDecimal(pFX, "PLUGBACK_DEPTH", m_PLUGBACK_DEPTH, 0);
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
    RFX_ExtDecimal(pFX, "KB_ELEV", m_KB_ELEV, 0);
    RFX_ExtText(pFX, "INITIAL_CLASS", m_INITIAL_CLASS);
    RFX_ExtText(pFX, "HOLE_DIRECTION", m_HOLE_DIRECTION);
    RFX_ExtDecimal(pFX, "GROUND_ELEV", m_GROUND_ELEV, 0);
    RFX_ExtText(pFX, "GOVT_ASSIGN_NUMBER", m_GOVT_ASSIGN_NUMBER);
    RFX_ExtText(pFX, "GEOLOGIC_PROVINCE", m_GEOLOGIC_PROVINCE);
    RFX_ExtDate(pFX, "FINAL_DRILL_DATE", m_FINAL_DRILL_DATE);
    RFX_ExtText(pFX, "FIELD_POOL_WILDCAT", m_FIELD_POOL_WILDCAT);
    RFX_ExtText(pFX, "FAULTED_IND", m_FAULTED_IND);
    RFX_ExtText(pFX, "ELEVATION_REF", m_ELEVATION_REF);
    RFX_ExtDecimal(pFX, "DRILL_TOTAL_DEPTH", m_DRILL_TOTAL_DEPTH, 2);
    RFX_ExtText(pFX, "DISTRICT_NUMBER", m_DISTRICT_NUMBER);
    RFX_ExtDecimal(pFX, "CONFIDLTY_DEPTH", m_CONFIDLTY_DEPTH, 0);
    RFX_ExtDecimal(pFX, "CASING_FLANGE_ELEV", m_CASING_FLANGE_ELEV, 0);
    RFX_ExtDecimal(pFX, "CONFIDENCE_INDEX", m_CONFIDENCE_INDEX, 0);
    RFX_ExtText(pFX, "CLASS", m_CLASS);
    RFX_ExtDecimal(pFX, "CUT", m_CUT, 0);
    RFX_ExtDecimal(pFX, "FILL", m_FILL, 0);
    RFX_ExtDecimal(pFX, "KB_TO_GROUND", m_KB_TO_GROUND, 0);
    RFX_ExtDecimal(pFX, "STEEL_LINE_DEPTH", m_STEEL_LINE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "STEEL_LINE_TVD", m_STEEL_LINE_TVD, 2);
    RFX_ExtDecimal(pFX, "LOGGER_DEPTH", m_LOGGER_DEPTH, 2);
    RFX_ExtDecimal(pFX, "LOGGER_TVD", m_LOGGER_TVD, 2);
    // REMARK is the only column in this set given an explicit size of 40000; the other text
    // columns use the default.
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
    // Columns that later versions of the format added; older files leave them NULL, also when
    // the record updates an existing well.
    RFX_Since(pFX, "3.1");
    RFX_ExtText(pFX, "WELL_STATUS", m_WELL_STATUS);
    // Each RFX_Since covers the columns listed after it up to the next marker, so UTM_NORTH,
    // UTM_EAST and HOLE_ID all fall under 7.1.0.0.
    RFX_Since(pFX, "7.1.0.0");
    RFX_ExtDecimal(pFX, "UTM_NORTH", m_UTM_NORTH, 2);
    RFX_ExtDecimal(pFX, "UTM_EAST", m_UTM_EAST, 2);
    RFX_ExtText(pFX, "HOLE_ID", m_HOLE_ID);
    RFX_Since(pFX, "9.0.0.9");
    RFX_ExtText(pFX, "ICP_LONGITUDE", m_ICP_LONGITUDE);
    RFX_ExtText(pFX, "ICP_LATITUDE", m_ICP_LATITUDE);
    RFX_ExtText(pFX, "ICP_NS", m_ICP_NS);
    RFX_ExtText(pFX, "ICP_EW", m_ICP_EW);
    RFX_Since(pFX, "10.0.0.0");
    RFX_ExtDecimal(pFX, "RIG_NO", m_RIG_NO, 0);
    RFX_Since(pFX, "12.0.0.0");
    RFX_ExtText(pFX, "SURFACE_LOCATION", m_SURFACE_LOCATION);
}

void CWellSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // Only loading trims; storing writes the values as they stand. A loaded UWI of "W100   "
    // becomes "W100" before it is copied.
    if (ar.IsLoading()) {
        m_UWI.TrimRight();
        m_WELL_NAME.TrimRight();
        // m_strWellUWI and m_strWellName are not declared in CWellSet, so they are base-class
        // members; here they receive the trimmed values.
        m_strWellUWI = m_UWI;
        m_strWellName = m_WELL_NAME;
    }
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
    // Returns m_UWI itself, not m_strWellUWI, so an edit to m_UWI after loading shows here but not
    // in the copy.
    return m_UWI;
}

CString CWellSet::GetWellName()
{
    return m_WELL_NAME;
}

// Empty, so moving to another record changes none of this set's working values.
void CWellSet::AfterMove()
{
}

void CWellSet::AfterAddNew()
{
    // Without this reset, a new record would start with the working values left by the previous
    // record.
    m_lWorkValue1 = 0;
    m_lWorkValue2 = 0;
    m_lWorkValue3 = 0;
    m_strWorkText.Empty();
}

void CWellSet::BuildKeyFilter()
{
    // The filter is built even when m_UWI is empty. The wireline sets leave their filter empty
    // when the last key column is empty.
    m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CWellSectionSet

IMPLEMENT_DYNAMIC(CWellSectionSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellSectionSet)

CWellSectionSet::CWellSectionSet(CDatabase* database)
    : CExtRecordset(database)
{
    // Runs once in each constructor, before the set can be opened.
    InitColumns();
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
    // UWI comes first, followed by eight depth columns, each exchanged with 2 as its last
    // argument.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "VERT_PRINT_TOP_DEPTH", m_VERT_PRINT_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "VERT_PRINT_BASE_DEPTH", m_VERT_PRINT_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BUILD_PRINT_TOP_DEPTH", m_BUILD_PRINT_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BUILD_PRINT_BASE_DEPTH", m_BUILD_PRINT_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "HORZ_PRINT_TOP_DEPTH", m_HORZ_PRINT_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "HORZ_PRINT_BASE_DEPTH", m_HORZ_PRINT_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "TODAY_PRINT_TOP_DEPTH", m_TODAY_PRINT_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "TODAY_PRINT_BASE_DEPTH", m_TODAY_PRINT_BASE_DEPTH, 2);
}

void CWellSectionSet::Serialize(CArchive& ar)
{
    // Unlike CWellSet, nothing is trimmed after loading, so a UWI loaded here keeps any trailing
    // white space.
    SerializeRecord(ar);
}

// ---------------------------------------------------------------------------------------------
// CWell2Set

IMPLEMENT_DYNAMIC(CWell2Set, CExtRecordset)
REGISTER_TABLE_CLASS(CWell2Set)

CWell2Set::CWell2Set(CDatabase* database)
    : CExtRecordset(database)
{
    // CWell2Set declares no Serialize override, so archiving its records is left to CExtRecordset.
    InitColumns();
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
    // UWI is the only column bound, so a row of this set carries nothing else.
    RFX_ExtText(pFX, "UWI", m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CWell3Set

IMPLEMENT_DYNAMIC(CWell3Set, CExtRecordset)
REGISTER_TABLE_CLASS(CWell3Set)

CWell3Set::CWell3Set(CDatabase* database)
    : CExtRecordset(database)
{
    // Same construction as CWell2Set; this class also has no Serialize override.
    InitColumns();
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
    // UWI is again the only column bound.
    RFX_ExtText(pFX, "UWI", m_UWI);
}
