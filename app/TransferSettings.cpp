// Settings read by the transfer dialogs.
#include "app/TransferSettings.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/WinApp.h"

CString AfxGetSetting(const char* section, const char* key, const char* defaultValue) {
    CWinApp* app = AfxGetApp();
    // Without an application object the default comes back unchanged, and AfxWriteSetting likewise
    // writes nothing.
    return app ? app->GetProfileString(section, key, defaultValue) : CString(defaultValue);
}

int AfxGetSettingInt(const char* section, const char* key, int defaultValue) {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(section, key, defaultValue)) : defaultValue;
}

void AfxWriteSetting(const char* section, const char* key, const char* value) {
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section, key, value);
}

CString AfxGetHomeDirectory() {
    CString home = AfxGetSetting("General", "Home Directory", "");
    // Strips one backslash only: "C:\Data\" gives "C:\Data", while a trailing "/" stays.
    if (!home.IsEmpty() && home[home.GetLength() - 1] == '\\')
        home = home.Left(home.GetLength() - 1);
    return home;
}

// The home directory is read on every call, even when an export directory is set.
CString AfxGetExportDirectory() { return AfxGetSetting("General", "Export Directory", AfxGetHomeDirectory()); }

CString AfxJoinFolder(const CString& folder, const CString& name) {
    if (folder.IsEmpty())
        return name;
    char last = folder[folder.GetLength() - 1];
    // "out" and "a.txt" give "out\a.txt"; "out/" and "a.txt" give "out/a.txt".
    return (last == '\\' || last == '/') ? folder + name : folder + "\\" + name;
}

void AfxShowHelpTopic(CWnd* owner, const CString& topic) {
    CWinApp* app = AfxGetApp();
    // The topic is appended straight to the help file path, so it carries its own "::/" separator;
    // without an application object only the topic is passed.
    HtmlHelp(owner ? owner->m_hWnd : nullptr, (app ? app->m_pszHelpFilePath : CString()) + topic, HH_DISPLAY_TOPIC);
}
