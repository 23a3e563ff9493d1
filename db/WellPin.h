// CWellPin: what one table section of an export file may change. A file whose header names a well
// changes only rows of that well and of the logs that belong to it: its delete statement must pin
// the file's well or log (see DeleteStatement.h), and each record it stores must keep to the key
// that ties the table's rows to a well or a log.
//   - A table keyed by a log (LogKeyColumn: ZQ_PROJECT by ID, PRJ_ID, LOG_ID) is pinned by the
//     file's log, and only while the database has no such log or gives it to the file's well
//     (ZQ_PROJECT's PRIMARY_UWI), as it stands when the section begins; a record of ZQ_PROJECT
//     also gives its log to the file's well. Its other columns may name other wells (a layer of
//     the file's log may show another well's curve).
//   - Another table with a UWI column is pinned by the file's well.
//   - A table with neither (a shared library) is not pinned.
// An empty key names no well nor log and passes. The file's well is the header's UWI; the UWI
// the import stores it under (the well override) counts only where it names that same well.
// Wells and logs are compared as the server compares them: trailing blanks ignored, and letter
// case too on "ORACLE".
// The records, and the owner of the file's log, are checked while a whole file is imported on the
// connection (CWellPinScope, held by the import driver); a caller that reads single sections of
// its own (tools, the reader's own tests) gets the statement check alone, with the log trusted.
#pragma once

#include "db/DeleteStatement.h"

#include "platform/core/CString.h"

class CDatabase;
class CExtRecordset;

class CWellPin {
public:
    // The pin of the section `set` reads, from the values the engine handed it (the header's
    // UWI and log, the well override); for a table keyed by a log, the database is asked whose
    // the log is.
    explicit CWellPin(CExtRecordset& set);

    // The well and log the delete statement may name, and the table's key columns.
    const CDeleteStatementWell& Statement() const { return m_statement; }

    // Empty when the record the set holds keeps to the file's well and log; otherwise why not,
    // naming the table and the well or log ("a record of ZQ_FORMATION belongs to the well W2,
    // not to the file's well W1").
    CString CheckRecord() const;

    // TRUE when `a` and `b` name the same well (or log) on the server kind.
    static BOOL SameKey(CString a, CString b, const CString& serverKind);
    // TRUE when the database holds the log `logId` and gives it to another well than `uwi` (or to
    // none), or cannot be asked; FALSE for an empty log.
    static BOOL LogOfOtherWell(CDatabase& db, const CString& logId, const CString& uwi, const CString& serverKind);

private:
    static CString Value(const CString* column);

    BOOL m_bWholeFile = FALSE;   // a file's import runs on the set's connection (CWellPinScope)

    CExtRecordset& m_set;
    CDeleteStatementWell m_statement;
    CString m_strTable;
    // The set's members of the UWI, log and PRIMARY_UWI columns, NULL where the table has none.
    const CString* m_pUWI = nullptr;
    const CString* m_pLog = nullptr;
    const CString* m_pOwner = nullptr;
};

// Marks the import of one whole file on a connection for its lifetime (see above). The import runs
// on the user-interface thread only.
class CWellPinScope {
public:
    explicit CWellPinScope(CDatabase* db);
    ~CWellPinScope();
    CWellPinScope(const CWellPinScope&) = delete;
    CWellPinScope& operator=(const CWellPinScope&) = delete;
    static BOOL Active(const CDatabase* db);

private:
    CDatabase* m_pDatabase;
};
