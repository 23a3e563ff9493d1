/*
 * Implements the application object. The constructor makes the newest instance the one that
 * AfxGetApp and AfxGetMainWnd return. The profile calls forward to the private-profile functions
 * with m_pszProfileName as the file, and return the default or FALSE when no file is set.
 * WriteProfileInt writes the number as decimal text.
 */
#include "platform/ui/WinApp.h"

#include "platform/core/Profile.h"

IMPLEMENT_DYNAMIC(CWinApp, CObject)

namespace {

CWinApp* g_pApp = nullptr;

} // namespace

CWinApp::CWinApp(const char* appName)
    : m_strAppName(appName)
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    // A later instance may have taken over the registration, so it is cleared only while it still
    // names this one.
    if (g_pApp == this)
        g_pApp = nullptr;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    if (m_pszProfileName.IsEmpty())
        return CString(defaultValue);
    return GetPrivateProfileString(section, entry, defaultValue, m_pszProfileName);
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    if (m_pszProfileName.IsEmpty())
        return static_cast<UINT>(defaultValue);
    return GetPrivateProfileInt(section, entry, defaultValue, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    if (m_pszProfileName.IsEmpty())
        return FALSE;
    return WritePrivateProfileString(section, entry, value, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    CString text;
    text.Format("%d", value);
    return WriteProfileString(section, entry, text);
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWnd* AfxGetMainWnd()
{
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}
