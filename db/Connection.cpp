// CDynaDatabase, CDynaRecordset and CDataSource.
#include "db/Connection.h"

#include "db/ShowMessage.h"

IMPLEMENT_DYNAMIC(CDynaDatabase, CDatabase)
IMPLEMENT_DYNAMIC(CDynaRecordset, CRecordset)
IMPLEMENT_DYNAMIC(CDataSource, CDynaDatabase)

CDynaDatabase::CDynaDatabase() : m_bUseDynaset(TRUE) {}

BOOL CDynaDatabase::Open(const char* dsn, BOOL exclusive, BOOL readOnly, const char* connect,
                         BOOL useCursorLib)
{
    return CDatabase::Open(dsn, exclusive, readOnly, connect, useCursorLib);
}

BOOL CDynaDatabase::SafeExecuteSQL(const char* sql, BOOL quiet)
{
    try {
        ExecuteSQL(sql);
        return TRUE;
    } catch (CDBException& e) {
        if (!quiet)
            ShowMessage(nullptr, e.m_strError + "\n" + e.m_strStateNativeOrigin, "", MB_OK);
        return FALSE;
    }
}

CDynaRecordset::CDynaRecordset(CDatabase* database) : CRecordset(database) {}

BOOL CDynaRecordset::Open(UINT openType, const char* sql, DWORD options)
{
    return CRecordset::Open(openType, sql, options);
}

CDataSource::CDataSource() : m_henv(nullptr)
{
    // The handle goes into a local first, so m_henv stays null unless Check accepts the return
    // code.
    HENV env = nullptr;
    if (!Check(AfxSqlAllocEnv(&env)))
        AfxThrowMemoryException();
    m_henv = env;
}

CDataSource::~CDataSource()
{
    // The handle is public and starts out null, so it is freed only when set.
    if (m_henv != nullptr)
        AfxSqlFreeEnv(m_henv);
}

BOOL CDataSource::GetFirstDataSource(CString& entry, CString* pName)
{
    return GetDataSource(entry, pName, SQL_FETCH_FIRST);
}

BOOL CDataSource::GetNextDataSource(CString& entry, CString* pName)
{
    return GetDataSource(entry, pName, SQL_FETCH_NEXT);
}

BOOL CDataSource::GetDataSource(CString& entry, CString* pName, UWORD direction)
{
    if (m_henv == nullptr)
        return FALSE;
    // The buffer sizes are passed to the call, which limits what it writes into them. Starting
    // both buffers as "" means a buffer the call leaves untouched still reads as an empty string.
    char dsn[32] = "";
    char description[255] = "";
    RETCODE r = AfxSqlDataSources(m_henv, direction, dsn, sizeof dsn, description, sizeof description);
    // The end of the list is tested before Check, so running past the last source returns FALSE
    // instead of raising.
    if (r == SQL_NO_DATA)
        return FALSE;
    if (!Check(r))
        AfxThrowEnvironmentException(r, m_henv);
    // For example, the name "Wells" with the description "SQL Server" gives "Wells (SQL Server)".
    entry = CString(dsn) + " (" + description + ")";
    if (pName)
        *pName = CString(dsn);
    return TRUE;
}
