// The SQL dialect adapter: what the connected DBMS (SQLGetInfo SQL_DBMS_NAME, never the server
// kind of the settings) needs so that the SQL texts the system builds for "MICROSOFT JET",
// "ORACLE" and "SYBASE" run on it and compare correctly.
//
// Rewrite, applied to every filter, sort and statement text before it reaches the driver:
//   - "#date#" literals (Jet) become quoted 'YYYY-MM-DD HH:MM:SS' texts on SQLite and PostgreSQL.
//     Accepted inside the hashes: "Dec 12, 2026", "December 12, 2026", "12-Dec-2026",
//     "12/12/2026" (month first), "2026-12-12", each optionally followed by "HH:MM[:SS]", with
//     free spacing. A text that is no such date is left alone (the DBMS then reports it).
//   - On SQLite, where dates are stored as 'YYYY-MM-DD HH:MM:SS' text and compared as text, a
//     quoted literal that is as a whole a month-name date, 'Dec 12, 2026' (Sybase) or
//     '12-Dec-2026' / '12-DEC-2026' (Oracle), optionally with a time, becomes that stored form
//     where it meets a date column (one of `dateColumns`, from the column descriptors of the set):
//     the column before =, <>, <, >, <=, >=, BETWEEN (both bounds) or IN (every item), or the
//     column after the comparison when the literal comes first. The same literal compared with a
//     text column, or in a text with no date columns given, is kept as written. ISO texts
//     ('2026-12-12') are not touched; they match only rows stored with exactly that text.
//     PostgreSQL reads the month-name forms natively.
//   - On PostgreSQL, column names that are reserved words there (OFFSET, the one the schema has,
//     except before a number, where it is the clause of LIMIT n OFFSET m; plus any column of the
//     set being opened) are quoted in lower case ("offset"), and Jet's
//     bracketed names ([SPUD_DATE]) lose their brackets.
//   Texts between apostrophes, double-quoted names and comments are otherwise copied unchanged.
//   Literals are found by the rules of the connected server (see SetBackslashEscapes).
//
// Functions: Year(), Month(), Day(), trunc(date), trunc(date, 'DDD'|'MONTH'|'YYYY'...) and
// to_date(text, format) work on both: on SQLite through the project's extension (loaded by
// CDatabase::Open), on PostgreSQL through the SQL functions of AfxSqlFunctionDefinitions, which
// the schema generator and the test databases run once per database (or schema).
//
// Schema types the generator should use, per column kind of CColumnDescriptor:
//   text VARCHAR(255) / long text TEXT; decimal NUMERIC (unconstrained: PostgreSQL keeps the
//   scale written, "12.500" reads back "12.500"; SQLite stores a REAL and reads "12.5" with at most
//   15 significant digits, and the layer turns exponent forms such as 1.0e-05 back into plain
//   decimals); decimal text (a number kept as written) VARCHAR(255); date TIMESTAMP; long binary
//   BLOB (SQLite) / BYTEA (PostgreSQL); long INTEGER; double DOUBLE PRECISION. Reserved names
//   (QuoteIdentifier) are created quoted in lower case on PostgreSQL.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Timestamp.h"

#include <string_view>
#include <vector>

class CSqlDialect {
public:
    enum Dbms { dbmsOther, dbmsSQLite, dbmsPostgreSQL };

    // From the SQL_DBMS_NAME text ("SQLite", "PostgreSQL"); any other name gets no rewriting.
    explicit CSqlDialect(const char* dbmsName = "");
    Dbms GetDbms() const { return m_dbms; }

    // The text as the DBMS should receive it (see above). `extraReserved` lists further column
    // names to quote when they are reserved here (the columns of the set being opened).
    CString Rewrite(const char* sql, const std::vector<CString>* extraReserved = nullptr,
                    const std::vector<CString>* dateColumns = nullptr) const;

    // TRUE when the server reads a backslash inside a text literal as an escape (PostgreSQL with
    // standard_conforming_strings off). CDatabase refuses such a connection, so the rule of an
    // open connection is FALSE; it is kept here so that every reader of literals (the rewriting,
    // the quoting helper, the delete-statement check) follows the one rule of the connection.
    BOOL BackslashEscapes() const { return m_bBackslashEscapes; }
    void SetBackslashEscapes(BOOL escapes) { m_bBackslashEscapes = escapes; }

