// The file and folder dialogs of the native backend: the toolkit's file dialog (several files,
// overwrite prompt) and folder dialog. Filter patterns match without regard to letter case, as
// the system's file names are compared: "*.exp" becomes "*.[eE][xX][pP]".
#include "platform/ui/wx/WxInternal.h"

#include "platform/os/Path.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include <sys/stat.h>

#include <cctype>

namespace {

HWND TopOf(HWND h) {
    while (h && h->parent)
        h = h->parent;
    return h;
}

wxString CaseFreePattern(const CString& pattern) {
    std::string out;
    for (const char* p = pattern.GetString(); *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalpha(c)) {
            out += '[';
            out += static_cast<char>(std::tolower(c));
            out += static_cast<char>(std::toupper(c));
            out += ']';
        } else {
            out += static_cast<char>(c);
        }
    }
    return WxFromCp1252(out.c_str());
}

BOOL IsFolder(const CString& nativePath) {
    struct stat st {};
    return !nativePath.IsEmpty() && stat(nativePath, &st) == 0 && S_ISDIR(st.st_mode);
}

// The native folder a file dialog opens in: the one asked for, else the last one used, else the
// user's home folder; never the program's working folder.
wxString StartFolder(const CString& asked) {
    for (const CString& folder : {asked, AfxGetFileDialogFolder()}) {
        if (folder.IsEmpty())
            continue;
        CString native = AfxMapPath(folder);
        while (native.GetLength() > 1 && native[native.GetLength() - 1] == '/')
            native = native.Left(native.GetLength() - 1);
        if (IsFolder(native))
            return wxString::FromUTF8(native.GetString());
    }
    return wxGetHomeDir();
}

}  // namespace

INT_PTR CWxUiDriver::RunFileDialog(CFileDialogRequest& request) {
    SyncAll();
    wxWindow* owner = request.owner ? NativeOf(TopOf(request.owner)) : nullptr;
    wxString wildcard;
    for (const auto& [description, pattern] : AfxParseFileFilter(request.filter)) {
        if (!wildcard.empty())
            wildcard += "|";
        wildcard += WxFromCp1252(description) + "|" + CaseFreePattern(pattern);
    }
    if (wildcard.empty())
        wildcard = wxFileSelectorDefaultWildcardStr;
    long style = request.open ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE;
    if (request.open && (request.flags & OFN_ALLOWMULTISELECT))
        style |= wxFD_MULTIPLE;
    if (!request.open && (request.flags & OFN_OVERWRITEPROMPT))
        style |= wxFD_OVERWRITE_PROMPT;
    // A wildcard as the initial name only selects the filter, which is set already.
    CString name = request.fileName;
    if (name.Find('*') >= 0 || name.Find('?') >= 0)
        name.Empty();
    wxFileDialog dialog(owner, WxFromCp1252(request.title), StartFolder(request.initialFolder), WxFromCp1252(name),
                        wildcard, style);
    m_pShownFileDialog = &dialog;
    int answer;
    {
        LoopScope loop(*this);
        answer = dialog.ShowModal();
    }
    m_pShownFileDialog = nullptr;
    RethrowPending();
    if (answer != wxID_OK)
        return IDCANCEL;
    wxArrayString paths;
    if (style & wxFD_MULTIPLE)
        dialog.GetPaths(paths);
    else
        paths.Add(dialog.GetPath());
    request.paths.clear();
    for (const wxString& path : paths)
        request.paths.push_back(Cp1252FromWx(path));
    return request.paths.empty() ? IDCANCEL : IDOK;
}

BOOL CWxUiDriver::BrowseForFolder(HWND hOwner, const CString& title, CString& folder) {
    SyncAll();
    wxWindow* owner = hOwner ? NativeOf(TopOf(hOwner)) : nullptr;
    // Opened in a folder, never on the chooser's recent files: there Open stays disabled.
    wxDirDialog dialog(owner, WxFromCp1252(title), StartFolder(folder), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    m_pShownFileDialog = &dialog;
    int answer;
    {
        LoopScope loop(*this);
        answer = dialog.ShowModal();
    }
    m_pShownFileDialog = nullptr;
    RethrowPending();
    if (answer != wxID_OK || dialog.GetPath().empty())
        return FALSE;
    folder = Cp1252FromWx(dialog.GetPath());
    return TRUE;
}
