// The common file dialogs of the model: settings in, picked paths out, through the driver.
#include "platform/ui/FileDialog.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/UiDriver.h"

namespace {

// Either separator counts, so "C:\dir/name" splits after "dir/"; -1 when the path has neither.
int LastSeparator(const CString& path) {
    int slash = path.ReverseFind('/');
    int back = path.ReverseFind('\\');
    return slash > back ? slash : back;
}

CString& LastFolder() {
    static CString folder;
    return folder;
}

CString& LastBrowsedFolder() {
    static CString folder;
    return folder;
}

}  // namespace

CString AfxGetFileDialogFolder() { return LastFolder(); }

void AfxSetFileDialogFolder(const CString& folder) { LastFolder() = folder; }

// A piece is collected only when a "|" follows it, so text after the last "|" is dropped. For
// "Export files (*.exp) | *.exp ||" the pieces are "Export files (*.exp) ", " *.exp " and "",
// which give one trimmed pair.
std::vector<std::pair<CString, CString>> AfxParseFileFilter(const CString& filter) {
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        int bar = filter.Find('|', start);
        if (bar < 0)
            break;
        parts.push_back(filter.Mid(start, bar - start));
        start = bar + 1;
    }
    std::vector<std::pair<CString, CString>> pairs;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        CString description = parts[i];
        CString pattern = parts[i + 1];
        description.Trim();
        pattern.Trim();
        // A pair with both parts empty ends the list, and anything after it is ignored.
        if (description.IsEmpty() && pattern.IsEmpty())
            break;   // the closing "||"
        pairs.emplace_back(description, pattern);
    }
    return pairs;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_strDefExt(lpszDefExt ? lpszDefExt : ""),
      m_strFileName(lpszFileName ? lpszFileName : ""), m_strFilter(lpszFilter ? lpszFilter : ""),
      m_pParentWnd(pParentWnd) {
    m_ofn.Flags = dwFlags;
}

INT_PTR CFileDialog::DoModal() {
    CFileDialogRequest request;
    request.open = m_bOpenFileDialog;
    request.owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    request.flags = m_ofn.Flags;
    request.title = m_ofn.lpstrTitle;
    // When m_ofn names no initial folder, the process-wide folder is used instead.
    request.initialFolder = m_ofn.lpstrInitialDir.IsEmpty() ? AfxGetFileDialogFolder() : m_ofn.lpstrInitialDir;
    request.fileName = m_strFileName;
    request.filter = m_strFilter;
    request.defExt = m_strDefExt;
    // Cleared first, so a cancelled dialog leaves no paths from an earlier run.
    m_paths.clear();
    INT_PTR result = AfxGetUiDriver()->RunFileDialog(request);
    if (result != IDOK || request.paths.empty())
        return IDCANCEL;
    m_paths = request.paths;
    const CString& first = m_paths.front();
    // The folder of the first picked path, trailing separator included, becomes the next default:
    // "/d/a.exp" stores "/d/".
    if (LastSeparator(first) >= 0)
        AfxSetFileDialogFolder(first.Left(LastSeparator(first) + 1));
    if (!m_bOpenFileDialog && !m_strDefExt.IsEmpty()) {
        CString& path = m_paths.front();
        // Only the name after the last separator is searched for a dot, so "/d.v/out" becomes
        // "/d.v/out.exp", while "/d/out.txt" stays as it is.
        if (path.Mid(LastSeparator(path) + 1).Find('.') < 0)
            path += "." + m_strDefExt;
    }
    // Without OFN_ALLOWMULTISELECT only the first path is kept, even when the driver answered with
    // more.
    if (!(m_ofn.Flags & OFN_ALLOWMULTISELECT))
        m_paths.resize(1);
    return IDOK;
}

CString CFileDialog::GetPathName() const {
    if (m_paths.empty())
        return CString();
    if (m_paths.size() == 1)
        return m_paths.front();
    const CString& first = m_paths.front();
    int sep = LastSeparator(first);
    // With several paths the result is the first one's folder without the trailing separator,
    // except at the root, where "/a" gives "/" instead of an empty text.
    return sep <= 0 ? first.Left(sep + 1) : first.Left(sep);
}

CString CFileDialog::GetFileName() const {
    if (m_paths.empty())
        return CString();
    const CString& first = m_paths.front();
    return first.Mid(LastSeparator(first) + 1);
}

BOOL AfxBrowseForFolder(CWnd* pOwner, LPCTSTR lpszTitle, CString& folder) {
    // The driver gets the start folder in `picked` and writes the choice back into it; an empty
    // answer counts as nothing picked.
    CString picked = LastBrowsedFolder().IsEmpty() ? AfxGetFileDialogFolder() : LastBrowsedFolder();
    if (!AfxGetUiDriver()->BrowseForFolder(pOwner ? pOwner->GetSafeHwnd() : nullptr, lpszTitle ? lpszTitle : "", picked) ||
        picked.IsEmpty())
        return FALSE;
    folder = picked;
    LastBrowsedFolder() = picked;
    return TRUE;
}

void AfxResetFolderBrowser() { LastBrowsedFolder().Empty(); }
