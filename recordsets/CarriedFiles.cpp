/*
 * Builds a path from a record's folder, optional subfolder and file name, and reads, writes or
 * deletes a carried file only through that path. CarriedFilePath is the one check: the read, write
 * and remove functions each call it first and touch no file when it refuses.
 */
#include "recordsets/CarriedFiles.h"

#include "db/ArchiveFields.h"
#include "db/ShowMessage.h"

#include "platform/os/Files.h"
#include "platform/os/Path.h"

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

CString WithoutTrailingSeparators(CString folder)
{
    // Drops every trailing separator, not just one: "C:\Home\\" becomes "C:\Home".
    while (!folder.IsEmpty() && IsSeparator(folder.GetAt(folder.GetLength() - 1)))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

// A folder the records may write in: not empty, and with a parent folder before its last
// component (an empty home directory makes "\SYMBOL" of the symbol folder, which is the root's).
bool IsBelowHome(const CString& folder)
{
    // Trace: "C:\Home\SYMBOL\" strips to "C:\Home\SYMBOL", whose parent "C:\Home" is accepted;
    // "C:\SYMBOL" leaves "C:" and "\SYMBOL" leaves "", so both are refused, as is "C:\Home"
    // itself.
    const CString base = WithoutTrailingSeparators(folder);
    int last = base.GetLength() - 1;
    while (last >= 0 && !IsSeparator(base.GetAt(last)))
        --last;
    if (last < 0 || last + 1 >= base.GetLength())
        return false;
    // The parent is stripped again so that doubled separators, as in "C:\\SYMBOL", still reduce to
    // the bare drive.
    const CString parent = WithoutTrailingSeparators(base.Left(last));
    // A bare drive ("C:") is the root as well.
    return !parent.IsEmpty() && !(parent.GetLength() == 2 && parent.GetAt(1) == ':');
}

} // namespace

BOOL CarriedFilePath(const CString& folder, const CString* subfolder, const CString& name, CString& path)
{
    if (!IsBelowHome(folder) || !AfxIsPlainFileName(name))
        return FALSE;
    // Joining onto the stripped folder means "C:\Home\SYMBOL\" and "C:\Home\SYMBOL" give the same
    // path.
    const CString base = WithoutTrailingSeparators(folder);
    if (!subfolder) {
        path = base + "\\" + name;
        return TRUE;
    }
    if (!AfxIsPlainFileName(*subfolder))
        return FALSE;
    path = base + "\\" + *subfolder + "\\" + name;
    return TRUE;
}

BOOL ReadCarriedFile(CByteArray& data, const CString& folder, const CString* subfolder, const CString& name)
{
    // Cleared before the path check, so nothing the array held before survives a refusal.
    data.RemoveAll();
    CString path;
    if (!CarriedFilePath(folder, subfolder, name, path))
        return FALSE;
    return ReadFileBytes(data, path);
}

BOOL WriteCarriedFile(CExtRecordset& set, CByteArray& data, const CString& folder, const CString* subfolder,
                      const CString& name, BOOL report)
{
    // Tested before the path, so an empty array never raises the refusal message.
    if (data.GetSize() == 0)
        return FALSE;
    CString path;
    if (!CarriedFilePath(folder, subfolder, name, path)) {
        if (report) {
            CString named = subfolder ? *subfolder + "\\" + name : name;
            ShowMessage(nullptr,
                        "The export file names the file \"" + named + "\", which is not a plain name inside the folder "
                            + folder + ". The file was not written.",
                        "", MB_OK | MB_ICONSTOP);
        }
        return FALSE;
    }
    // The folder is passed without trailing separators, in the same form the path was built from.
    return set.WriteEmbeddedFile(&data, path, WithoutTrailingSeparators(folder));
}

void RemoveCarriedFile(const CString& folder, const CString* subfolder, const CString& name)
{
    CString path;
    if (CarriedFilePath(folder, subfolder, name, path))
        AfxDeleteFile(path);
}
