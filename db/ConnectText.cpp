// Connect texts built from outside values; see ConnectText.h.
#include "db/ConnectText.h"

CString AfxConnectValue(const CString& value)
{
    BOOL brace = value.FindOneOf(";{}") >= 0;
    if (!value.IsEmpty() && (value[0] == ' ' || value[value.GetLength() - 1] == ' '))
        brace = TRUE;
    if (!brace)
        return value;
    CString braced("{");
    for (int i = 0; i < value.GetLength(); ++i) {
        braced += value[i];
        if (value[i] == '}')
            braced += '}';
    }
    braced += '}';
    return braced;
}

CString AfxBuildConnectText(const CString& userID, const CString& password)
{
    return CString("ODBC;") + "UID=" + AfxConnectValue(userID) + ";PWD=" + AfxConnectValue(password);
}

BOOL AfxIsSafeDataSourceName(const CString& dsn)
{
    return dsn.FindOneOf(";{}[]=") < 0;
}
