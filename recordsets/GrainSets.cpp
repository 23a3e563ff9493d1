/*
 * Defines three table classes over detail tables of a rock type's sub-interval, each built on
 * CExtRecordset and registered with the catalogue through REGISTER_TABLE_CLASS. Each class names
 * its table in GetDefaultSQL and binds its columns in DoFieldExchange. It writes its export record
 * through SerializeRecord and, in BuildKeyFilter, builds the WHERE condition for the row an
 * imported record replaces. All three share the same leading columns, from UWI to SUB_BASE_DEPTH,
 * and leave their key building to HasSubInterval, RockTypeKey and SubIntervalKey, so a change
 * there reaches all three at once. Their import method comes from LithologyImportMethod.
 */
#include "recordsets/GrainSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/LithologyDetail.h"

// CLithGrainSizeSet

IMPLEMENT_DYNAMIC(CLithGrainSizeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithGrainSizeSet)

CLithGrainSizeSet::CLithGrainSizeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

// Every class here returns kTableDefaultConnect; only the table name from GetDefaultSQL tells them
// apart.
CString CLithGrainSizeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithGrainSizeSet::GetDefaultSQL() { return "ZQ_LITH_GRAIN_SIZE"; }

void CLithGrainSizeSet::DoFieldExchange(CFieldExchange* pFX)
{
    // All columns bind as output columns, in the order of these calls.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    // The four depths are the only decimal columns, each with 2 decimals, and they carry the same
    // count in the other two classes.
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "MAJOR_ROCK_TYPE", m_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "BEDDING_TYPE", m_BEDDING_TYPE);
    RFX_ExtDecimal(pFX, "SUB_TOP_DEPTH", m_SUB_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SUB_BASE_DEPTH", m_SUB_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "SIZE_FROM", m_SIZE_FROM);
    RFX_ExtText(pFX, "SIZE_TO", m_SIZE_TO);
    RFX_ExtText(pFX, "SCALE_SOURCE", m_SCALE_SOURCE);
    RFX_ExtText(pFX, "TYPE_IND", m_TYPE_IND);
    RFX_ExtText(pFX, "COARSENING_SEQ", m_COARSENING_SEQ);
    RFX_ExtText(pFX, "PREFIX_CMT", m_PREFIX_CMT);
    RFX_ExtText(pFX, "SUFFIX_CMT", m_SUFFIX_CMT);
}

void CLithGrainSizeSet::Serialize(CArchive& ar)
{
    // The export record goes through the shared SerializeRecord, with nothing specific to this
    // class.
    SerializeRecord(ar);
}

void CLithGrainSizeSet::BuildKeyFilter()
{
    // Cleared first, so a record without a sub-interval leaves an empty filter rather than the
    // previous record's filter.
    m_strKeyFilter.Empty();
    // Without a sub-interval nothing is added; otherwise the rock type's key comes first and
    // SubIntervalKey extends it.
    if (HasSubInterval(*this)) {
        CKeyFilter filter = RockTypeKey(*this);
        m_strKeyFilter = SubIntervalKey(filter, *this);
    }
}

int CLithGrainSizeSet::GetImportMethod()
{
    // Passes the set's m_nImportMethod through LithologyImportMethod, as the other two classes do.
    return LithologyImportMethod(m_nImportMethod);
}

// CLithRockClassSet

IMPLEMENT_DYNAMIC(CLithRockClassSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithRockClassSet)

CLithRockClassSet::CLithRockClassSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithRockClassSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithRockClassSet::GetDefaultSQL() { return "ZQ_LITH_CLASSIFICATION"; }

void CLithRockClassSet::DoFieldExchange(CFieldExchange* pFX)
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
    // CLASS, CLASS_MODIFIER and CLASS_SOURCE take the place of the grain-size columns; the columns
    // before them match CLithGrainSizeSet.
    RFX_ExtText(pFX, "CLASS", m_CLASS);
    RFX_ExtText(pFX, "CLASS_MODIFIER", m_CLASS_MODIFIER);
    RFX_ExtText(pFX, "CLASS_SOURCE", m_CLASS_SOURCE);
    RFX_ExtText(pFX, "PREFIX_CMT", m_PREFIX_CMT);
    RFX_ExtText(pFX, "SUFFIX_CMT", m_SUFFIX_CMT);
}

void CLithRockClassSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CLithRockClassSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (HasSubInterval(*this)) {
        CKeyFilter filter = RockTypeKey(*this);
        m_strKeyFilter = SubIntervalKey(filter, *this);
    }
}

int CLithRockClassSet::GetImportMethod()
{
    return LithologyImportMethod(m_nImportMethod);
}

// CLithCarbonateTextureSet

IMPLEMENT_DYNAMIC(CLithCarbonateTextureSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLithCarbonateTextureSet)

CLithCarbonateTextureSet::CLithCarbonateTextureSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLithCarbonateTextureSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLithCarbonateTextureSet::GetDefaultSQL() { return "ZQ_LITH_CARB_TEXTURE"; }

void CLithCarbonateTextureSet::DoFieldExchange(CFieldExchange* pFX)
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
    RFX_ExtText(pFX, "SIZE_FROM", m_SIZE_FROM);
    RFX_ExtText(pFX, "SIZE_TO", m_SIZE_TO);
    RFX_ExtText(pFX, "SCALE_SOURCE", m_SCALE_SOURCE);
    RFX_ExtText(pFX, "TYPE_IND", m_TYPE_IND);
    // Unlike the other two classes, this exchange places RFX_Gate before COARSENING_SEQ and
    // RFX_Since before MATRIX, and it binds no PREFIX_CMT or SUFFIX_CMT.
    RFX_Gate(pFX, "5.1.1", ">");
    RFX_ExtText(pFX, "COARSENING_SEQ", m_COARSENING_SEQ);
    RFX_Since(pFX, "6.0.0.0");
    RFX_ExtText(pFX, "MATRIX", m_MATRIX);
}

void CLithCarbonateTextureSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CLithCarbonateTextureSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (HasSubInterval(*this)) {
        CKeyFilter filter = RockTypeKey(*this);
        // Text quotes MATRIX whatever it holds, so an empty matrix adds " AND MATRIX = ''", which
        // matches an empty text but not a NULL, unlike TextOrNull.
        m_strKeyFilter = SubIntervalKey(filter, *this).Text(" AND MATRIX = ", m_MATRIX);
    }
}

int CLithCarbonateTextureSet::GetImportMethod()
{
    return LithologyImportMethod(m_nImportMethod);
}
