// The one mapping from the system's paths to Linux paths, and the containment check that every
// name coming out of a file passes before it becomes part of a path.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// Maps a path of the system (Windows-1252 text, usually built with "\") to the Linux path of the
// same file, in one place:
//   - every "\" becomes "/";
//   - a drive letter with its colon ("C:") at the start is dropped;
//   - the text is converted to UTF-8, the encoding of file names on disk;
//   - component by component, a name that does not exist as written is replaced by the entry of
//     the same folder whose name differs only in letter case (a to z; the first in byte order when
//     there are several). From the first component found in no letter case on, the rest is kept
//     as written: it names something about to be created.
// A Linux path in ASCII that exists as written, or names nothing in any letter case, passes
// unchanged. The result is a native path: hand it to the system calls, never back to AfxMapPath.
CString AfxMapPath(LPCTSTR path);

// The system's text for a native path or file name (UTF-8 to Windows-1252).
CString AfxSystemPath(const char* nativePath);

// TRUE when the name can stand as one plain file name inside a folder: not empty, no "/" or "\",
// not "." or "..", no drive prefix ("C:..."). Names out of an export file pass this test before
// they are joined to a folder.
BOOL AfxIsPlainFileName(LPCTSTR name);

// Joins a folder the system names and a file name that comes from outside (an export file),
// refusing whatever would leave the folder. FALSE, and `nativePath` untouched, when the folder is
// empty, the name is not plain (AfxIsPlainFileName), or the name is a symbolic link that does not
// resolve to a place inside the folder (a dangling link included: writing through it would create
// its target). Otherwise TRUE with `nativePath` the mapped folder, "/" and the name, in the letter
// case of an existing entry when one differs only in case.
BOOL AfxJoinContained(LPCTSTR folder, LPCTSTR name, CString& nativePath);