    // A column text for a generated SELECT, INSERT or UPDATE list: a plain name that is a
    // reserved word here is quoted (lower case on PostgreSQL); anything else is returned as is.
    CString QuoteIdentifier(const char* column) const;
    static BOOL IsPlainIdentifier(const char* text);
    // TRUE when the name is reserved on this DBMS (PostgreSQL's reserved key words).
    BOOL IsReserved(const char* name) const;

    // SQLite keeps dates as text; PostgreSQL takes them natively.
    BOOL DatesAsText() const { return m_dbms == dbmsSQLite; }
    // TRUE when texts go to and come from the driver in UTF-8, converted at the edge (see
    // OdbcInternal.h): always on SQLite; on PostgreSQL when the session is in UTF-8, as it is on
    // every database but SQL_ASCII and WIN1252 ones (CDatabase reads it after connecting).
    // Otherwise the bytes themselves (a PostgreSQL session in WIN1252).
    BOOL TextIsUtf8() const { return m_bTextUtf8; }
    void SetTextUtf8(BOOL utf8) { m_bTextUtf8 = utf8; }
    // The hidden row identifier ("rowid", "ctid"), or NULL when the DBMS has none we know.
    const char* GetRowIdColumn() const;
    // The WHERE condition that finds a row by its identifier given as a text parameter.
    const char* GetRowIdCondition() const;
    // TRUE when UPDATE and INSERT can return the row identifier (PostgreSQL's ctid changes on
    // every update); SQLite's rowid stays and is read with last_insert_rowid() after an insert.
    BOOL ReturnsRowId() const { return m_dbms == dbmsPostgreSQL; }

private:
    Dbms m_dbms;
    BOOL m_bBackslashEscapes = FALSE;
    BOOL m_bTextUtf8;
};

// Empty when the dialect adapter knows the DBMS of this SQL_DBMS_NAME (SQLite, PostgreSQL);
// otherwise the message that refuses a connection to it, naming it.
CString AfxSqlCheckDbms(const char* dbmsName);

// The end of the text literal whose opening apostrophe is at `open`: the index of its closing
// apostrophe, or npos when it is not closed. A doubled apostrophe stays inside; with
// `backslashEscapes`, so does any character after a backslash.
size_t AfxSqlLiteralEnd(std::string_view sql, size_t open, BOOL backslashEscapes);

// The stored text of a date, "YYYY-MM-DD HH:MM:SS", with ".fff" milliseconds appended only when
// the fraction is not zero.
CString AfxSqlFormatTimestamp(const TIMESTAMP_STRUCT& value);
// "YYYY-MM-DD HH:MM:SS" written digit by digit into `out` (19 characters, no NUL) when every field
// fits its width (the year 0 to 9999); FALSE, with nothing written, otherwise. Dates are written
// for every row of an import, where a formatted print costs more than the rest of the value.
BOOL AfxSqlWriteTimestampDigits(const TIMESTAMP_STRUCT& value, char* out);
// TRUE for a real calendar date and time (month 1-12, day within the month, hour < 24...).
BOOL AfxSqlIsValidTimestamp(const TIMESTAMP_STRUCT& value);
// Reads a stored or literal date: "YYYY-MM-DD[( |T)HH:MM[:SS[.fraction]]]", "YYYY/MM/DD...",
// "Dec 12, 2026[ time]", "12-Dec-2026[ time]", "12/12/2026[ time]" (month first). FALSE, and the
// value zeroed, for anything else or an impossible date.
BOOL AfxSqlParseTimestamp(const char* text, TIMESTAMP_STRUCT& value);

// The statements that give a database of this DBMS the functions the system's SQL uses
// (PostgreSQL: CREATE OR REPLACE FUNCTION year/month/day/trunc; SQLite: none, the extension
// provides them). They create the functions in the first schema of the search path.
std::vector<CString> AfxSqlFunctionDefinitions(const char* dbmsName);
