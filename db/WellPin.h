// CWellPin: what one table section of an export file may change. A file whose header names a well
// changes only rows of that well and of the logs that belong to it: its delete statement must pin
// the file's well or log (see DeleteStatement.h), each record it stores must keep to the key that
// ties the table's rows to a well or a log (the pin column), and a record of update mode may
// replace only a row whose pin column is the file's.
//   - A table keyed by a log (LogKeyColumn: ZQ_PROJECT by ID, PRJ_ID, LOG_ID) is pinned by the
//     file's log, and only while the log is the file's: the database has no such log, or every
//     ZQ_PROJECT row of it gives it to the file's well (PRIMARY_UWI), as it stands when the
//     section begins; a record of ZQ_PROJECT also gives its log to the file's well. Its other
//     columns may name other wells (a layer of the file's log may show another well's curve).
//   - Another table with a UWI column is pinned by the file's well.
//   - A table with neither (a shared library) is not pinned.
// A file that names no well (an empty UWI in its header: its export found no well of the log in
// ZQ_WELL) owns its log where the database gives the log to no well that ZQ_WELL holds (no well,
// or a well missing from ZQ_WELL); its ZQ_PROJECT records may likewise give the log to no well or
// to a well ZQ_WELL lacks; a record of a well table must name no well. So such a file imports
// back, yet never takes a log of an existing well.
// An empty key names no well nor log and passes the record check. The file's well is the header's
// UWI; the UWI the import stores it under (the well override) counts only where it is that same
// well.
//
// One comparison everywhere. Wells and logs are the same only when their texts are the same
// exactly, trailing blanks and letter case included (SamePinKey): that is what the statements the
// servers run match (SQLite and PostgreSQL compare these text columns exactly), so the owner
// look-up of the file's log (WHERE ID = the log), the delete-statement check, the record check and
// the update look-up (the table class's key filter, which names the pin column with the record's
// value) all agree with the server and with each other. The "ORACLE" kind's second run of a delete
// statement, upper-cased, runs only where the upper-cased statement passes the same check.
//
// The update rule. In update mode the key filter finds the row a record replaces; the row found is
// replaced only when its pin column is the file's (MayReplaceRow): its UWI is the file's well, its
// log the file's log, and for ZQ_PROJECT its PRIMARY_UWI the file's well as above. Otherwise, and
// for a record whose key filter is empty, the record is added (and checked as any added record),
// so an update never overwrites a row of another well or log, nor one of no well.
//
// A key the server would store, or compare, otherwise than the text the checks compare (a NUL, a
// byte the connection's conversion refuses: CDatabase::FindByteStoredOtherwise) cannot be
// checked: the file's well and log refuse the file before any of its sections is read
// (KeyStoredOtherwise), a record's UWI, log or PRIMARY_UWI refuses its table (CheckRecord), and
// so does, in update mode, a record whose key holds such a byte (CheckKey).
//
// The records, the rows replaced and the owner of the file's log are checked while a whole file is
// imported on the connection (CWellPinScope, held by the import driver); a caller that reads single
// sections of its own (tools, the reader's own tests) gets the statement check alone, with the log
// trusted.
#pragma once

#include "db/DeleteStatement.h"

#include "platform/core/CString.h"

#include <utility>
#include <vector>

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
    // naming the table and the well or log ("a record of ZQ_FORMATION belongs to the well 'W2',
    // not to the file's well 'W1'"); for a key the server would store otherwise also its column
    // and the byte (KeyStoredOtherwise).
    CString CheckRecord() const;
    // Empty when the server stores the key of the record the set holds as read: the key filter
    // (m_strKeyFilter, of update mode) and every text column it names, with the record's value;
    // otherwise why not, naming the table, the column and the value.
    CString CheckKey() const;
    // TRUE when the row the set stands on (the one an update-mode record's key filter found) may be
    // replaced: its pin column is the file's (see above).
    BOOL MayReplaceRow() const;

    // Empty when the connection stores `key` as the very text the checks compare; otherwise the
    // key (PinKeyText) and the byte it would not store as written ("'W2\x00', which holds the
    // byte 0x00 that the database would not store as written").
    static CString KeyStoredOtherwise(const CDatabase& db, const CString& key);

    // TRUE when the database holds the log `logId` and gives it to a well other than the file's
    // well `uwi` (OwnerIsFiles), or cannot be asked; FALSE for an empty log.
    static BOOL LogOfOtherWell(CDatabase& db, const CString& logId, const CString& uwi);
    // TRUE when a log given to `owner` (a PRIMARY_UWI) is the file's with the well `uwi`: the same
    // well; for a file that names no well, no well that ZQ_WELL holds.
    static BOOL OwnerIsFiles(CDatabase& db, const CString& owner, const CString& uwi);

private:
    static CString Value(const CString* column);
    // The file's well for the messages.
    CString FileWellText() const;

    BOOL m_bWholeFile = FALSE;   // a file's import runs on the set's connection (CWellPinScope)

    CExtRecordset& m_set;
    CDeleteStatementWell m_statement;
    CString m_strTable;
    // The set's members of the UWI, log and PRIMARY_UWI columns, NULL where the table has none.
    const CString* m_pUWI = nullptr;
    const CString* m_pLog = nullptr;
    const CString* m_pOwner = nullptr;
    // Every text column of the set and its member.
    std::vector<std::pair<CString, const CString*>> m_textColumns;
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
