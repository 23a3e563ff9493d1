// Reading ahead (CRecordset::SetReadAhead): on PostgreSQL a read-only set that reads each row as
// the row value's text fetches its blocks through the driver's cursor, one round trip per block,
// and the server produces a block only when asked for it: without reading ahead the server
// waits while the walk unpacks and writes a block, and the walk waits while the server produces
// the next. While reading ahead, each time the walk takes a block the set's worker thread
// fetches the next one into a slot of its own (aheadSlot), and the walk takes that slot in place
// of a fetch when it reaches it.
//
// While the worker fetches it alone uses the statement, aheadSlot and packedFetched; the walk
// reads only the slots it holds. Anything else that uses the connection (another set's query or
// move, a statement, a transaction) first waits for it (CDatabase::SettleReadAhead); the
// fetched block then waits for the walk. Whatever runs the query again or frees the statement
// first drops it. An error of the fetch is raised when the walk takes the block, where a walk
// without reading ahead would have raised it.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/odbc/SqlDialect.h"


void CRecordset::SetReadAhead(BOOL readAhead)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.readAhead = readAhead != FALSE;
    if (impl.readAhead) {
        impl.StartReadAhead();
    } else {
        impl.SettleReadAhead();
        impl.EndFetchUtf8();
    }
}

// Another use of the connection comes between the set's fetches: they stay in the session's
// encoding from now on, so that the two do not switch it back and forth.
void CRecordset::WaitForReadAhead()
{
    m_pImpl->utf8Refused = true;
    m_pImpl->SettleReadAhead();
}

// Starts fetching the block after the latest one, when the walk reads ahead and more rows may
// come.
void CRecordsetImpl::StartReadAhead()
{
    if (!readAhead || !PacksRecordText() || exhausted || aheadPending || !select || rowsFetched == 0 ||
        generation != Db().GetCursorGeneration()) {
        if (!aheadPending)
            EndFetchUtf8();
        return;
    }
    // The thread uses the connection alone: another set's fetch ahead or batch being sent is
    // waited for first.
    Db().WaitForSentInserts();
    aheadPending = true;
    aheadAtEnd = false;
    aheadError = nullptr;
    Db().SetReadingAhead(&rs);
    aheadWorker.Start([this] { FetchAhead(); });
}

// The worker's job: the block after the latest one, into aheadSlot.
void CRecordsetImpl::FetchAhead()
{
    try {
        ClearPackedSlot(aheadSlot);
        aheadSlot.rows = ReadPackedRowset(aheadSlot, rowsetSize, aheadAtEnd);
    } catch (...) {
        aheadError = std::current_exception();
    }
    // Past the set's last row, or after an error, the session's own encoding again.
    if ((aheadAtEnd || aheadError) && Db().GetFetchUtf8())
        Db().SetFetchUtf8(false);
}

// Waits for the fetch ahead, if one runs; its block stays pending for the walk.
void CRecordsetImpl::SettleReadAhead()
{
    if (aheadWorker.joinable())
        aheadWorker.join();
    if (rs.m_pDatabase != nullptr && Db().GetReadingAhead() == &rs)
        Db().SetReadingAhead(nullptr);
}

// Waits for the fetch ahead and forgets its block (the query runs again, or is freed).
void CRecordsetImpl::DropReadAhead()
{
    SettleReadAhead();
    aheadPending = false;
    aheadError = nullptr;
    if (rs.m_pDatabase != nullptr)
        Db().SettleReadAhead(&rs);   // another set's fetch ahead: the query runs next
    EndFetchUtf8();
}

// Ends the worker's thread and frees its block (the set closes).
void CRecordsetImpl::StopReadAhead()
{
    DropReadAhead();
    aheadSlot = BlockSlot();
    aheadWorker.Stop();
}

// The block fetched ahead as the walk's next block, in `slot` (which the walk no longer needs);
// the fetch's error is raised here.
bool CRecordsetImpl::TakeReadAhead(BlockSlot& slot, long end)
{
    SettleReadAhead();
    aheadPending = false;
    if (aheadError) {
        std::exception_ptr error = aheadError;
        aheadError = nullptr;
        readAhead = false;           // the rows after a failed fetch are not read ahead
        std::rethrow_exception(error);
    }
    std::swap(slot, aheadSlot);
    slot.start = end;
    rowsFetched = slot.rows;
    exhausted = aheadAtEnd;
    return rowsFetched > 0;
}
