// Settings of the settings file that the Import and Export dialogs read, each stated once.
#pragma once

#include "platform/core/CString.h"

class CWnd;

// A value of the settings file (AfxGetApp's profile); the default without one.
CString AfxGetSetting(const char* section, const char* key, const char* defaultValue);
int AfxGetSettingInt(const char* section, const char* key, int defaultValue);
void AfxWriteSetting(const char* section, const char* key, const char* value);

// "General"/"Home Directory" (default empty), less one trailing "\".
CString AfxGetHomeDirectory();

// "General"/"Export Directory": the folder of the export files (default the home directory).
CString AfxGetExportDirectory();

// The folder text joined to a name: a separator is added only when the folder is not empty and
// does not end with one ("\" or "/").
CString AfxJoinFolder(const CString& folder, const CString& name);

// The help topic a dialog asks for on F1 ("::/Chapter One-File Menu.htm#o>..."), shown in the
// application's help file by the installed help viewer with the dialog as owner.
void AfxShowHelpTopic(CWnd* owner, const CString& topic);
