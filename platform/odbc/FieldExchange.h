// Record-field exchange: a set's DoFieldExchange calls one RFX_ function per column, in binding
// order, and the CFieldExchange object passed in says what the call is for (describe the columns,
// copy a fetched row into the members, mark the members for AddNew or Edit, ...). The RFX_
// functions of this file cover the column kinds the layer binds: text, long, int, double, date
// (TIMESTAMP_STRUCT or CTime) and long binary.
//
// The describe operation needs no database: CRecordset::GetColumnDescriptors runs
// DoFieldExchange with CFieldExchange::Describe and returns one CColumnDescriptor per column
// ({name, kind, maxLength, decimals, sqlType}), which is what a schema generator reads. A column
// name may be an SQL expression such as "MAX(ID)"; it is described as given.
//
// Exchange functions built on top of these (for example one that marks an empty decimal text
// NULL, or trims zeros after a fetch) call the RFX_ function first and then look at
// m_nOperation:
//   - Describe: GetDescribedColumn() is the descriptor just added; change its kind or decimals.
//   - BindFieldForUpdate: runs at the start of Update, before the changed fields are collected;
//     SetFieldNull / SetFieldDirty on the set take effect in the statement being built.
//   - Fixup: runs after every fetch, once the member holds the fetched value; IsFieldNull tells
//     whether the column was NULL. Texts carry their own length, so there is no separate length
//     indicator to update after changing the text.
// An exchange function may skip its call in the Fixup step (for example a long binary while the
// set does not fetch them): the member then keeps its previous value, and the other fields are
// still matched to their columns, by the member's address.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Timestamp.h"
#include "platform/odbc/OdbcTypes.h"

#include <vector>

class CRecordset;
class CLongBinary;
class CTime;

// One column as a table class binds it.
struct CColumnDescriptor {
    enum Kind {
        kindText,        // CString (RFX_Text); maxLength is the binding maximum (255, 1000, 40000)
        kindDecimal,     // a number held as text; set by exchange functions built on RFX_Text
        kindDate,        // TIMESTAMP_STRUCT or CTime (RFX_Date)
        kindLongBinary,  // CLongBinary (RFX_LongBinary)
        kindLong,        // 32-bit integer (RFX_Long)
        kindInt,         // int (RFX_Int)
        kindDouble,      // double (RFX_Double)
    };
    CString name;        // the column text of the SELECT list, verbatim
    Kind kind = kindText;
    int maxLength = 0;   // texts: the binding maximum in characters; 0 for other kinds
    int decimals = 0;    // decimals of a decimal column; the scale argument otherwise
    int sqlType = 0;     // the SQL type the table class passed (SQL_VARCHAR...), 0 when none
    void* address = nullptr;  // the member exchanged
    int valueType = 0;        // what the member is: CFieldExchange::valueText...
};

class CFieldExchange {
public:
    enum RFX_Operation {
        Describe,            // collect the column descriptors (no database needed)
        BindFieldForUpdate,  // start of Update: last chance to mark fields NULL or dirty
        Fixup,               // after a fetch: the members receive the current row
        MarkForAddNew,       // AddNew: the members become NULL (empty text, no block...)
        MarkForEdit,         // Edit: the members' values are remembered for change detection
        Collect,             // internal: the layer learns the members' addresses
        Extension,           // a pass of exchange functions built on top of these (for example
                             // writing the members to a stream); the RFX_ functions ignore it
    };
    enum FieldType { noFieldType = -1, outputColumn = 0 };

    CFieldExchange(RFX_Operation operation, CRecordset* recordset);

    void SetFieldType(UINT fieldType) { m_nFieldType = fieldType; }
    // The descriptor added by the last RFX_ call of a Describe pass; NULL in other passes.
    CColumnDescriptor* GetDescribedColumn();

    RFX_Operation m_nOperation;
    CRecordset* m_prs;
    UINT m_nFieldType = outputColumn;
    std::vector<CColumnDescriptor> m_columns;   // filled by Describe

    // Called by every RFX_ function. `kind` and `value` say what the member is; the rest
    // describes the column.
    void Exchange(const char* name, CColumnDescriptor::Kind kind, int valueType, void* value,
                  int maxLength, int sqlType, int scale);

    // Member types behind a kind (kindDate has two).
    enum { valueText, valueLong, valueInt, valueDouble, valueTimestamp, valueTime, valueLongBinary };

private:
    int m_nNextField = 0;
};

void RFX_Text(CFieldExchange* pFX, const char* name, CString& value, int maxLength = 255,
              int columnType = SQL_VARCHAR, short scale = 0);
void RFX_Long(CFieldExchange* pFX, const char* name, LONG& value);
void RFX_Int(CFieldExchange* pFX, const char* name, int& value);
void RFX_Double(CFieldExchange* pFX, const char* name, double& value);
void RFX_Date(CFieldExchange* pFX, const char* name, TIMESTAMP_STRUCT& value);
void RFX_Date(CFieldExchange* pFX, const char* name, CTime& value);
// maxLength is accepted and not used: long binaries are read and written whole.
void RFX_LongBinary(CFieldExchange* pFX, const char* name, CLongBinary& value, int maxLength = 0);
