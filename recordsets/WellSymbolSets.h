// A well's own drawing symbols (ZQ_WELL_SYMBOL), their choice-list entries and references, and
// the staging table through which a well's symbols travel in an export file
// (ZQ_WELL_SYMBOL_STAGING). A well-specific symbol's files lie in a subfolder named by the UWI
// of the SYMBOL and SYMBOLM folders.
#pragma once

#include "db/ExtRecordset.h"

#include "platform/core/Collections.h"

#include <vector>

class CSymbolDesc;
class CSymbolSet;
class CWellSymbolSet;

// A staged symbol's two drawings as read from an export record, held until they may be written.
struct CHeldDrawings {
    CString uwi;
    CString fileName;
    CByteArray symbol;
    CByteArray symbolM;
};

// ZQ_WELL_SYMBOL_STAGING.
class CWellSymbolStagingSet : public CExtRecordset {
    DECLARE_DYNAMIC(CWellSymbolStagingSet)
public:
    explicit CWellSymbolStagingSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    // FILENAME loses its trailing white space after every exchange.
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Writing: LoadSymbolFiles(FALSE), the columns, both files' bytes; then, when the SYMBOL file
    // was not found, an "Export Error" box (the record stays in the section). Reading: the
    // columns and both files' bytes, written into the UWI's subfolder of each symbol folder
    // whatever WELL_SPECIFIC says; a SYMBOL copy that cannot be written is reported once
    // ("Import Error - User Defined Symbols"), and the row is stored all the same. With
    // m_pHeldDrawings set, the drawings are added there instead and nothing is written.
    void Serialize(CArchive& ar) override;
    // Writes m_SymbolFile and m_SymbolMFile into the UWI's subfolders as reading a record does.
    void WriteSymbolFiles();

    // Reads FILENAME of each symbol folder: from the UWI's subfolder when `wellFolder` is TRUE or
    // WELL_SPECIFIC is exactly "YES", else from the folder itself. A missing file leaves its
    // array empty.
    void LoadSymbolFiles(BOOL wellFolder);
    // Delete the UWI's copy of FILENAME in the SYMBOL / SYMBOLM folder; failures are ignored.
    void RemoveSymbolFile();
    void RemoveSymbolMFile();
    // Fill the current (new) record: from a collected symbol (UWI = its well when it has one,
    // else `uwi`; WELL_SPECIFIC "YES" for a well's own symbol, else "NO"), from a system symbol
    // (UWI = `uwi`, "NO") or from a well symbol (its UWI, "YES"). Folders and files stay as they are.
    void CopyFrom(const CSymbolDesc& item, const CString& uwi);
    void CopyFrom(const CSymbolSet& symbol, const CString& uwi);
    void CopyFrom(const CWellSymbolSet& symbol);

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
    // Where records read keep their drawings (not owned), or NULL to write them as they are read.
    std::vector<CHeldDrawings>* m_pHeldDrawings = nullptr;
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
    // The columns (SHORT_FORM, CATEGORY, LONG_FORM after UWI), then the bytes of FILENAME in each
    // symbol folder, read when writing and written back when reading. Without folders no file
    // is touched (empty arrays go out; arrays read are dropped).
    void Serialize(CArchive& ar) override;
    // Fills the current (new) record from a staging row; UWI = `uwi` when it is set, else the
    // row's. Folders and files stay as they are.
    void CopyFrom(const CWellSymbolStagingSet& staging, const CString& uwi);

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

protected:
    const char* GetRecordOrder() const override { return "SHORT_FORM CATEGORY LONG_FORM"; }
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
