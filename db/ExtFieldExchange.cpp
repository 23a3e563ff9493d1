#include "db/ExtFieldExchange.h"

#include "platform/odbc/Recordset.h"

void RFX_ExtText(CFieldExchange* pFX, const char* name, CString& value, int maxLength, int columnType)
{
    RFX_Text(pFX, name, value, maxLength, columnType, 0);
}

void RFX_ExtDecimal(CFieldExchange* pFX, const char* name, CDecimalString& value, int maxLength,
                    int columnType, int scale)
{
    RFX_Text(pFX, name, value.m_strText, maxLength, columnType, static_cast<short>(scale));
    switch (pFX->m_nOperation) {
    case CFieldExchange::Describe:
        if (CColumnDescriptor* column = pFX->GetDescribedColumn()) {
            column->kind = CColumnDescriptor::kindDecimal;
            column->decimals = value.m_nDecimals;
        }
        break;
    case CFieldExchange::Fixup:
        // An empty text is stored as NULL by the layer itself, so the update step needs nothing
        // more; a fetched value loses its trailing zeros.
        if (!pFX->m_prs->IsFieldNull(&value.m_strText))
            value.TrimZeros();
        break;
    default:
        break;
    }
}

void RFX_ExtDate(CFieldExchange* pFX, const char* name, TIMESTAMP_STRUCT& value)
{
    RFX_Date(pFX, name, value);
}

void RFX_ExtLongBinary(CFieldExchange* pFX, const char* name, CLongBinary& value, int)
{
    RFX_LongBinary(pFX, name, value);
}

void RFX_ExtLongBinaryMax(CFieldExchange* pFX, const char* name, CLongBinary& value)
{
    RFX_ExtLongBinary(pFX, name, value, 0x4000);
}
