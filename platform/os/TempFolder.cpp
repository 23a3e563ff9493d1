// The temporary folder and private temporary folders.
#include "platform/os/TempFolder.h"

#include "platform/core/Codepage.h"
#include "platform/os/Path.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

CTempFolder::~CTempFolder()
{
    Remove();
}

BOOL CTempFolder::Create(LPCTSTR prefix)
{
    Remove();
    std::string pattern = AfxMapPath(AfxGetTempPath()).str();
    pattern += Utf8FromCp1252(prefix ? prefix : "");
    pattern += "XXXXXX";
    if (!mkdtemp(pattern.data()))
        return FALSE;
    m_strNative = CString(pattern);
    m_strPath = AfxSystemPath(pattern.c_str());
    return TRUE;
}

void CTempFolder::Remove()
{
    if (m_strNative.IsEmpty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(m_strNative.str(), ec);
    m_strNative.Empty();
    m_strPath.Empty();
}
