// A well's own drawing symbols (ZQ_WELL_SYMBOL), their choice-list entries and references, and
// the staging table through which a well's symbols travel in an export file
// (ZQ_WELL_SYMBOL_STAGING). A well-specific symbol's files lie in a subfolder named by the UWI
// of the SYMBOL and SYMBOLM folders.
#pragma once

#include "db/ExtRecordset.h"

#include "platform/core/Collections.h"

// ZQ_WELL_SYMBOL_STAGING.
class CWellSymbolStagingSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellSymbolStagingSet)
public:
    explicit CWellSymbolStagingSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    // FILENAME loses its trailing white space after every exchange.
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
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
    CString m_WELL_SPECIFIC;   // "YES" for a symbol of the well's own, "NO" for a system symbol

    // The SYMBOL and SYMBOLM folders, set by the creator, and the contents of the current
    // symbol's file in each.
    CString m_strSymbolFolder;
    CString m_strSymbolMFolder;
    CByteArray m_SymbolFile;
    CByteArray m_SymbolMFile;
};

// ZQ_WELL_SYMBOL.
class CWellSymbolSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellSymbolSet)
public:
    explicit CWellSymbolSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    // FILENAME loses its trailing white space after every exchange.
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
    CString m_LONG_FORM;
    CString m_SHORT_FORM;
    CString m_CATEGORY;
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

    // As in the staging set; no operation of the system sets the folders of this class.
    CString m_strSymbolFolder;
    CString m_strSymbolMFolder;
    CByteArray m_SymbolFile;
    CByteArray m_SymbolMFile;
};

// ZQ_WELL_SYMBOL_REFERENCE.
class CWellSymbolRefSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellSymbolRefSet)
public:
    explicit CWellSymbolRefSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
    CString m_REF_SHORT_FORM;
    CString m_REF_CATEGORY;
    CString m_CATEGORY;
    CString m_SHORT_FORM;
};

// ZQ_WELL_CHOICE_LIST.
class CWellChoiceSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellChoiceSet)
public:
    explicit CWellChoiceSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_UWI;
    CString m_CATEGORY;
    CString m_SHORT_FORM;
    CString m_LONG_FORM;
    CDecimalString m_SEQ_NO;
};
