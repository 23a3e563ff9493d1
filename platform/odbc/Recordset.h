// CRecordset: the rows of one query over a CDatabase, bound to the members of a table class by
// its DoFieldExchange (FieldExchange.h), walked row by row and changed through AddNew, Edit,
// Update and Delete.
//
// The query. Open builds "SELECT <columns> FROM <table> [WHERE <m_strFilter>] [ORDER BY
// <m_strSort>]" from GetDefaultSQL (or from a table name given to Open), the columns being the
// names of the RFX_ calls (expressions such as MAX(ID) verbatim; names that are reserved on the
// DBMS quoted). SQL text given to Open that starts with SELECT is used as it stands, with the
// filter and sort appended; such a set is read-only. Filter and sort go through the dialect
// adapter (SqlDialect.h) before they reach the driver.
// The text literals of the query ('...') reach the driver as parameters of the prepared
// statement, with the same meaning; a Requery whose query differs only in its literals, after
// the last run was read to its end, runs the statement already prepared again.
//
// Row identity. An updatable set (one table, plain column names, not opened readOnly, connection
// not read-only) also selects a hidden row identifier: SQLite's rowid, PostgreSQL's ctid. Edit,
// Update and Delete find their row by it alone, never by comparing values:
//   - SQLite's rowid stays with the row: an Edit after another statement changed the row
//     overwrites the changed columns (the last writer wins).
//   - PostgreSQL's ctid changes whenever the row is updated. Update runs "UPDATE ... RETURNING
//     ctid", so the set learns the new identifier and a second Edit of the same row works. When
//     another statement (or another set) updated or deleted the row since this set read it, the
//     old ctid no longer matches: Update and Delete raise CDBException
//     AFX_SQL_ERROR_NO_ROWS_AFFECTED and change nothing.
//   A table without such an identifier (a view) opens read-only.
//
// Walking. Rows stream: they are fetched in blocks (bound columns) from a forward cursor, so
// memory stays flat however large the table (a block holds at most 4 MiB of bound data and 256
// rows). Long texts (binding maximum above 65535) and long binaries are read with SQLGetData in
// chunks, one row at a time. On SQLite a set without long columns selects each row (with its
// row identifier when writable) as one value packed by the project's extension and unpacks it
// into the members, with the same values as column by column (RecordsetPackedRows.cpp); GetSQL
// then shows that SELECT. MoveNext moves inside the block or fetches the next one. Once a set has moved back (or to its last row) it keeps the last four blocks it
// fetched (a set with long columns: its current row only), so that further moves back by a few
// rows (a page of a list) are read from memory.
// MoveLast fetches the remaining blocks without reading their rows into the members. A move to a
// row before the kept blocks (MoveFirst, a long move back) re-runs the query and steps forward to
// the row number wanted (no driver scrolling is relied on); rows inserted or deleted meanwhile by
// other statements can therefore shift what a row number means. On SQLite a walk may see rows
// that another set inserted into the same table during the walk (SQLite's own rule); on
// PostgreSQL the walk sees the table as it was when the query ran. On PostgreSQL the forward
// cursor is the set's own (RecordsetServerCursor.cpp): a connection lost during any fetch is a
// CDBException; outside a transaction the server computes the rows when the query runs (a
// query's error is raised then) and keeps them until the walk ends. forwardOnly sets refuse
// backward moves (AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY). snapshot and dynaset behave alike;
// GetOpenType tells the type Open was given.
// GetRecordCount is the highest row number reached so far (1-based), and the total once the end
// has been reached.
// A row whose text cannot be read (CDBTextException, by Open for the first row or by a move)
// leaves the set open on that row, its members not to be used: the next MoveNext reads the row
// after it, so that a walk over many rows can tell the row by its place and go on. A set read
// for the screen alone (m_bReadForScreen) raises nothing for it and marks the row instead
// (IsRowShownOnly). SQLite's driver reads a text cut at a NUL it holds: a set of a table read
// column by column there selects last, unseen by GetSQL, which of the row's texts go on after one
// (a packed row tells it with its values), and reads such a text as one it cannot hold. A SELECT
// given to Open is run as it is, without it.
//
// NULL rules. A NULL column reads as an empty text, a zeroed TIMESTAMP_STRUCT, a CLongBinary
// without block (m_hData NULL, length 0), 0 for numbers, and IsFieldNull is TRUE. When storing, an
// empty text is NULL, an impossible TIMESTAMP_STRUCT (month 0, day 31 in April...) is NULL, a
// CLongBinary without block is NULL while a block of length 0 is an empty value, and a field
// marked with SetFieldNull(TRUE) is NULL unless its value was changed afterwards. Dates are
// written on SQLite as the text "YYYY-MM-DD HH:MM:SS" (".fff" added for a non-zero fraction) and
// read back from text; a stored text that is no date raises CDBException instead of reading as
// NULL. Texts are cut to their binding maximum when read and when stored.
//
// Changes. AddNew sets every member to NULL; Edit remembers the current values. Update stores
// only the changed fields: those whose value differs from the remembered one (long binaries by
// length and bytes), or that were marked with SetFieldDirty or SetFieldNull. With no changed
// field Update stores nothing and returns FALSE. After an insert the members keep the values just
// stored (the previous record is not restored) and the inserted row becomes the row that Edit and
// Delete act on, while the walk position (IsBOF, IsEOF, MoveNext) stays where it was; the walk
// shows the new row after Requery. Inserts and updates run as prepared statements, with the parameters bound again before every
// execution. An UPDATE lists the changed columns and is prepared once per set of them. An INSERT
// lists every column, storing NULL in the unchanged ones, so that one statement serves every
// row; only an unchanged column that the driver describes as NOT NULL is left out, so that its
// default applies.
// Update's checks: multi-row fetch option: FALSE; not in AddNew or Edit mode: 1005 (illegal mode);
// adding to a set that cannot append or editing one that cannot update: 1009 (read-only);
// editing without a current record: 1007 (no current record). CancelUpdate restores the values
// of before AddNew or Edit.
//
// Batched inserts (SetInsertBatch): inside a transaction, the rows Update adds are held back and
// sent up to 256 at a time (fewer for wide rows) as one INSERT of many rows; on PostgreSQL up to
// 8192 rows (at most about 1 MiB of values) as one INSERT of one array per column, a full batch
// sent by a thread of its own while the next rows are added (the connection is used for nothing
// else until it is done).
// A held-back row has no identifier: after its Update, Edit and Delete find no current record.
// The rows are sent before anything else on the connection could see or depend on them: when 256
// are held, and before any other statement of the connection (ExecuteSQL, an Open, Requery,
// Edit, Delete or walk of any set on it, CommitTrans); Rollback drops them unsent, as does the
// destructor. When that INSERT fails it stores none of its rows, and the rows are sent one at a
// time, so the CDBException raised (by Update, Close, CommitTrans or any of the above) is the
// one of the first row that fails, with the driver's own texts. A set with a long binary column
// does not batch.
//
// Several sets may be open on one connection at once (one walking while others insert or
// update), inside and across transactions; see Database.h for what a rollback does to them.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/odbc/Database.h"
#include "platform/odbc/FieldExchange.h"

