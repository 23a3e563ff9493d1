// CDatabase: one ODBC connection (unixODBC), its transactions and statements, the dialect adapter
// of the DBMS it reaches, CDBException for every failure, and the data-source listing.
//
// What Open does beyond connecting (chosen by the driver or the DBMS actually reached):
//   - PostgreSQL (psqlODBC): ByteaAsLongVarBinary=1 and UseDeclareFetch=1 are added to the
//     connect text when missing (bytea as long binaries; results read through a server cursor, so
//     a large table never sits whole in memory), Protocol=7.4-2 (a failed statement inside a
//     transaction rolls back only itself), and client_encoding is set through ConnSettings (after
//     the settings the connect text or the data source already has): WIN1252 on a SQL_ASCII or
//     WIN1252 database, which keeps the bytes as they come, else UTF8, converted at the edge as on
//     SQLite (CSqlDialect::TextIsUtf8), so that every byte but NUL the database's encoding holds is kept.
//   - SQLite (the SQLite3 driver): StepAPI=1 (rows are stepped, not loaded whole) and
//     LoadExt=<absolute path of the project's SQL-functions extension> are added; the extension
//     is then called once, and Open raises a CDBException when it did not load.
//   - PostgreSQL: ConnSettings also sets standard_conforming_strings on (a backslash in a text
//     literal is an ordinary character, as the quoting helper and the delete-statement check
//     assume), and Open reads the setting back; when it is not on, the connection is closed and
//     Open raises a CDBException. Open also reads the planning rule (plan_cache_mode), which a
//     batched insert changes for its statement only (PlanForAnyValues).
//   - A DBMS the dialect adapter does not know (neither SQLite nor PostgreSQL) is refused right
//     after connecting, before anything runs on it, with a CDBException naming it: its quoting and
//     comment rules differ from the ones every SQL text of the system is built and checked for.
//   - No login dialog is ever shown (no prompt); a refused log-in raises a CDBException.
//   - The cursor-library flag is kept but no cursor library is loaded: record sets never need
//     one (they emulate scrolling themselves, see Recordset.h), and it would buffer whole results.
//
// Transactions: BeginTrans starts one (PostgreSQL and other drivers: auto-commit off; SQLite: an
// explicit BEGIN IMMEDIATE, because switching the driver's auto-commit ends the walks of open
// record sets; it takes the write lock at once, so a wait for another program comes first);
// CommitTrans and Rollback end it and auto-commit is on again. On a DBMS without transactions the
// three do nothing and return FALSE. Record sets stay open across a commit. Where the driver
// closes cursors at a rollback (psqlODBC), open record sets re-run their query at their next move
// and continue at the same row number.
//
// Waiting: a SQLite connection without a Timeout of its own waits at most SetBusyTimeout seconds
// for another program's lock; an error that met such a lock (SQLite's codes 5 and 6) begins
// with the line AFX_SQL_DATABASE_IN_USE, then the driver's text.
//
// A server that stops answering (PostgreSQL over TCP): Open completes the connect text with the
// system's means of finding a dead path, which never cut a statement that is being worked on,
// however long it runs: TCP keepalives while the connection waits for an answer (KeepaliveTime=8,
// KeepaliveInterval=4 and, through libpq's options, pqopt={keepalives_count=3}: the peer's system
// must answer a probe within 8 + 4 * 3 seconds) and tcp_user_timeout=20000 in pqopt while what it
// sent is not acknowledged. A path cut anywhere beyond the client, a request in flight or already
// acknowledged, is so found within 30 seconds; the call waiting then fails with the driver's
// connection error ("Connection timed out"), which IsLost counts as lost. Each of these settings
// the connect text or the data source already has is kept (the options of pqopt one by one, read
// as libpq reads them). The session sets the same bound on the server's side of the connection
// (tcp_keepalives_idle, tcp_keepalives_interval, tcp_keepalives_count and tcp_user_timeout, each
// where the server has it), so that the server too ends, within that bound, a session whose
// client was cut off while it waited for the client (idle, or between the fetches of a cursor). A
// peer that keeps the connection acknowledged without ever answering (a hung proxy or tunnel) is
// not found: the connection waits as the database's own client waits. Log-ins run side by side,
// each bounded by its log-in timeout alone; Cancel stops a statement without a log-in. A
// connection through a local socket, and SQLite, have no such path.
//
// Errors: every failure of a driver call raises CDBException with the driver's own texts. A
// statement that touches no row (SQL_NO_DATA) and a truncation warning (SQL_SUCCESS_WITH_INFO)
// are successes.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/odbc/OdbcTypes.h"
#include "platform/odbc/SqlDialect.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CRecordset;
namespace odbc_internal {
class CStatement;
}

