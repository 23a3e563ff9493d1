/*
 * Implements the four detailed-lithology record sets. Each one binds its table's columns in
 * DoFieldExchange and writes or reads its export record through SerializeRecord. Each also reports
 * the run's import method through ImportMethodOf. Groups and scale ranges build their own key
 * filters. Polygons and accessories keep the base filter. Only the polygon set changes what it
 * reads: it upper-cases GROUP_ID on ORACLE and passes rock type and colour to RepairLegacyColour.
 */
#include "recordsets/DetLithologySets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/LegacyColour.h"

namespace {

// Shared by all four GetImportMethod overrides. A method of 1 or more passes unchanged, so 3 gives
// 3. Zero or any negative value becomes 2, so an unset 0 gives 2.
int ImportMethodOf(int method)
{
    return method >= 1 ? method : 2;
}

} // namespace

// CDetLithologyGroupSet

IMPLEMENT_DYNAMIC(CDetLithologyGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDetLithologyGroupSet)

CDetLithologyGroupSet::CDetLithologyGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDetLithologyGroupSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CDetLithologyGroupSet::GetDefaultSQL() { return "ZQ_DET_LITHOLOGY_GROUP"; }

void CDetLithologyGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
}

void CDetLithologyGroupSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

// Unlike the scale filter, this one is built even when UWI or GROUP_ID is empty, so there is no
// early return leaving the filter empty.
void CDetLithologyGroupSet::BuildKeyFilter()
{
    // An empty group finds the one stored with a NULL GROUP_ID (see CLithLogSet).
    m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).TextOrNull(" AND GROUP_ID = ", m_GROUP_ID);
}

int CDetLithologyGroupSet::GetImportMethod()
{
    return ImportMethodOf(m_nImportMethod);
}

// CDetLithologySet

IMPLEMENT_DYNAMIC(CDetLithologySet, CExtRecordset)
REGISTER_TABLE_CLASS(CDetLithologySet)

CDetLithologySet::CDetLithologySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDetLithologySet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CDetLithologySet::GetDefaultSQL() { return "ZQ_DET_LITHOLOGY"; }

void CDetLithologySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "MD_1", m_MD_1, 2);
    RFX_ExtDecimal(pFX, "TVD_1", m_TVD_1, 2);
    RFX_ExtDecimal(pFX, "MD_2", m_MD_2, 2);
    RFX_ExtDecimal(pFX, "TVD_2", m_TVD_2, 2);
    RFX_ExtDecimal(pFX, "MD_3", m_MD_3, 2);
    RFX_ExtDecimal(pFX, "TVD_3", m_TVD_3, 2);
    RFX_ExtDecimal(pFX, "MD_4", m_MD_4, 2);
    RFX_ExtDecimal(pFX, "TVD_4", m_TVD_4, 2);
    RFX_ExtText(pFX, "MAJOR_ROCK_TYPE", m_MAJOR_ROCK_TYPE);
    RFX_ExtText(pFX, "ROCK_MODIFIER", m_ROCK_MODIFIER);
    RFX_ExtText(pFX, "COLOR", m_COLOR);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
}

// Both directions go through SerializeRecord first. Only the read path then adjusts the members,
// so the values written out are never altered here.
void CDetLithologySet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // Storing stops here, so the ORACLE upper-casing and the colour repair apply only to records
    // just read from the archive.
    if (ar.IsStoring())
        return;
    // Only the polygons' group is upper-cased on ORACLE; groups, scales and accessories keep
    // theirs as read.
    if (IsOracle())
        m_GROUP_ID.MakeUpper();
    // Runs on every server kind, after the GROUP_ID step. It receives the rock type with the
    // colour, so the repair can depend on both.
    RepairLegacyColour(*this, LegacyColourVariant::DetailedLithology, m_MAJOR_ROCK_TYPE, m_COLOR);
}

int CDetLithologySet::GetImportMethod()
{
    return ImportMethodOf(m_nImportMethod);
}

// CDetLithScaleSet

IMPLEMENT_DYNAMIC(CDetLithScaleSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDetLithScaleSet)

CDetLithScaleSet::CDetLithScaleSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDetLithScaleSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CDetLithScaleSet::GetDefaultSQL() { return "ZQ_DET_LITHOLOGY_SCALE"; }

void CDetLithScaleSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "BACKUP_SCALE_TYPE", m_BACKUP_SCALE_TYPE);
    RFX_ExtDecimal(pFX, "LEFT_SCALE", m_LEFT_SCALE, 5);
    RFX_ExtDecimal(pFX, "RIGHT_SCALE", m_RIGHT_SCALE, 5);
}

void CDetLithScaleSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

// Both depths are checked as raw text. With TOP_DEPTH "1200.5" and BASE_DEPTH "", the filter stays
// empty.
void CDetLithScaleSet::BuildKeyFilter()
{
    // Cleared first so that a record lacking a depth cannot reuse the filter built for the
    // previous record.
    m_strKeyFilter.Empty();
    if (m_TOP_DEPTH.m_strText.IsEmpty() || m_BASE_DEPTH.m_strText.IsEmpty())
        return;
    // UWI and GROUP_ID go in as quoted text, while the depths go in through Number as numbers.
    m_strKeyFilter = CKeyFilter()
                         .Text("UWI = ", m_UWI)
                         .Text(" AND GROUP_ID = ", m_GROUP_ID)
                         .Number(" AND TOP_DEPTH = ", m_TOP_DEPTH)
                         .Number("  AND BASE_DEPTH = ", m_BASE_DEPTH);
}

int CDetLithScaleSet::GetImportMethod()
{
    return ImportMethodOf(m_nImportMethod);
}

// CDetAccessorySet

IMPLEMENT_DYNAMIC(CDetAccessorySet, CExtRecordset)
REGISTER_TABLE_CLASS(CDetAccessorySet)

CDetAccessorySet::CDetAccessorySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDetAccessorySet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CDetAccessorySet::GetDefaultSQL() { return "ZQ_DET_ACCESSARY"; }

void CDetAccessorySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "MD", m_MD, 2);
    RFX_ExtDecimal(pFX, "TVD", m_TVD, 2);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE);
}

void CDetAccessorySet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

int CDetAccessorySet::GetImportMethod()
{
    return ImportMethodOf(m_nImportMethod);
}
