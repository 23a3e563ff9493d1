/*
 * Implements the three category tables. Each registers as the class that defines its table, binds
 * its columns in DoFieldExchange, and reads or writes a record through SerializeRecord. Key
 * filters are chained from the shared lithology helpers: the rock type's key, then CATEGORY, then
 * the sub-interval for the two sub-interval tables, with OBJ_TYPE last for the second one and the
 * type table. After loading, the second sub-interval table and the type table repair OBJ_TYPE's
 * colour code; the first table does not. All three take their import method from
 * LithologyImportMethod.
 */
#include "recordsets/CategorySets.h"

#include "recordsets/Catalog.h"
#include "recordsets/LegacyColour.h"
#include "recordsets/LithologyDetail.h"

// CLithCatSubInterval1Set

IMPLEMENT_DYNAMIC(CLithCatSubInterval1Set, CExtRecordset)
REGISTER_TABLE_CLASS(CLithCatSubInterval1Set)

CLithCatSubInterval1Set::CLithCatSubInterval1Set(CDatabase* database)
    : CExtRecordset(database)
{
    // Called in the constructor body, so every member field below already exists when it runs.
    InitColumns();
}

CString CLithCatSubInterval1Set::GetDefaultConnect() { return kTableDefaultConnect; }
// The catalogue reads this name from an instance built with a NULL database, so construction must
// not need a connection.
CString CLithCatSubInterval1Set::GetDefaultSQL() { return "ZQ_LITH_CATEGORY_SUBINTERVAL_1"; }

void CLithCatSubInterval1Set::DoFieldExchange(CFieldExchange* pFX)
{
    // In MFC field exchange the order of the binding calls fixes the column numbering, so the
    // columns must stay in this order.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    // The last argument is the number of decimals: depths keep two, while the totals and sequence
    // numbers keep none.
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "MAJOR_ROCK_TYPE", m_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "BEDDING_TYPE", m_BEDDING_TYPE);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtDecimal(pFX, "SUB_TOP_DEPTH", m_SUB_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SUB_BASE_DEPTH", m_SUB_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "TOTAL_FROM", m_TOTAL_FROM, 0);
    RFX_ExtDecimal(pFX, "TOTAL_TO", m_TOTAL_TO, 0);
    RFX_ExtText(pFX, "PREFIX_CMT", m_PREFIX_CMT);
    RFX_ExtText(pFX, "SUFFIX_CMT", m_SUFFIX_CMT);
}

void CLithCatSubInterval1Set::Serialize(CArchive& ar)
{
    // Only the plain record is read or written; unlike the other two tables, this one makes no
    // colour repair on loading.
    SerializeRecord(ar);
}

void CLithCatSubInterval1Set::BuildKeyFilter()
{
    // Emptied first, so a record that lacks its key fields never keeps the previous record's
    // filter.
    m_strKeyFilter.Empty();
    // Example: a row with SUB_TOP_DEPTH set and SUB_BASE_DEPTH empty gets no filter at all.
    if (HasSubInterval(*this)) {
        // CATEGORY goes between the rock type's key and the sub-interval depths.
        CKeyFilter filter = RockTypeKey(*this).Text(" AND CATEGORY = ", m_CATEGORY);
        m_strKeyFilter = SubIntervalKey(filter, *this);
    }
}

int CLithCatSubInterval1Set::GetImportMethod()
{
    // The import method set on the set goes through the same mapping in all three classes.
    return LithologyImportMethod(m_nImportMethod);
}

// CLithCatSubInterval2Set

IMPLEMENT_DYNAMIC(CLithCatSubInterval2Set, CExtRecordset)
REGISTER_TABLE_CLASS(CLithCatSubInterval2Set)

