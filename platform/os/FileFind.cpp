// CFileFind and its wildcard rule.
#include "platform/os/FileFind.h"

#include "platform/core/Codepage.h"
#include "platform/os/Path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace {

// Greedy match that keeps only the last "*" seen as a retry point. For "*.exp" against "x.exp",
// the "*" is recorded and "." fails on "x". The retry then lets "*" absorb "x", and the rest
// matches. An empty name is matched only by an empty pattern or one made of stars.
bool Match(const char* p, const char* n)
{
    // Iterative match with one back-tracking point for the last "*".
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*n) {
        if (*p == '*') {
            // `star` remembers where the "*" stands; `resume` remembers the name position where
            // its run of characters currently ends.
            star = p++;
            resume = n;
        } else if (*p && (*p == '?' || AfxToLower(*p) == AfxToLower(*n))) {
            ++p;
            ++n;
        } else if (star) {
            // On a mismatch the "*" absorbs one more name character and matching restarts just
            // after it. Earlier stars are never revisited, because the latest "*" can absorb
            // anything an earlier one could.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "abc*" matches "abc".
    while (*p == '*')
        ++p;
    return *p == '\0';
}

} // namespace

BOOL AfxMatchWildcard(LPCTSTR pattern, LPCTSTR name)
{
    std::string p = pattern ? pattern : "";
    const char* n = name ? name : "";
    // For "*.*" against "README", the first match fails because no dot is present. The name has no
    // dot, so "*" alone is tried and matches.
    if (Match(p.c_str(), n))
        return TRUE;
    // A pattern ending in ".*" also matches a name without any extension.
    if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 && std::string(n).find('.') == std::string::npos)
        return Match(p.substr(0, p.size() - 2).c_str(), n);
    return FALSE;
}

BOOL CFileFind::FindFile(LPCTSTR pattern)
{
    // Clearing first means a repeated FindFile never mixes in old results, and m_nCurrent is back
    // at -1.
    Close();
    std::string text = pattern ? pattern : "*.*";
    // Either separator splits the folder from the wildcard. For "data\*.exp", the root is "data\"
    // with its separator kept, so GetFilePath can append names directly, and the wildcard is
    // "*.exp".
    size_t sep = text.find_last_of("/\\");
    std::string wildcard = sep == std::string::npos ? text : text.substr(sep + 1);
    m_strRoot = CString(sep == std::string::npos ? std::string() : text.substr(0, sep + 1));

    std::string folder = m_strRoot.IsEmpty() ? std::string(".") : AfxMapPath(m_strRoot).str();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return FALSE;
    // The separator is added so each entry's stat path is a plain concatenation.
    if (folder.back() != '/')
        folder += '/';
    while (struct dirent* e = readdir(dir)) {
        CString name = AfxSystemPath(e->d_name);
        // A name is skipped when converting it to Windows-1252 and back does not reproduce its
        // bytes.
        if (Utf8FromCp1252(name.str()) != e->d_name || !AfxMatchWildcard(wildcard.c_str(), name))
            continue;
        struct stat st;
        // stat follows links; when it fails, both flags stay false, so IsSystem reports the entry,
        // a dangling link for instance.
        bool ok = stat((folder + e->d_name).c_str(), &st) == 0;
        m_entries.push_back({name, ok && S_ISDIR(st.st_mode), ok && S_ISREG(st.st_mode)});
    }
    closedir(dir);
    // Case-insensitive order first, then byte order as a tie-break, gives a total order: "A.txt"
    // sorts before "a.txt".
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
        int c = a.name.CompareNoCase(b.name);
        return c != 0 ? c < 0 : a.name.Compare(b.name) < 0;
    });
    return m_entries.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // With 3 entries, successive calls return TRUE at index 0, TRUE at 1 and FALSE at 2. A fourth
    // call returns FALSE without moving.
    if (m_nCurrent + 1 >= static_cast<int>(m_entries.size()))
        return FALSE;
    ++m_nCurrent;
    return m_nCurrent + 1 < static_cast<int>(m_entries.size()) ? TRUE : FALSE;
}

const CFileFind::Entry* CFileFind::Current() const
{
    // Null before the first FindNextFile and after Close, so every getter then returns an empty
    // string or FALSE.
    if (m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_entries.size()))
        return nullptr;
    return &m_entries[m_nCurrent];
}

CString CFileFind::GetFileName() const
{
    const Entry* e = Current();
    return e ? e->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* e = Current();
    return e ? m_strRoot + e->name : CString();
}

BOOL CFileFind::IsDirectory() const
{
    const Entry* e = Current();
    return e && e->directory;
}

BOOL CFileFind::IsDots() const
{
    const Entry* e = Current();
    return e && (e->name == "." || e->name == "..");
}

BOOL CFileFind::IsSystem() const
{
    const Entry* e = Current();
    // An entry whose stat failed has both flags false and counts here.
    return e && !e->directory && !e->regular;
}

void CFileFind::Close()
{
    m_entries.clear();
    m_strRoot.Empty();
    m_nCurrent = -1;
}
