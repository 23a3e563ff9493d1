/*
 * Lets one DoFieldExchange serve both the database layer and the two extension passes. Each
 * RFX_Ext call asks PassOf whether the exchange is an extension pass. If it is, the call clears
 * its member on Init and hands it to Add; otherwise it forwards to the standard RFX call. The gate
 * calls set state on the CExtFieldExchange, and Add copies that state into each column stated
 * after them, so their position among the column calls decides which columns they cover.
 */
#include "db/ExtFieldExchange.h"

#include "platform/odbc/Recordset.h"

#include <cstring>

CExtFieldExchange::CExtFieldExchange(Pass pass, CRecordset* recordset)
    : CFieldExchange(Extension, recordset), m_nPass(pass)
{
}

int CExtFieldExchange::PassOf(CFieldExchange* pFX)
{
    // Only an exchange whose operation is Extension is treated as a CExtFieldExchange; any other
    // operation reports -1 as a database-layer pass.
    if (pFX->m_nOperation != Extension)
        return -1;
    return static_cast<CExtFieldExchange*>(pFX)->m_nPass;
}

void CExtFieldExchange::Add(const char* name, CRecordField::Kind kind, void* address, int maxLength)
{
    // Only output columns are counted and recorded.
    if (m_nFieldType != outputColumn)
        return;
    ++m_nColumns;
    // In the Init pass a column is only counted, and a pending AsRead flag is dropped so it cannot
    // reach a later column.
    if (m_nPass != Layout) {
        m_bNextAsRead = false;
        return;
    }
    CRecordField field;
    field.name = name;
    field.kind = kind;
    field.address = address;
    field.maxLength = maxLength;
    // Takes the gate state current at this call, so every column after RFX_Gate or RFX_Unless, up
    // to the next gate or RFX_Always, shares that gate's index and absent value.
    field.gate = m_nGate;
    field.absent = m_absent;
    field.asRead = m_bNextAsRead;
    m_bNextAsRead = false;
    m_fields.push_back(field);
}

namespace {

CExtFieldExchange* ExtPass(CFieldExchange* pFX)
{
    return CExtFieldExchange::PassOf(pFX) < 0 ? nullptr : static_cast<CExtFieldExchange*>(pFX);
}

} // namespace

void RFX_ExtText(CFieldExchange* pFX, const char* name, CString& value, int maxLength, int columnType)
{
    if (CExtFieldExchange* fx = ExtPass(pFX)) {
        if (fx->m_nPass == CExtFieldExchange::Init)
            value.Empty();
        fx->Add(name, CRecordField::text, &value, maxLength);
        return;
    }
    RFX_Text(pFX, name, value, maxLength, columnType, 0);
}

void RFX_ExtDecimal(CFieldExchange* pFX, const char* name, CDecimalString& value, int decimals)
{
    if (CExtFieldExchange* fx = ExtPass(pFX)) {
        if (fx->m_nPass == CExtFieldExchange::Init) {
            value.m_strText.Empty();
            value.SetDecimals(decimals);
        }
        // 255 matches the text binding the database passes use below.
        fx->Add(name, CRecordField::decimal, &value, 255);
        return;
    }
    // Outside the extension passes the decimal is bound through its text; Describe then marks the
    // column as decimal, and Fixup trims a fetched value, e.g. 12.500 to 12.5.
    RFX_Text(pFX, name, value.m_strText, 255, SQL_VARCHAR, 0);
    switch (pFX->m_nOperation) {
    case CFieldExchange::Describe:
        if (CColumnDescriptor* column = pFX->GetDescribedColumn()) {
            column->kind = CColumnDescriptor::kindDecimal;
            column->decimals = decimals;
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
    if (CExtFieldExchange* fx = ExtPass(pFX)) {
        if (fx->m_nPass == CExtFieldExchange::Init)
            std::memset(&value, 0, sizeof value);
        fx->Add(name, CRecordField::date, &value, 0);
        return;
    }
    RFX_Date(pFX, name, value);
}

void RFX_ExtLongBinary(CFieldExchange* pFX, const char* name, CLongBinary& value, int)
{
    if (CExtFieldExchange* fx = ExtPass(pFX)) {
        // Long binaries are recorded but not cleared in the Init pass.
        fx->Add(name, CRecordField::longBinary, &value, 0);
        return;
    }
    RFX_LongBinary(pFX, name, value);
}

void RFX_ExtLongBinaryMax(CFieldExchange* pFX, const char* name, CLongBinary& value)
{
    RFX_ExtLongBinary(pFX, name, value, 0x4000);
}

namespace {

void AddGate(CFieldExchange* pFX, const CRecordGate& gate, CAbsent absent)
{
    CExtFieldExchange* fx = ExtPass(pFX);
    // Gates are collected only in the Layout pass.
    if (!fx || fx->m_nPass != CExtFieldExchange::Layout)
        return;
    fx->m_gates.push_back(gate);
    // Index of the gate just added; the third gate gives 2.
    fx->m_nGate = static_cast<int>(fx->m_gates.size()) - 1;
    fx->m_absent = absent;
}

} // namespace

void RFX_Gate(CFieldExchange* pFX, const char* version, const char* op, CAbsent absent)
{
    AddGate(pFX, {version, op, false}, absent);
}

void RFX_Unless(CFieldExchange* pFX, const char* version, const char* op, CAbsent absent)
{
    AddGate(pFX, {version, op, true}, absent);
}

void RFX_Since(CFieldExchange* pFX, const char* version, CAbsent absent)
{
    RFX_Gate(pFX, version, ">=", absent);
}

void RFX_Since(CFieldExchange* pFX, const char* version, const char* absentText)
{
    RFX_Gate(pFX, version, ">=", CAbsent::Text(absentText));
}

void RFX_Always(CFieldExchange* pFX)
{
    if (CExtFieldExchange* fx = ExtPass(pFX)) {
        // Unlike the gate calls, this resets the state in either extension pass.
        fx->m_nGate = -1;
        fx->m_absent = CAbsent::Empty();
    }
}

void RFX_AsRead(CFieldExchange* pFX)
{
    // Add consumes the flag, so it covers only the next column stated.
    if (CExtFieldExchange* fx = ExtPass(pFX))
        fx->m_bNextAsRead = true;
}
