// Path mapping and the containment check.
#include "platform/os/Path.h"

#include "platform/core/Codepage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

bool HasDrivePrefix(const std::string& s)
{
    // Only a single ASCII letter followed by ":" counts as a drive prefix.
    if (s.size() < 2 || s[1] != ':')
        return false;
    char c = s[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool EqualNoCase(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size(); ++i) {
        // A `b` shorter than `a` fails here; a longer one fails at the final test.
        if (b[i] == '\0' || AfxToLower(a[i]) != AfxToLower(b[i]))
            return false;
    }
    return b[i] == '\0';
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` ignoring case (a to z), the first in byte order;
// empty when there is none.
std::string FindNoCase(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::string();
    std::string best;
    while (struct dirent* e = readdir(dir)) {
        // Keeping the smallest matching name makes the result independent of readdir order.
        if (EqualNoCase(name, e->d_name) && (best.empty() || best > e->d_name))
            best = e->d_name;
    }
    closedir(dir);
    return best;
}

// Resolves the letter case of each component of a native path, as AfxMapPath describes.
std::string ResolveCase(const std::string& path)
{
    std::string out;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        out = "/";
        pos = 1;
    }
    bool resolving = true;
    // `<=` lets a trailing empty component after a final "/" be visited; the break ends the loop
    // after the last component.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        size_t end = slash == std::string::npos ? path.size() : slash;
        std::string comp = path.substr(pos, end - pos);
        // Empty components from doubled separators, ".", and ".." are copied as written.
        if (resolving && !comp.empty() && comp != "." && comp != "..") {
            std::string folder = out;
            // The exact spelling is tried first, so it wins over any case variant.
            if (!Exists(folder + comp)) {
                std::string found = FindNoCase(folder.empty() ? "." : folder, comp);
                // Once a component is found in no letter case, nothing below it can exist. For
                // "/Data/NEW/file" with no "NEW", "file" is kept as written.
                if (found.empty())
                    resolving = false;
                else
                    comp = found;
            }
        }
        out += comp;
        if (slash == std::string::npos)
            break;
        out += '/';
        pos = slash + 1;
    }
    return out;
}

std::string StripTrailingSlashes(std::string s)
{
    // The size test keeps a lone "/" as the root.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

} // namespace

CString AfxMapPath(LPCTSTR path)
{
    std::string s = path ? path : "";
    for (char& c : s) {
        if (c == '\\')
            c = '/';
    }
    // "C:\x" becomes "/x"; the leading slash survives.
    if (HasDrivePrefix(s))
        s.erase(0, 2);
    // Conversion comes before case resolution so names are compared in their on-disk bytes.
    return CString(ResolveCase(Utf8FromCp1252(s)));
}

CString AfxSystemPath(const char* nativePath)
{
    return CString(Cp1252FromUtf8(nativePath ? nativePath : ""));
}

BOOL AfxIsPlainFileName(LPCTSTR name)
{
    std::string s = name ? name : "";
    if (s.empty() || s == "." || s == ".." || HasDrivePrefix(s))
        return FALSE;
    return s.find_first_of("/\\") == std::string::npos;
}

BOOL AfxJoinContained(LPCTSTR folder, LPCTSTR name, CString& nativePath)
{
    if (!folder || !*folder || !AfxIsPlainFileName(name))
        return FALSE;
    std::string dir = StripTrailingSlashes(AfxMapPath(folder).str());
    std::string leaf = Utf8FromCp1252(name);
    // For the folder "/", the prefix stays "/" and does not become "//".
    std::string prefix = dir == "/" ? dir : dir + "/";
    if (!Exists(prefix + leaf)) {
        std::string found = FindNoCase(dir, leaf);
        if (!found.empty())
            leaf = found;
    }
    std::string joined = prefix + leaf;

    struct stat st;
    // Only a symbolic link is checked. realpath fails for a dangling one, which yields FALSE.
    if (lstat(joined.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char target[PATH_MAX];
        char inside[PATH_MAX];
        if (!realpath(joined.c_str(), target) || !realpath(dir.c_str(), inside))
            return FALSE;
        std::string root = inside;
        // The trailing "/" keeps "/data" from accepting a target in "/database".
        if (root != "/")
            root += '/';
        if (std::string(target).compare(0, root.size(), root) != 0)
            return FALSE;
    }
    nativePath = CString(joined);
    return TRUE;
}
