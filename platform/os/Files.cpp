// Existence, creation and removal of files and folders.
#include "platform/os/Files.h"

#include "platform/os/Path.h"

#include <sys/stat.h>
#include <unistd.h>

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

BOOL AfxCreateFolder(LPCTSTR path)
{
    std::string native = AfxMapPath(path).str();
    if (native.empty())
        return FALSE;
    mkdir(native.c_str(), 0777);
    return IsFolder(native);
}

BOOL AfxCreateFolderPath(LPCTSTR path)
{
    std::string native = AfxMapPath(path).str();
    size_t last = native.rfind('/');
    if (last == std::string::npos)
        return TRUE;                            // no folder part: the current folder
    for (size_t pos = native.find('/'); pos != std::string::npos; pos = native.find('/', pos + 1)) {
        if (pos > 0 && native[pos - 1] != '/')
            mkdir(native.substr(0, pos).c_str(), 0777);
    }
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
