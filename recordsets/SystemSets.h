// The system tables: the database's setup record, the ID sequences, the per-well access-control
// list and the system options. None of them is exported or imported.
#pragma once

#include "db/DecimalString.h"
#include "db/ExtRecordset.h"

// ZQ_SYSTEM_SETUP: the data-model version, installation and storage units of the database.
class CSystemSetupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSystemSetupSet)
public:
    explicit CSystemSetupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_ZQDM_VERSION_NO;
    TIMESTAMP_STRUCT m_INSTALL_DATE{};
    CString m_INSTALL_SITE;
    CString m_INSTALL_STATUS;
    CString m_MEASURE_UNITS;
    CString m_STATION_ID;
};

// ZQ_SEQUENCE: named ID sequences.
class CSequenceSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSequenceSet)
public:
    explicit CSequenceSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_ID;
    CString m_NAME;
    CDecimalString m_NEXT_VALUE;
    CDecimalString m_MIN_VALUE;
    CDecimalString m_MAX_VALUE;
    CDecimalString m_INC_VALUE;
};

// ZQ_ACCESS_CONTROL_LIST: who may do what with which well.
class CAccessCtlListSet : public CExtRecordset {
    DECLARE_DYNAMIC(CAccessCtlListSet)
public:
    explicit CAccessCtlListSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_AC_GRANTEE_ID;
    CString m_AC_OBJECT_ID;
    CString m_AC_PERMISSION;
};

// The access-control list joined with the wells; the join condition is the filter its user sets.
class CAccCtlWellSet : public CExtRecordset {
    DECLARE_DYNAMIC(CAccCtlWellSet)
public:
    explicit CAccCtlWellSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_AC_GRANTEE_ID;
    CString m_AC_OBJECT_ID;
    CString m_AC_PERMISSION;
    CString m_WELL_NAME;
};

// The distinct grantees of the access-control list.
class CAccCtlGranteeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CAccCtlGranteeSet)
public:
    explicit CAccCtlGranteeSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_AC_GRANTEE_ID;
};

// ZQ_SYSTEM_OPTION: named options holding a text or a number.
class CSystemOptionSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSystemOptionSet)
public:
    explicit CSystemOptionSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CDecimalString m_ID;
    CString m_NAME;
    CString m_STRING_OPTION;
    CDecimalString m_NUMBER_OPTION;
};