// Error codes the layer raises itself (CDBException::m_nRetCode).
#define AFX_SQL_ERROR                           1000
#define AFX_SQL_ERROR_CONNECT_FAIL              1001
#define AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY    1002
#define AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH     1004
#define AFX_SQL_ERROR_ILLEGAL_MODE              1005
#define AFX_SQL_ERROR_MULTIPLE_ROWS_AFFECTED    1006
#define AFX_SQL_ERROR_NO_CURRENT_RECORD         1007
#define AFX_SQL_ERROR_NO_ROWS_AFFECTED          1008
#define AFX_SQL_ERROR_RECORDSET_READONLY        1009
#define AFX_SQL_ERROR_NO_DATA_FOUND             1016

// The first line of a SQLite error that met another program's lock; %s is the time the
// connection waits ("20 seconds", "1 second", "2.5 seconds").
#define AFX_SQL_DATABASE_IN_USE "Another program is using the database: it did not become free within %s."

// A database error. m_nRetCode is the failing call's ODBC return code (SQL_ERROR...) or one of the
// AFX_SQL_ERROR codes above. For driver errors, m_strError holds the message of each diagnostic
// record with its origin prefixes ("[unixODBC][Driver Manager]") removed, and
// m_strStateNativeOrigin one line "State:<SQLSTATE>,Native:<native code>,Origin:<prefixes>" per
// record; several records are joined by "\n", with no "\n" after the last. For the layer's own
// errors m_strError says what went wrong and m_strStateNativeOrigin is empty.
class CDBException : public CException {
    DECLARE_DYNAMIC(CDBException)
public:
    explicit CDBException(RETCODE retCode = SQL_ERROR) : m_nRetCode(retCode) {}
    CString GetMessageText() const override { return m_strError; }

    RETCODE m_nRetCode;
    CString m_strError;
    CString m_strStateNativeOrigin;
};

// Raises the diagnostics of the statement (or, when it is NULL, of the connection).
[[noreturn]] void AfxThrowDBException(RETCODE retCode, class CDatabase* database, HSTMT hstmt);
// Raises the diagnostics of an environment handle (the data-source listing).
[[noreturn]] void AfxThrowEnvironmentException(RETCODE retCode, HENV env);
// Raises one of the layer's own errors with its text.
[[noreturn]] void AfxThrowDBException(RETCODE retCode, const char* text);

// What OpenSameSource takes of a connection (its connect text, password included, its options
// and timeouts), kept apart from it: a connection like it can be opened after it has closed, by a
// thread its owner no longer waits for. Its texts never leave the layer.
class CDatabaseSource {
public:
    // FALSE when taken from a connection that was not open.
    BOOL IsValid() const { return !m_strOpenedWith.IsEmpty(); }

private:
    friend class CDatabase;
    CString m_strOpenedWith;
    CString m_strDBMSName;
    CString m_strDatabaseName;
    int m_nDbms = 0;
    DWORD m_dwLoginTimeout = 15;
    DWORD m_dwBusyTimeout = 20;
    DWORD m_dwQueryTimeout = 0;
    BOOL m_bUseCursorLib = FALSE;
    BOOL m_bReadOnly = FALSE;
};

