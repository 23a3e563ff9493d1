// CCipher: enciphers or deciphers one file in place under a password. A byte stream cipher whose
// key table comes from the upper-cased password; an enciphered file is the 33-byte header (the
// fixed tag enciphered under the password) followed by the plain bytes XORed with the password's
// keystream. The cipher keeps out casual readers only: it has no integrity check, the keystream
// depends on the password alone, and the header allows cheap password guessing.
//
// The built-in default password, used for an empty password, is read from the settings file:
// section "General", key "Cipher Default Password" (13 characters as installed). Without that
// setting an empty password is refused by the file operations.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"

class CFile;

#define CIPHER_SETTINGS_SECTION "General"
#define CIPHER_DEFAULT_PASSWORD_KEY "Cipher Default Password"

class CCipher : public CObject {
public:
    // Longest password the key schedule takes, in bytes.
    static constexpr int MaxPasswordLength = 51;
    // Size of the blocks a file is streamed in.
    static constexpr int BlockSize = 10000;

    CCipher();
    ~CCipher() override;

    // Mode 1 deciphers the file, any other mode enciphers it. The new content is written to a
    // temporary file in the same folder, which then takes the file's name in one atomic rename,
    // with the old file's access and modification times and permission bits. TRUE when the file
    // was rewritten. FALSE with the file byte for byte as it was and no temporary file left when
    // the password is wrong or the file not enciphered (decipher), when the password is longer
    // than MaxPasswordLength or empty without a default in the settings, or when the temporary
    // file cannot be made. A read-only file (no write permission bits, or none for the caller)
    // raises CFileException accessDenied before anything is written; read, write and status
    // errors raise CFileException too, after the temporary file is removed.
    BOOL ProcessFile(CString path, CString password, int mode);
    // TRUE when the file begins with the header that the password produces. FALSE when it cannot
    // be opened, is shorter than the header, or the password is refused as by ProcessFile.
    BOOL CheckHeader(CString path, CString password);
    // Fills m_szHeader: the tag enciphered under the password, then twice more under its own
    // first 10 bytes taken as a 10-byte password.
    void BuildHeader(CString password);
    // The key schedule over `length` bytes of the password (at most MaxPasswordLength are taken);
    // a length of 0 or less takes the default password of the settings.
    void InitKey(const char* password, int length);
    // XORs count bytes in place with the keystream, restarted from the password when `restart` is
    // set, else continued from the previous call. Its own inverse.
    void Transform(char* buffer, int count, const char* password, int length, BOOL restart);
    // 0 when the n bytes are equal; else, at the first difference, 1 when a's byte is greater
    // than b's (as signed 8-bit values), otherwise -1.
    int CompareBytes(const char* a, const char* b, int n);

    CString m_strTag;
    char m_szHeader[52] = {};
    int m_nTagLen = 0;
    unsigned char m_key[200] = {};
    int m_nKeyLen = 0;
    int m_nIndex1 = 0;
    int m_nIndex2 = 0;
    int m_nIndex3 = 0;

private:
    // The password a file operation uses: itself, or the default of the settings when empty.
    // FALSE when it is too long, or empty without a default.
    BOOL ResolvePassword(const CString& password, CString& effective) const;
    // TRUE when the file, read from its start, begins with the password's header.
    BOOL ReadsHeader(CFile& file, const CString& password);
};
