// The file cipher: key schedule, keystream, header and the in-place rewrite of a file.
#include "suiteutil/Cipher.h"

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/os/Path.h"
#include "platform/ui/WinApp.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The fixed values of the file format: a file enciphered under other values cannot be read.
constexpr char kTag[] = "ZQGEOLOGY CIPHERED FILE HEADER 01";
static_assert(sizeof(kTag) - 1 == 33, "the tag has 33 characters");

struct Generator {
    uint32_t multiplier;
    uint32_t addend;
    int32_t modulus;
};
constexpr Generator kGenerators[5] = {
    {1103515245u, 12345u, 2147483647},
    {69069u, 1u, 2147483629},
    {1664525u, 1013904223u, 2147483587},
    {22695477u, 1u, 2147483563},
    {134775813u, 1u, 2147483399},
};
constexpr int kOffset1 = 37;
constexpr int kOffset2 = 101;
constexpr int kOffset3 = 163;

// (sum * m + a) mod M with 32-bit two's-complement wrapping and a remainder that keeps the sign of
// the dividend, as the key schedule defines it.
int32_t Step(uint32_t sum, const Generator& g)
{
    const auto wrapped = static_cast<int32_t>(sum * g.multiplier + g.addend);
    return wrapped % g.modulus;
}

int AbsByte(unsigned char b)
{
    return std::abs(static_cast<int>(static_cast<signed char>(b)));
}

CString DefaultPassword()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(CIPHER_SETTINGS_SECTION, CIPHER_DEFAULT_PASSWORD_KEY, "") : CString();
}

[[noreturn]] void ThrowErrno(const CString& path)
{
    const int error = errno;
    AfxThrowFileException(CFileException::OsErrorToException(error), error, path);
}

// The temporary file that becomes the new content: created beside the source (a rename stays on
// one file system, and plain text never spreads to another folder), private while written, and
// removed unless it was committed.
class CReplacementFile : public CFile {
public:
    BOOL Create(const CString& nativeSource)
    {
        const int slash = nativeSource.ReverseFind('/');
        CString folder = slash >= 0 ? nativeSource.Left(slash + 1) : CString();
        // The name is cut so that the temporary name stays within the file system's limit.
        CString name = (slash >= 0 ? nativeSource.Mid(slash + 1) : nativeSource).Left(200);
        std::string templ = (folder + "." + name + ".XXXXXX").str();
        const int fd = mkostemp(templ.data(), O_CLOEXEC);
        if (fd < 0)
            return FALSE;
        m_hFile = fd;
        m_strFileName = templ;
        m_strFolder = folder.IsEmpty() ? CString(".") : folder;
        return TRUE;
    }

    ~CReplacementFile() override
    {
        if (!m_strFileName.IsEmpty() && !m_bCommitted) {
            Abort();
            unlink(m_strFileName);
        }
    }

    // Gives the file the source's times, permission bits and (where allowed) owner, writes it
    // to disk, and renames it over the source.
    void Commit(const struct stat& source, const CString& nativeSource)
    {
        const struct timespec times[2] = {source.st_atim, source.st_mtim};
        // The owner is carried where the caller may give the file away; otherwise it stays the
        // caller's, which is all a non-privileged rewrite can do.
        [[maybe_unused]] const int owned = fchown(m_hFile, source.st_uid, source.st_gid);
        if (fchmod(m_hFile, source.st_mode & 07777) != 0)
            ThrowErrno(m_strFileName);
        Flush();
        if (futimens(m_hFile, times) != 0)
            ThrowErrno(m_strFileName);
        Close();
        if (rename(m_strFileName, nativeSource) != 0)
            ThrowErrno(nativeSource);
        m_bCommitted = TRUE;
        const int dir = open(m_strFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            fsync(dir);
            close(dir);
        }
    }

private:
    CString m_strFolder;
    BOOL m_bCommitted = FALSE;
};

} // namespace

CCipher::CCipher()
    : m_strTag(kTag)
    , m_nTagLen(m_strTag.GetLength())
{
}

CCipher::~CCipher() = default;

BOOL CCipher::ResolvePassword(const CString& password, CString& effective) const
{
    effective = password.IsEmpty() ? DefaultPassword() : password;
    return !effective.IsEmpty() && effective.GetLength() <= MaxPasswordLength;
}

void CCipher::InitKey(const char* password, int length)
{
    CString fallback;
    if (length <= 0) {
        fallback = DefaultPassword();
        password = fallback;
        length = fallback.GetLength();
    }
    if (length > MaxPasswordLength)
        length = MaxPasswordLength;
    unsigned char work[MaxPasswordLength + 1] = {};
    if (length > 0)
        std::memcpy(work, password, static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        work[i] = static_cast<unsigned char>(AfxToUpper(static_cast<char>(work[i])));

    m_nKeyLen = 200;
    int32_t g[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < length; ++i) {
        const auto b = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(work[i])));
        for (int k = 0; k < 5; ++k) {
            const int32_t previous = g[(k + 4) % 5];
            g[k] = Step(static_cast<uint32_t>(g[k]) + b + static_cast<uint32_t>(previous), kGenerators[k]);
        }
    }
    for (int i = 0; i < m_nKeyLen; ++i) {
        const int k = i % 5;
        g[k] = Step(static_cast<uint32_t>(g[(k + 1) % 5]), kGenerators[k]);
        m_key[i] = static_cast<unsigned char>(static_cast<uint32_t>(g[k]) & 0xFF);
    }
}

