// Existence, creation and removal of files and folders, on the system's paths (each path is
// mapped by AfxMapPath first).
#pragma once

#include "platform/core/WinTypes.h"

// TRUE when an entry of any kind exists under the path (a dangling symbolic link counts).
BOOL AfxFileExists(LPCTSTR path);

// TRUE when the path names a folder (or a link to one).
BOOL AfxFolderExists(LPCTSTR path);

// TRUE when the path names a regular file (or a link to one): not a folder, pipe, device or
// socket, which a reader could block on or misread.
BOOL AfxIsRegularFile(LPCTSTR path);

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
