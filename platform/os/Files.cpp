// Existence, creation and removal of files and folders.
#include "platform/os/Files.h"

#include "platform/os/Path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

bool IsFolder(const std::string& native)
{
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

BOOL AfxFileExists(LPCTSTR path)
{
    struct stat st;
    // lstat inspects a link itself, so a dangling link still counts as existing.
    return lstat(AfxMapPath(path), &st) == 0;
}

BOOL AfxFolderExists(LPCTSTR path)
{
    return IsFolder(AfxMapPath(path).str());
}

BOOL AfxIsRegularFile(LPCTSTR path)
{
    struct stat st;
    return stat(AfxMapPath(path).str().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

BOOL AfxGetFileIdentity(LPCTSTR path, CFileIdentity& identity)
{
    struct stat st;
    if (stat(AfxMapPath(path).str().c_str(), &st) != 0)
        return FALSE;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    return TRUE;
}

BOOL AfxCreateFolder(LPCTSTR path)
{
    std::string native = AfxMapPath(path).str();
    if (native.empty())
        return FALSE;
    // mkdir's result is ignored, so an existing folder (EEXIST) is not a failure. Success is
    // judged only by IsFolder afterwards.
    mkdir(native.c_str(), 0777);
    return IsFolder(native);
}

BOOL AfxCreateFolderPath(LPCTSTR path)
{
    std::string native = AfxMapPath(path).str();
    size_t last = native.rfind('/');
    if (last == std::string::npos)
        return TRUE;                            // no folder part: the current folder
    // For "a/b/c.txt", the separators at 1 and 3 create "a" and then "a/b"; "c.txt" is never
    // created. A leading "/" and doubled separators are skipped because the character before them
    // is "/" or absent.
    for (size_t pos = native.find('/'); pos != std::string::npos; pos = native.find('/', pos + 1)) {
        if (pos > 0 && native[pos - 1] != '/')
            mkdir(native.substr(0, pos).c_str(), 0777);
    }
    // `last == 0` means the folder is "/" itself, which always exists.
    return last == 0 || IsFolder(native.substr(0, last));
}

BOOL AfxDeleteFile(LPCTSTR path)
{
    std::string native = AfxMapPath(path).str();
    return !native.empty() && unlink(native.c_str()) == 0;
}

BOOL AfxRemoveFolder(LPCTSTR path)
{
    std::string native = AfxMapPath(path).str();
    return !native.empty() && rmdir(native.c_str()) == 0;
}

CString AfxWhyCannotCreate(LPCTSTR path)
{
    const std::string native = AfxMapPath(path).str();
    const size_t slash = native.rfind('/');
    // The folder keeps its trailing "/". The name is empty when the path ends in "/".
    const std::string folder = slash == std::string::npos ? std::string(".") : native.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    auto because = [](int error) { return CString(std::strerror(error)); };

    // pathconf fails on a missing folder; NAME_MAX stands in so the length test still runs.
    long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax < 0)
        nameMax = NAME_MAX;
    // The checks run from cheap to costly, and the first one that fails gives the reason: lengths,
    // folder existence, folder type, target is a folder, a real write, then space.
    if (native.size() >= PATH_MAX || static_cast<long>(name.size()) > nameMax)
        return because(ENAMETOOLONG);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0)
        return because(errno);
    if (!S_ISDIR(st.st_mode))
        return because(ENOTDIR);
    if (!name.empty() && stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return because(EISDIR);
    std::string probe = folder + ".xfer-probe-XXXXXX";
    // mkstemp creates a fresh file exclusively, so this tests actual write permission, including a
    // read-only file system.
    const int fd = mkstemp(probe.data());
    if (fd < 0)
        return because(errno);
    close(fd);
    unlink(probe.c_str());
    struct statvfs vfs;
    // Only a reported zero of available blocks counts; a failing statvfs is ignored.
    if (statvfs(folder.c_str(), &vfs) == 0 && vfs.f_bavail == 0)
        return because(ENOSPC);
    return CString();
}
