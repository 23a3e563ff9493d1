// Table classes for two depth-interval tables of a well apart from the lithology logs: NBR symbols
// (ZQ_NBR_SYMBOL) and oil stains (ZQ_OIL_STAINS).
#pragma once

#include "db/ExtRecordset.h"

// CNBRSymbolSet (table ZQ_NBR_SYMBOL): drawing symbols placed over a depth interval at a horizontal
// position, with an abundance.
class CNBRSymbolSet : public CExtRecordset {
    DECLARE_DYNAMIC(CNBRSymbolSet)
public:
    explicit CNBRSymbolSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Reading gives an empty SHORT_FORM, then an empty LONG_FORM, the placeholder "MT".
    void Serialize(CArchive& ar) override;
    // UWI and both depths; empty unless both depths are set.
    void BuildKeyFilter() override;
    // Every record read is stored.
    BOOL AcceptImportedRecord() override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_POS_X;
    CString m_LONG_FORM;
    CString m_SHORT_FORM;
    CString m_CATEGORY;
    CDecimalString m_ABUNDANCE;
    CString m_BED_RESTRICTED;
    CString m_IS_GENERIC;
};

// COilStainSet (table ZQ_OIL_STAINS): oil stains.
class COilStainSet : public CExtRecordset {
    DECLARE_DYNAMIC(COilStainSet)
public:
    explicit COilStainSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Files before 5.0 carry no oil stains: such a record reads nothing and stays empty. An empty
    // TYPE read from a newer file becomes "None".
    void Serialize(CArchive& ar) override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CDecimalString m_COLOR;
    CString m_TYPE;
    CDecimalString m_GROUP_ID;
};
