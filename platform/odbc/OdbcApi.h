// Private to platform/odbc: the driver manager's headers, included in one place. Their
// TIMESTAMP_STRUCT is renamed so that it does not clash with the system's own record of the same
// layout (platform/core/Timestamp.h), and their stand-ins for Windows types are switched off in
// favour of platform/core/WinTypes.h.
#pragma once

#include "platform/core/Timestamp.h"
#include "platform/core/WinTypes.h"
#include "platform/odbc/OdbcTypes.h"

#define ALREADY_HAVE_WINDOWS_TYPE
#define FAR
#define CALLBACK
#define SQL_API
typedef void* HWND;
typedef char CHAR;
typedef unsigned short WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef DWORD* LPDWORD;
typedef void* HINSTANCE;
typedef unsigned char UCHAR;
typedef signed char SCHAR;
typedef SCHAR SQLSCHAR;
typedef int SDWORD;
typedef unsigned int UDWORD;
typedef signed long SLONG;
typedef signed short SSHORT;
typedef double SDOUBLE;
typedef double LDOUBLE;
typedef float SFLOAT;
typedef void* PTR;
typedef void* SQLHWND;

#define tagTIMESTAMP_STRUCT sql_tagTIMESTAMP_STRUCT
#define TIMESTAMP_STRUCT SQL_TIMESTAMP_STRUCT_RAW
#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>
#undef TIMESTAMP_STRUCT
#undef tagTIMESTAMP_STRUCT

static_assert(sizeof(SQL_TIMESTAMP_STRUCT_RAW) == sizeof(TIMESTAMP_STRUCT), "same layout");
static_assert(sizeof(SQLHANDLE) == sizeof(HDBC), "handles are pointers");
