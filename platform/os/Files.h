// Existence, creation and removal of files and folders, on the system's paths (each path is
// mapped by AfxMapPath first).
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <compare>

// TRUE when an entry of any kind exists under the path (a dangling symbolic link counts).
BOOL AfxFileExists(LPCTSTR path);

// TRUE when the path names a folder (or a link to one).
BOOL AfxFolderExists(LPCTSTR path);

// TRUE when the path names a regular file (or a link to one): not a folder, pipe, device or
// socket, which a reader could block on or misread.
BOOL AfxIsRegularFile(LPCTSTR path);

// What the file system identifies a file by: its device and inode, a symbolic link followed. Two
// paths name the same file exactly when their identities are equal, whatever their texts.
struct CFileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    auto operator<=>(const CFileIdentity&) const = default;
};

// The identity of the file under the path; FALSE, and `identity` untouched, when nothing can be
// reached there.
BOOL AfxGetFileIdentity(LPCTSTR path, CFileIdentity& identity);

// Creates one folder (mode 0777 less the umask). A folder that exists is left
// unchanged. TRUE when the path names a folder afterwards.
BOOL AfxCreateFolder(LPCTSTR path);

// Creates every folder on the way to a file: for each separator in the path, from the first on,
// the text before it is created as a folder; existing ones are left alone. TRUE when the folder
// of the path (the text up to its last separator) exists afterwards.
BOOL AfxCreateFolderPath(LPCTSTR path);

// Deletes a file (a link itself, never its target). TRUE when it was deleted.
BOOL AfxDeleteFile(LPCTSTR path);

// Removes an empty folder. TRUE when it was removed; a folder that holds anything stays.
BOOL AfxRemoveFolder(LPCTSTR path);

// Why a file cannot be created (or replaced) under the path, in the system's words: "File name
// too long", "No such file or directory", "Not a directory", "Is a directory", "Permission
// denied", "Read-only file system", "No space left on device"... Empty when nothing is found in
// the way. To learn whether the folder takes a new file, a probe file is made in it and removed
// at once.
CString AfxWhyCannotCreate(LPCTSTR path);
