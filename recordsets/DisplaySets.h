// Table classes for display types, fonts and graphics of the log display that hang from no
// configuration: named colours (ZQ_COLOR_TYPE), layer types (ZQ_LAYER_TYPE), stored rich-text
// character formats (ZQ_RCH_FONTS) and pictures placed in a well's log (ZQ_GRAPHICS).
#pragma once

#include "db/ExtRecordset.h"
#include "recordsets/ImportedKeys.h"

#include "platform/ui/RichText.h"

// CColorTypeSet (table ZQ_COLOR_TYPE): named colours.
class CColorTypeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CColorTypeSet)
public:
    explicit CColorTypeSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // "ID = '<ID>'"; empty without an ID.
    void BuildKeyFilter() override;
    // The next value of the sequence "COLOR" (ZQ_SEQUENCE), which is advanced by one.
    BOOL AssignNextID() override;

    CDecimalString m_ID;
    CString m_NAME;
    CDecimalString m_RED;
    CDecimalString m_GREEN;
    CDecimalString m_BLUE;
};

// CLayerTypeSet (table ZQ_LAYER_TYPE): named layer types.
class CLayerTypeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLayerTypeSet)
public:
    explicit CLayerTypeSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // "ID = '<ID>'"; empty without an ID.
    void BuildKeyFilter() override;
    // The next value of the sequence "DOC LAYER TYPE" (ZQ_SEQUENCE), which is advanced by one.
    BOOL AssignNextID() override;

    CDecimalString m_ID;
    CString m_NAME;
};

// CRichFontSet (table ZQ_RCH_FONTS): character formats of rich text, one per well and type; the
// numeric columns are the members of the rich-edit character format.
class CRichFontSet : public CExtRecordset {
    DECLARE_DYNAMIC(CRichFontSet)
public:
    explicit CRichFontSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Files before 9.0.0.7 carry no fields and leave the record as it is.
    void Serialize(CArchive& ar) override;
    // "UWI = '<UWI>'" and " AND TYPE = '<TYPE>'" when there is a type; empty without a UWI.
    void BuildKeyFilter() override;
    // The record as a character format and back; UWI, TYPE and the spare columns take no part.
    // A face name longer than 31 characters is cut.
    BOOL GetCharFormat(CHARFORMAT2* format);
    BOOL SetCharFormat(const CHARFORMAT2* format);

    CString m_UWI;
    CString m_TYPE;
    CDecimalString m_CB_SIZE;
    CDecimalString m_MASK;
    CDecimalString m_EFFECTS;
    CDecimalString m_HEIGHT;
    CDecimalString m_OFFSET;
    CDecimalString m_TXT_CLR;
    CDecimalString m_CHAR_SET;
    CDecimalString m_PITCH;
    CString m_FAMILY;
    CDecimalString m_WEIGHT;
    CDecimalString m_SPACING;
    CDecimalString m_BK_CLR;
    CDecimalString m_LCID;
    CDecimalString m_STYLE;
    CDecimalString m_KERN;
    CDecimalString m_UNDERLINE;
    CDecimalString m_ANIM;
    CDecimalString m_AUTH;
    CDecimalString m_NUM1;
    CDecimalString m_NUM2;
    CDecimalString m_NUM3;
    CDecimalString m_NUM4;
    CString m_TXT1;
    CString m_TXT2;
    CString m_TXT3;
    CString m_TXT4;
};

// CGraphicsSet (table ZQ_GRAPHICS): pictures placed in a well's log at a depth; the picture is the
// long binary GRAPHIC (no block at construction). While m_bFetchLongBinary is FALSE a fetch leaves
// GRAPHIC alone, so counting rows does not read the pictures.
class CGraphicsSet : public CExtRecordset {
    DECLARE_DYNAMIC(CGraphicsSet)
public:
    explicit CGraphicsSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record carries the picture before REMARK. Files before 5.0 carry no fields (GROUP_ID
    // "0", GRAPHICS_POSX 0); 5.0 files have three unused texts and no group; GRAPHICS_POSX comes
    // from 10.0.0.14 on.
    void Serialize(CArchive& ar) override;
    // "UWI = '<UWI>' AND GROUP_ID = '<GROUP_ID>'"; empty without a UWI.
    void BuildKeyFilter() override;
    // FALSE when the database already holds a graphic of the same well, group and top depth.
    BOOL AcceptImportedRecord() override;

    CString m_UWI;
    CString m_GROUP_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_SCALE;
    CDecimalString m_ALIGNMENT;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_LOCK_ASPECT;
    CDecimalString m_LOCK_BOTTOM;
    CString m_REMARK;
    CDecimalString m_GRAPHICS_POSX;
    CLongBinary m_GRAPHIC;
    // The wells, groups and depths this section met: which records need no twin query.
    CImportedKeys m_importedKeys;

protected:
    const char* GetRecordOrder() const override { return "GRAPHIC REMARK GRAPHICS_POSX"; }
};
