#include "db/ArchiveFields.h"

#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"

#include "platform/core/File.h"
#include "platform/core/GlobalMemory.h"
#include "platform/os/ContainedFile.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

const UINT kPiece = 32768;

// Reads the whole of an open file from its start; FALSE when it could not be read whole. A file
// error while reading is raised to the caller.
BOOL ReadOpenFile(CFile& file, CByteArray& data)
{
    data.RemoveAll();
    file.SeekToBegin();
    ULONGLONG length = file.GetLength();
    data.SetSize(static_cast<INT_PTR>(length));
    ULONGLONG done = 0;
    while (done < length) {
        UINT piece = static_cast<UINT>(std::min<ULONGLONG>(length - done, 1u << 20));
        UINT got = file.Read(data.GetData() + done, piece);
        if (got == 0)
            break;
        done += got;
    }
    if (done != length) {
        data.RemoveAll();
        return FALSE;
    }
    return TRUE;
}

// Reads a whole native file; FALSE when it cannot be opened (silently) or not read whole.
// A file error while reading is raised to the caller.
BOOL ReadNativeFile(CByteArray& data, const char* nativePath)
{
    data.RemoveAll();
    CFile file;
    if (!file.Open(nativePath, CFile::modeRead | CFile::shareDenyNone))
        return FALSE;
    return ReadOpenFile(file, data);
}

// Replaces the contents of an open file with `data` and closes it.
void RewriteOpenFile(CFile& file, const CByteArray& data)
{
    file.SetLength(0);
    file.SeekToBegin();
    if (data.GetSize() > 0)
        file.Write(data.GetData(), static_cast<UINT>(data.GetSize()));
    file.Close();
}

// Splits the part of `path` after `folder` into its components ("\" and "/" both separate).
// FALSE when path does not lie under folder or a component is not a plain name.
BOOL ContainedComponents(const CString& path, const CString& folder, CStringArray& components)
{
    CString prefix = folder;
    prefix.TrimRight("\\/");
    if (prefix.IsEmpty() || path.GetLength() <= prefix.GetLength()
        || path.Left(prefix.GetLength()) != prefix)
        return FALSE;
    char separator = path.GetAt(prefix.GetLength());
    if (separator != '\\' && separator != '/')
        return FALSE;
    CString rest = path.Mid(prefix.GetLength() + 1);
    CString piece;
    for (int i = 0; i <= rest.GetLength(); ++i) {
        char c = i < rest.GetLength() ? rest.GetAt(i) : '\\';
        if (c == '\\' || c == '/') {
            if (!piece.IsEmpty()) {
                if (!AfxIsPlainFileName(piece))
                    return FALSE;
                components.Add(piece);
            }
            piece.Empty();
        } else {
            piece += c;
        }
    }
    return components.GetSize() > 0;
}

} // namespace

CArchive& ArchiveWriteText(CArchive& ar, const CString& text)
{
    return ar << text;
}

CArchive& ArchiveReadText(CArchive& ar, CString& text)
{
    // Into a text column of the set being read: cut to the column's maximum, as storing would;
    // the rest of a longer text is skipped in the stream, never held.
    int maxLength = 0;
    if (CExtRecordset* set = CExtRecordset::GetReadingSet())
        maxLength = set->GetFieldMaxLength(&text);
    // Read in place: the text is only assigned once the whole of it is read.
    ar.ReadText(text, maxLength > 0 ? static_cast<uint64_t>(maxLength) : static_cast<uint64_t>(INT_MAX), TRUE);
    return ar;
}

CArchive& ArchiveWriteTimestamp(CArchive& ar, const TIMESTAMP_STRUCT& ts)
{
    ar << static_cast<short>(ts.year) << static_cast<WORD>(ts.month) << static_cast<WORD>(ts.day)
       << static_cast<WORD>(ts.hour) << static_cast<WORD>(ts.minute) << static_cast<WORD>(ts.second)
       << static_cast<DWORD>(ts.fraction);
    return ar;
}

CArchive& ArchiveReadTimestamp(CArchive& ar, TIMESTAMP_STRUCT& ts)
{
    short year;
    WORD month, day, hour, minute, second;
    DWORD fraction;
    ar >> year >> month >> day >> hour >> minute >> second >> fraction;
    ts.year = year;
    ts.month = month;
    ts.day = day;
    ts.hour = hour;
    ts.minute = minute;
    ts.second = second;
    ts.fraction = fraction;
    return ar;
}

CArchive& ArchiveWriteLongBinary(CArchive& ar, CLongBinary& lb)
{
    DWORD length = lb.m_hData ? static_cast<DWORD>(lb.m_dwDataLength) : 0;
    ar << length;
    if (length == 0)
        return ar;
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(lb.m_hData));
    if (!bytes)
        AfxThrowMemoryException();
    try {
        for (DWORD done = 0; done < length;) {
            UINT piece = std::min<DWORD>(length - done, kPiece);
            ar.Write(bytes + done, piece);
            done += piece;
        }
    } catch (...) {
        GlobalUnlock(lb.m_hData);
        throw;
    }
    GlobalUnlock(lb.m_hData);
    return ar;
}

