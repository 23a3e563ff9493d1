// The annotation tables: free texts with leader lines placed on a well's log display
// (ZQ_RTF_ANNOTATION, its older form ZQ_ANNOTATION), the MAX(ID) and distinct-group queries over
// them, and the comment table ZQ_COMMENT.
#pragma once

#include "db/ExtRecordset.h"
#include "recordsets/ImportedKeys.h"

#include "platform/core/Collections.h"

// ZQ_RTF_ANNOTATION: the annotation table the system exports and imports. It also reads the
// sections of the older table ZQ_ANNOTATION (see CreateAnnotationImportSet), so that older
// annotations land in ZQ_RTF_ANNOTATION.
//
// Reading a record: GROUP_ID is trimmed on both sides and UWI on the right; the older layouts
// are read as written (no TEXT_RIGHT and TEXT_BOTTOM in 1.8 files, where they become 0; below
// 1.92 a left-aligned text gets -1 for both; LINE_STYLE from 6.0.0.0; the line thickness and
// ends from 9.0.0.4, else 1 and "y"); a TEXT_Y of one character that is no digit becomes 0; and
// the record is renumbered: the first record of a well and group in a section gets one more
// than the largest ID the table holds for them, each further one the previous number plus 1.
class CRTFAnnotationSet : public CExtRecordset {
    DECLARE_DYNAMIC(CRTFAnnotationSet)
public:
    explicit CRTFAnnotationSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Writes GROUP_ID trimmed (the member keeps the trimmed text), or reads a record as above.
    void Serialize(CArchive& ar) override;
    // ID := one more than the largest ID of the record's well and group in the table (1 when
    // there is none or the table cannot be queried). A database error is shown and gives FALSE,
    // ID then keeps its text.
    BOOL AssignNextID() override;
    // Well, group and ID (quoted); empty without an ID.
    void BuildKeyFilter() override;
    // The import method when one is set, else 2.
    int GetImportMethod() override;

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
    // The wells and groups this section met: which first IDs need no query (AssignNextID).
    CImportedKeys m_importedKeys;

    // TRUE when the set reads a ZQ_ANNOTATION section: its records have the older table's 31
    // columns in every file version, and the line thickness and ends get their defaults. Set
    // before the first record is read or written.
    BOOL m_bOlderTableRecords = FALSE;

protected:
    const char* GetRecordOrder() const override;
};

// The set that reads a table section of this name into the database: for ZQ_ANNOTATION a
// CRTFAnnotationSet reading the older table's records (its rows go to ZQ_RTF_ANNOTATION), for
// any other table the class registered for it; NULL when there is none.
CExtRecordset* CreateAnnotationImportSet(const CString& tableName, CDatabase* database);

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
// decimals where the newer table has four. Its records are read and renumbered as those of
// CRTFAnnotationSet, without the line thickness and ends, and GROUP_ID is never trimmed.
class CAnnotationSet : public CExtRecordset {
    DECLARE_DYNAMIC(CAnnotationSet)
public:
    explicit CAnnotationSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // As CRTFAnnotationSet's, over ZQ_ANNOTATION.
    BOOL AssignNextID() override;
    void BuildKeyFilter() override;
    int GetImportMethod() override;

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
    // The wells and groups this section met: which first IDs need no query (AssignNextID).
    CImportedKeys m_importedKeys;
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
    // Reference, category and object type, always.
    void BuildKeyFilter() override;

    CString m_REF_ID;
    CString m_CATEGORY;
    CString m_OBJ_TYPE;
    CString m_REMARK;
};
