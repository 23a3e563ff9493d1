#include "recordsets/AnnotationSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ShowMessage.h"

#include <cctype>

namespace {

// Older files lack columns: 1.8 files have no TEXT_RIGHT and TEXT_BOTTOM (they become 0),
// LINE_STYLE came with 6.0.0.0, and the rich-text table's line thickness and ends with 9.0.0.4.
const char kLineEndsSince[] = "9.0.0.4";
const double kLineThicknessDefault = 1;
const char kLineEndDefault[] = "y";

// The 31 columns both annotation tables have, in binding order; the horizontal positions have
// `xDecimals` decimals (4 in ZQ_RTF_ANNOTATION, 2 in ZQ_ANNOTATION).
template <class TSet>
void ExchangeSharedColumns(CFieldExchange* pFX, TSet& set, int xDecimals)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", set.m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", set.m_GROUP_ID);
    RFX_ExtDecimal(pFX, "ID", set.m_ID, 0);
    RFX_ExtText(pFX, "TEXT_DESC", set.m_TEXT_DESC, 40000);
    RFX_ExtDecimal(pFX, "TEXT_X", set.m_TEXT_X, xDecimals);
    RFX_ExtDecimal(pFX, "TEXT_Y", set.m_TEXT_Y, 2);
    RFX_Unless(pFX, "1.8", "=", CAbsent::Value(0));
    RFX_ExtDecimal(pFX, "TEXT_RIGHT", set.m_TEXT_RIGHT, xDecimals);
    RFX_ExtDecimal(pFX, "TEXT_BOTTOM", set.m_TEXT_BOTTOM, xDecimals);
    RFX_Always(pFX);
    RFX_ExtText(pFX, "TEXT_DISPLAY", set.m_TEXT_DISPLAY);
    RFX_ExtText(pFX, "TEXT_ALIGNMENT", set.m_TEXT_ALIGNMENT);
    RFX_ExtText(pFX, "TEXT_BOLD", set.m_TEXT_BOLD);
    RFX_ExtText(pFX, "TEXT_ITALIC", set.m_TEXT_ITALIC);
    RFX_ExtText(pFX, "TEXT_UNDERLINE", set.m_TEXT_UNDERLINE);
    RFX_ExtDecimal(pFX, "TEXT_COLOR", set.m_TEXT_COLOR, 0);
    RFX_ExtText(pFX, "HEADING_BOLD", set.m_HEADING_BOLD);
    RFX_ExtText(pFX, "HEADING_ITALIC", set.m_HEADING_ITALIC);
    RFX_ExtText(pFX, "HEADING_UNDERLINE", set.m_HEADING_UNDERLINE);
    RFX_ExtDecimal(pFX, "HEADING_COLOR", set.m_HEADING_COLOR, 0);
    RFX_ExtText(pFX, "HEADING_IND", set.m_HEADING_IND);
    RFX_ExtDecimal(pFX, "FONT_SIZE", set.m_FONT_SIZE, 0);
    RFX_ExtText(pFX, "BOX_DISPLAY", set.m_BOX_DISPLAY);
    RFX_ExtText(pFX, "BOX_ALIGNMENT", set.m_BOX_ALIGNMENT);
    RFX_ExtDecimal(pFX, "LINE_HEAD_X", set.m_LINE_HEAD_X, xDecimals);
    RFX_ExtDecimal(pFX, "LINE_HEAD_Y", set.m_LINE_HEAD_Y, 2);
    RFX_ExtText(pFX, "LINE_HEAD_ARROW", set.m_LINE_HEAD_ARROW);
    RFX_ExtDecimal(pFX, "LINE_TAIL_X", set.m_LINE_TAIL_X, xDecimals);
    RFX_ExtDecimal(pFX, "LINE_TAIL_Y", set.m_LINE_TAIL_Y, 2);
    RFX_ExtText(pFX, "LINE_TAIL_ARROW", set.m_LINE_TAIL_ARROW);
    RFX_ExtText(pFX, "LINE_DISPLAY", set.m_LINE_DISPLAY);
    RFX_ExtDecimal(pFX, "DISPLAY_SCALE", set.m_DISPLAY_SCALE, 0);
    RFX_Since(pFX, "6.0.0.0");
    RFX_ExtText(pFX, "LINE_STYLE", set.m_LINE_STYLE);
    RFX_Always(pFX);
}

// ID := one more than the largest ID of the set's well and group in its table, through the
// table's MAX(ID) set on the set's own connection (so rows stored earlier in the same import
// count); 1 when no row matches or the query cannot be opened. A database error is shown and
// leaves ID as it is.
template <class TMaxIDSet, class TSet>
BOOL AssignNextAnnotationID(TSet& set)
{
    TMaxIDSet maxID(set.m_pDatabase);
    maxID.m_strFilter = CKeyFilter().Text("UWI = ", set.m_UWI).Text(" AND GROUP_ID = ", set.m_GROUP_ID);
    double next = 1;
    try {
        if (maxID.Open(CRecordset::snapshot) && !maxID.IsBOF() && !maxID.IsEOF())
            next = maxID.m_MAX_ID.GetValue(0) + 1;
    } catch (CDBException& e) {
        ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
        return FALSE;
    }
    set.m_ID.SetValue(next);
    return TRUE;
}

