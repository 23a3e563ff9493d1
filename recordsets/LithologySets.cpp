/*
 * Binds the lithology tables: logs in ZQ_LITH_LOG, their described intervals in ZQ_LITH_INTERVAL
 * and interbed rows in ZQ_LITH_INTERBEDS, plus a query class that reads the depth extent of the
 * intervals. Each class lists its columns in DoFieldExchange, which SerializeRecord uses to move a
 * record through an archive. BuildKeyFilter builds the WHERE text that matches an imported row
 * against a stored one. Interbed columns are exchanged only for archives of version 7.0 or later,
 * and on loading those, empty lithology and bedding columns get a placeholder.
 */
#include "recordsets/LithologySets.h"

#include "recordsets/Catalog.h"
#include "recordsets/LithologyDetail.h"

namespace {

// Interbed records exist in files of this version and later.
constexpr char kInterbedsSince[] = "7.0";

} // namespace

// CLithLogSet

IMPLEMENT_DYNAMIC(CLithLogSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithLogSet)

CLithLogSet::CLithLogSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithLogSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithLogSet::GetDefaultSQL() { return "ZQ_LITH_LOG"; }

void CLithLogSet::DoFieldExchange(CFieldExchange* pFX)
{
    // The columns listed here are the fields that travel in an archive, so adding, removing or
    // moving one changes what is read from and written to export files.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "SOURCE", m_SOURCE);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDate(pFX, "LOGGED_DATE", m_LOGGED_DATE);
}

// LOGGED_DATE is repaired as it is read: a date out of range arrives NULL.
void CLithLogSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CLithLogSet::BuildKeyFilter()
{
    // An empty ID finds the log stored with a NULL one, so that importing a file again
    // updates the log rather than adding it twice.
    m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).TextOrNull(" AND ID = ", m_ID);
}

// CLithIntervalSet

IMPLEMENT_DYNAMIC(CLithIntervalSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithIntervalSet)

CLithIntervalSet::CLithIntervalSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithIntervalSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithIntervalSet::GetDefaultSQL() { return "ZQ_LITH_INTERVAL"; }

void CLithIntervalSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "CYCLE_BED", m_CYCLE_BED);
    RFX_ExtText(pFX, "STRUCTURE_TYPE", m_STRUCTURE_TYPE);
    RFX_ExtText(pFX, "THIN_BED_IND", m_THIN_BED_IND);
    RFX_ExtText(pFX, "SAMPLE_QUAL", m_SAMPLE_QUAL);
    RFX_ExtText(pFX, "NO_DATA_DESC", m_NO_DATA_DESC);
    RFX_ExtText(pFX, "SAMPLE_ID", m_SAMPLE_ID);
}

void CLithIntervalSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CLithIntervalSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // An interval is identified by its two depths, so when either is missing the filter stays
    // empty instead of matching on UWI and log alone. The two blanks before BASE_DEPTH make this
    // text the same prefix RockTypeKey builds for detail rows.
    if (!m_TOP_DEPTH.m_strText.IsEmpty() && !m_BASE_DEPTH.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("UWI = ", m_UWI)
                             .Text(" AND LITH_LOG_ID = ", m_LITH_LOG_ID)
                             .Number(" AND TOP_DEPTH = ", m_TOP_DEPTH)
                             .Number("  AND BASE_DEPTH = ", m_BASE_DEPTH);
}

int CLithIntervalSet::GetImportMethod()
{
    // A handed-in method of 0 or below falls back to 2: 0 gives 2, and 3 stays 3.
    return LithologyImportMethod(m_nImportMethod);
}

// CLithInterbedSet

IMPLEMENT_DYNAMIC(CLithInterbedSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithInterbedSet)

CLithInterbedSet::CLithInterbedSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithInterbedSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithInterbedSet::GetDefaultSQL() { return "ZQ_LITH_INTERBEDS"; }

void CLithInterbedSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // RFX_Since comes before every column, so for an archive older than 7.0 none of the interbed
    // columns is exchanged.
    RFX_Since(pFX, kInterbedsSince);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "MAIN_LITHOLOGY", m_MAIN_LITHOLOGY);
    RFX_ExtText(pFX, "SEC_LITHOLOGY", m_SEC_LITHOLOGY);
    RFX_ExtDecimal(pFX, "TOP_PERCENT", m_TOP_PERCENT, 2);
    RFX_ExtDecimal(pFX, "BASE_PERCENT", m_BASE_PERCENT, 2);
    RFX_ExtText(pFX, "BEDDING_TYPE", m_BEDDING_TYPE);
    RFX_ExtText(pFX, "SEC_GRAIN_SIZE_FROM", m_SEC_GRAIN_SIZE_FROM);
    RFX_ExtText(pFX, "SEC_GRAIN_SIZE_TO", m_SEC_GRAIN_SIZE_TO);
    RFX_ExtText(pFX, "SEC_CARB_TEX_FROM", m_SEC_CARB_TEX_FROM);
    RFX_ExtText(pFX, "SEC_CARB_TEX_TO", m_SEC_CARB_TEX_TO);
    RFX_ExtText(pFX, "INCLINED", m_INCLINED);
}

void CLithInterbedSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // The version test repeats the RFX_Since one, so a record from an older archive, which read
    // nothing, stays entirely empty and gets no placeholders. Storing leaves empty columns as they
    // are.
    if (ar.IsLoading() && CompareVersion(kInterbedsSince, ">=")) {
        FillEmptyColumn(m_SEC_LITHOLOGY, kEmptyMarker);
        FillEmptyColumn(m_MAIN_LITHOLOGY, kEmptyMarker);
        FillEmptyColumn(m_BEDDING_TYPE, kEmptyMarker);
    }
}

void CLithInterbedSet::BuildKeyFilter()
{
    // Emptied first so that a filter built for the previous row does not survive an empty UWI. A
    // set UWI matches every interbed row of that well.
    m_strKeyFilter.Empty();
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI);
}

// CLogIntervalSet

IMPLEMENT_DYNAMIC(CLogIntervalSet, CExtRecordset)
REGISTER_QUERY_CLASS(CLogIntervalSet)

CLogIntervalSet::CLogIntervalSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLogIntervalSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLogIntervalSet::GetDefaultSQL() { return "ZQ_LITH_INTERVAL"; }

void CLogIntervalSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The column list holds aggregate expressions, so the query yields the smallest TOP_DEPTH and
    // the largest BASE_DEPTH over the selected intervals. For example, intervals 100–150 and
    // 140–220 give 100 and 220.
    RFX_ExtDecimal(pFX, "MIN(TOP_DEPTH)", m_MIN_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "MAX(BASE_DEPTH)", m_MAX_BASE_DEPTH, 2);
}