void CCipher::Transform(char* buffer, int count, const char* password, int length, BOOL restart)
{
    if (restart) {
        InitKey(password, length);
        const int n = m_nKeyLen;
        m_nIndex1 = AbsByte(m_key[kOffset1 % n]) % n;
        m_nIndex2 = AbsByte(m_key[(m_nIndex1 + kOffset2) % n]) % n;
        m_nIndex3 = AbsByte(m_key[(m_nIndex2 + kOffset3) % n]) % n;
    }
    // The indices step by one each way around the table; kept in locals and wrapped by comparison,
    // which gives the same sequence as the remainders at a fraction of the cost.
    const int n = m_nKeyLen;
    int i1 = m_nIndex1;
    int i2 = m_nIndex2;
    int i3 = m_nIndex3;
    unsigned char* key = m_key;
    for (int i = 0; i < count; ++i) {
        key[i3] = static_cast<unsigned char>(key[i3] + key[i1] + key[i2]);
        buffer[i] = static_cast<char>(static_cast<unsigned char>(buffer[i]) ^ key[i3]);
        i1 = i1 + 1 == n ? 0 : i1 + 1;
        i2 = i2 == 0 ? n - 1 : i2 - 1;
        i3 = i3 + 1 == n ? 0 : i3 + 1;
    }
    m_nIndex1 = i1;
    m_nIndex2 = i2;
    m_nIndex3 = i3;
}

void CCipher::BuildHeader(CString password)
{
    std::memset(m_szHeader, 0, sizeof m_szHeader);
    std::memcpy(m_szHeader, m_strTag.GetString(), static_cast<size_t>(m_nTagLen) + 1);
    char work[MaxPasswordLength + 1] = {};
    const int length = std::min(static_cast<int>(std::strlen(password)), MaxPasswordLength);
    std::memcpy(work, password.GetString(), static_cast<size_t>(length));
    Transform(m_szHeader, m_nTagLen, work, length, TRUE);
    for (int round = 0; round < 2; ++round) {
        char key[10];
        std::memcpy(key, m_szHeader, sizeof key);
        Transform(m_szHeader, m_nTagLen, key, 10, TRUE);
    }
}

int CCipher::CompareBytes(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i) {
        const auto x = static_cast<signed char>(a[i]);
        const auto y = static_cast<signed char>(b[i]);
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

BOOL CCipher::CheckHeader(CString path, CString password)
{
    CString effective;
    if (!ResolvePassword(password, effective))
        return FALSE;
    CFile file;
    if (!file.Open(AfxMapPath(path), CFile::modeRead | CFile::typeBinary))
        return FALSE;
    return ReadsHeader(file, effective);
}

BOOL CCipher::ReadsHeader(CFile& file, const CString& password)
{
    std::vector<char> head(static_cast<size_t>(m_nTagLen));
    if (file.Read(head.data(), static_cast<UINT>(m_nTagLen)) < static_cast<UINT>(m_nTagLen))
        return FALSE;
    BuildHeader(password);
    return CompareBytes(head.data(), m_szHeader, m_nTagLen) == 0;
}

BOOL CCipher::ProcessFile(CString path, CString password, int mode)
{
    CString effective;
    if (!ResolvePassword(password, effective))
        return FALSE;
    // The file a link names is the one rewritten; the link stays a link.
    char* resolved = realpath(AfxMapPath(path), nullptr);
    if (!resolved)
        return FALSE;
    const CString native(resolved);
    std::free(resolved);
    CFile source;
    if (!source.Open(native, CFile::modeRead | CFile::typeBinary))
        return FALSE;
    // The source's status before anything reads it, so that the header check and the copy do not
    // move the access time the new file is to keep.
    struct stat status {};
    if (fstat(source.m_hFile, &status) != 0)
        ThrowErrno(native);

    if (mode == 1 && !ReadsHeader(source, effective))
        return FALSE;
    // A read-only file is not replaced, as its deletion would be refused.
    if ((status.st_mode & 0222) == 0 || access(native, W_OK) != 0)
        AfxThrowFileException(CFileException::accessDenied, EACCES, native);

    CReplacementFile target;
    if (!target.Create(native))
        return FALSE;

    if (mode == 1) {
        source.Seek(m_nTagLen, CFile::begin);
    } else {
        BuildHeader(effective);
        target.Write(m_szHeader, static_cast<UINT>(m_nTagLen));
    }
    std::vector<char> block(BlockSize);
    BOOL restart = TRUE;
    for (;;) {
        const UINT n = source.Read(block.data(), BlockSize);
        if (n == 0)
            break;
        Transform(block.data(), static_cast<int>(n), effective, effective.GetLength(), restart);
        restart = FALSE;
        target.Write(block.data(), n);
    }
    source.Close();
    target.Commit(status, native);
    return TRUE;
}
