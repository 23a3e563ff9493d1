// The temporary folder and private temporary folders.
#include "platform/os/TempFolder.h"

#include "platform/core/Codepage.h"
#include "platform/os/Path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The lock file of a private folder is its name followed by this.
const char kLockSuffix[] = ".lock";

} // namespace

CString AfxGetTempPath()
{
    const char* env = getenv("TMPDIR");
    if (env && *env) {
        std::string dir = env;
        CString text = AfxSystemPath(dir.c_str());
        struct stat st;
        if (Utf8FromCp1252(text.str()) == dir && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (dir.back() != '/')
                text += '/';
            return text;
        }
    }
    return CString("/tmp/");
}

int AfxCreateOwnedFile(const char* native, unsigned mode)
{
    int fd = open(native, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0)
        return -1;
    // A file system without locks (some network shares) keeps the file unlocked: a sweep cannot
    // lock it either, so it is never taken for a leftover.
    if (flock(fd, LOCK_EX) != 0)
        return fd;
    // Between the creation and the lock, a sweep may take the free lock and remove the file: the
    // lock is then on a file without a name, and the caller must start again under another.
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_nlink == 0) {
        close(fd);
        errno = ENOENT;
        return -1;
    }
    return fd;
}

BOOL AfxLockAbandonedFile(const char* native, int* lockFd)
{
    int fd = open(native, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        fstat(fd, &st) != 0 || st.st_nlink == 0) {
        close(fd);
        return FALSE;
    }
    *lockFd = fd;
    return TRUE;
}

CTempFolder::~CTempFolder()
{
    Remove();
}

BOOL CTempFolder::Create(LPCTSTR prefix)
{
    Remove();
    RemoveLeftovers(prefix);
    // A folder whose fresh lock file a sweep removed at once is given up for another.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string pattern = AfxMapPath(AfxGetTempPath()).str();
        pattern += Utf8FromCp1252(prefix ? prefix : "");
        pattern += "XXXXXX";
        if (!mkdtemp(pattern.data()))
            return FALSE;
        int fd = AfxCreateOwnedFile((pattern + kLockSuffix).c_str());
        if (fd < 0) {
            const bool swept = errno == ENOENT;
            std::error_code ec;
            std::filesystem::remove_all(pattern, ec);
            if (swept)
                continue;
            return FALSE;
        }
        m_nLockFd = fd;
        m_strNative = CString(pattern);
        m_strPath = AfxSystemPath(pattern.c_str());
        return TRUE;
    }
    return FALSE;
}

void CTempFolder::Remove()
{
    if (m_strNative.IsEmpty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_strNative.str(), ec);
    unlink((m_strNative.str() + kLockSuffix).c_str());
    close(m_nLockFd);
    m_nLockFd = -1;
    m_strNative.Empty();
    m_strPath.Empty();
}

void CTempFolder::RemoveLeftovers(LPCTSTR prefix)
{
    const std::string folder = AfxMapPath(AfxGetTempPath()).str();
    const std::string start = Utf8FromCp1252(prefix ? prefix : "");
    const std::string lockSuffix = kLockSuffix;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> locks;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() == start.size() + 6 + lockSuffix.size() && name.compare(0, start.size(), start) == 0 &&
            name.compare(name.size() - lockSuffix.size(), lockSuffix.size(), lockSuffix) == 0)
            locks.push_back(name);
    }
    closedir(dir);
    for (const std::string& lock : locks) {
        const std::string path = folder + lock;
        int fd = -1;
        if (!AfxLockAbandonedFile(path.c_str(), &fd))
            continue;
        // The folder goes first, only if it is this user's folder (not a link), then its lock file.
        const std::string marked = path.substr(0, path.size() - lockSuffix.size());
        struct stat st;
        if (lstat(marked.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid()) {
            std::error_code ec;
            std::filesystem::remove_all(marked, ec);
        }
        if (lstat(marked.c_str(), &st) != 0)
            unlink(path.c_str());
        close(fd);
    }
}
