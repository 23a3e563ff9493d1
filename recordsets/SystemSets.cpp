/*
 * Binds the system tables to record classes: each constructor calls InitColumns, each
 * GetDefaultSQL names the table or tables the select reads, and each DoFieldExchange binds its
 * columns, all as output columns, in the order given. A namespace-scope initializer runs during
 * static initialization and gives the post-connect check a factory for CSystemSetupSet and an
 * accessor for its version field. That check can then read ZQ_SYSTEM_SETUP without this class
 * being known to it. Plain tables are registered with REGISTER_TABLE_CLASS; the join and the
 * DISTINCT query use REGISTER_QUERY_CLASS.
 */
#include "recordsets/SystemSets.h"

#include "db/PostConnect.h"
#include "recordsets/Catalog.h"

namespace {

// The post-connect check reads the setup table through this class.
const bool g_setupAccessRegistered = [] {
    // The registration happens as a side effect of initializing the bool, so it is done before
    // main starts; the bool's value is not read in this file.
    SetSystemSetupSetAccess({
        [](CDatabase* database) -> CExtRecordset* { return new CSystemSetupSet(database); },
        [](CExtRecordset& set) -> const CString& {
            // Precondition: set must really be a CSystemSetupSet, such as one made by the factory
            // above, because the cast is unchecked. The returned reference points into that set
            // and is valid only while the set lives.
            return static_cast<CSystemSetupSet&>(set).m_ZQDM_VERSION_NO;
        },
    });
    return true;
}();

} // namespace

// ZQ_SYSTEM_SETUP

IMPLEMENT_DYNAMIC(CSystemSetupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSystemSetupSet)

CSystemSetupSet::CSystemSetupSet(CDatabase* database)
    : CExtRecordset(database)
{
    // Every column starts empty before the first Open or exchange.
    InitColumns();
}

CString CSystemSetupSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CSystemSetupSet::GetDefaultSQL() { return "ZQ_SYSTEM_SETUP"; }

void CSystemSetupSet::DoFieldExchange(CFieldExchange* pFX)
{
    // Every binding in this file is an output column; none of these sets binds parameters.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "ZQDM_VERSION_NO", m_ZQDM_VERSION_NO);
    // INSTALL_DATE goes through RFX_ExtDate into a zero-initialized TIMESTAMP_STRUCT; it is the
    // only field here that is not text or decimal.
    RFX_ExtDate(pFX, "INSTALL_DATE", m_INSTALL_DATE);
    RFX_ExtText(pFX, "INSTALL_SITE", m_INSTALL_SITE);
    RFX_ExtText(pFX, "INSTALL_STATUS", m_INSTALL_STATUS);
    RFX_ExtText(pFX, "MEASURE_UNITS", m_MEASURE_UNITS);
    RFX_ExtText(pFX, "STATION_ID", m_STATION_ID);
}

// ZQ_SEQUENCE

IMPLEMENT_DYNAMIC(CSequenceSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSequenceSet)

CSequenceSet::CSequenceSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSequenceSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CSequenceSet::GetDefaultSQL() { return "ZQ_SEQUENCE"; }

void CSequenceSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // ID is exchanged through the CDecimalString's raw text, so it moves exactly as the database
    // holds it. The other numbers use RFX_ExtDecimal with 0 decimal places.
    RFX_ExtText(pFX, "ID", m_ID.m_strText);
    RFX_ExtText(pFX, "NAME", m_NAME);
    RFX_ExtDecimal(pFX, "NEXT_VALUE", m_NEXT_VALUE, 0);
    RFX_ExtDecimal(pFX, "MIN_VALUE", m_MIN_VALUE, 0);
    RFX_ExtDecimal(pFX, "MAX_VALUE", m_MAX_VALUE, 0);
    RFX_ExtDecimal(pFX, "INC_VALUE", m_INC_VALUE, 0);
}

// ZQ_ACCESS_CONTROL_LIST

IMPLEMENT_DYNAMIC(CAccessCtlListSet, CExtRecordset)
REGISTER_TABLE_CLASS(CAccessCtlListSet)

CAccessCtlListSet::CAccessCtlListSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CAccessCtlListSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CAccessCtlListSet::GetDefaultSQL() { return "ZQ_ACCESS_CONTROL_LIST"; }

void CAccessCtlListSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "AC_GRANTEE_ID", m_AC_GRANTEE_ID);
    RFX_ExtText(pFX, "AC_OBJECT_ID", m_AC_OBJECT_ID);
    RFX_ExtText(pFX, "AC_PERMISSION", m_AC_PERMISSION);
}

// ZQ_ACCESS_CONTROL_LIST, ZQ_WELL

IMPLEMENT_DYNAMIC(CAccCtlWellSet, CExtRecordset)
REGISTER_QUERY_CLASS(CAccCtlWellSet)

CAccCtlWellSet::CAccCtlWellSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CAccCtlWellSet::GetDefaultConnect() { return kTableDefaultConnect; }
// Both tables are listed with no join condition here, so Open without a filter pairing the rows
// returns every combination: 3 list rows and 4 wells give 12 rows.
CString CAccCtlWellSet::GetDefaultSQL() { return "ZQ_ACCESS_CONTROL_LIST, ZQ_WELL"; }

void CAccCtlWellSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "AC_GRANTEE_ID", m_AC_GRANTEE_ID);
    RFX_ExtText(pFX, "AC_OBJECT_ID", m_AC_OBJECT_ID);
    RFX_ExtText(pFX, "AC_PERMISSION", m_AC_PERMISSION);
    RFX_ExtText(pFX, "WELL_NAME", m_WELL_NAME);
}

// DISTINCT AC_GRANTEE_ID of ZQ_ACCESS_CONTROL_LIST

IMPLEMENT_DYNAMIC(CAccCtlGranteeSet, CExtRecordset)
REGISTER_QUERY_CLASS(CAccCtlGranteeSet)

CAccCtlGranteeSet::CAccCtlGranteeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CAccCtlGranteeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CAccCtlGranteeSet::GetDefaultSQL() { return "ZQ_ACCESS_CONTROL_LIST"; }

void CAccCtlGranteeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The column name carries DISTINCT, so it opens the select list and each grantee comes back
    // once. This holds only while it is the set's sole column.
    RFX_ExtText(pFX, "DISTINCT AC_GRANTEE_ID", m_AC_GRANTEE_ID);
}

// ZQ_SYSTEM_OPTION

IMPLEMENT_DYNAMIC(CSystemOptionSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSystemOptionSet)

CSystemOptionSet::CSystemOptionSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSystemOptionSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CSystemOptionSet::GetDefaultSQL() { return "ZQ_SYSTEM_OPTION"; }

void CSystemOptionSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "ID", m_ID.m_strText);
    RFX_ExtText(pFX, "NAME", m_NAME);
    RFX_ExtText(pFX, "STRING_OPTION", m_STRING_OPTION);
    // NUMBER_OPTION, like ID, is exchanged as its raw text rather than as a formatted decimal.
    RFX_ExtText(pFX, "NUMBER_OPTION", m_NUMBER_OPTION.m_strText);
}
