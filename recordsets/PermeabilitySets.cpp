/*
 * Maps the two permeability tables of a well to export records and rows. Each class places
 * RFX_Since("5.1.1") before every column, so all its columns belong to files of that version and
 * later, and its Serialize only hands the record to SerializeRecord. Neither class overrides
 * BuildKeyFilter. CGeoPermeabilitySet binds GROUP_ID before PERMEABILITY_TYPE, while its
 * GetRecordOrder puts the type first, so its binding order and record order differ.
 */
#include "recordsets/PermeabilitySets.h"

#include "recordsets/Catalog.h"

// ---------------------------------------------------------------------------------------------
// CCorePermeabilitySet

IMPLEMENT_DYNAMIC(CCorePermeabilitySet, CExtRecordset)
REGISTER_TABLE_CLASS(CCorePermeabilitySet)

CCorePermeabilitySet::CCorePermeabilitySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCorePermeabilitySet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCorePermeabilitySet::GetDefaultSQL()
{
    return "ZQ_CORE_PERMEABILITY";
}

void CCorePermeabilitySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "5.1.1");
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    // The six shares are bound with 0 as the last argument, unlike the depths, which are bound
    // with 2.
    RFX_ExtDecimal(pFX, "A_TYPE_PCT", m_A_TYPE_PCT, 0);
    RFX_ExtDecimal(pFX, "B_TYPE_PCT", m_B_TYPE_PCT, 0);
    RFX_ExtDecimal(pFX, "C_TYPE_PCT", m_C_TYPE_PCT, 0);
    RFX_ExtDecimal(pFX, "D_TYPE_PCT", m_D_TYPE_PCT, 0);
    RFX_ExtDecimal(pFX, "ONE_TYPE_PCT", m_ONE_TYPE_PCT, 0);
    RFX_ExtDecimal(pFX, "TWO_TYPE_PCT", m_TWO_TYPE_PCT, 0);
}

void CCorePermeabilitySet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

// ---------------------------------------------------------------------------------------------
// CGeoPermeabilitySet

IMPLEMENT_DYNAMIC(CGeoPermeabilitySet, CExtRecordset)
REGISTER_TABLE_CLASS(CGeoPermeabilitySet)

CGeoPermeabilitySet::CGeoPermeabilitySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CGeoPermeabilitySet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CGeoPermeabilitySet::GetDefaultSQL()
{
    return "ZQ_GEO_PERMEABILITY";
}

void CGeoPermeabilitySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "5.1.1");
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    // GROUP_ID is bound before PERMEABILITY_TYPE here; the order inside the record comes from
    // GetRecordOrder, not from this sequence.
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "PERMEABILITY_TYPE", m_PERMEABILITY_TYPE);
}

void CGeoPermeabilitySet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}
