// The ODBC handle types, return codes and SQL type codes that the public headers of the database
// layer and the table classes use, without the driver manager's own headers (those are included
// only inside platform/odbc, by OdbcApi.h). The values are the ODBC standard's; each macro is
// written exactly as the driver manager's headers write it, so both can be seen in one unit.
#pragma once

#include "platform/core/WinTypes.h"

typedef void* HENV;
typedef void* HDBC;
typedef void* HSTMT;
typedef signed short RETCODE;
typedef unsigned short UWORD;
typedef short SWORD;

// Return codes.
#define SQL_NULL_DATA             (-1)
#define SQL_SUCCESS                0
#define SQL_SUCCESS_WITH_INFO      1
#define SQL_NO_DATA              100
#define SQL_ERROR                 (-1)
#define SQL_INVALID_HANDLE        (-2)
#define SQL_NTS                   (-3)

// SQL data types (the column type argument of the field-exchange functions).
#define SQL_CHAR            1
#define SQL_NUMERIC         2
#define SQL_DECIMAL         3
#define SQL_INTEGER         4
#define SQL_SMALLINT        5
#define SQL_FLOAT           6
#define SQL_REAL            7
#define SQL_DOUBLE          8
#define SQL_VARCHAR        12
#define SQL_TYPE_TIMESTAMP 93
#define SQL_LONGVARCHAR                         (-1)
#define SQL_LONGVARBINARY                       (-4)

// Fetch orientations of CRecordset::Move and of the data-source listing.
#define SQL_FETCH_NEXT      1
#define SQL_FETCH_FIRST     2
#define SQL_FETCH_LAST      3
#define SQL_FETCH_PRIOR     4
#define SQL_FETCH_ABSOLUTE  5
#define SQL_FETCH_RELATIVE  6
