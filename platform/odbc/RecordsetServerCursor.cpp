// PostgreSQL: a set's rows read through a server cursor of the set's own. The driver reads the
// blocks after the first of a cursor of its own (declare/fetch) by a path that, when the
// connection is found lost while a block's rows are arriving, faults inside the driver and ends
// the process; the result of a statement run anew it reads by a path that tells the loss as an
// error. So a set declares its query as a cursor of its own (DECLARE ... NO SCROLL CURSOR WITH
// HOLD, on a statement of its own with the query's parameters) and fetches each block as a
// statement of its own (FETCH FORWARD n) on the set's statement, whose bound columns and arrays
// take the block's rows as they took the query's. The cursor is closed at the rows' end, when
// the query runs again and when the set closes; its name is unique in the process.
//
// Transactions, as the driver kept its own cursors: outside the program's transaction a cursor
// is declared in a transaction of the cursors' own (BEGIN sent with the DECLARE), which the last
// cursor of the connection to close commits. The server then computes the rows as they are
// fetched; a cursor held across a commit has its whole result computed at the commit, which is
// what WITH HOLD costs when the program's transaction ends (or BeginTrans, which has the driver
// commit the cursors' transaction) while it is open, and what it keeps: the rows after it.
// The connection's other statements run in the cursors' transaction meanwhile, each undone
// alone when it fails (the driver's statement-level rollback); one that may have written commits
// it after itself (CDatabase::StoreWrite), so that a write outside the program's transaction is
// stored when it returns.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/odbc/SqlDialect.h"

#include <atomic>

bool CRecordsetImpl::ReadsThroughOwnCursor() const
{
    return !catalog && Db().GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;
}

