/*
 * Maps four small tables to export records and rows: range data and visual ranges by depth
 * interval, the visual-range groups of a well, and rock property names. Each class binds its
 * columns in DoFieldExchange and, in BuildKeyFilter, builds the WHERE text that locates an
 * existing row. The group set also reports its GROUP_ID as the group key. The rock property class
 * has no Serialize override, so only its columns and key are defined here.
 */
#include "recordsets/RangeSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

// CRangeDataSet

IMPLEMENT_DYNAMIC(CRangeDataSet, CExtRecordset)
REGISTER_TABLE_CLASS(CRangeDataSet)

CRangeDataSet::CRangeDataSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CRangeDataSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CRangeDataSet::GetDefaultSQL() { return "ZQ_RANGE_DATA"; }

void CRangeDataSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "NUM_DATA", m_NUM_DATA, 2);
}

void CRangeDataSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CRangeDataSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Only the well is tested; ID goes in even when it is empty, giving "... AND ID = ''".
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND ID = ", m_ID);
}

// CVisualRangeGroupSet

IMPLEMENT_DYNAMIC(CVisualRangeGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CVisualRangeGroupSet)

CVisualRangeGroupSet::CVisualRangeGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CVisualRangeGroupSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CVisualRangeGroupSet::GetDefaultSQL() { return "ZQ_VISUAL_RANGE_GROUP"; }

void CVisualRangeGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
}

void CVisualRangeGroupSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

CString CVisualRangeGroupSet::GetGroupKey()
{
    // The group's ID is returned as stored, so a group without one gives an empty key.
    return m_GROUP_ID;
}

void CVisualRangeGroupSet::BuildKeyFilter()
{
    // GROUP_ID is a text column: it goes in quoted, so that a group that is no number still
    // forms valid SQL.
    CKeyFilter filter;
    // Unlike the other sets, there is no empty check: a record without a well still gets "UWI =
    // ''", and the filter is always replaced.
    filter.Text("UWI = ", m_UWI);
    // Example: UWI "W1" with GROUP_ID "3" gives "UWI = 'W1' AND GROUP_ID = '3'"; with an empty
    // group it gives "UWI = 'W1'", which matches every group of the well.
    if (!m_GROUP_ID.IsEmpty())
        filter.Text(" AND GROUP_ID = ", m_GROUP_ID);
    m_strKeyFilter = filter;
}

// CVisualRangeSet

IMPLEMENT_DYNAMIC(CVisualRangeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CVisualRangeSet)

CVisualRangeSet::CVisualRangeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CVisualRangeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CVisualRangeSet::GetDefaultSQL() { return "ZQ_VISUAL_RANGE"; }

void CVisualRangeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "DIR_TYPE", m_DIR_TYPE, 0);
    RFX_ExtDecimal(pFX, "POSX", m_POSX, 2);
}

void CVisualRangeSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CVisualRangeSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Depths are not part of the key, so all ranges of one group share a filter; GROUP_ID goes in
    // even when it is empty.
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND GROUP_ID = ", m_GROUP_ID);
}

// CRockPropertySet

IMPLEMENT_DYNAMIC(CRockPropertySet, CExtRecordset)
REGISTER_TABLE_CLASS(CRockPropertySet)

CRockPropertySet::CRockPropertySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CRockPropertySet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CRockPropertySet::GetDefaultSQL() { return "ZQ_ROCK_PROPERTY"; }

void CRockPropertySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // ID is bound as a decimal, but the key below is built from its text form.
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "NAME", m_NAME);
}

void CRockPropertySet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Only m_strText is tested and used, so an ID with empty text gives no key.
    if (!m_ID.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("ID = ", m_ID.m_strText);
}
