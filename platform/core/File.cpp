/*
 * Implements CFile on POSIX file descriptors. Open resolves the name to an absolute path, opens it
 * close-on-exec, refuses folders, takes a non-blocking advisory flock for the sharing mode, and
 * only then truncates. Reads and writes loop over partial transfers and EINTR. Errors become
 * CFileException through OsErrorToException with the stored path. m_hFile is hFileNull whenever
 * the object is closed, and each operation except Flush, Close and Abort first throws invalidFile
 * in that state.
 */
#include "platform/core/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

IMPLEMENT_DYNAMIC(CFile, CObject)

namespace {

// A relative name is joined to the current folder: "data/a.db" with cwd "/home/x" gives
// "/home/x/data/a.db". An empty or absolute name, or a failing getcwd, leaves the name unchanged.
CString AbsolutePath(const char* fileName)
{
    CString path(fileName);
    if (path.IsEmpty() || path[0] == '/')
        return path;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return path;
    CString full(cwd);
    // Adds a separator only when needed, so a cwd of "/" gives "/data/a.db".
    if (full.IsEmpty() || full[full.GetLength() - 1] != '/')
        full += '/';
    return full + path;
}

[[noreturn]] void ThrowErrno(int osError, const char* fileName)
{
    AfxThrowFileException(CFileException::OsErrorToException(osError), osError, fileName);
}

} // namespace

CFile::CFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    // The filled-in exception is thrown by value.
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    if (IsOpen())
        Abort();
}

void CFile::Attach(int fd, const char* nativePath)
{
    if (IsOpen())
        Abort();
    m_hFile = fd;
    m_strFileName = nativePath;
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    if (IsOpen())
        Abort();
    // The path is stored before any check, so every failure below reports it.
    m_strFileName = AbsolutePath(fileName);

    auto fail = [&](int cause, int osError) {
        if (error) {
            error->m_cause = cause;
            error->m_lOsError = osError;
            error->m_strFileName = m_strFileName;
        }
        return FALSE;
    };
    // An empty or null name fails as badPath without calling open.
    if (!fileName || !*fileName)
        return fail(CFileException::badPath, ENOENT);

    int flags = O_CLOEXEC;
    // Only the low two bits choose access; a value of 3 also opens read-write.
    switch (openFlags & 3) {
    case modeRead: flags |= O_RDONLY; break;
    case modeWrite: flags |= O_WRONLY; break;
    default: flags |= O_RDWR; break;
    }
    // Emptying waits until the sharing lock is held: a file another opener keeps must not lose
    // its contents to an open that is then refused.
    bool truncate = (openFlags & modeCreate) && !(openFlags & modeNoTruncate);
    // O_CREAT is given without O_TRUNC; the truncation happens after the lock.
    if (openFlags & modeCreate)
        flags |= O_CREAT;

    int fd;
    do {
        // An open interrupted by a signal is retried.
        fd = ::open(m_strFileName, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int osError = errno;
        return fail(CFileException::OsErrorToException(osError), osError);
    }

    struct stat st;
    // Opening a folder read-only can succeed, so fstat rejects it after the fact.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return fail(CFileException::accessDenied, EISDIR);
    }

    int lock = 0;
    // Bits 0x10 to 0x70 select sharing; shareCompat, shareDenyNone and the values 0x50 to 0x70
    // take no lock.
    switch (openFlags & 0x70) {
    case shareExclusive: lock = LOCK_EX; break;
    case shareDenyWrite: case shareDenyRead: lock = LOCK_SH; break;
    default: break;
    }
    // LOCK_NB makes a held conflicting lock fail at once instead of waiting; EWOULDBLOCK is
    // reported as sharingViolation.
    if (lock && flock(fd, lock | LOCK_NB) != 0) {
        int osError = errno;
        ::close(fd);
        return fail(osError == EWOULDBLOCK ? CFileException::sharingViolation
                                           : CFileException::OsErrorToException(osError), osError);
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        int osError = errno;
        ::close(fd);
        return fail(CFileException::OsErrorToException(osError), osError);
    }

    // On every failure path the descriptor is closed and m_hFile stays hFileNull.
    m_hFile = fd;
    return TRUE;
}

void CFile::ThrowLastError() const
{
    ThrowErrno(errno, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    char* out = static_cast<char*>(buffer);
    UINT done = 0;
    // Repeats until count bytes arrive; a zero-byte read marks the end and ends the loop early.
    while (done < count) {
        ssize_t n = ::read(m_hFile, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    const char* in = static_cast<const char*>(buffer);
    UINT done = 0;
    while (done < count) {
        ssize_t n = ::write(m_hFile, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        // A write that reports zero bytes would loop forever, so it is raised as diskFull.
        if (n == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    // Counted before the call, so even a failed Seek counts as a move.
    ++m_nSeekCount;
    // Any value other than current or end seeks from the start.
    int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    off_t at = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (at < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    struct stat st;
    if (fstat(m_hFile, &st) != 0)
        ThrowLastError();
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength)
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    if (::ftruncate(m_hFile, static_cast<off_t>(newLength)) != 0)
        ThrowLastError();
}

ULONGLONG CFile::GetPosition() const
{
    if (!IsOpen())
        AfxThrowFileException(CFileException::invalidFile, -1, m_strFileName);
    off_t at = ::lseek(m_hFile, 0, SEEK_CUR);
    if (at < 0)
        ThrowLastError();
    return static_cast<ULONGLONG>(at);
}

void CFile::Flush()
{
    if (!IsOpen())
        return;
    // EINVAL, from descriptors that cannot be synced, is ignored.
    if (::fsync(m_hFile) != 0 && errno != EINVAL)
        ThrowLastError();
}

void CFile::Close()
{
    if (!IsOpen())
        return;
    int fd = m_hFile;
    // Cleared before closing, so the object is closed even if close raises; EINTR is not retried
    // or raised.
    m_hFile = hFileNull;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowLastError();
}

void CFile::Abort()
{
    if (IsOpen())
        ::close(m_hFile);
    m_hFile = hFileNull;
}

CString CFile::GetFileName() const
{
    int slash = m_strFileName.ReverseFind('/');
    // With no slash ReverseFind gives -1, so the whole path is returned.
    return m_strFileName.Mid(slash + 1);
}

CString CFile::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // A dot at position 0 is kept: ".profile" stays whole, while "a.tar.gz" gives "a.tar".
    return dot > 0 ? name.Left(dot) : name;
}

void CFile::Remove(const char* fileName)
{
    // A null name becomes "", which unlink rejects with ENOENT.
    if (::unlink(fileName ? fileName : "") != 0)
        ThrowErrno(errno, fileName);
}

void CFile::Rename(const char* oldName, const char* newName)
{
    const char* from = oldName ? oldName : "";
    const char* to = newName ? newName : "";
    // RENAME_NOREPLACE makes the kernel refuse an existing target in a single step.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return;
    if (errno != EINVAL && errno != ENOSYS)
        ThrowErrno(errno, oldName);
    // The file system cannot refuse to replace: check first, then rename.
    struct stat st;
    // lstat counts a dangling link as an existing name.
    if (::lstat(to, &st) == 0)
        ThrowErrno(EEXIST, newName);
    if (std::rename(from, to) != 0)
        ThrowErrno(errno, oldName);
}
