/*
 * Binds six well-keyed display tables to recordsets that all follow one pattern. The constructor
 * runs InitColumns, GetDefaultSQL names the table, DoFieldExchange binds the columns in a fixed
 * order, Serialize hands the record to SerializeRecord, and BuildKeyFilter turns key fields into
 * m_strKeyFilter. The classes share no state, and each BuildKeyFilter reads only its own members,
 * so its key fields must be set before the call. The two tables keyed by well and group build
 * their filter through WellGroupFilter, so those two tables narrow by the same rule.
 */
#include "recordsets/CurveArraySets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

namespace {

// "UWI = '<UWI>'", and " AND GROUP_ID = '<GROUP_ID>'" when there is a group.
CString WellGroupFilter(const CString& uwi, const CString& group)
{
    // Building the filter step by step lets the group clause be left out: uwi '100' with group ''
    // gives only the UWI test, so every group of that well matches.
    CKeyFilter filter;
    filter.Text("UWI = ", uwi);
    if (!group.IsEmpty())
        filter.Text(" AND GROUP_ID = ", group);
    return filter;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CCurveAnalysisSet

IMPLEMENT_DYNAMIC(CCurveAnalysisSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCurveAnalysisSet)

CCurveAnalysisSet::CCurveAnalysisSet(CDatabase* database)
    : CExtRecordset(database)
{
    // The columns are set up here, before any field exchange or key filter reads the members.
    InitColumns();
}

CString CCurveAnalysisSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCurveAnalysisSet::GetDefaultSQL()
{
    return "ZQ_CURVE_ANALYSIS";
}

void CCurveAnalysisSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "3.3");   // older files carry no fields for fills
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "CURVE_1_ID", m_CURVE_1_ID);
    RFX_ExtText(pFX, "CURVE_2_ID", m_CURVE_2_ID);
    RFX_ExtText(pFX, "ANALYSIS_METHOD", m_ANALYSIS_METHOD);
    RFX_ExtText(pFX, "ANALYSIS_MODE", m_ANALYSIS_MODE);
    RFX_ExtDecimal(pFX, "AREA_FILL_FG_COLOR", m_AREA_FILL_FG_COLOR, 0);
    // The fill value keeps five decimal places, while the colours and the ID keep none.
    RFX_ExtDecimal(pFX, "FILL_TO_VALUE", m_FILL_TO_VALUE, 5);
    RFX_ExtDecimal(pFX, "AREA_FILL_BG_COLOR", m_AREA_FILL_BG_COLOR, 0);
    RFX_ExtDecimal(pFX, "SURROUND_CURVE_WIDTH", m_SURROUND_CURVE_WIDTH, 2);
    RFX_ExtText(pFX, "AREA_FILL_MAJOR_ROCK_TYPE", m_AREA_FILL_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "AREA_FILL_ROCK_MODIFIER", m_AREA_FILL_ROCK_MODIFIER);
    RFX_ExtText(pFX, "AREA_FILL_ROCK_COLOR", m_AREA_FILL_ROCK_COLOR);
}

void CCurveAnalysisSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCurveAnalysisSet::BuildKeyFilter()
{
    // The filter is cleared first, so a record with an empty ID leaves no filter behind from an
    // earlier record.
    m_strKeyFilter.Empty();
    // Only a non-empty ID text gives a filter, and then the UWI and the ID are tested together;
    // the UWI alone never filters here.
    if (!m_ID.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Number(" AND ID = ", m_ID);
}

// ---------------------------------------------------------------------------------------------
// CCurveAnalysisScaleSet

IMPLEMENT_DYNAMIC(CCurveAnalysisScaleSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCurveAnalysisScaleSet)

CCurveAnalysisScaleSet::CCurveAnalysisScaleSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCurveAnalysisScaleSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCurveAnalysisScaleSet::GetDefaultSQL()
{
    return "ZQ_CURVE_ANALYSIS_SCALE";
}

void CCurveAnalysisScaleSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "BACKUP_SCALE_TYPE", m_BACKUP_SCALE_TYPE);
    RFX_ExtDecimal(pFX, "LEFT_SCALE", m_LEFT_SCALE, 5);
    RFX_ExtDecimal(pFX, "RIGHT_SCALE", m_RIGHT_SCALE, 5);
}

void CCurveAnalysisScaleSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCurveAnalysisScaleSet::BuildKeyFilter()
{
    // Here the UWI decides instead: an empty UWI gives no filter, while an empty ID still filters
    // by the well.
    m_strKeyFilter.Empty();
    if (m_UWI.IsEmpty())
        return;
    CKeyFilter filter;
    filter.Text("UWI = ", m_UWI);
    // With UWI '100' and a blank ID, the filter is just the UWI clause, so every scale row of that
    // well matches.
    if (!m_ID.m_strText.IsEmpty())
        filter.Number(" AND ID = ", m_ID);
    m_strKeyFilter = filter;
}

// ---------------------------------------------------------------------------------------------
// CMultiArrayGroupSet

IMPLEMENT_DYNAMIC(CMultiArrayGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMultiArrayGroupSet)

CMultiArrayGroupSet::CMultiArrayGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMultiArrayGroupSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMultiArrayGroupSet::GetDefaultSQL()
{
    return "ZQ_MULTICURVE_ARRAY_GROUP";
}

void CMultiArrayGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "RIGHT_SCALE", m_RIGHT_SCALE, 5);
    RFX_ExtDecimal(pFX, "LEFT_SCALE", m_LEFT_SCALE, 5);
    RFX_ExtText(pFX, "UNITS", m_UNITS);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtDecimal(pFX, "FROM_RGB", m_FROM_RGB, 0);
    RFX_ExtDecimal(pFX, "TO_RGB", m_TO_RGB, 0);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    // The version mark comes after the older columns and before MID_RGB, the only column bound
    // after it.
    RFX_Since(pFX, "2015.0.0.1");
    RFX_ExtDecimal(pFX, "MID_RGB", m_MID_RGB, 0);
}

void CMultiArrayGroupSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CMultiArrayGroupSet::BuildKeyFilter()
{
    // The key is the well plus the group, or only the well when GROUP_ID is empty.
    m_strKeyFilter = WellGroupFilter(m_UWI, m_GROUP_ID);
}

// ---------------------------------------------------------------------------------------------
// CMultiArraySet

IMPLEMENT_DYNAMIC(CMultiArraySet, CExtRecordset)
REGISTER_TABLE_CLASS(CMultiArraySet)

CMultiArraySet::CMultiArraySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMultiArraySet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMultiArraySet::GetDefaultSQL()
{
    return "ZQ_MULTICURVE_ARRAY";
}

void CMultiArraySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtDecimal(pFX, "SEQ", m_SEQ, 0);
}

void CMultiArraySet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CMultiArraySet::BuildKeyFilter()
{
    // The same helper as the group table is used, so the arrays and their group are narrowed by
    // the same UWI and GROUP_ID rule.
    m_strKeyFilter = WellGroupFilter(m_UWI, m_GROUP_ID);
}

// ---------------------------------------------------------------------------------------------
// CDipMeterGroupSet

IMPLEMENT_DYNAMIC(CDipMeterGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDipMeterGroupSet)

CDipMeterGroupSet::CDipMeterGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDipMeterGroupSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDipMeterGroupSet::GetDefaultSQL()
{
    return "ZQ_DIP_METER_GROUP";
}

void CDipMeterGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "9.0.0.0");   // older files carry no fields
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
}

void CDipMeterGroupSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CDipMeterGroupSet::BuildKeyFilter()
{
    // Only the UWI is tested here, even though GROUP_ID is bound, so all groups of a well share
    // one filter. Unlike the scale set, there is no check for an empty UWI.
    m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CDipMeterSet

IMPLEMENT_DYNAMIC(CDipMeterSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDipMeterSet)

CDipMeterSet::CDipMeterSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDipMeterSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDipMeterSet::GetDefaultSQL()
{
    return "ZQ_DIP_METER";
}

void CDipMeterSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "9.0.0.1");   // older files carry no fields
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    // The depth and the readings keep two decimal places each.
    RFX_ExtDecimal(pFX, "DEPTH", m_DEPTH, 2);
    RFX_ExtDecimal(pFX, "DIP", m_DIP, 2);
    RFX_ExtDecimal(pFX, "AZIM", m_AZIM, 2);
    RFX_ExtDecimal(pFX, "QUAL", m_QUAL, 2);
    RFX_ExtDecimal(pFX, "DEVI", m_DEVI, 2);
    RFX_ExtDecimal(pFX, "HAZI", m_HAZI, 2);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
}

void CDipMeterSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CDipMeterSet::BuildKeyFilter()
{
    // Readings are matched by well alone: GROUP_ID, DEPTH and TYPE do not narrow the filter, so it
    // covers every reading of the well.
    m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI);
}
