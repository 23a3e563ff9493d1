// The connect texts the program builds from what a user typed or a calling program left in the
// settings file. Values go in as values: a value that could be read as more attributes (";", "{",
// "}") or whose blanks at either end would be lost is put between braces, with "}" doubled; a data
// source name that could carry attributes of its own is refused before any connect.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// One attribute value as it goes into a connect text.
CString AfxConnectValue(const CString& value);

// A password as it goes into a connect text: braced as above whenever it holds anything but
// letters and digits. PostgreSQL's driver decodes "+" and "%xx" in a bare password and takes a
// braced one as typed (it reads braces around the password only: a user ID stays bare unless it
// must be braced as above).
CString AfxConnectPassword(const CString& password);

// "ODBC;UID=<user>;PWD=<password>" with the user ID through AfxConnectValue and the password
// through AfxConnectPassword.
CString AfxBuildConnectText(const CString& userID, const CString& password);

// FALSE when the name contains any of ; { } [ ] =, which the driver manager would read as
// attributes or sections; such a name is never opened.
BOOL AfxIsSafeDataSourceName(const CString& dsn);
