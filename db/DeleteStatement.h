// The check of a delete statement read from an export file, before the table-section reader runs
// it. A file is outside input: only the statements this system writes itself may run.
//
// Accepted:
//   - the markers: an empty (or blank) statement and "DELETE" delete nothing; a statement
//     containing "RETAIN" keeps the table's rows;
//   - DELETE FROM <table> [WHERE <condition>], where <table> is the section's own table (compared
//     without regard to case) or its known alias (a ZQ_ANNOTATION section may name
//     ZQ_RTF_ANNOTATION), and <condition> is built only of
//       column names, literals ('text' with '' inside, numbers, #date#),
//       = <> < > <= >= LIKE BETWEEN..AND IN (..), <column> IS [NOT] NULL, AND, OR, NOT and
//       parentheses,
//     with free spacing and keywords in any letter case.
// Anything else (another table, a second statement, a sub-query, a function call, a comment, any
// other character) is refused, with the reason in words.
// A file may delete rows of its own well, and of its own log, only (see CDeleteStatementWell):
// for a table keyed by a log (ZQ_PROJECT by ID; PRJ_ID; LOG_ID where the table has no UWI) the
// condition must be a chain of AND terms at its top, one of which is <log column> = '<the file's
// log>' (not empty), and the file's log must be one of its well; for another table with a UWI
// column, one of the terms is UWI = '<the file's well>'. A statement without a condition, with an
// OR at its top or without such a term is refused. Tables with neither column (the shared
// libraries) keep the rule above. So is a statement longer than DELETE_STATEMENT_MAX_LENGTH,
// before anything of it is looked at.
// UWI = '' names no well. The writer carries it for a table in which the well has no rows, as a
// statement that removes nothing, yet on the servers '' equals '' and it would remove every row
// of an empty UWI, rows that other files stored (a plug group without UWI, an update record of
// an empty key). So a statement with the term UWI = '' at the top and none naming the file's well
// deletes nothing (None), whatever its other terms and whatever the file's well, an empty one
// included: rows of no well are no file's own. UWI = '' inside parentheses (under an OR) is not
// at the top: it pins nothing, and the statement is refused as any without the file's well.
// Text literals end where the server ends them: with `backslashEscapes` (the connection's
// CSqlDialect::BackslashEscapes) a backslash keeps the character after it inside the literal.
#pragma once

#include "platform/core/CString.h"

#include <vector>

enum class DeleteStatementAction {
    None,      // delete nothing
    Retain,    // keep the existing rows
    Execute,   // run the statement
    Refused,   // run nothing and refuse the section
};

// TRUE when two wells (or two logs) are the same: the same text exactly, trailing blanks and
// letter case included. It is how the servers compare the key columns (SQLite and PostgreSQL
// text columns compare exactly), and so how the statements and look-ups they run match a key;
// every check of the file's well and log uses it (see WellPin.h).
inline BOOL SamePinKey(const CString& a, const CString& b)
{
    return a == b;
}

// A well or log (any key) as the messages name it: between apostrophes, so that blanks at its ends
// show ('W1 '), and a byte that shows no character (a control byte, one that Windows-1252 leaves
// undefined) as \xNN ('W2\x00'). Every refusal that names a key names it so.
CString PinKeyText(const CString& key);

// The well whose rows a statement may delete, for a table that has a UWI column.
struct CDeleteStatementWell {
    BOOL m_bTableHasUWI = FALSE;
    // The well's UWI as the file's header carries it and as the import stores it (either may be
    // empty); compared with the literal's value by SamePinKey.
    std::vector<CString> m_arrUWIs;
    // The file's log (the header's), for the statements that clear a log's rows.
    std::vector<CString> m_arrLogIDs;
    // The column that ties the table's rows to a log (LogKeyColumn), empty when none: the log,
    // not the UWI, then pins the statement.
    CString m_strLogColumn;
    // TRUE when the file's log is one of another well: no statement may clear its rows.
    BOOL m_bLogOfOtherWell = FALSE;
};

// The column that ties a table's rows to a log: ID of ZQ_PROJECT, PRJ_ID, or LOG_ID of a table
// without a UWI column (a link is its well's, whatever log it names); empty for other tables.
// `columns` are the table's column names.
CString LogKeyColumn(const CString& tableName, const std::vector<CString>& columns);

// `tableName` is the section's table as the importing set names it (an owner prefix is ignored).
// On refusal *reason (when given) says why, for example "it deletes from another table
// (ZQ_FORMATION)". Without `well` (or for a table with neither a UWI nor a log column) no well is
// required.
DeleteStatementAction ValidateDeleteStatement(const CString& statement, const CString& tableName,
                                              CString* reason, BOOL backslashEscapes = FALSE,
                                              const CDeleteStatementWell* well = nullptr);

// The longest delete statement this system writes. A statement that lists rows (the directional
// surveys of a well) is split into several statements of at most this length, each carried by a
// table section of its own.
#define DELETE_STATEMENT_WRITTEN_MAX_LENGTH 65536
// The longest delete statement a file may carry: four times the longest written, for the files
// of earlier versions, which listed every survey of a well in one statement; it keeps the check
// of a hostile statement small and quick.
#define DELETE_STATEMENT_MAX_LENGTH 262144
// The reason given for a longer statement.
CString DeleteStatementTooLong();

// The statement with every chain of many conditions joined by OR (the survey lists) regrouped
// into a balanced tree of parenthesised pairs, which means the same: some servers refuse an
// expression nested as deeply as a long chain is (SQLite from about 1,000 terms). A statement
// with no long chain comes back unchanged. For a statement that ValidateDeleteStatement accepted.
CString RegroupLongOrChains(const CString& statement, BOOL backslashEscapes);

// A delete statement of ZQ_DIRECTIONAL_SURVEY in the one form the section writer of earlier
// versions wrote, exactly: "DELETE FROM <table>  WHERE UWI = '<uwi>' AND ((ID = '<id>') OR
// (ID = '<id>') ...)" (two blanks before WHERE, one survey or more). Each term (ID = '') of it, a
// survey without ID, becomes (ID = '' OR ID IS NULL), as the statements written now name it, so
// that it finds the survey the import stored with a NULL ID. Any other statement comes back as
// written. For a statement that ValidateDeleteStatement accepted.
CString OlderSurveyStatementMatchesNull(const CString& statement, BOOL backslashEscapes);