// TRUE when the table certainly holds no row of the record's well and group (CImportedKeys): it
// held no row of the well when the section first met it, and no group the section met since is
// one the database could take for this one. The group is remembered either way.
template <class TMaxIDSet, class TSet>
bool GroupCertainlyEmpty(TSet& set)
{
    if (!set.m_importedKeys.AddNew(CImportedKeys::LooseKey({&set.m_UWI, &set.m_GROUP_ID})))
        return false;
    return set.m_importedKeys.WellStartedEmpty(set.m_UWI, [&set] {
        TMaxIDSet maxID(set.m_pDatabase);
        maxID.m_strFilter = CKeyFilter().Text("UWI = ", set.m_UWI);
        return maxID.Open(CRecordset::snapshot) && !maxID.IsBOF() && !maxID.IsEOF() &&
               !maxID.m_MAX_ID.m_strText.IsEmpty();
    });
}

// The ID a record gets on import: the number after the last one given to its well and group in
// this section, or, for the first, the next free number in the database (1 without asking it
// when the table certainly holds no row of the group). The ID carried in the file is discarded.
template <class TMaxIDSet, class TSet>
void RenumberAnnotation(TSet& set)
{
    const CString key = set.m_UWI + " " + set.m_GROUP_ID;
    CString last;
    if (set.m_mapLastID.Lookup(key, last)) {
        CDecimalString number(0, 0);
        number.m_strText = last;
        number.ParseText();
        set.m_ID.SetValue(number.m_dValue + 1);
    } else if (GroupCertainlyEmpty<TMaxIDSet>(set)) {
        set.m_ID.SetValue(1);
    } else {
        set.AssignNextID();
    }
    set.m_mapLastID.SetAt(key, set.m_ID.m_strText);
}

// What follows the columns of a record read: the extent of a left-aligned text in files below
// 1.92, the well without trailing blanks, the new ID, and a TEXT_Y that is a lone sign or point.
template <class TMaxIDSet, class TSet>
void FinishReadRecord(TSet& set)
{
    const CString& alignment = set.m_TEXT_ALIGNMENT;
    if (set.CompareVersion("1.92", "<") && !alignment.IsEmpty() &&
        std::toupper(static_cast<unsigned char>(alignment[0])) == 'L') {
        set.m_TEXT_RIGHT.SetValue(-1);
        set.m_TEXT_BOTTOM.SetValue(-1);
    }
    set.m_UWI.TrimRight();
    RenumberAnnotation<TMaxIDSet>(set);
    const CString& y = set.m_TEXT_Y.m_strText;
    if (y.GetLength() == 1 && !std::isdigit(static_cast<unsigned char>(y[0])))
        set.m_TEXT_Y.SetValue(0);
}

// Well, group and ID (the number quoted); empty without an ID.
template <class TSet>
CString AnnotationKeyFilter(const TSet& set)
{
    if (set.m_ID.m_strText.IsEmpty())
        return CString();
    return CKeyFilter()
        .Text("UWI = ", set.m_UWI)
        .Text(" AND GROUP_ID = ", set.m_GROUP_ID)
        .Text(" AND ID = ", set.m_ID.m_strText);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CRTFAnnotationSet

IMPLEMENT_DYNAMIC(CRTFAnnotationSet, CExtRecordset)
REGISTER_TABLE_CLASS(CRTFAnnotationSet)

CRTFAnnotationSet::CRTFAnnotationSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CRTFAnnotationSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CRTFAnnotationSet::GetDefaultSQL()
{
    return "ZQ_RTF_ANNOTATION";
}

void CRTFAnnotationSet::DoFieldExchange(CFieldExchange* pFX)
{
    ExchangeSharedColumns(pFX, *this, 4);
    RFX_Since(pFX, kLineEndsSince, CAbsent::Value(kLineThicknessDefault));
    RFX_ExtDecimal(pFX, "LINE_THICKNESS", m_LINE_THICKNESS, 0);
    RFX_Since(pFX, kLineEndsSince, kLineEndDefault);
    RFX_ExtText(pFX, "LINE_HEAD_END", m_LINE_HEAD_END);
    RFX_ExtText(pFX, "LINE_TAIL_END", m_LINE_TAIL_END);
}

// A ZQ_ANNOTATION section's records end after LINE_STYLE in every file version: the older table
// has no line thickness or ends, whatever version wrote the file.
const char* CRTFAnnotationSet::GetRecordOrder() const
{
    return m_bOlderTableRecords ? "-LINE_THICKNESS -LINE_HEAD_END -LINE_TAIL_END" : nullptr;
}

void CRTFAnnotationSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_GROUP_ID.Trim();
        SerializeRecord(ar);
        return;
    }
    SerializeRecord(ar);
    m_GROUP_ID.Trim();
    if (m_bOlderTableRecords) {
        m_LINE_THICKNESS.SetValue(kLineThicknessDefault);
        m_LINE_HEAD_END = m_LINE_TAIL_END = kLineEndDefault;
    }
    FinishReadRecord<CRTFAnnotationMaxIDSet>(*this);
}

