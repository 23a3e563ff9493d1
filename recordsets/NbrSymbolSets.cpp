/*
 * Maps two depth-interval tables of a well, NBR symbols and oil stains, to export records and
 * database rows through CExtRecordset. In each class, DoFieldExchange lists the columns in record
 * order, and RFX_Since marks the file version from which the following columns appear. Serialize
 * moves one record through SerializeRecord and then patches empty values on load. The oil-stain
 * class uses kOilStainsSince both in its column list and in its Serialize check, so the two agree
 * on which files carry the record.
 */
#include "recordsets/NbrSymbolSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/LithologyDetail.h"

namespace {

// Oil-stain records exist in files of this version and later.
constexpr char kOilStainsSince[] = "5.0";

} // namespace

// CNBRSymbolSet

IMPLEMENT_DYNAMIC(CNBRSymbolSet, CExtRecordset)
REGISTER_TABLE_CLASS(CNBRSymbolSet)

CNBRSymbolSet::CNBRSymbolSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CNBRSymbolSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CNBRSymbolSet::GetDefaultSQL() { return "ZQ_NBR_SYMBOL"; }

void CNBRSymbolSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "POS_X", m_POS_X, 5);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    // ABUNDANCE and every column bound after it are tied to files of 5.2.0 and later; each later
    // RFX_Since raises that threshold for the columns that follow it.
    RFX_Since(pFX, "5.2.0", CAbsent::Value(0));
    RFX_ExtDecimal(pFX, "ABUNDANCE", m_ABUNDANCE, 0);
    RFX_Since(pFX, "7.0.0.0", "n");
    RFX_ExtText(pFX, "BED_RESTRICTED", m_BED_RESTRICTED);
    RFX_Since(pFX, "10.0.0.7", "n");
    RFX_ExtText(pFX, "IS_GENERIC", m_IS_GENERIC);
}

void CNBRSymbolSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    if (ar.IsLoading()) {
        // The fill runs after SerializeRecord, so it sees the values just read. It runs only when
        // loading, so a record being written keeps its empty forms.
        FillEmptyColumn(m_SHORT_FORM, kEmptyMarker);
        FillEmptyColumn(m_LONG_FORM, kEmptyMarker);
    }
}

void CNBRSymbolSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Both depths are needed for a key, but UWI is not checked, so a record with no well and both
    // depths set still gets a filter beginning "UWI = ''".
    if (!m_TOP_DEPTH.m_strText.IsEmpty() && !m_BASE_DEPTH.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("UWI = ", m_UWI)
                             .Number(" AND TOP_DEPTH = ", m_TOP_DEPTH)
                             .Number("  AND BASE_DEPTH = ", m_BASE_DEPTH);
}

BOOL CNBRSymbolSet::AcceptImportedRecord()
{
    // Returning TRUE without any test means no imported record of this table is turned away here.
    return TRUE;
}

// COilStainSet

IMPLEMENT_DYNAMIC(COilStainSet, CExtRecordset)
REGISTER_TABLE_CLASS(COilStainSet)

COilStainSet::COilStainSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString COilStainSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString COilStainSet::GetDefaultSQL() { return "ZQ_OIL_STAINS"; }

void COilStainSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The mark is placed before every column, so the whole record is tied to files of 5.0 and
    // later.
    RFX_Since(pFX, kOilStainsSince);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "COLOR", m_COLOR, 0);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
    RFX_ExtDecimal(pFX, "GROUP_ID", m_GROUP_ID, 0);
}

void COilStainSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // The same constant guards the fill, so a record from an older file, which read nothing, keeps
    // TYPE empty rather than getting "None".
    if (ar.IsLoading() && CompareVersion(kOilStainsSince, ">="))
        FillEmptyColumn(m_TYPE, "None");
}
