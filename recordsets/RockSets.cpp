/*
 * Binds the lithology tables to recordsets: one for the major rock types, one for the rock colours
 * of a sub-interval, and a one-column MAX(TOP_DEPTH) query over the rock-type table. Each table
 * set has field exchange, an export record, a key filter and an import method. Serialize reads or
 * writes the record through SerializeRecord and only then, when loading, adjusts fields, so the
 * adjustments see the loaded values. BuildKeyFilter empties m_strKeyFilter before building, so a
 * record without its key fields ends with an empty filter instead of the previous record's.
 */
#include "recordsets/RockSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/LegacyColour.h"
#include "recordsets/LithologyDetail.h"

// CLithRockTypeSet

IMPLEMENT_DYNAMIC(CLithRockTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithRockTypeSet)

CLithRockTypeSet::CLithRockTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithRockTypeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithRockTypeSet::GetDefaultSQL() { return "ZQ_LITH_MAJOR_ROCK_TYPE"; }

void CLithRockTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "MAJOR_ROCK_TYPE", m_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "ROCK_MODIFIER", m_ROCK_MODIFIER);
    RFX_ExtText(pFX, "BEDDING_TYPE", m_BEDDING_TYPE);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtDecimal(pFX, "MAJOR_ROCK_TYPE_PCT", m_MAJOR_ROCK_TYPE_PCT, 0);
    RFX_ExtText(pFX, "CAT_DISPLAY_IND", m_CAT_DISPLAY_IND);
    RFX_ExtText(pFX, "DRILLED_SECTION", m_DRILLED_SECTION);
    RFX_ExtText(pFX, "BRIEF_CMT", m_BRIEF_CMT);
    RFX_ExtText(pFX, "PREFIX_CMT", m_PREFIX_CMT);
    RFX_ExtText(pFX, "SUFFIX_CMT", m_SUFFIX_CMT);
    RFX_ExtText(pFX, "LITH_DESC", m_LITH_DESC, 40000);
    // Each RFX_Since call comes before the columns bound after it, so where a new column sits
    // among these markers decides which marker precedes it; keep the calls in this order.
    RFX_Since(pFX, "3.3");
    RFX_ExtDecimal(pFX, "DIP_ANGLE", m_DIP_ANGLE, 2);
    RFX_Since(pFX, "5.0");
    RFX_ExtText(pFX, "TOP_BEDDING_CONTACT", m_TOP_BEDDING_CONTACT);
    RFX_ExtText(pFX, "BASE_BEDDING_CONTACT", m_BASE_BEDDING_CONTACT);
    RFX_Since(pFX, "10.0.0.4", "-300");
    RFX_ExtDecimal(pFX, "TVD_EXTENT_TOP", m_TVD_EXTENT_TOP, 2);
    RFX_Since(pFX, "10.0.0.4", "300");
    RFX_ExtDecimal(pFX, "TVD_EXTENT_BASE", m_TVD_EXTENT_BASE, 2);
}

void CLithRockTypeSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // Runs only when loading, after SerializeRecord has filled the fields: a rock type of "sh",
    // "SH" or "Sh" with an empty modifier gets "m gy", while a non-empty modifier or any other
    // rock type is left as read.
    if (ar.IsLoading() && m_MAJOR_ROCK_TYPE.CompareNoCase("sh") == 0 && m_ROCK_MODIFIER.IsEmpty())
        m_ROCK_MODIFIER = "m gy";
}

void CLithRockTypeSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (!m_MAJOR_ROCK_TYPE.IsEmpty())
        m_strKeyFilter = RockTypeKey(*this, "  AND MAJOR_ROCK_TYPE = ");
}

int CLithRockTypeSet::GetImportMethod()
{
    // Both table sets pass m_nImportMethod to LithologyImportMethod, so the two share one rule for
    // the import method.
    return LithologyImportMethod(m_nImportMethod);
}

// CLithRockColorSet

IMPLEMENT_DYNAMIC(CLithRockColorSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithRockColorSet)

CLithRockColorSet::CLithRockColorSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    // COLOR_PCT is bound as its text: its decimals are the class's to give.
    m_COLOR_PCT.SetDecimals(0);
}

CString CLithRockColorSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithRockColorSet::GetDefaultSQL() { return "ZQ_LITH_ROCK_COLOR"; }

void CLithRockColorSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "MAJOR_ROCK_TYPE", m_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "BEDDING_TYPE", m_BEDDING_TYPE);
    RFX_ExtDecimal(pFX, "SUB_TOP_DEPTH", m_SUB_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SUB_BASE_DEPTH", m_SUB_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "INTENSITY_FROM", m_INTENSITY_FROM);
    RFX_ExtText(pFX, "INTENSITY_TO", m_INTENSITY_TO);
    RFX_ExtText(pFX, "ADJECTIVE", m_ADJECTIVE);
    RFX_ExtText(pFX, "COLOR", m_COLOR);
    RFX_ExtText(pFX, "LUSTER_FROM", m_LUSTER_FROM);
    RFX_ExtText(pFX, "LUSTER_TO", m_LUSTER_TO);
    RFX_ExtText(pFX, "WEATHERED_IND", m_WEATHERED_IND);
    RFX_ExtText(pFX, "DRY_IND", m_DRY_IND);
    RFX_ExtText(pFX, "DISTRIBUTION", m_DISTRIBUTION);
    RFX_ExtText(pFX, "DOMINANT_IND", m_DOMINANT_IND);
    // The other CDecimalString columns go through RFX_ExtDecimal with a decimals argument; this
    // one binds the text member directly through RFX_ExtText.
    RFX_ExtText(pFX, "COLOR_PCT", m_COLOR_PCT.m_strText);
    RFX_ExtText(pFX, "PREFIX_CMT", m_PREFIX_CMT);
    RFX_ExtText(pFX, "SUFFIX_CMT", m_SUFFIX_CMT);
}

void CLithRockColorSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // Uses the RockColour variant, with the rock type and colour just read; COLOR is passed so
    // that it can be repaired.
    if (ar.IsLoading())
        RepairLegacyColour(*this, LegacyColourVariant::RockColour, m_MAJOR_ROCK_TYPE, m_COLOR);
}

void CLithRockColorSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Nothing is built unless HasSubInterval passes; the rock-type key comes first, and
    // SubIntervalKey then adds the sub-interval to it.
    if (HasSubInterval(*this)) {
        CKeyFilter filter = RockTypeKey(*this);
        m_strKeyFilter = SubIntervalKey(filter, *this);
    }
}

int CLithRockColorSet::GetImportMethod()
{
    return LithologyImportMethod(m_nImportMethod);
}

// CMaxTopDepthMajorRockSet

IMPLEMENT_DYNAMIC(CMaxTopDepthMajorRockSet, CExtRecordset)
REGISTER_QUERY_CLASS(CMaxTopDepthMajorRockSet)

CMaxTopDepthMajorRockSet::CMaxTopDepthMajorRockSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMaxTopDepthMajorRockSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CMaxTopDepthMajorRockSet::GetDefaultSQL() { return "ZQ_LITH_MAJOR_ROCK_TYPE"; }

void CMaxTopDepthMajorRockSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The column name is the aggregate expression itself, so the set reads a single value, the
    // largest TOP_DEPTH of the rows it selects, with the same two decimals as the depth columns.
    RFX_ExtDecimal(pFX, "MAX(TOP_DEPTH)", m_MAX_TOP_DEPTH, 2);
}