class CDatabase : public CObject {
    DECLARE_DYNAMIC(CDatabase)
public:
    CDatabase();
    ~CDatabase() override;                     // closes
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects. The connect text is "ODBC;" followed by ODBC attributes (KEY=value;...), the
    // "ODBC;" being optional; a non-empty DSN is added to it as DSN=<dsn>. Exclusive access is not
    // supported (ignored). Read-only: the connection is opened read-only and no set can update.
    // TRUE when connected; a failure raises CDBException. A connection already open is closed
    // first.
    virtual BOOL Open(const char* dsn, BOOL exclusive = FALSE, BOOL readOnly = FALSE,
                      const char* connect = "ODBC;", BOOL useCursorLib = TRUE);
    enum { openExclusive = 0x1, openReadOnly = 0x2, useCursorLib = 0x4, noOdbcDialog = 0x8,
           forceOdbcDialog = 0x10 };
    // The same with a complete connect text and the option flags above.
    virtual BOOL OpenEx(const char* connect, DWORD options = 0);
    // Closes the record sets still open on it, then disconnects. Nothing when not open.
    virtual void Close();
    BOOL IsOpen() const { return m_hdbc != nullptr; }
    // Whether nothing more can run on this connection: it is not open, the driver reports it dead
    // (SQL_ATTR_CONNECTION_DEAD), or `e`, an error it raised, has the SQLSTATE of a lost session
    // (class 08, a connection exception: the link failed or the session is gone; or 57P01 to
    // 57P05: the server shut down or ended the session). An error of the statement alone (a
    // missing table, a refused value) leaves the connection usable.
    BOOL IsLost(const CDBException* e = nullptr) const;

    // Seconds the driver may take to log in (default 15); applies to the next Open.
    void SetLoginTimeout(DWORD seconds) { m_dwLoginTimeout = seconds; }
    // Seconds a SQLite connection waits for a database that another program holds locked, when
    // neither the connect text nor the data source sets a Timeout (default 20); applies to the
    // next Open. The driver's own default would be 100 seconds for each statement.
    void SetBusyTimeout(DWORD seconds) { m_dwBusyTimeout = seconds; }
    DWORD GetBusyTimeout() const { return m_dwBusyTimeout; }
    // Milliseconds the open SQLite connection waits for another program's lock: the Timeout of
    // the connect text or of the data source when one is set, else the busy timeout; 0 for other
    // databases.
    DWORD GetLockWait() const { return m_dwLockWait; }
    // Seconds a statement may run (0: no limit); applies to statements made afterwards.
    void SetQueryTimeout(DWORD seconds) { m_dwQueryTimeout = seconds; }
    DWORD GetQueryTimeout() const { return m_dwQueryTimeout; }

    // "ODBC;" followed by the connect text the driver completed, without the password.
    CString GetConnect() const;
    // Opens this connection to the database `source` is connected to, with the same login,
    // options and timeouts, for work beside it (another thread may use each of the two at the
    // same time). The connect text `source` was opened with, password included, stays inside the
    // layer: it is never returned, logged or shown. FALSE, this connection then closed and
    // nothing shown, when `source` is not open, when a second connection would not reach the
    // same data (a SQLite database in memory or a temporary one) or when connecting fails.
    // `source` is neither opened nor closed meanwhile.
    BOOL OpenSameSource(const CDatabase& source);
    // The same from what GetSource took of a connection, which may have closed since.
    BOOL OpenSameSource(const CDatabaseSource& source);
    CDatabaseSource GetSource() const;
    // The database (SQL_DATABASE_NAME), or the DSN when the driver gives none.
    CString GetDatabaseName() const;
    // SQL_DBMS_NAME, for example "SQLite" or "PostgreSQL"; empty when not open.
    const CString& GetDBMSName() const { return m_strDBMSName; }
    const CSqlDialect& GetDialect() const { return m_dialect; }
    BOOL CanUpdate() const { return IsOpen() && !m_bReadOnly; }
    BOOL CanTransact() const { return IsOpen() && m_bTransactions; }
    BOOL IsInTransaction() const { return m_bInTransaction; }

    // Where in `text` (a key, a literal of a statement) lies the first byte that the server would
    // not store, nor compare in a statement, as that very byte; std::string_view::npos when there
    // is none, so that what the server stores and matches is the text a check compared. Every key
    // check asks here. A NUL on every DBMS: PostgreSQL keeps none in a text and ends a statement
    // at one, and a file reads alike on every server. Every other byte is kept by SQLite and by a
    // PostgreSQL session, in UTF-8 and back (see Codepage.h) or, on a database that keeps the
    // client's bytes as they are (WIN1252, SQL_ASCII), as itself; a character that a database's
    // encoding lacks is refused by its server when stored, never stored otherwise.
    size_t FindByteStoredOtherwise(std::string_view text) const;

