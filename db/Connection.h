// The connection classes between the platform's ODBC classes and the rest of the system:
// CDynaDatabase (the application's one connection, with the dynaset switch and SafeExecuteSQL),
// CDynaRecordset (the record-set layer below CExtRecordset) and CDataSource (a connection that
// also owns an environment handle and lists the machine's ODBC data sources).
#pragma once

#include "platform/odbc/Database.h"
#include "platform/odbc/Recordset.h"

class CDynaDatabase : public CDatabase {
    DECLARE_DYNAMIC(CDynaDatabase)
public:
    CDynaDatabase();

    // Exactly CDatabase::Open.
    BOOL Open(const char* dsn, BOOL exclusive = FALSE, BOOL readOnly = FALSE,
              const char* connect = "ODBC;", BOOL useCursorLib = TRUE) override;
    // Runs the statement with ExecuteSQL: TRUE when it completes. A database error is caught and,
    // unless quiet, shown in a message box without owner (the error text, "\n", the state text;
    // empty caption, OK button only); the result is then FALSE. Other exceptions pass through.
    virtual BOOL SafeExecuteSQL(const char* sql, BOOL quiet);

    // While TRUE (after construction), CExtRecordset::Open opens every set as a dynaset.
    BOOL m_bUseDynaset;
};

class CDynaRecordset : public CRecordset {
    DECLARE_DYNAMIC(CDynaRecordset)
public:
    explicit CDynaRecordset(CDatabase* database = nullptr);
    // Exactly CRecordset::Open.
    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char* sql = nullptr,
              DWORD options = none) override;
};

class CDataSource : public CDynaDatabase {
    DECLARE_DYNAMIC(CDataSource)
public:
    // Allocates the environment; raises CMemoryException when that fails.
    CDataSource();
    ~CDataSource() override;               // frees the environment

    // One SQLDataSources call each (first, then next): the entry becomes the data source name,
    // " (", its driver description and ")"; a name is cut to 31 characters and a description to
    // 254. FALSE, with the entry unchanged, when the list is exhausted or m_henv is 0; another
    // failure raises CDBException. `pName`, when given, receives the data source name alone.
    BOOL GetFirstDataSource(CString& entry, CString* pName = nullptr);
    BOOL GetNextDataSource(CString& entry, CString* pName = nullptr);

    HENV m_henv;

private:
    BOOL GetDataSource(CString& entry, CString* pName, UWORD direction);
};
