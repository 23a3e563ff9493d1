// CFile: an unbuffered binary file on a native (Linux) path. Windows paths are mapped to native
// ones before they reach this class (platform/os). Every failure raises CFileException with the
// cause derived from errno and the file's path, except Open, which reports through its result.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };
    static constexpr int hFileNull = -1;

    CFile() = default;
    // Opens the file or raises the CFileException that Open would have filled in.
    CFile(const char* fileName, UINT openFlags);
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    // Closes the file; errors on the way are not reported (call Close to learn of them).
    ~CFile() override;

    // Opens the file; FALSE on failure, with the cause, errno and path in *error when given.
    //  - modeRead, modeWrite or modeReadWrite choose the access; typeText and typeBinary are the
    //    same (no line-end translation); the descriptor is never inherited by child processes.
    //  - modeCreate creates the file, emptying an existing one unless modeNoTruncate is given;
    //    without modeCreate the file must exist.
    //  - shareExclusive takes an exclusive advisory lock, shareDenyWrite and shareDenyRead a
    //    shared one; an open that meets a conflicting lock of another CFile fails with
    //    sharingViolation. shareCompat and shareDenyNone take no lock. Programs that do not take
    //    these locks are not kept out.
    //  - A folder cannot be opened (accessDenied).
    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);

    // Reads up to count bytes at the position and returns how many arrived (fewer only at the
    // end of the file; 0 there).
    virtual UINT Read(void* buffer, UINT count);
    // Writes all count bytes at the position (a full disk raises diskFull).
    virtual void Write(const void* buffer, UINT count);
    // Moves the position relative to begin, current or end and returns the new position; a
    // position before the start raises badSeek.
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    // Cuts or extends (with zero bytes) the file; the position is not moved.
    virtual void SetLength(ULONGLONG newLength);
    virtual ULONGLONG GetPosition() const;
    // Hands the written bytes to the disk (fsync).
    virtual void Flush();
    // Closes the file; a failing close raises. Closing a closed file does nothing.
    virtual void Close();
    // Closes the file and ignores every error.
    virtual void Abort();
    // Takes over a descriptor opened elsewhere (platform/os opens files without following links);
    // `nativePath` is the file's path for GetFilePath and messages. An open file is aborted first.
    void Attach(int fd, const char* nativePath);

    BOOL IsOpen() const { return m_hFile != hFileNull; }
    // The full path of the open file (a relative name is made absolute against the current
    // folder at Open), its name after the last "/", and that name without its extension.
    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;

    // Delete or rename a file; failures raise CFileException. Rename never replaces an existing
    // file: the new name must be free.
    static void Remove(const char* fileName);
    static void Rename(const char* oldName, const char* newName);

    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowLastError() const;

    CString m_strFileName;

private:
    // Counts the Seeks, so that an archive reading ahead from this file notices a move.
    ULONGLONG m_nSeekCount = 0;
    friend class CArchive;
};