#include <memory>
#include <vector>

#define AFX_DB_USE_DEFAULT_TYPE (0xffffffff)

struct CRecordsetImpl;

class CRecordset : public CObject {
    DECLARE_DYNAMIC(CRecordset)
public:
    explicit CRecordset(CDatabase* database = nullptr);
    ~CRecordset() override;                    // closes
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    enum OpenType { dynaset, snapshot, forwardOnly, dynamic };
    enum OpenOptions {
        none = 0x0,
        readOnly = 0x4,
        appendOnly = 0x8,            // AddNew only; Edit and Delete refused
        useMultiRowFetch = 0x200,    // accepted; Update then returns FALSE
        executeDirect = 0x2000,      // accepted; statements are always prepared
    };
    enum EditMode { noMode, edit, addnew };

    // Opens the query (see above); AFX_DB_USE_DEFAULT_TYPE means snapshot. FALSE when the set has
    // no open database; driver errors raise CDBException. An open set is closed first.
    virtual BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char* sql = nullptr,
                      DWORD options = none);
    virtual void Close();
    BOOL IsOpen() const;

    // Catalogue mode: the rows of SQLTables (TABLE_CAT, TABLE_SCHEM, TABLE_NAME, TABLE_TYPE,
    // REMARKS) for the four patterns (NULL or empty: no restriction), bound in that order to the
    // set's first five fields. Read-only.
    BOOL OpenTables(const char* qualifier, const char* owner, const char* table, const char* type);

    BOOL IsBOF() const { return m_bBOF; }
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsDeleted() const { return m_bDeleted; }
    BOOL CanUpdate() const;
    BOOL CanAppend() const;
    BOOL CanScroll() const { return m_nOpenType != forwardOnly; }
    BOOL CanRestart() const { return TRUE; }
    BOOL CanTransact() const { return m_pDatabase != nullptr && m_pDatabase->CanTransact(); }
    long GetRecordCount() const { return m_lRecordCount; }
    UINT GetOpenType() const { return m_nOpenType; }
    // The SELECT as sent (after the dialect adapter), and the table it reads.
    const CString& GetSQL() const { return m_strSQL; }
    const CString& GetTableName() const { return m_strTableName; }

    void MoveNext();
    void MovePrev();
    void MoveFirst();
    void MoveLast();
    // SQL_FETCH_RELATIVE (rows from the current row; 0 reads the current row again),
    // SQL_FETCH_NEXT, SQL_FETCH_PRIOR, SQL_FETCH_FIRST, SQL_FETCH_LAST or SQL_FETCH_ABSOLUTE (1 is
    // the first row). Moving past either end leaves the set at IsEOF or IsBOF; moving on from
    // there raises AFX_SQL_ERROR_NO_DATA_FOUND.
    virtual void Move(long rows, WORD fetchType = SQL_FETCH_RELATIVE);
    // Runs the query again with the current filter and sort; the set is on its first row.
    virtual BOOL Requery();
    // The same as setting m_strFilter to `filter` and calling Requery, made for a lookup run
    // once per record with one filter after another (the update-mode import finding each
    // record's row by its key): the column list is built once, only the filter is rewritten, and
    // a filter that differs from the last one only in its text literals runs the statement
    // already prepared again, whether or not the last run was read to its end. On PostgreSQL that
    // statement is prepared on the server and the rows a filter selects arrive whole, in one
    // round trip: a filter that selects a great many rows belongs in Requery.
    BOOL RequeryFilter(const char* filter);
    // Rows of a run put aside, to be made the current row again later for Edit and Update without
    // running a query: KeepRow copies the current row (every field's value and NULL state, and
    // the row's identifier) and gives its number, or -1 when the set cannot keep rows (it has a
    // long-binary field, or no current row); ReturnToKeptRow makes that copy the current row;
    // ForgetKeptRows drops the copies. A run of one query with the keys of many records (the
    // update-mode import) thus serves each record as its own lookup would.
    // EditKeptRow is ReturnToKeptRow followed by Edit, the values Edit remembers taken from the
    // copy rather than from the members.
    int KeepRow();
    void ReturnToKeptRow(int row);
    void EditKeptRow(int row);
    void ForgetKeptRows();
    // For such a run: while KeepUpdatesWhileReading is on, the set's queries and moves leave its
    // held updates held (what they read is then without them), so that those can be sent while
    // the records the run serves are read (StartSendingUpdates).
    // IsUpdateHeld: the current row is one whose update is held, so the copy read of it is not
    // what it will hold. HeldUpdatesChange: a held update changes the column, so that rows may
    // move in or out of what a filter on it selects.
    void KeepUpdatesWhileReading(BOOL keep);
    BOOL IsUpdateHeld() const;
    BOOL HeldUpdatesChange(const char* column) const;

    virtual void AddNew();
    virtual void Edit();
    virtual BOOL Update();
    virtual void Delete();
    void CancelUpdate();

    // Batched inserts (see above). While on and the connection is inside a transaction, the
    // rows that Update adds are held back and sent together. Turning it off sends them.
    void SetInsertBatch(BOOL batch);
    // Batched updates, PostgreSQL and SQLite: while on and the connection is inside a
    // transaction, the rows that Update changes are held back and sent together, before anything
    // else that reads or writes through the connection (the set's own Edit and Update excepted). A held row has
    // no identifier until then: Edit does not act on it again without a look-up. Turning it off
    // sends them; a failure raises the CDBException of the first row that fails.
    void SetUpdateBatch(BOOL batch);
    // Starts sending the held updates by a thread of their own, so that the caller may read its
    // next records meanwhile; anything that then uses the connection waits for them first and
    // raises their failure (they are sent at once, as by a flush, when no thread can be had).
    // With `lookAhead`, the thread then runs the query with that filter, as RequeryFilter would,
    // after the held inserts and updates and before any update held from now on.
    void StartSendingUpdates(const char* lookAhead = nullptr);
    // Makes the run started ahead with `filter` the set's run, on its first row, as
    // RequeryFilter(filter) would; FALSE, with nothing done, when there is none or anything else
    // has waited for the thread since (to use the connection), or it failed: the caller then runs
    // RequeryFilter, which reports its failure.
    BOOL TakeLookupAhead(const char* filter);
    // After TakeLookupAhead, in place of StartSendingUpdates(lookAhead) after the walk: when
    // the thread also read all the run's rows, and the next lookup (if any) can run on the
    // statement as prepared, starts both on the thread while those rows are walked (IsUpdateHeld
    // still names the rows of the updates sent); FALSE, with nothing done, otherwise.
    BOOL StartSendingBesideWalk(const char* lookAhead);
    // Sends the held-back rows; a failure raises the CDBException of the first row that fails
    // and holds back nothing more.
    void FlushInserts();
    // Drops the held-back rows unsent (the transaction is being rolled back).
    void DiscardInserts();
    // Waits for the batch being sent, if any; its failure is raised by the next flush.
    void WaitForSentInserts();

    // Reading ahead, PostgreSQL read-only sets whose rows are read as the row value's text: while
    // on, once a block of rows is fetched a thread of the set's own fetches the next block while
    // the caller reads the rows of this one, so that the server works while the caller does. The
    // rows, moves and errors are those of a walk without it (a block's error is raised when the
    // walk reaches that block); anything else that uses the connection waits for the fetch
    // first. Elsewhere it does nothing. Off after Close; asked while the set is closed, it holds
    // for the run the next Open starts.
    void SetReadAhead(BOOL readAhead);
    // Internal to the layer: waits for the block being fetched ahead, if any; the block is kept
    // for the walk.
    void WaitForReadAhead();

    // The field is a member exchanged by DoFieldExchange; NULL means every field.
    void SetFieldDirty(void* field, BOOL dirty = TRUE);
    void SetFieldNull(void* field, BOOL null = TRUE);
    BOOL IsFieldDirty(void* field);
    BOOL IsFieldNull(void* field);
    // In a set read for the screen alone (m_bReadForScreen): TRUE when the field's text of the
    // current row was read with '?' standing for what the program cannot hold.
    BOOL IsFieldShownOnly(void* field);
    // The same for the whole current row: TRUE when any of its texts was read with '?'. Such a
    // row is shown, and marked where it is shown; it is never picked, exported or used as a key.
    BOOL IsRowShownOnly();
    // Where the current row's texts read with '?' lie: "column UWI of table ZQ_WELL", ", "
    // between several; empty when none.
    CString GetShownOnlyPlace();
    // From the driver's description of the column once open; TRUE before.
    BOOL IsFieldNullable(void* field);
    // The binding maximum of a text field (a CString exchanged by RFX_Text); 0 for any other
    // member.
    int GetFieldMaxLength(void* field);

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);

    // The columns of DoFieldExchange, without a database (describe mode).
    void GetColumnDescriptors(std::vector<CColumnDescriptor>& columns);

    CDatabase* m_pDatabase;
    CString m_strFilter;
    CString m_strSort;
    UINT m_nFields = 0;
    UINT m_nParams = 0;
    HSTMT m_hstmt = nullptr;                   // the query's statement while open
    // A set whose texts are only shown: a text read that the program cannot hold (a character
    // beyond Windows-1252, bytes that are not UTF-8) is read with '?' in its place, and the field
    // marked (IsFieldShownOnly), instead of raising CDBTextException. Such a text is drawn, never
    // stored, compared or written anywhere.
    BOOL m_bReadForScreen = FALSE;

protected:
    // Sets every field's NULL and dirty marks to clear (an empty record).
    void ClearFieldFlags();

    UINT m_nOpenType = snapshot;
    DWORD m_dwOptions = none;
    int m_nEditMode = noMode;
    BOOL m_bBOF = TRUE;
    BOOL m_bEOF = TRUE;
    BOOL m_bDeleted = FALSE;
    long m_lCurrentRecord = -1;                // 0-based; -1 before the first row
    long m_lRecordCount = 0;
    CString m_strSQL;
    CString m_strTableName;

private:
    void CloseNow();

    friend class CFieldExchange;
    friend struct CRecordsetImpl;
    std::unique_ptr<CRecordsetImpl> m_pImpl;
};