    // Runs one statement (rewritten by the dialect adapter; `dateColumns` names the date columns
    // of the table it works on, see CSqlDialect::Rewrite). Touching no row is a success; any error
    // raises CDBException with the driver's texts.
    void ExecuteSQL(const char* sql, const std::vector<CString>* dateColumns = nullptr);

    // SQLite: reads the database file through a memory map of up to `bytes` from now on (0: no
    // map, SQLite's default), which spares a read call and a copy per page on long walks. Returns
    // the size in force before, to be set back afterwards; -1, and nothing changed, when the
    // connection is not SQLite's or refuses the setting.
    LONGLONG SetReadMap(LONGLONG bytes);

    BOOL BeginTrans();
    BOOL CommitTrans();
    BOOL Rollback();

    // TRUE for SQL_SUCCESS, SQL_SUCCESS_WITH_INFO and SQL_NO_DATA; FALSE for any other code.
    virtual BOOL Check(RETCODE retCode) const;
    [[noreturn]] void ThrowDBException(RETCODE retCode, HSTMT hstmt = nullptr);

    HDBC m_hdbc = nullptr;

    // Internal to the layer: record sets register while open; the cursor generation changes
    // whenever the driver closed the cursors of open statements (a rollback on psqlODBC).
    void RegisterRecordset(CRecordset* set);
    void UnregisterRecordset(CRecordset* set);
    // Sends the inserts that the open sets hold back (CRecordset::SetInsertBatch), or drops them.
    void FlushInserts();
    void DiscardInserts();
    // Waits until no set is sending a batch on the connection, its rows' errors kept for its
    // next flush.
    void WaitForSentInserts();
    // PostgreSQL, around the statement of a batched insert: `on` has statements with parameters
    // planned once for any values, off sets back the rule the connection opened with. A plan made
    // for the values at hand copies every parameter into it, and a batch's parameters are its
    // rows. Raises a CDBException when the server refuses either.
    void PlanForAnyValues(bool on);
    // The set whose next block a thread of its own is fetching (CRecordset::SetReadAhead), at
    // most one at a time; SettleReadAhead waits for that fetch unless the set is `except`.
    void SetReadingAhead(CRecordset* set) { m_pReadingAhead = set; }
    CRecordset* GetReadingAhead() const { return m_pReadingAhead; }
    void SettleReadAhead(const CRecordset* except = nullptr);
    unsigned GetCursorGeneration() const { return m_nCursorGeneration; }
    unsigned GetStatementGeneration() const { return m_nStatementGeneration; }
    // PostgreSQL: the type names of the columns of the tables a plain name reaches, all read from
    // the server's catalogue in one query when first asked for while they are kept (an export
    // then describes each table it reads without a round trip of its own). Names are in lower
    // case, as the server folds plain names. Kept from KeepColumnTypes(true) to
    // KeepColumnTypes(false), and forgotten by any statement ExecuteSQL runs. nullptr when they
    // are not kept, the table is not among them, or the catalogue could not be read.
    using ColumnTypes = std::unordered_map<std::string, std::string>;
    void KeepColumnTypes(bool keep);
    const ColumnTypes* FindColumnTypes(const std::string& table);
    // Cancels the statement running on this connection, called from another thread: the driver's
    // cancel (on PostgreSQL a request of its own to the server, no log-in, not counted against
    // its limit of connections); that statement then fails with the driver's error. Nothing when
    // no statement runs. Waits until the request is sent: a caller that must not wait calls it
    // on a thread of its own, the connection kept alive meanwhile. The statement never waits
    // for it: one the server has answered returns at once, however long the request takes.
    void Cancel();
    // Internal to the layer: the statement whose call is in flight (nullptr once it returns),
    // which Cancel cancels.
    void SetRunning(HSTMT hstmt);
    // PostgreSQL, internal to the layer: the record sets' own cursors open on the connection
    // (RecordsetServerCursor.cpp), counted under `mutex`, which is held while one is declared or
    // closed or their transaction ends, so that the statements reach the server in the order of
    // the count; `transaction` while the transaction of their own is open.
    struct OwnCursors {
        std::mutex mutex;
        int open = 0;
        std::atomic<bool> transaction{false};
    };
    OwnCursors& GetOwnCursors() { return m_ownCursors; }
    // Internal to the layer, after every statement that may have written: outside the program's
    // transaction, the cursors' transaction, when open, is committed, so that the write is stored
    // when its call returns, as auto-commit promises. The open cursors are held past the commit.
    void StoreWrite();
    // With the cursors' mutex held: ends their transaction by `how` (COMMIT, ROLLBACK) on a
    // statement of its own; a failure is the connection's, which the next statement meets.
    void EndCursorsTransaction(const char* how);

protected:
    BOOL Connect(const CString& connect, BOOL readOnly);

private:
    void Disconnect();
    void ReadInfo();
    void CheckExtension();
    void CheckDialect();
    void CheckLiteralRules();
    // PostgreSQL: the session's encoding set to WIN1252 where the database keeps the client's
    // bytes (WIN1252, SQL_ASCII), to UTF-8 elsewhere, and checked; else the connection is closed
    // and CDBException names the encodings.
    void CheckSessionEncoding();
    // Runs a statement that returns one short value and reads it; false when any step fails or
    // the value is NULL.
    bool QueryValue(const char* sql, std::string& value);
    // Runs a statement text as it is on a handle of its own, kept in `st` for its result or its
    // diagnostics; `st` stays empty when no handle could be had. Nothing is settled or flushed
    // first: the threads that send or fetch ahead run it too, and so do walks still open.
    RETCODE ExecuteDirect(const char* sql, odbc_internal::CStatement& st);
    void EndTransaction(bool commit);

