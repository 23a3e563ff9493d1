/*
 * Creates a new database on an open connection and opens SQLite files through the ODBC driver.
 * CreateEmptyDatabase runs CreateSchema and then inserts the setup row, all in one transaction.
 * FindSqliteDriver finds the driver library whose path OpenSqliteFile puts into the connection
 * text.
 */
#include "tools/NewDatabase.h"

#include "tools/SchemaSql.h"

#include "db/PostConnect.h"
#include "recordsets/SystemSets.h"

#include "platform/core/Exceptions.h"
#include "platform/odbc/Database.h"

#include <ctime>
#include <glob.h>

void CreateEmptyDatabase(CDatabase& database, const CString& measureUnits, const CString& site)
{
    database.BeginTrans();
    try {
        CreateSchema(database);
        CSystemSetupSet setup(&database);
        // A filter that no row can match lets the dynaset open without fetching anything before
        // AddNew.
        setup.m_strFilter = "1 = 2";
        setup.Open(CRecordset::dynaset);
        setup.AddNew();
        setup.m_ZQDM_VERSION_NO = ACCEPTED_DATA_MODEL_VERSION;
        setup.m_MEASURE_UNITS = measureUnits;
        setup.m_INSTALL_SITE = site;
        setup.m_INSTALL_STATUS = "NEW";
        std::time_t now = std::time(nullptr);
        std::tm today{};
        localtime_r(&now, &today);
        // The tm fields are offsets: tm_year counts from 1900 and tm_mon from 0, so both are
        // shifted before storing.
        setup.m_INSTALL_DATE.year = static_cast<decltype(setup.m_INSTALL_DATE.year)>(today.tm_year + 1900);
        setup.m_INSTALL_DATE.month = static_cast<decltype(setup.m_INSTALL_DATE.month)>(today.tm_mon + 1);
        setup.m_INSTALL_DATE.day = static_cast<decltype(setup.m_INSTALL_DATE.day)>(today.tm_mday);
        setup.Update();
        setup.Close();
    } catch (CException&) {
        // The schema statements and the row are undone together, and the original exception
        // reaches the caller.
        database.Rollback();
        throw;
    }
    database.CommitTrans();
}

CString FindSqliteDriver()
{
    glob_t found{};
    CString path;
    // A glob failure or no match leaves the path empty. With several matches, only the first is
    // used.
    if (glob("/usr/lib/*/odbc/libsqlite3odbc.so", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[0];
    globfree(&found);
    return path;
}

void OpenSqliteFile(CDatabase& database, const CString& path, const CString& driver)
{
    // The driver reads values up to the next ";" (no braces), so neither may hold one.
    if (path.Find(';') >= 0 || driver.Find(';') >= 0 || driver.IsEmpty())
        AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL, "a path with \";\" cannot be handed to the driver");
    const CString connect = "ODBC;DRIVER=" + driver + ";Database=" + path + ";";
    if (!database.Open(nullptr, FALSE, FALSE, connect, FALSE))
        AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL, "the database " + path + " could not be opened");
}