BOOL CRTFAnnotationSet::AssignNextID()
{
    return AssignNextAnnotationID<CRTFAnnotationMaxIDSet>(*this);
}

void CRTFAnnotationSet::BuildKeyFilter()
{
    m_strKeyFilter = AnnotationKeyFilter(*this);
}

int CRTFAnnotationSet::GetImportMethod()
{
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}

CExtRecordset* CreateAnnotationImportSet(const CString& tableName, CDatabase* database)
{
    if (tableName.CompareNoCase("ZQ_ANNOTATION") == 0) {
        auto* set = new CRTFAnnotationSet(database);
        set->m_bOlderTableRecords = TRUE;
        return set;
    }
    const CRecordsetClass* entry = CRecordsetCatalog::FindTable(tableName);
    return entry ? entry->Create(database) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// CRTFAnnotationMaxIDSet

IMPLEMENT_DYNAMIC(CRTFAnnotationMaxIDSet, CExtRecordset)
REGISTER_QUERY_CLASS(CRTFAnnotationMaxIDSet)

CRTFAnnotationMaxIDSet::CRTFAnnotationMaxIDSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CRTFAnnotationMaxIDSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CRTFAnnotationMaxIDSet::GetDefaultSQL()
{
    return "ZQ_RTF_ANNOTATION";
}

void CRTFAnnotationMaxIDSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "MAX(ID)", m_MAX_ID, 0);
}

// ---------------------------------------------------------------------------------------------
// CAnnotationSet

IMPLEMENT_DYNAMIC(CAnnotationSet, CExtRecordset)
REGISTER_TABLE_CLASS(CAnnotationSet)

CAnnotationSet::CAnnotationSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CAnnotationSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CAnnotationSet::GetDefaultSQL()
{
    return "ZQ_ANNOTATION";
}

void CAnnotationSet::DoFieldExchange(CFieldExchange* pFX)
{
    ExchangeSharedColumns(pFX, *this, 2);
}

void CAnnotationSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    if (!ar.IsStoring())
        FinishReadRecord<CAnnotationMaxIDSet>(*this);
}

BOOL CAnnotationSet::AssignNextID()
{
    return AssignNextAnnotationID<CAnnotationMaxIDSet>(*this);
}

void CAnnotationSet::BuildKeyFilter()
{
    m_strKeyFilter = AnnotationKeyFilter(*this);
}

int CAnnotationSet::GetImportMethod()
{
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}

// ---------------------------------------------------------------------------------------------
// CAnnotationMaxIDSet

IMPLEMENT_DYNAMIC(CAnnotationMaxIDSet, CExtRecordset)
REGISTER_QUERY_CLASS(CAnnotationMaxIDSet)

CAnnotationMaxIDSet::CAnnotationMaxIDSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CAnnotationMaxIDSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CAnnotationMaxIDSet::GetDefaultSQL()
{
    return "ZQ_ANNOTATION";
}

void CAnnotationMaxIDSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "MAX(ID)", m_MAX_ID, 0);
}

// ---------------------------------------------------------------------------------------------
// CAnnotationGroupSet

IMPLEMENT_DYNAMIC(CAnnotationGroupSet, CExtRecordset)
REGISTER_QUERY_CLASS(CAnnotationGroupSet)

CAnnotationGroupSet::CAnnotationGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CAnnotationGroupSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CAnnotationGroupSet::GetDefaultSQL()
{
    return "ZQ_RTF_ANNOTATION";
}

void CAnnotationGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "DISTINCT (GROUP_ID)", m_GROUP_ID);
}

// ---------------------------------------------------------------------------------------------
// CCommentSet

IMPLEMENT_DYNAMIC(CCommentSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCommentSet)

CCommentSet::CCommentSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCommentSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCommentSet::GetDefaultSQL()
{
    return "ZQ_COMMENT";
}

void CCommentSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "REF_ID", m_REF_ID);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
}

void CCommentSet::BuildKeyFilter()
{
    m_strKeyFilter = CKeyFilter()
                         .Text("REF_ID = ", m_REF_ID)
                         .Text(" AND CATEGORY = ", m_CATEGORY)
                         .Text(" AND OBJ_TYPE =", m_OBJ_TYPE);
}