// Declares the query prepared last (preparedText, its literals bound as parameters) as the set's
// cursor. When the DECLARE opens the cursors' transaction, the first block is fetched with it, in
// one round trip: the set's statement runs "BEGIN; DECLARE ...; FETCH FORWARD n" and stands on
// the FETCH's rows, which the walk's first fetch takes (a failure then ends that transaction
// alone, where inside a transaction the driver would not undo such a statement by itself). Else
// the DECLARE runs on a statement of its own and the first block is fetched by the walk's first
// fetch.
void CRecordsetImpl::DeclareOwnCursor()
{
    static std::atomic<unsigned long> s_cursors{0};
    CloseOwnCursor();
    if (!cursorStatement)
        cursorStatement.Allocate(Db());
    const std::string name = "xfer_rows_" + std::to_string(++s_cursors);
    CDatabase::OwnCursors& cursors = Db().GetOwnCursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    // A BEGIN inside a transaction already open (one the driver began) is a warning only.
    const bool begins = !Db().IsInTransaction();
    const bool withFirst = begins && cursors.open == 0;
    const SQLULEN first = withFirst ? CursorBlockRows(BlockRows(0)) : 0;
    SQLHSTMT d = withFirst ? select.Get() : cursorStatement.Get();
    SQLFreeStmt(d, SQL_CLOSE);
    SQLFreeStmt(d, SQL_RESET_PARAMS);
    BindLiteralParams(d);
    std::string text = (begins ? "BEGIN;DECLARE " : "DECLARE ") + name + " NO SCROLL CURSOR WITH HOLD FOR " + preparedText;
    if (withFirst)
        text += ";FETCH FORWARD " + std::to_string(first) + " FROM " + name;
    SQLRETURN r;
    {
        CRunning running(Db(), d);
        r = SQLExecDirect(d, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
        // The results before the FETCH's (BEGIN, DECLARE) hold no columns.
        SQLSMALLINT columns = 0;
        while (withFirst && Db().Check(r) && r != SQL_NO_DATA && SQL_SUCCEEDED(SQLNumResultCols(d, &columns)) &&
               columns == 0)
            r = SQLMoreResults(d);
    }
    if (withFirst && r == SQL_NO_DATA)
        AfxThrowDBException(AFX_SQL_ERROR, "The server gave no rows for the set's cursor.");
    if (!Db().Check(r)) {
        try {
            Db().ThrowDBException(r, d);
        } catch (...) {
            // The failed statement has aborted the transaction the BEGIN began.
            if (begins && cursors.open == 0)
                Db().EndCursorsTransaction("ROLLBACK");
            throw;
        }
    }
    if (!withFirst)
        SQLFreeStmt(d, SQL_RESET_PARAMS);
    ++cursors.open;
    if (begins)
        cursors.transaction = true;
    cursorName = name;
    cursorBlock = first;
    cursorTaken = 0;
    cursorEnded = false;
    // The set's statement runs the cursor's fetches from now on: a new run prepares the query anew.
    preparedShape.clear();
    if (!withFirst)
        SQLFreeStmt(select.Get(), SQL_RESET_PARAMS);
}

// The rows of a block of the cursor when `asked` rows are asked for: a multiple of them, no fewer
// than the driver's own blocks, or than a long values' group.
SQLULEN CRecordsetImpl::CursorBlockRows(SQLULEN asked) const
{
    const SQLULEN least = hasLongBinary ? static_cast<SQLULEN>(std::max<SQLINTEGER>(longGroupRows, 1)) : kDriverFetchRows;
    return asked * std::max<SQLULEN>(1, (least + asked - 1) / asked);
}

// The next `asked` rows into the statement's bound arrays, as SQLFetch gives them: from the
// block fetched last while it holds rows, else from a new block of the cursor (CursorBlockRows).
// `fetched` is the statement's count of rows fetched (0 when it counts none: one row).
SQLRETURN CRecordsetImpl::FetchRows(SQLHSTMT h, SQLULEN asked, const SQLULEN& fetched)
{
    if (cursorName.empty())
        return SQLFetch(h);
    if (cursorTaken >= cursorBlock) {
        if (cursorEnded)
            return SQL_NO_DATA;
        const SQLULEN rows = CursorBlockRows(asked);
        SQLFreeStmt(h, SQL_CLOSE);
        std::string text = "FETCH FORWARD " + std::to_string(rows) + " FROM " + cursorName;
        cursorBlock = rows;
        cursorTaken = 0;
        SQLRETURN r;
        {
            CRunning running(Db(), h);
            r = SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
        }
        if (!SQL_SUCCEEDED(r))
            return r;
    } else if (cursorBlock - cursorTaken < asked) {
        // The walks ask for a divisor of the block (see BlockRows): never met.
        AfxThrowDBException(AFX_SQL_ERROR, "A block of rows was asked for across two fetches of the cursor.");
    }
    SQLRETURN r = SQLFetch(h);
    if (r == SQL_NO_DATA) {
        cursorEnded = true;
        cursorTaken = cursorBlock;
        CloseOwnCursor();
    } else if (SQL_SUCCEEDED(r)) {
        const SQLULEN got = fetched != 0 ? fetched : 1;
        cursorTaken += got;
        if (got < asked) {
            cursorEnded = true;
            cursorTaken = cursorBlock;
            CloseOwnCursor();
        }
    }
    return r;
}

// Closes the set's cursor, if open; a failure (a connection lost, a transaction rolled back that
// took the cursor with it) is no error: the cursor is gone either way. The last cursor of the
// connection to close outside the program's transaction commits the cursors' transaction with it
// (a warning only when a commit or BeginTrans has ended that already).
void CRecordsetImpl::CloseOwnCursor()
{
    if (cursorName.empty())
        return;
    std::string text = "CLOSE " + cursorName;
    cursorName.clear();
    if (rs.m_pDatabase == nullptr)
        return;
    CDatabase::OwnCursors& cursors = Db().GetOwnCursors();
    std::lock_guard<std::mutex> lock(cursors.mutex);
    cursors.open = std::max(cursors.open - 1, 0);
    if (!cursorStatement || !Db().IsOpen())
        return;
    if (cursors.open == 0 && !Db().IsInTransaction()) {
        text += ";COMMIT";
        cursors.transaction = false;
    }
    SQLHSTMT c = cursorStatement.Get();
    SQLFreeStmt(c, SQL_CLOSE);
    SQLExecDirect(c, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
    SQLFreeStmt(c, SQL_CLOSE);
}

// The query's text literals (literalParams) bound as the parameters of `h`, in their order.
void CRecordsetImpl::BindLiteralParams(SQLHSTMT h)
{
    for (size_t i = 0; i < literalParams.size(); ++i) {
        std::string& value = literalParams[i];
        literalIndicators[i] = static_cast<SQLLEN>(value.size());
        SQLRETURN r = SQLBindParameter(h, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                                       SQL_VARCHAR, std::max<SQLULEN>(value.size(), 1), 0, value.data(),
                                       static_cast<SQLLEN>(value.size()), &literalIndicators[i]);
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, h);
    }
}
