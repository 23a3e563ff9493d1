/*
 * Supplies the exception classes' run-time class records, their message texts, the mapping from
 * errno values to file causes, and the throw helpers. GetErrorMessage and what() both build on the
 * virtual GetMessageText, so each subclass only has to describe itself.
 */
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

BOOL CException::GetErrorMessage(char* error, UINT maxError, UINT* helpContext) const
{
    // The help context is always 0.
    if (helpContext)
        *helpContext = 0;
    CString text = GetMessageText();
    if (error && maxError > 0) {
        // Leaves room for the terminator: with maxError 5, "Out of memory." is cut to its first 4
        // bytes.
        size_t n = std::min(static_cast<size_t>(text.GetLength()), static_cast<size_t>(maxError - 1));
        std::memcpy(error, text.GetString(), n);
        error[n] = '\0';
    }
    // The result reflects whether a message exists, even when no buffer was given.
    return !text.IsEmpty();
}

const char* CException::what() const noexcept
{
    try {
        // The text is cached in the mutable member so the returned pointer stays valid until the
        // next call or the exception's destruction.
        m_what = GetMessageText();
        if (m_what.IsEmpty())
            m_what = GetRuntimeClass()->m_lpszClassName;
    } catch (...) {
        // what() is noexcept, so a failure while building the text falls back to a fixed literal.
        return "exception";
    }
    return m_what;
}

CString CArchiveException::GetMessageText() const
{
    CString text;
    switch (m_cause) {
    case endOfFile: text = "An attempt was made to read past the end of the file"; break;
    case readOnly: text = "An attempt was made to write to an archive opened for loading"; break;
    case writeOnly: text = "An attempt was made to read from an archive opened for storing"; break;
    // The three format-related causes share one message.
    case badIndex: case badClass: case badSchema: text = "The file has an invalid format"; break;
    default: text = "An unexpected error occurred while reading or writing the archive"; break;
    }
    if (!m_strFileName.IsEmpty())
        text += CString(" (") + m_strFileName + ")";
    return text + ".";
}

CString CFileException::GetMessageText() const
{
    CString text;
    switch (m_cause) {
    case fileNotFound: text = "The file could not be found"; break;
    case badPath: text = "The path is not valid"; break;
    case accessDenied: text = "Access to the file was denied"; break;
    case diskFull: text = "The disk is full"; break;
    case endOfFile: text = "An attempt was made to read past the end of the file"; break;
    case badSeek: text = "The file position could not be set"; break;
    default: text = "A file error occurred"; break;
    }
    if (!m_strFileName.IsEmpty())
        text += CString(": ") + m_strFileName;
    // The default osError of -1, or 0, adds no system text.
    if (m_lOsError > 0)
        text += CString(" (") + std::strerror(static_cast<int>(m_lOsError)) + ")";
    return text + ".";
}

int CFileException::OsErrorToException(LONG osError)
{
    // Any errno not listed, including negative values, maps to genericException; 0 maps to none.
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case EINVAL: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: case EISDIR: return accessDenied;
    case ENOSPC: case EDQUOT: return diskFull;
    case ESPIPE: return badSeek;
    case EIO: return hardIO;
    default: return genericException;
    }
}

void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowUserException() { throw CUserException(); }
void AfxThrowArchiveException(int cause, const char* fileName) { throw CArchiveException(cause, fileName); }
void AfxThrowFileException(int cause, LONG osError, const char* fileName) { throw CFileException(cause, osError, fileName); }
