// The suite's shared libraries: system drawing symbols (ZQ_SYMBOL, whose rows name metafiles in
// the SYMBOL and SYMBOLM folders of the home directory), symbol references, choice lists,
// favourites and the geology dictionary.
#pragma once

#include "db/ExtRecordset.h"

#include "platform/core/Collections.h"

// ZQ_SYMBOL.
class CSymbolSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSymbolSet)
public:
    explicit CSymbolSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    // FILENAME loses its trailing white space after every exchange. UDC is read from files of
    // 10.0.0.8 on.
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Writing: LoadSymbolFiles, the columns, then both files' bytes (a missing file travels
    // empty, silently). Reading: the columns (an empty LONG_FORM becomes "\n") and both files'
    // bytes, which are then written to the SYMBOL and SYMBOLM folders (WriteEmbeddedFile asks
    // before a differing drawing is replaced), before the record's duplicate check.
    void Serialize(CArchive& ar) override;
    // FALSE (skip) when a symbol of the same short form and category is stored already.
    BOOL AcceptImportedRecord() override;
    // Reads the file FILENAME of each symbol folder; a missing file leaves its array empty.
    void LoadSymbolFiles();

    CString m_SHORT_FORM;
    CString m_CATEGORY;
    CString m_LONG_FORM;
    CString m_FILENAME;
    CDecimalString m_ORIGINAL_SCALE;
    CDecimalString m_WIDTH;
    CDecimalString m_HEIGHT;
    CString m_REPEATABLE;
    CDecimalString m_MIN_SCREEN_SCALE;
    CDecimalString m_MIN_PRINTER_SCALE;
    CString m_ALIGNMENT;
    CString m_SCALING_X;
    CString m_SCALING_Y;
    CString m_BACKGROUND_COLOR;
    CString m_SYMBOL_TYPE;
    CString m_UDC;

    // The folders of the two symbol files (home directory + "\SYMBOL", + "\SYMBOLM"), set by the
    // creator, and the contents of the current symbol's file in each.
    CString m_strSymbolFolder;
    CString m_strSymbolMFolder;
    CByteArray m_SymbolFile;
    CByteArray m_SymbolMFile;
};

// ZQ_SYMBOL_REFERENCE.
class CSymbolRefSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSymbolRefSet)
public:
    explicit CSymbolRefSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // FALSE (skip) when the referenced symbol (REF_SHORT_FORM, REF_CATEGORY) is referenced already.
    BOOL AcceptImportedRecord() override;

    CString m_REF_SHORT_FORM;
    CString m_REF_CATEGORY;
    CString m_CATEGORY;
    CString m_SHORT_FORM;
};

// ZQ_CHOICE_LIST.
class CChoiceListSet : public CExtRecordset {
    DECLARE_DYNAMIC(CChoiceListSet)
public:
    explicit CChoiceListSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    // UD is read from files of 2016.0.1.0 on.
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // FALSE for the "canstrat" and "wentworth" lists (never imported) and when an entry of the
    // same category and short form is stored already.
    BOOL AcceptImportedRecord() override;

    CString m_CATEGORY;
    CString m_SHORT_FORM;
    CString m_LONG_FORM;
    CDecimalString m_SEQ_NO;
    CString m_UD;
};

// ZQ_FAVORITES.
class CFavoritesSet : public CExtRecordset {
    DECLARE_DYNAMIC(CFavoritesSet)
public:
    explicit CFavoritesSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // Always empty.
    void BuildKeyFilter() override;

    CString m_LONG_FORM;
    CString m_SHORT_FORM;
    CString m_CATEGORY;
};

// ZQ_GEOLOGY_DICTIONARY.
class CGeologyDictSet : public CExtRecordset {
    DECLARE_DYNAMIC(CGeologyDictSet)
public:
    explicit CGeologyDictSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // SHORT_FORM, when it is set.
    void BuildKeyFilter() override;
    // The import method when it is 1 or more, else 2.
    int GetImportMethod() override;

    CString m_SHORT_FORM;
    CString m_LONG_FORM;
    CString m_CATEGORY;
    CString m_STYLE;
};
