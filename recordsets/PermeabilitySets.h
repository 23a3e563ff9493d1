// Permeability rock types of a well by depth interval: the core typing with the share of each of
// six rock types (ZQ_CORE_PERMEABILITY) and one permeability type per interval
// (ZQ_GEO_PERMEABILITY). Files before 5.1.1 carry no fields for their records, which then
// store nothing. Rows are matched by the set's own filter.
#pragma once

#include "db/ExtRecordset.h"

// ZQ_CORE_PERMEABILITY.
class CCorePermeabilitySet : public CExtRecordset {
    DECLARE_DYNAMIC(CCorePermeabilitySet)
public:
    explicit CCorePermeabilitySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_GROUP_ID;
    CDecimalString m_A_TYPE_PCT;
    CDecimalString m_B_TYPE_PCT;
    CDecimalString m_C_TYPE_PCT;
    CDecimalString m_D_TYPE_PCT;
    CDecimalString m_ONE_TYPE_PCT;
    CDecimalString m_TWO_TYPE_PCT;
};

// ZQ_GEO_PERMEABILITY.
class CGeoPermeabilitySet : public CExtRecordset {
    DECLARE_DYNAMIC(CGeoPermeabilitySet)
public:
    explicit CGeoPermeabilitySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
    CString m_GROUP_ID;
    CString m_PERMEABILITY_TYPE;

protected:
    // The record carries the type before the group.
    const char* GetRecordOrder() const override { return "PERMEABILITY_TYPE GROUP_ID"; }
};
