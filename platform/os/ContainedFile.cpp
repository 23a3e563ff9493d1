// Opening files below a trusted folder without following links.
#include "platform/os/ContainedFile.h"

#include "platform/core/Codepage.h"
#include "platform/os/FileFind.h"
#include "platform/os/Path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace {

// A descriptor closed when it goes out of scope.
class CDescriptor {
public:
    explicit CDescriptor(int fd = -1) : m_fd(fd) {}
    ~CDescriptor() { Reset(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int Release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == '\0' || AfxToLower(a[i]) != AfxToLower(b[i]))
            return false;
    }
    return b[i] == '\0';
}

// The name as written when an entry of that name exists in the folder, else the entry whose name
// differs only in letter case (the first in byte order), else the name as written.
std::string EntryName(int dirfd, const std::string& name)
{
    struct stat st;
    if (fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    int copy = ::dup(dirfd);
    if (copy < 0)
        return name;
    DIR* dir = fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return name;
    }
    std::string best;
    while (struct dirent* e = readdir(dir)) {
        if (EqualNoCase(name, e->d_name) && (best.empty() || best > e->d_name))
            best = e->d_name;
    }
    closedir(dir);
    return best.empty() ? name : best;
}

// A plain file name (AfxIsPlainFileName) holding no NUL, which the system would end it at.
bool IsPlainComponent(const CString& name)
{
    return AfxIsPlainFileName(name) &&
           std::memchr(name.GetString(), '\0', static_cast<size_t>(name.GetLength())) == nullptr;
}

ContainedOpen FromErrno(int error)
{
    // ELOOP: a link where O_NOFOLLOW opens; ENOTDIR: a file or a link where a folder must be.
    return error == ELOOP || error == ENOTDIR ? ContainedOpen::outside : ContainedOpen::failed;
}

} // namespace

ContainedOpen AfxOpenContainedFile(LPCTSTR folder, const CStringArray& components, CFile& file, CString& nativePath,
                                   bool exactFolders)
{
    if (!folder || !*folder || components.GetSize() == 0)
        return ContainedOpen::outside;
    for (INT_PTR i = 0; i < components.GetSize(); ++i)
        if (!IsPlainComponent(components[i]))
            return ContainedOpen::outside;

    std::string path = AfxMapPath(folder).str();
    CDescriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        return ContainedOpen::failed;
    const INT_PTR last = components.GetSize() - 1;
    for (INT_PTR i = 0; i < last; ++i) {
        const std::string named = Utf8FromCp1252(components[i].str());
        std::string name = EntryName(dir.Get(), named);
        if (exactFolders && name != named)
            return ContainedOpen::otherCase;
        if (mkdirat(dir.Get(), name.c_str(), 0777) != 0 && errno != EEXIST)
            return ContainedOpen::failed;
        int next = openat(dir.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return FromErrno(errno);
        dir.Reset(next);
        path += "/" + name;
    }

    std::string name = EntryName(dir.Get(), Utf8FromCp1252(components[last].str()));
    const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    ContainedOpen result = ContainedOpen::opened;
    CDescriptor fd;
    for (int attempt = 0; attempt < 2 && fd.Get() < 0; ++attempt) {
        // Anything but a regular file is refused before it is opened (a device's open can act),
        // and again after (it may have been swapped in between).
        struct stat st;
        if (fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (S_ISLNK(st.st_mode))
                return ContainedOpen::outside;
            if (!S_ISREG(st.st_mode))
                return ContainedOpen::notRegular;
            fd.Reset(openat(dir.Get(), name.c_str(), flags));
            result = ContainedOpen::opened;
        } else if (errno == ENOENT) {
            fd.Reset(openat(dir.Get(), name.c_str(), flags | O_CREAT | O_EXCL, 0666));
            result = ContainedOpen::created;
        } else {
            return ContainedOpen::failed;
        }
        if (fd.Get() < 0 && errno != ENOENT && errno != EEXIST)
            return FromErrno(errno);
    }
    if (fd.Get() < 0)
        return ContainedOpen::failed;
    struct stat st;
    if (fstat(fd.Get(), &st) != 0)
        return ContainedOpen::failed;
    if (!S_ISREG(st.st_mode))
        return ContainedOpen::notRegular;
    int status = fcntl(fd.Get(), F_GETFL);
    if (status < 0 || fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return ContainedOpen::failed;
    path += "/" + name;
    nativePath = CString(path);
    file.Attach(fd.Release(), path.c_str());
    return result;
}

CContainedFolder::~CContainedFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

ContainedOpen CContainedFolder::OpenExact(LPCTSTR folder, const CStringArray& components)
{
    if (!folder || !*folder)
        return ContainedOpen::failed;
    for (INT_PTR i = 0; i < components.GetSize(); ++i)
        if (!IsPlainComponent(components[i]))
            return ContainedOpen::outside;
    std::string path = AfxMapPath(folder).str();
    CDescriptor dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        return ContainedOpen::failed;
    for (INT_PTR i = 0; i < components.GetSize(); ++i) {
        const std::string name = Utf8FromCp1252(components[i].str());
        const int next = openat(dir.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return errno == ENOENT ? ContainedOpen::failed : FromErrno(errno);
        dir.Reset(next);
        path += "/" + name;
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = dir.Release();
    m_strPath = AfxSystemPath(path.c_str());
    return ContainedOpen::opened;
}

std::vector<CString> CContainedFolder::List(LPCTSTR wildcard) const
{
    std::vector<CString> names;
    const int copy = m_fd < 0 ? -1 : ::dup(m_fd);
    DIR* dir = copy < 0 ? nullptr : fdopendir(copy);
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    rewinddir(dir);
    while (struct dirent* e = readdir(dir)) {
        const CString name = AfxSystemPath(e->d_name);
        struct stat st;
        if (Utf8FromCp1252(name.str()) != e->d_name || !AfxMatchWildcard(wildcard, name) ||
            fstatat(m_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
            continue;
        names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return names;
}

ContainedOpen CContainedFolder::OpenFile(const CString& name, CFile& file) const
{
    if (m_fd < 0)
        return ContainedOpen::failed;
    if (!IsPlainComponent(name))
        return ContainedOpen::outside;
    const std::string native = Utf8FromCp1252(name.str());
    CDescriptor fd(openat(m_fd, native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return FromErrno(errno);
    struct stat st;
    if (fstat(fd.Get(), &st) != 0)
        return ContainedOpen::failed;
    if (!S_ISREG(st.st_mode))
        return ContainedOpen::notRegular;
    const int status = fcntl(fd.Get(), F_GETFL);
    if (status < 0 || fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0)
        return ContainedOpen::failed;
    const std::string path = AfxMapPath(m_strPath).str() + "/" + native;
    file.Attach(fd.Release(), path.c_str());
    return ContainedOpen::opened;
}
