// An empty database of the suite: every table with its indexes, the SQL functions of the DBMS,
// and the one ZQ_SYSTEM_SETUP row without which the program refuses the connection ("Missing
// Database Setup."), carrying the data model version the program accepts. Used by the
// xfer_new_db tool, the demo database and the tests.
#pragma once

#include "platform/core/CString.h"

class CDatabase;

// Creates the schema and the setup row on an open connection to a database without the suite's
// tables, in one transaction; raises CDBException when the database refuses a statement (the
// transaction is then rolled back). `measureUnits` is "METRIC" or "IMPERIAL"; `site` names the
// installation.
void CreateEmptyDatabase(CDatabase& database, const CString& measureUnits, const CString& site);

// The SQLite ODBC driver library of the machine; empty when it is not installed.
CString FindSqliteDriver();

// Opens `database` on the SQLite file `path` (created when missing) through the driver;
// raises CDBException when the path cannot be handed to the driver or the driver refuses.
void OpenSqliteFile(CDatabase& database, const CString& path, const CString& driver);
