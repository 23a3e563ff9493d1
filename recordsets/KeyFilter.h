// Key filters: the WHERE condition with which the table-section reader finds the row that an
// imported record replaces (`m_strKeyFilter`, built by a table class's BuildKeyFilter). Every
// table class builds its filter with CKeyFilter, so that each value goes through the one quoting
// helper while the literal pieces keep exactly the text of the class, spacing included:
//
//   m_strKeyFilter = CKeyFilter()
//       .Text("UWI = ", m_UWI)                           UWI = 'W'        O'Brien -> 'O''Brien'
//       .Number(" AND ID = ", m_ID)                       AND ID = 12     bare only when a number
//       .Number("  AND BASE_DEPTH = ", m_BASE_DEPTH)       two blanks kept as given
//       .Date(" AND REPORT_DATE = ", *this, m_REPORT_DATE)
//                                                         #Mar 5, 2015#   MICROSOFT JET
//                                                         'Mar 5, 2015'   SYBASE
//                                                         '5-Mar-2015'    ORACLE
//       .Literal(" ");                                    a trailing blank where the class has one
//
// A piece's lead is the class's literal text in front of the value, without the value's opening
// apostrophe ("UWI = '" + UWI + "' AND ID = '" + ID + "'" is Text("UWI = ", ...) then
// Text(" AND ID = ", ...); "OBJ_TYPE ='" is Text("OBJ_TYPE =", ...)). A value that needs no
// quoting gives exactly the class's text; a text column is always quoted, and a numeric column
// whose value is no number (outside input) goes in quoted, so no value can end its literal.
// Conditions on empty columns are the class's business: test them before adding the piece.
#pragma once

#include "db/DecimalString.h"

#include "platform/core/CString.h"
#include "platform/core/Timestamp.h"

class CExtRecordset;

class CKeyFilter {
public:
    CKeyFilter() = default;

    // lead + the text between apostrophes, apostrophes inside doubled.
    CKeyFilter& Text(const char* lead, const CString& value);
    // As Text, but an empty value, which the database holds as NULL, finds a NULL too: the lead
    // " AND ID = " with "" gives " AND (ID = '' OR ID IS NULL)".
    CKeyFilter& TextOrNull(const char* lead, const CString& value);
    // lead + the number as written when it is one ("1234.5", "-7", ".5"), else quoted as a text.
    CKeyFilter& Number(const char* lead, const char* value);
    CKeyFilter& Number(const char* lead, const CDecimalString& value) { return Number(lead, value.m_strText); }
    // lead + the date as the set's server kind writes it in a condition (CExtRecordset::DateLiteral).
    // A date with no such form (year, month or day out of range) adds nothing, lead included: a
    // class whose filter must then stay empty tests DateLiteral first.
    CKeyFilter& Date(const char* lead, const CExtRecordset& set, const TIMESTAMP_STRUCT& date);
    // A fixed piece of the class's text, such as a closing blank.
    CKeyFilter& Literal(const char* text);

    const CString& GetText() const { return m_strFilter; }
    operator const CString&() const { return m_strFilter; }

private:
    CString m_strFilter;
};

// TRUE when a key value read from the database compares in memory exactly as the database
// compares it in a key filter on SQLite and PostgreSQL: no trailing blank (padded columns compare
// without it) and ASCII only (nothing re-encoded on the way). Callers that answer key look-ups
// from rows read in one query use it to fall back to a query of their own otherwise.
bool KeyComparesExactly(const CString& value);
// TRUE when the value is shorter than a text column's limit (CRecordset::GetFieldMaxLength; 0: none):
// a value read at the limit may have been cut short, so it does not name one row's key for certain.
bool KeyBelowLimit(const CString& value, int limit);