CLithCatSubInterval2Set::CLithCatSubInterval2Set(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithCatSubInterval2Set::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithCatSubInterval2Set::GetDefaultSQL() { return "ZQ_LITH_CATEGORY_SUBINTERVAL_2"; }

void CLithCatSubInterval2Set::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "MAJOR_ROCK_TYPE", m_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "BEDDING_TYPE", m_BEDDING_TYPE);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtDecimal(pFX, "SUB_TOP_DEPTH", m_SUB_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SUB_BASE_DEPTH", m_SUB_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE);
    RFX_ExtText(pFX, "OBJ_TYPE_TO", m_OBJ_TYPE_TO);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtDecimal(pFX, "TOTAL_FROM", m_TOTAL_FROM, 0);
    RFX_ExtDecimal(pFX, "TOTAL_TO", m_TOTAL_TO, 0);
    RFX_ExtText(pFX, "PREFIX_CMT", m_PREFIX_CMT);
    RFX_ExtText(pFX, "SUFFIX_CMT", m_SUFFIX_CMT);
    RFX_ExtText(pFX, "DISPLAY_X", m_DISPLAY_X, 1000);
    RFX_ExtText(pFX, "DISPLAY_Y", m_DISPLAY_Y, 1000);
}

void CLithCatSubInterval2Set::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // The repair runs only on loading and after SerializeRecord has filled MAJOR_ROCK_TYPE and
    // OBJ_TYPE; writing leaves the codes as they are.
    if (ar.IsLoading())
        RepairLegacyColour(*this, LegacyColourVariant::ObjectType, m_MAJOR_ROCK_TYPE, m_OBJ_TYPE);
}

void CLithCatSubInterval2Set::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (HasSubInterval(*this)) {
        CKeyFilter filter = RockTypeKey(*this).Text(" AND CATEGORY = ", m_CATEGORY);
        // OBJ_TYPE is appended after the sub-interval, so the order is rock key, CATEGORY, depths,
        // OBJ_TYPE.
        m_strKeyFilter = SubIntervalKey(filter, *this).Text(" AND OBJ_TYPE = ", m_OBJ_TYPE);
    }
}

int CLithCatSubInterval2Set::GetImportMethod()
{
    return LithologyImportMethod(m_nImportMethod);
}

BOOL CLithCatSubInterval2Set::AcceptImportedRecord()
{
    return TRUE;
}

// CLithCatTypeSet

IMPLEMENT_DYNAMIC(CLithCatTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithCatTypeSet)

CLithCatTypeSet::CLithCatTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithCatTypeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithCatTypeSet::GetDefaultSQL() { return "ZQ_LITH_CATEGORY_TYPE"; }

void CLithCatTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "MAJOR_ROCK_TYPE", m_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "BEDDING_TYPE", m_BEDDING_TYPE);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE);
    RFX_ExtDecimal(pFX, "PCT_DISTRIBUTION", m_PCT_DISTRIBUTION, 0);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtText(pFX, "PREFIX_CMT", m_PREFIX_CMT);
    RFX_ExtText(pFX, "SUFFIX_CMT", m_SUFFIX_CMT);
    RFX_ExtText(pFX, "DISPLAY_X", m_DISPLAY_X, 1000);
    RFX_ExtText(pFX, "DISPLAY_Y", m_DISPLAY_Y, 1000);
    // Versions compare number by number: 10.0.0.9 files lack the column, 10.0.0.10 files carry it.
    RFX_Since(pFX, "10.0.0.10", "n");
    RFX_ExtText(pFX, "IS_GENERIC", m_IS_GENERIC, 1000);
}

void CLithCatTypeSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    if (ar.IsLoading())
        RepairLegacyColour(*this, LegacyColourVariant::ObjectType, m_MAJOR_ROCK_TYPE, m_OBJ_TYPE);
}

void CLithCatTypeSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Only OBJ_TYPE is tested; CATEGORY enters the filter whatever it holds, an empty value
    // included.
    if (!m_OBJ_TYPE.IsEmpty())
        m_strKeyFilter = RockTypeKey(*this).Text(" AND CATEGORY = ", m_CATEGORY).Text(" AND OBJ_TYPE = ", m_OBJ_TYPE);
}

int CLithCatTypeSet::GetImportMethod()
{
    return LithologyImportMethod(m_nImportMethod);
}
