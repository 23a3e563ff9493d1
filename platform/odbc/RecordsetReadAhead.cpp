// Reading ahead (CRecordset::SetReadAhead): on PostgreSQL a read-only set that reads each row as
// the row value's text fetches its blocks through the driver's cursor, one round trip per block,
// and the server produces a block only when asked for it: without reading ahead the server
// waits while the walk unpacks and writes a block, and the walk waits while the server produces
// the next. While reading ahead, the set's worker thread fetches the blocks after the one the
// walk holds, one after another, into blocks of their own (aheadBlocks), until kAheadBlocks
// blocks or kBlockBytes of rows wait for the walk, and goes on as the walk takes them; the walk
// takes the first waiting block in place of a fetch when it reaches it. The server so works on
// the next rows without a pause while the walk writes, however long a block takes it.
//
// While the worker fetches it alone uses the statement and the arrays of the fetch; the walk reads
// only the slots it holds. Anything else that uses the connection (another set's query or move, a
// statement, a transaction) first stops the worker after its fetch (CDatabase::SettleReadAhead);
// the blocks fetched then wait for the walk, which starts the worker again once it takes one.
// Whatever runs the query again or frees the statement first drops them. An error of a fetch is
// raised when the walk has taken the blocks before it, where a walk without reading ahead would
// have raised it.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/odbc/SqlDialect.h"


void CRecordset::SetReadAhead(BOOL readAhead)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.readAhead = readAhead != FALSE;
    if (impl.readAhead)
        impl.StartReadAhead();
    else
        impl.SettleReadAhead();
}

void CRecordset::WaitForReadAhead()
{
    m_pImpl->SettleReadAhead();
}

// Starts fetching the blocks after the latest one, when the walk reads ahead, the worker does
// not run and more rows may come.
void CRecordsetImpl::StartReadAhead()
{
    if (!readAhead || !PacksRecordText() || exhausted || aheadWorker.joinable() || aheadAtEnd || aheadError ||
        !select || rowsFetched == 0 || generation != Db().GetCursorGeneration())
        return;
    // The thread uses the connection alone: another set's fetch ahead or batch being sent is
    // waited for first.
    Db().WaitForSentInserts();
    aheadRunning = true;
    aheadStop = false;
    Db().SetReadingAhead(&rs);
    try {
        aheadWorker.Start([this] { FetchAhead(); });
    } catch (...) {
        aheadRunning = false;
        Db().SetReadingAhead(nullptr);
        throw;
    }
}

// The worker's job: the blocks after the latest one, each into a block of its own, until the
// rows end, a fetch fails or the walk stops it; it waits while enough blocks wait for the walk.
void CRecordsetImpl::FetchAhead()
{
    for (;;) {
        BlockSlot slot;
        {
            std::unique_lock<std::mutex> lock(aheadMutex);
            aheadReady.wait(lock, [this] {
                return aheadStop || (aheadBlocks.size() < kAheadBlocks && aheadBytes < kBlockBytes);
            });
            if (aheadStop)
                break;
            if (!aheadSpare.empty()) {
                slot = std::move(aheadSpare.back());
                aheadSpare.pop_back();
            }
        }
        bool atEnd = false;
        std::exception_ptr error;
        try {
            ClearPackedSlot(slot);
            slot.rows = ReadPackedRowset(slot, rowsetSize, atEnd);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(aheadMutex);
        if (error) {
            aheadError = error;
            break;
        }
        if (slot.rows > 0) {
            aheadBytes += slot.packedSize;
            aheadBlocks.push_back(std::move(slot));
        }
        aheadAtEnd = atEnd;
        aheadReady.notify_all();
        if (atEnd)
            break;
    }
    std::lock_guard<std::mutex> lock(aheadMutex);
    aheadRunning = false;
    aheadReady.notify_all();
}

// Whether the walk's next block comes from reading ahead: the worker runs, or blocks, the end or
// an error wait for the walk.
bool CRecordsetImpl::ReadsAheadNext() const
{
    return aheadWorker.joinable() || !aheadBlocks.empty() || aheadAtEnd || aheadError;
}

// Stops the worker after the fetch it makes, if it runs; the blocks fetched wait for the walk.
void CRecordsetImpl::SettleReadAhead()
{
    if (aheadWorker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(aheadMutex);
            aheadStop = true;
        }
        aheadReady.notify_all();
        aheadWorker.join();
        aheadStop = false;
    }
    if (rs.m_pDatabase != nullptr && Db().GetReadingAhead() == &rs)
        Db().SetReadingAhead(nullptr);
}

// Stops the worker and forgets the blocks fetched (the query runs again, or is freed).
void CRecordsetImpl::DropReadAhead()
{
    SettleReadAhead();
    for (BlockSlot& slot : aheadBlocks)
        aheadSpare.push_back(std::move(slot));
    aheadBlocks.clear();
    aheadBytes = 0;
    aheadAtEnd = false;
    aheadError = nullptr;
    if (rs.m_pDatabase != nullptr)
        Db().SettleReadAhead(&rs);   // another set's fetch ahead: the query runs next
}

// Ends the worker's thread and frees its blocks (the set closes).
void CRecordsetImpl::StopReadAhead()
{
    DropReadAhead();
    aheadSpare.clear();
    aheadWorker.Stop();
}

// The first block fetched ahead as the walk's next block, in `slot` (which the walk no longer
// needs and which goes back to the worker), waiting for the worker when none waits yet; at the
// end of the rows no block; a fetch's error is raised here.
bool CRecordsetImpl::TakeReadAhead(BlockSlot& slot, long end)
{
    std::unique_lock<std::mutex> lock(aheadMutex);
    aheadReady.wait(lock, [this] { return !aheadBlocks.empty() || !aheadRunning; });
    slot.start = end;
    if (aheadBlocks.empty()) {
        lock.unlock();
        SettleReadAhead();   // the job has ended
        if (aheadError) {
            std::exception_ptr error = aheadError;
            aheadError = nullptr;
            readAhead = false;           // the rows after a failed fetch are not read ahead
            std::rethrow_exception(error);
        }
        if (!aheadAtEnd)
            return FetchPackedRowset(slot, end);   // stopped before it fetched any
        aheadAtEnd = false;
        ClearPackedSlot(slot);
        rowsFetched = 0;
        exhausted = true;
        return false;
    }
    BlockSlot taken = std::move(aheadBlocks.front());
    aheadBlocks.pop_front();
    aheadBytes -= taken.packedSize;
    std::swap(slot, taken);
    aheadSpare.push_back(std::move(taken));
    const bool ended = !aheadRunning;
    const bool last = ended && aheadBlocks.empty() && aheadAtEnd;
    lock.unlock();
    aheadReady.notify_all();   // room for the next block
    if (ended)
        SettleReadAhead();   // the job has ended: its thread is free for the next
    if (last)
        aheadAtEnd = false;
    slot.start = end;
    rowsFetched = slot.rows;
    exhausted = last;
    return rowsFetched > 0;
}
