// The RFX_ functions: each hands its member to CFieldExchange::Exchange with what kind of value
// it is. The work per operation is done by the record set (Recordset.cpp).
#include "platform/odbc/FieldExchange.h"

#include "platform/odbc/LongBinary.h"

CFieldExchange::CFieldExchange(RFX_Operation operation, CRecordset* recordset)
    : m_nOperation(operation), m_prs(recordset)
{
}

// Returns a pointer into m_columns, so it stays valid only until that vector grows again.
CColumnDescriptor* CFieldExchange::GetDescribedColumn()
{
    // Outside a Describe pass, or before the first RFX_ call of one, there is no descriptor to
    // hand out.
    if (m_nOperation != Describe || m_columns.empty())
        return nullptr;
    return &m_columns.back();
}

void RFX_Text(CFieldExchange* pFX, const char* name, CString& value, int maxLength, int columnType,
              short scale)
{
    // Text is the only kind that forwards a length, column type and scale; the header's defaults
    // give 255, SQL_VARCHAR and 0.
    pFX->Exchange(name, CColumnDescriptor::kindText, CFieldExchange::valueText, &value, maxLength,
                  columnType, scale);
}

void RFX_Long(CFieldExchange* pFX, const char* name, LONG& value)
{
    pFX->Exchange(name, CColumnDescriptor::kindLong, CFieldExchange::valueLong, &value, 0,
                  SQL_INTEGER, 0);
}

void RFX_Int(CFieldExchange* pFX, const char* name, int& value)
{
    // Same SQL type as RFX_Long; only valueInt tells Exchange the member is an int rather than a
    // LONG.
    pFX->Exchange(name, CColumnDescriptor::kindInt, CFieldExchange::valueInt, &value, 0,
                  SQL_INTEGER, 0);
}

void RFX_Double(CFieldExchange* pFX, const char* name, double& value)
{
    pFX->Exchange(name, CColumnDescriptor::kindDouble, CFieldExchange::valueDouble, &value, 0,
                  SQL_DOUBLE, 0);
}

void RFX_Date(CFieldExchange* pFX, const char* name, TIMESTAMP_STRUCT& value)
{
    pFX->Exchange(name, CColumnDescriptor::kindDate, CFieldExchange::valueTimestamp, &value, 0,
                  SQL_TYPE_TIMESTAMP, 0);
}

void RFX_Date(CFieldExchange* pFX, const char* name, CTime& value)
{
    // Both date overloads report kindDate; valueTime versus valueTimestamp is the only way
    // Exchange tells a CTime member apart.
    pFX->Exchange(name, CColumnDescriptor::kindDate, CFieldExchange::valueTime, &value, 0,
                  SQL_TYPE_TIMESTAMP, 0);
}

void RFX_LongBinary(CFieldExchange* pFX, const char* name, CLongBinary& value, int maxLength)
{
    (void)maxLength;
    // The length passed is 0 whatever maxLength the caller gave.
    pFX->Exchange(name, CColumnDescriptor::kindLongBinary, CFieldExchange::valueLongBinary, &value,
                  0, SQL_LONGVARBINARY, 0);
}
