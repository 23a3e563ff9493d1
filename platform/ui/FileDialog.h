// The system's common dialogs for files and folders: CFileDialog (open, with several files if
// asked, and save) and the folder browser. The driver shows them (UiDriver.h): the native one as
// the toolkit's dialogs, the scripted one from a test's answers.
//
// What callers rely on:
// - Picked paths come back whole, as the system writes them; a name may hold any character the
//   file system allows ("|", "\" included), so callers take them from GetPickedPaths rather than
//   splitting a joined text.
// - GetPathName gives the full path when one file was picked and the folder of the files when
//   several were (as the Windows dialog does).
// - A save dialog with a default extension appends "." + extension to a name picked without one.
// - Filters are the class library's text: pairs of description and pattern separated by "|",
//   ended by "||"; patterns match without regard to letter case.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/UiTypes.h"

#include <vector>

class CWnd;

constexpr DWORD OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
    OFN_ALLOWMULTISELECT = 0x200, OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000,
    OFN_EXPLORER = 0x80000;

// What a driver is asked to show, and what it answers.
struct CFileDialogRequest {
    BOOL open = TRUE;              // file-open dialog; FALSE: save
    HWND owner = nullptr;
    DWORD flags = 0;
    CString title;
    CString initialFolder;
    CString fileName;              // initial name ("*.exp")
    CString filter;                // the class library's filter text
    CString defExt;                // save: extension without dot
    std::vector<CString> paths;    // answer: the picked files' full paths, in the order picked
};

// The description and pattern pairs of a filter text ("Export files (*.exp) | *.exp ||"), each
// trimmed of blanks.
std::vector<std::pair<CString, CString>> AfxParseFileFilter(const CString& filter);

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // Shows the dialog through the driver; IDOK when at least one file was picked, else IDCANCEL.
    virtual INT_PTR DoModal();

    // One file: its full path; several: their folder, without a trailing separator; none: empty.
    CString GetPathName() const;
    // The name (after the last "/" or "\") of the first file picked; empty when none.
    CString GetFileName() const;
    const std::vector<CString>& GetPickedPaths() const { return m_paths; }

    // The settings the dialog opens with, as the class library's OPENFILENAME members.
    struct OpenFileName {
        DWORD Flags = 0;
        CString lpstrTitle;
        CString lpstrInitialDir;
    } m_ofn;

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFileName;
    CString m_strFilter;
    CWnd* m_pParentWnd;
    std::vector<CString> m_paths;
};

// The folder a file dialog opens in when its caller names none: the folder of the last file picked
// in a file dialog of this process, or before the first pick the one the program set (the folder of
// its files, from its settings); empty when neither is known. The native dialog also falls back to
// it when the folder a caller names does not exist, and to the user's home folder after that.
CString AfxGetFileDialogFolder();
void AfxSetFileDialogFolder(const CString& folder);

// The folder browser with the title, owned by `pOwner` (NULL: no owner). It opens in the folder
// last picked in it by this process, before the first pick in the file dialogs' folder
// (AfxGetFileDialogFolder). TRUE with `folder` the picked folder's full path; FALSE and `folder`
// untouched when nothing was picked. The reset forgets the last pick (tests).
BOOL AfxBrowseForFolder(CWnd* pOwner, LPCTSTR lpszTitle, CString& folder);
void AfxResetFolderBrowser();
