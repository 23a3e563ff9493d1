// Connect texts built from outside values; see ConnectText.h.
#include "db/ConnectText.h"

namespace {

// The value between braces, with "}" doubled.
CString Braced(const CString& value)
{
    // Doubling each "}" lets the reader tell a literal brace from the closing one; for example,
    // "a}b" becomes "{a}}b}".
    CString braced("{");
    for (int i = 0; i < value.GetLength(); ++i) {
        braced += value[i];
        if (value[i] == '}')
            braced += '}';
    }
    braced += '}';
    return braced;
}

} // namespace

CString AfxConnectValue(const CString& value)
{
    // A value is braced when it holds ";", "{" or "}" or starts or ends with a blank, so " x"
    // becomes "{ x}". An empty value stays empty and unbraced.
    BOOL brace = value.FindOneOf(";{}") >= 0;
    if (!value.IsEmpty() && (value[0] == ' ' || value[value.GetLength() - 1] == ' '))
        brace = TRUE;
    return brace ? Braced(value) : value;
}

CString AfxConnectPassword(const CString& password)
{
    // Any byte outside ASCII letters and digits braces the whole password, bytes of 0x80 and above
    // included; an empty password comes back empty.
    for (int i = 0; i < password.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(password[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return Braced(password);
    }
    return password;
}

CString AfxBuildConnectText(const CString& userID, const CString& password)
{
    return CString("ODBC;") + "UID=" + AfxConnectValue(userID) + ";PWD=" + AfxConnectPassword(password);
}

BOOL AfxIsSafeDataSourceName(const CString& dsn)
{
    return dsn.FindOneOf(";{}[]=") < 0;
}
