// The annotation tables: free texts with leader lines placed on a well's log display
// (ZQ_RTF_ANNOTATION, its older form ZQ_ANNOTATION), the MAX(ID) and distinct-group queries over
// them, and the comment table ZQ_COMMENT.
#pragma once

#include "db/ExtRecordset.h"

#include "platform/core/Collections.h"

// ZQ_RTF_ANNOTATION: the annotation table the system exports and imports.
class CRTFAnnotationSet : public CExtRecordset {
    DECLARE_DYNAMIC(CRTFAnnotationSet)
public:
    explicit CRTFAnnotationSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_ID;
    CString m_TEXT_DESC;
    CDecimalString m_TEXT_X;
    CDecimalString m_TEXT_Y;
    CDecimalString m_TEXT_RIGHT;
    CDecimalString m_TEXT_BOTTOM;
    CString m_TEXT_DISPLAY;
    CString m_TEXT_ALIGNMENT;
    CString m_TEXT_BOLD;
    CString m_TEXT_ITALIC;
    CString m_TEXT_UNDERLINE;
    CDecimalString m_TEXT_COLOR;
    CString m_HEADING_BOLD;
    CString m_HEADING_ITALIC;
    CString m_HEADING_UNDERLINE;
    CDecimalString m_HEADING_COLOR;
    CString m_HEADING_IND;
    CDecimalString m_FONT_SIZE;
    CString m_BOX_DISPLAY;
    CString m_BOX_ALIGNMENT;
    CDecimalString m_LINE_HEAD_X;
    CDecimalString m_LINE_HEAD_Y;
    CString m_LINE_HEAD_ARROW;
    CDecimalString m_LINE_TAIL_X;
    CDecimalString m_LINE_TAIL_Y;
    CString m_LINE_TAIL_ARROW;
    CString m_LINE_DISPLAY;
    CDecimalString m_DISPLAY_SCALE;
    CString m_LINE_STYLE;
    CDecimalString m_LINE_THICKNESS;
    CString m_LINE_HEAD_END;
    CString m_LINE_TAIL_END;

    // The last ID the record reader gave per "UWI GROUP_ID" within one table section.
    CMapStringToString m_mapLastID{10};
};

// MAX(ID) over ZQ_RTF_ANNOTATION; the caller sets the filter.
class CRTFAnnotationMaxIDSet : public CExtRecordset {
    DECLARE_DYNAMIC(CRTFAnnotationMaxIDSet)
public:
    explicit CRTFAnnotationMaxIDSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_MAX_ID;
};

// ZQ_ANNOTATION: the older annotation table, the first 31 columns of ZQ_RTF_ANNOTATION with two
// decimals where the newer table has four.
class CAnnotationSet : public CExtRecordset {
    DECLARE_DYNAMIC(CAnnotationSet)
public:
    explicit CAnnotationSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_ID;
    CString m_TEXT_DESC;
    CDecimalString m_TEXT_X;
    CDecimalString m_TEXT_Y;
    CDecimalString m_TEXT_RIGHT;
    CDecimalString m_TEXT_BOTTOM;
    CString m_TEXT_DISPLAY;
    CString m_TEXT_ALIGNMENT;
    CString m_TEXT_BOLD;
    CString m_TEXT_ITALIC;
    CString m_TEXT_UNDERLINE;
    CDecimalString m_TEXT_COLOR;
    CString m_HEADING_BOLD;
    CString m_HEADING_ITALIC;
    CString m_HEADING_UNDERLINE;
    CDecimalString m_HEADING_COLOR;
    CString m_HEADING_IND;
    CDecimalString m_FONT_SIZE;
    CString m_BOX_DISPLAY;
    CString m_BOX_ALIGNMENT;
    CDecimalString m_LINE_HEAD_X;
    CDecimalString m_LINE_HEAD_Y;
    CString m_LINE_HEAD_ARROW;
    CDecimalString m_LINE_TAIL_X;
    CDecimalString m_LINE_TAIL_Y;
    CString m_LINE_TAIL_ARROW;
    CString m_LINE_DISPLAY;
    CDecimalString m_DISPLAY_SCALE;
    CString m_LINE_STYLE;

    // The last ID the record reader gave per "UWI GROUP_ID" within one table section.
    CMapStringToString m_mapLastID{10};
};

// MAX(ID) over ZQ_ANNOTATION; the caller sets the filter.
class CAnnotationMaxIDSet : public CExtRecordset {
    DECLARE_DYNAMIC(CAnnotationMaxIDSet)
public:
    explicit CAnnotationMaxIDSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_MAX_ID;
};

// The distinct annotation groups of ZQ_RTF_ANNOTATION.
class CAnnotationGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CAnnotationGroupSet)
public:
    explicit CAnnotationGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_GROUP_ID;
};

// ZQ_COMMENT: remarks attached to an object by reference, category and object type.
class CCommentSet : public CExtRecordset {
    DECLARE_DYNAMIC(CCommentSet)
public:
    explicit CCommentSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_REF_ID;
    CString m_CATEGORY;
    CString m_OBJ_TYPE;
    CString m_REMARK;
};
