// Files carried inside export records (linked files, symbol drawings): the one place where a
// file name, and a UWI used as a folder name, that come out of a record become a path. Each must
// be one plain name (no separator, not "." or "..", no drive), and the base folder must lie
// below a home directory (not the root itself), so that nothing is read, written or removed
// outside the folder the record belongs in.
#pragma once

#include "db/ExtRecordset.h"

#include "platform/core/Collections.h"

// `folder` + "\" + `name`, or `folder` + "\" + *subfolder + "\" + `name` when a subfolder is
// given (NULL: none). FALSE, and `path` untouched, when the folder is empty or the root, or a
// name (an empty subfolder included) is not one plain component.
BOOL CarriedFilePath(const CString& folder, const CString* subfolder, const CString& name, CString& path);

// Reads the carried file into `data`; `data` stays empty when the path is refused or the file is
// missing (no message for either; ReadFileBytes reports a failing read).
BOOL ReadCarriedFile(CByteArray& data, const CString& folder, const CString* subfolder, const CString& name);

// Writes the carried bytes through set.WriteEmbeddedFile, which asks before replacing a
// differing file. Nothing is written and FALSE comes back for an empty array (silently) and for
// a refused path: then, when `report` is TRUE, a box names the file and says it was not written.
BOOL WriteCarriedFile(CExtRecordset& set, CByteArray& data, const CString& folder, const CString* subfolder,
                      const CString& name, BOOL report);

// Deletes the file; a refused path or a failure does nothing.
void RemoveCarriedFile(const CString& folder, const CString* subfolder, const CString& name);
