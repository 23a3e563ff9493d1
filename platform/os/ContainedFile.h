// Writing a file whose place comes out of an export file, so that nothing can redirect it: the
// walk starts at the trusted folder's own descriptor and opens each component without following
// links, and only a regular file (or a new one) is opened at the end.
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/File.h"
#include "platform/core/WinTypes.h"

#include <vector>

enum class ContainedOpen {
    opened,        // an existing regular file
    created,       // a new, empty file
    outside,       // a name that is not plain, or a link (or a non-folder) on the way or at the end
    notRegular,    // the name is a pipe, device, socket or folder
    failed,        // the system refused (errno tells)
    otherCase,     // with exact folders: a folder on the way exists only in another letter case
};

// Opens, for reading and writing, the file that `components` (plain names, Windows-1252, from
// outside) name below `folder` (the system's path of a folder the caller trusts; it must exist).
// Each component is looked up in the folder reached so far (in the letter case of an existing
// entry when one differs only in case); the folders on the way are created when missing and
// entered with O_NOFOLLOW | O_DIRECTORY; the last component is opened with O_NOFOLLOW and
// O_NONBLOCK (a pipe never blocks) and kept only when it is a regular file, or created with
// O_EXCL when missing. On `opened` or `created`, `file` holds the descriptor (position 0) and
// `nativePath` the path walked; on any other result nothing is open and nothing was written.
// With `exactFolders`, the folders on the way are found only as named: one that exists only in
// another letter case gives `otherCase` (the last component is still found in any case).
ContainedOpen AfxOpenContainedFile(LPCTSTR folder, const CStringArray& components, CFile& file, CString& nativePath,
                                   bool exactFolders = false);

// Reading the files of a folder whose place comes out of data (a well's folder named by its UWI):
// the folder is entered as OpenExact says and held open, so that its files are listed and read
// from it, never from another folder swapped in for it.
class CContainedFolder {
public:
    CContainedFolder() = default;
    ~CContainedFolder();
    CContainedFolder(const CContainedFolder&) = delete;
    CContainedFolder& operator=(const CContainedFolder&) = delete;

    // Enters the folder that `components` (names from outside, Windows-1252) name below `folder`
    // (the system's path of a folder the caller trusts), each found only as named (one that
    // exists only in another letter case is not it) and entered with O_NOFOLLOW: `opened`;
    // `failed` when one is missing (or the system refused); `outside` when a component is not a
    // plain name or holds a NUL, or is a link or not a folder.
    ContainedOpen OpenExact(LPCTSTR folder, const CStringArray& components);
    // The names of its entries that match `wildcard` (CFileFind's rule) and are not folders,
    // links among them, in byte order.
    std::vector<CString> List(LPCTSTR wildcard) const;
    // Opens its entry `name` for reading, without following a link: `opened`, `outside` (a link
    // or a name that is not plain), `notRegular` or `failed`.
    ContainedOpen OpenFile(const CString& name, CFile& file) const;
    // The folder's path as the system names it (Windows-1252, as AfxSystemPath gives it).
    const CString& GetPath() const { return m_strPath; }

private:
    int m_fd = -1;
    CString m_strPath;
};
