// Settings of the settings file that the Import and Export dialogs read, each stated once.
#pragma once

#include "platform/core/CString.h"

#include <functional>

class CWnd;

// A value of the settings file (AfxGetApp's profile); the default without one.
CString AfxGetSetting(const char* section, const char* key, const char* defaultValue);
int AfxGetSettingInt(const char* section, const char* key, int defaultValue);
void AfxWriteSetting(const char* section, const char* key, const char* value);

// "General"/"Home Directory" (default empty), less one trailing "\".
CString AfxGetHomeDirectory();

// The folder text joined to a name: a separator is added only when the folder is not empty and
// does not end with one ("\" or "/").
CString AfxJoinFolder(const CString& folder, const CString& name);

// The help topic a dialog asks for on F1 ("::/Chapter One-File Menu.htm#o>..."), shown by the
// application's help service with the dialog as owner. The application installs the service at
// start-up; until then a request does nothing.
using CHelpTopicHandler = std::function<void(CWnd* owner, const CString& topic)>;
void AfxSetHelpTopicHandler(CHelpTopicHandler handler);
void AfxShowHelpTopic(CWnd* owner, const CString& topic);