    DWORD m_dwLoginTimeout = 15;
    DWORD m_dwBusyTimeout = 20;
    DWORD m_dwLockWait = 0;
    DWORD m_dwQueryTimeout = 0;
    BOOL m_bReadOnly = FALSE;
    std::string m_planRule;   // PostgreSQL's plan_cache_mode as opened; empty where there is none
    BOOL m_bUseCursorLib = FALSE;
    BOOL m_bTransactions = FALSE;
    BOOL m_bInTransaction = FALSE;
    int m_nCommitBehavior = 2;
    int m_nRollbackBehavior = 2;
    unsigned m_nCursorGeneration = 0;
    unsigned m_nStatementGeneration = 0;
    CString m_strConnect;
    CString m_strOpenedWith;   // the connect text as given to Open, for OpenSameSource only
    CString m_strDBMSName;
    CString m_strDatabaseName;
    CString m_strDSN;
    CSqlDialect m_dialect;
    std::vector<CRecordset*> m_recordsets;
    CRecordset* m_pReadingAhead = nullptr;
    bool m_bKeepColumnTypes = false;
    bool m_bColumnTypesRead = false;
    std::unordered_map<std::string, ColumnTypes> m_columnTypes;   // by table
    std::mutex m_runningMutex;   // guards m_hRunning (Cancel runs on another thread), never held across a call
    HSTMT m_hRunning = nullptr;
    OwnCursors m_ownCursors;
};

// The environment handle shared by all connections of the process (ODBC 3).
HENV AfxGetODBCEnvironment();

// Data-source listing for an environment of the caller's own (CDataSource):
// AfxSqlAllocEnv allocates an ODBC 3 environment (SQL_ERROR when that fails); AfxSqlDataSources
// is one call of SQLDataSources (direction SQL_FETCH_FIRST or SQL_FETCH_NEXT) with the caller's
// buffers, returning the driver's code; the description is the data source's driver.
RETCODE AfxSqlAllocEnv(HENV* env);
void AfxSqlFreeEnv(HENV env);
RETCODE AfxSqlDataSources(HENV env, UWORD direction, char* dsn, SWORD dsnSize, char* description,
                          SWORD descriptionSize);
// The data source's own Description= line (odbc.ini, user then system), empty when it has none.
CString AfxGetDataSourceDescription(const char* dsn);
// Any line of the data source's entry ("Driver", "Servername", ...), empty when it has none.
CString AfxGetDataSourceAttribute(const char* dsn, const char* key);
// FALSE when the data source's driver has no log-in: SQLite's, whose database is a file and which
// never reads a user ID or password. TRUE for every other driver (a server's).
BOOL AfxDataSourceTakesLogIn(const char* dsn);
// The absolute path of the SQL-functions extension loaded into SQLite connections.
CString AfxGetSqliteExtensionPath();
