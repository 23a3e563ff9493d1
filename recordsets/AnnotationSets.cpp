#include "recordsets/AnnotationSets.h"

#include "recordsets/Catalog.h"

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
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "TEXT_DESC", m_TEXT_DESC, 40000);
    RFX_ExtDecimal(pFX, "TEXT_X", m_TEXT_X, 4);
    RFX_ExtDecimal(pFX, "TEXT_Y", m_TEXT_Y, 2);
    RFX_ExtDecimal(pFX, "TEXT_RIGHT", m_TEXT_RIGHT, 4);
    RFX_ExtDecimal(pFX, "TEXT_BOTTOM", m_TEXT_BOTTOM, 4);
    RFX_ExtText(pFX, "TEXT_DISPLAY", m_TEXT_DISPLAY);
    RFX_ExtText(pFX, "TEXT_ALIGNMENT", m_TEXT_ALIGNMENT);
    RFX_ExtText(pFX, "TEXT_BOLD", m_TEXT_BOLD);
    RFX_ExtText(pFX, "TEXT_ITALIC", m_TEXT_ITALIC);
    RFX_ExtText(pFX, "TEXT_UNDERLINE", m_TEXT_UNDERLINE);
    RFX_ExtDecimal(pFX, "TEXT_COLOR", m_TEXT_COLOR, 0);
    RFX_ExtText(pFX, "HEADING_BOLD", m_HEADING_BOLD);
    RFX_ExtText(pFX, "HEADING_ITALIC", m_HEADING_ITALIC);
    RFX_ExtText(pFX, "HEADING_UNDERLINE", m_HEADING_UNDERLINE);
    RFX_ExtDecimal(pFX, "HEADING_COLOR", m_HEADING_COLOR, 0);
    RFX_ExtText(pFX, "HEADING_IND", m_HEADING_IND);
    RFX_ExtDecimal(pFX, "FONT_SIZE", m_FONT_SIZE, 0);
    RFX_ExtText(pFX, "BOX_DISPLAY", m_BOX_DISPLAY);
    RFX_ExtText(pFX, "BOX_ALIGNMENT", m_BOX_ALIGNMENT);
    RFX_ExtDecimal(pFX, "LINE_HEAD_X", m_LINE_HEAD_X, 4);
    RFX_ExtDecimal(pFX, "LINE_HEAD_Y", m_LINE_HEAD_Y, 2);
    RFX_ExtText(pFX, "LINE_HEAD_ARROW", m_LINE_HEAD_ARROW);
    RFX_ExtDecimal(pFX, "LINE_TAIL_X", m_LINE_TAIL_X, 4);
    RFX_ExtDecimal(pFX, "LINE_TAIL_Y", m_LINE_TAIL_Y, 2);
    RFX_ExtText(pFX, "LINE_TAIL_ARROW", m_LINE_TAIL_ARROW);
    RFX_ExtText(pFX, "LINE_DISPLAY", m_LINE_DISPLAY);
    RFX_ExtDecimal(pFX, "DISPLAY_SCALE", m_DISPLAY_SCALE, 0);
    RFX_ExtText(pFX, "LINE_STYLE", m_LINE_STYLE);
    RFX_ExtDecimal(pFX, "LINE_THICKNESS", m_LINE_THICKNESS, 0);
    RFX_ExtText(pFX, "LINE_HEAD_END", m_LINE_HEAD_END);
    RFX_ExtText(pFX, "LINE_TAIL_END", m_LINE_TAIL_END);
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
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "TEXT_DESC", m_TEXT_DESC, 40000);
    RFX_ExtDecimal(pFX, "TEXT_X", m_TEXT_X, 2);
    RFX_ExtDecimal(pFX, "TEXT_Y", m_TEXT_Y, 2);
    RFX_ExtDecimal(pFX, "TEXT_RIGHT", m_TEXT_RIGHT, 2);
    RFX_ExtDecimal(pFX, "TEXT_BOTTOM", m_TEXT_BOTTOM, 2);
    RFX_ExtText(pFX, "TEXT_DISPLAY", m_TEXT_DISPLAY);
    RFX_ExtText(pFX, "TEXT_ALIGNMENT", m_TEXT_ALIGNMENT);
    RFX_ExtText(pFX, "TEXT_BOLD", m_TEXT_BOLD);
    RFX_ExtText(pFX, "TEXT_ITALIC", m_TEXT_ITALIC);
    RFX_ExtText(pFX, "TEXT_UNDERLINE", m_TEXT_UNDERLINE);
    RFX_ExtDecimal(pFX, "TEXT_COLOR", m_TEXT_COLOR, 0);
    RFX_ExtText(pFX, "HEADING_BOLD", m_HEADING_BOLD);
    RFX_ExtText(pFX, "HEADING_ITALIC", m_HEADING_ITALIC);
    RFX_ExtText(pFX, "HEADING_UNDERLINE", m_HEADING_UNDERLINE);
    RFX_ExtDecimal(pFX, "HEADING_COLOR", m_HEADING_COLOR, 0);
    RFX_ExtText(pFX, "HEADING_IND", m_HEADING_IND);
    RFX_ExtDecimal(pFX, "FONT_SIZE", m_FONT_SIZE, 0);
    RFX_ExtText(pFX, "BOX_DISPLAY", m_BOX_DISPLAY);
    RFX_ExtText(pFX, "BOX_ALIGNMENT", m_BOX_ALIGNMENT);
    RFX_ExtDecimal(pFX, "LINE_HEAD_X", m_LINE_HEAD_X, 2);
    RFX_ExtDecimal(pFX, "LINE_HEAD_Y", m_LINE_HEAD_Y, 2);
    RFX_ExtText(pFX, "LINE_HEAD_ARROW", m_LINE_HEAD_ARROW);
    RFX_ExtDecimal(pFX, "LINE_TAIL_X", m_LINE_TAIL_X, 2);
    RFX_ExtDecimal(pFX, "LINE_TAIL_Y", m_LINE_TAIL_Y, 2);
    RFX_ExtText(pFX, "LINE_TAIL_ARROW", m_LINE_TAIL_ARROW);
    RFX_ExtText(pFX, "LINE_DISPLAY", m_LINE_DISPLAY);
    RFX_ExtDecimal(pFX, "DISPLAY_SCALE", m_DISPLAY_SCALE, 0);
    RFX_ExtText(pFX, "LINE_STYLE", m_LINE_STYLE);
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
