// CWinApp: the application object's services that the rest of the system reaches through
// AfxGetApp(): its name and its profile, the settings file whose path m_pszProfileName names.
// The profile functions follow the private-profile rules of platform/core/Profile.h (no caching,
// names without regard to case). Without an application object (a library test) AfxGetApp()
// returns NULL, and callers take their defaults.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CWnd;

class CWinApp : public CObject {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application object registers itself as AfxGetApp() for its lifetime.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The value of the key in the settings file, or the default when there is no settings file,
    // section or key.
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue);
    // FALSE when there is no settings file or the write failed.
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    BOOL WriteProfileInt(const char* section, const char* entry, int value);

    CString m_strAppName;
    CString m_pszProfileName;   // path of the settings file (native path); empty: none
    CString m_pszHelpFilePath;
    CWnd* m_pMainWnd = nullptr; // the main window, when the program has one (it is not owned)
};

CWinApp* AfxGetApp();
// The application's main window; NULL without an application object or a main window.
CWnd* AfxGetMainWnd();