CArchive& ArchiveReadLongBinary(CArchive& ar, CLongBinary& lb)
{
    if (lb.m_hData) {
        GlobalFree(lb.m_hData);
        lb.m_hData = nullptr;
    }
    lb.m_dwDataLength = 0;
    DWORD length;
    ar >> length;
    if (length == 0)
        return ar;
    if (length > ArchiveRemainingBytes(ar))
        AfxThrowArchiveException(CArchiveException::endOfFile);
    lb.m_hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length);
    if (!lb.m_hData)
        AfxThrowMemoryException();
    BYTE* bytes = static_cast<BYTE*>(GlobalLock(lb.m_hData));
    if (!bytes) {
        GlobalFree(lb.m_hData);
        lb.m_hData = nullptr;
        AfxThrowMemoryException();
    }
    lb.m_dwDataLength = length;
    try {
        for (DWORD done = 0; done < length;) {
            UINT piece = std::min<DWORD>(length - done, kPiece);
            if (ar.Read(bytes + done, piece) != piece)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            done += piece;
        }
    } catch (...) {
        GlobalUnlock(lb.m_hData);
        GlobalFree(lb.m_hData);
        lb.m_hData = nullptr;
        lb.m_dwDataLength = 0;
        throw;
    }
    GlobalUnlock(lb.m_hData);
    return ar;
}

ULONGLONG ArchiveRemainingBytes(CArchive& ar)
{
    // Its logical position against the file's length.
    ar.Flush();
    CFile* file = ar.GetFile();
    ULONGLONG length = file->GetLength();
    ULONGLONG position = file->GetPosition();
    return length > position ? length - position : 0;
}

void ArchiveCopyBytes(CArchive& ar, CFile* out, ULONGLONG count)
{
    std::vector<BYTE> piece(static_cast<size_t>(std::min<ULONGLONG>(count, kPiece)));
    while (count > 0) {
        const UINT size = static_cast<UINT>(std::min<ULONGLONG>(count, kPiece));
        if (ar.Read(piece.data(), size) != size)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        if (out)
            out->Write(piece.data(), size);
        count -= size;
    }
}

BOOL ReadFileBytes(CByteArray& data, const CString& path)
{
    try {
        return ReadNativeFile(data, AfxMapPath(path));
    } catch (CFileException&) {
        data.RemoveAll();
        AfxMessageBox("Failed to open " + path, MB_ICONSTOP);
        return FALSE;
    }
}

BOOL ReadOpenFileBytes(CByteArray& data, CFile& file)
{
    try {
        return ReadOpenFile(file, data);
    } catch (CFileException&) {
        data.RemoveAll();
        return FALSE;
    }
}

BOOL CExtRecordset::WriteEmbeddedFile(CByteArray* data, const CString& path, const CString& folder)
{
    if (!data || data->GetSize() == 0)
        return FALSE;

    // The path comes out of an export file: every part after the caller's folder must be a plain
    // name. The caller's folder is trusted: create it first. Below it the file is reached from the
    // folder's own descriptor without following links, and only a regular file (or a new one) is
    // opened, so that no link swapped in and no pipe or device of that name is written through.
    if (!AfxFolderExists(folder) && !AfxCreateFolderPath(folder + "\\"))
        return FALSE;
    CStringArray components;
    CFile file;
    CString nativePath;
    ContainedOpen opened = ContainedComponents(path, folder, components)
                               ? AfxOpenContainedFile(folder, components, file, nativePath)
                               : ContainedOpen::outside;
    switch (opened) {
    case ContainedOpen::opened:
    case ContainedOpen::created:
        break;
    case ContainedOpen::outside:
    case ContainedOpen::otherCase:   // not asked for
        AfxMessageBox("The export file names the file \"" + path + "\", which lies outside the folder "
                      + folder + ". The file was not written.", MB_ICONSTOP);
        return FALSE;
    case ContainedOpen::notRegular:
        AfxMessageBox("The export file names the file \"" + path + "\", which is not a regular file here "
                      "(a pipe, a device or a folder). The file was not written.", MB_ICONSTOP);
        return FALSE;
    case ContainedOpen::failed:
        return FALSE;
    }
    CString lower = path;
    lower.MakeLower();
    BOOL secondSymbolFolder = lower.Find("symbolm") >= 0;

    try {
        if (file.GetLength() == 0) {
            file.Write(data->GetData(), static_cast<UINT>(data->GetSize()));
            file.Close();
            return TRUE;
        }
        CString fileName = file.GetFileName();

        CByteArray existing;
        if (!ReadOpenFile(file, existing))
            return FALSE;
        if (existing == *data)
            return TRUE;

        if (secondSymbolFolder) {
            if (m_bReplaceFiles) {
                m_bReplaceFiles = FALSE;
                RewriteOpenFile(file, *data);
            }
            return TRUE;
        }
        m_bReplaceFiles = FALSE;
        int answer = ShowMessage(nullptr,
                                 "File exists....\n\n\t" + AfxSystemPath(fileName)
                                     + "\n\nDo you want to replace this file with the one in the EXP file?",
                                 "Symbol File Import Options", MB_YESNOCANCEL | MB_ICONSTOP);
        if (answer == IDYES) {
            RewriteOpenFile(file, *data);
            m_bReplaceFiles = TRUE;
        }
        return TRUE;
    } catch (CFileException&) {
        AfxMessageBox("Failed to open " + path, MB_ICONSTOP);
        return FALSE;
    }
}
