// The system's record-field exchange functions. A table class states its columns once, in
// DoFieldExchange, with one call per column in binding order:
//   RFX_ExtText        text (maximum 255, 1000 or 40000 characters); an empty text is NULL
//   RFX_ExtDecimal     a number held as a CDecimalString with its number of decimals: an empty
//                      value is stored as NULL and a fetched value loses its trailing zeros
//                      (12.500 arrives as 12.5)
// A `decimal text` column (a number kept exactly as written) binds its text with RFX_ExtText.
//   RFX_ExtDate        a TIMESTAMP_STRUCT
//   RFX_ExtLongBinary  a CLongBinary (or the point array)
// Everything else follows from those calls: the binding, the column descriptors (a describe pass
// needs no database, so the schema is generated from the same calls), the initial NULL record
// and m_nFields (CExtRecordset::InitColumns), and the export record (CExtRecordset::SerializeRecord).
//
// The export record is the columns in binding order (a class whose file order differs says so
// in GetRecordOrder), each written with the stream helper of its kind (ArchiveFields.h). Files of
// older versions lack columns that were added later; calls placed between the columns say which:
//
//   RFX_Since(pFX, "3.3");          the following columns are read only from files of version
//                                   3.3 or later; older files leave them NULL (empty)
//   RFX_Since(pFX, "3.3", "Y");     ... older files give them the text "Y"
//   RFX_Gate(pFX, "5.0", "<=", CAbsent::Keep());   any operator of the version test, and any
//                                   absent value: Empty(), Text("Y"), Value(0) (formatted with the
//                                   column's decimals) or Keep() (the member is left as it is)
//   RFX_Unless(pFX, "1.8", "=", CAbsent::Value(0));   the following columns are absent from the
//                                   files that pass the version test, and read from every other
//                                   (an empty file version included)
//   RFX_Always(pFX);                the following columns are in every file again
//   RFX_AsRead(pFX);                the next date is taken as read (not repaired)
//
// Every other date read is repaired (CExtRecordset::RepairDate: out of range becomes NULL), and
// every text read is cut to its column's maximum. What is not a plain column (fix-ups, carried
// files, several records per row) is code in the class's Serialize around SerializeRecord.
#pragma once

#include "db/DecimalString.h"

#include "platform/odbc/FieldExchange.h"
#include "platform/odbc/LongBinary.h"

#include <vector>

void RFX_ExtText(CFieldExchange* pFX, const char* name, CString& value, int maxLength = 255,
                 int columnType = SQL_VARCHAR);
void RFX_ExtDecimal(CFieldExchange* pFX, const char* name, CDecimalString& value, int decimals);
void RFX_ExtDate(CFieldExchange* pFX, const char* name, TIMESTAMP_STRUCT& value);
// The length argument is not used: long binaries are read and written whole.
void RFX_ExtLongBinary(CFieldExchange* pFX, const char* name, CLongBinary& value, int maxLength);
void RFX_ExtLongBinaryMax(CFieldExchange* pFX, const char* name, CLongBinary& value);

// What a column gets when the file is older than the column.
struct CAbsent {
    enum Kind { empty, text, value, keep };
    Kind kind = empty;
    const char* pszText = "";
    double dValue = 0;

    static CAbsent Empty() { return CAbsent{}; }
    static CAbsent Text(const char* t) { return CAbsent{CAbsent::text, t, 0}; }
    static CAbsent Value(double v) { return CAbsent{CAbsent::value, "", v}; }
    static CAbsent Keep() { return CAbsent{CAbsent::keep, "", 0}; }
};

void RFX_Since(CFieldExchange* pFX, const char* version, CAbsent absent = CAbsent::Empty());
void RFX_Since(CFieldExchange* pFX, const char* version, const char* absentText);
void RFX_Gate(CFieldExchange* pFX, const char* version, const char* op, CAbsent absent = CAbsent::Empty());
void RFX_Unless(CFieldExchange* pFX, const char* version, const char* op, CAbsent absent = CAbsent::Empty());
void RFX_Always(CFieldExchange* pFX);
void RFX_AsRead(CFieldExchange* pFX);

// One column of the export record, as DoFieldExchange states it.
struct CRecordField {
    enum Kind { text, decimal, date, longBinary };
    const char* name = "";
    Kind kind = text;
    void* address = nullptr;     // the member: CString, CDecimalString, TIMESTAMP_STRUCT, CLongBinary
    int maxLength = 0;           // texts: the column's maximum
    int gate = -1;               // index into the gates, -1 when every file carries the column
    CAbsent absent;
    bool asRead = false;         // a date not repaired when read
};

struct CRecordGate {
    const char* version;
    const char* op;
    bool unless = false;   // the columns are read when the test fails
};

// The passes of the table classes' DoFieldExchange that are not database work: Init sets the
// members to NULL and counts them; Layout collects the export record.
class CExtFieldExchange : public CFieldExchange {
public:
    enum Pass { Init, Layout };
    CExtFieldExchange(Pass pass, CRecordset* recordset);

    // The pass of pFX, or -1 when pFX is a pass of the database layer.
    static int PassOf(CFieldExchange* pFX);

    Pass m_nPass;
    int m_nColumns = 0;
    std::vector<CRecordField> m_fields;
    std::vector<CRecordGate> m_gates;
    int m_nGate = -1;
    CAbsent m_absent;
    bool m_bNextAsRead = false;

    void Add(const char* name, CRecordField::Kind kind, void* address, int maxLength);
};
