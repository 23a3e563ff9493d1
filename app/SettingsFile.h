// Where the settings file ZQGEOLOGY32.INI lives, resolved once at start-up. The file itself is
// read and written only through the application's profile operations (CWinApp), which read it
// again on every call; the section and key names every caller uses are stated here once.
#pragma once

#include "platform/core/CString.h"

#define SETTINGS_FILE_NAME "ZQGEOLOGY32.INI"
#define SETTINGS_FILE_ENV "ZQGEOLOGY32_INI"

// Section "General".
#define INI_GENERAL "General"
#define INI_PRINTER_SETTINGS_PATH "Printer Settings Path"
#define INI_DYNASET "Dynaset"
#define INI_CURSOR_LIB "CursorLib"
#define INI_DATABASE_NAME "Database Name"
#define INI_BACKUP_DATABASE "Backup Database"
#define INI_QUICK_DICTIONARY_LOAD "Quick Dictionary Load"

// Section "Data Transfer Parameters", written by the calling program, never by this one.
#define INI_TRANSFER "Data Transfer Parameters"
#define INI_TRANSFER_DSN "DSN"
#define INI_TRANSFER_SERVER "Database Server"
#define INI_TRANSFER_USER "UserID"
#define INI_TRANSFER_TYPE "Transfer Type"
#define INI_TRANSFER_PROJECT "Project"
#define INI_TRANSFER_LOG_TYPE "Log Type"
#define INI_TRANSFER_UWI "UWI"
#define INI_TRANSFER_WELL_NAME "Well Name"
#define INI_TRANSFER_BACKUP "Backup"
#define INI_TRANSFER_FILE "File Name"

// The folder of the running program (native path, ending in "/").
CString AfxGetProgramFolder();

// The settings file, the first that applies:
//   1. the file the environment variable ZQGEOLOGY32_INI names;
//   2. ZQGEOLOGY32.INI in the program folder (in any letter case) when it exists or the folder is
//      writable;
//   3. ZQGEOLOGY32.INI in ${XDG_CONFIG_HOME:-~/.config}/zqgeology, a folder private to the user
//      (mode 0700), made here when missing.
CString AfxResolveSettingsFile(const CString& programFolder);
