// The checks run once right after the application connected to a database: the database must
// have been set up for the suite, with the data-model version this program was built for.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CDatabase;
class CExtRecordset;

// The data-model version this program accepts.
#define ACCEPTED_DATA_MODEL_VERSION "2018"

// TRUE when the program may go on. FALSE after the user has been told why the database cannot be
// used ("Missing Database Setup." or "Failed to access <version> Database from 2018
// Application.\nPlease update your Database", caption "Security Error", stop icon) and the
// program has been told to end (PostQuitMessage). A call made while a check runs answers TRUE;
// without a connection the setup is missing. A database error while opening the setup table passes
// to the caller as CDBException.
BOOL CheckDatabaseAccess(CDatabase* database);

// The setup table's class lives with the other table classes, above this layer; its family
// registers how to make a set of it on a connection and where the set keeps the data-model
// version column (ZQDM_VERSION_NO).
struct SystemSetupSetAccess {
    CExtRecordset* (*create)(CDatabase* database);
    const CString& (*version)(CExtRecordset& set);
};
void SetSystemSetupSetAccess(const SystemSetupSetAccess& access);
