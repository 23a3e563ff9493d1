// Private to platform/odbc: the record set's inner state (fields, the query and its walk, the
// prepared statements) shared by Recordset.cpp (query, walk, statements) and
// RecordsetFields.cpp (the field-exchange operations).
#pragma once

#include "platform/core/Time.h"
#include "platform/odbc/LongBinary.h"
#include "platform/odbc/OdbcInternal.h"
#include "platform/odbc/Recordset.h"
#include "platform/odbc/WorkerThread.h"

#include <climits>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace odbc_internal {

inline const int kLongTextLimit = 8000;          // texts above this go as SQL_LONGVARCHAR
inline const int kBoundTextLimit = 65535;        // texts bound above this are read with SQLGetData
inline const size_t kBlockBytes = 4 * 1024 * 1024; // bytes of bound row data per block
inline const SQLULEN kMaxRowset = 256;
// PostgreSQL's driver (declare/fetch) reads 100 rows per round trip, a block of more rows in one,
// and a block that ends past the rows it holds with one more round trip for the rest: blocks of
// fewer rows are sized to divide 100, so that each round trip brings 100 rows.
inline const SQLULEN kDriverFetchRows = 100;
// Bytes of long values the PostgreSQL driver holds at once, at most, for a set with long binaries:
// its groups of rows are sized to them (see CLongValueGroups in Recordset.cpp); a longer value is
// read alone.
inline const unsigned long long kLongGroupBytes = 1024 * 1024;
// Blocks of one run kept in memory once a set has moved back (or to its last row), the latest
// fetched and those before it: a further move back by a few rows (a page of a list) then needs no
// re-run. A set that only walks forward (an export) fills one block over and over, which keeps
// the driver's writes in the processor's cache. One block only for a set with long columns,
// whose values are read from the driver's current row.
inline const int kBlockSlots = 4;
// Blocks fetched ahead of a walk that reads ahead, waiting for it, at most (and at most
// kBlockBytes of rows in all): the server then produces the next rows while the walk writes the
// ones before, and a block that takes the walk longer than the others is no pause for the server.
inline const size_t kAheadBlocks = 8;
// Rows of a block of a set that reads ahead, at most: as many as kBlockBytes hold at the columns'
// bound widths, and no fewer than kMaxRowset (the driver holds a block's rows at once).
inline const SQLULEN kAheadRowset = 1024;
inline const size_t kInsertBatch = 256;          // rows of one many-row INSERT, at most
// and at most this many parameters and bytes of values: SQLite takes 32766 parameters; the
// PostgreSQL driver drops the connection on statements of some 8000 parameters and more.
inline const size_t kInsertBatchParamsSQLite = 30000;
inline const size_t kInsertBatchParamsOther = 4000;
inline const size_t kInsertBatchBytes = 1024 * 1024;
// Rows of one batch sent whole (PostgreSQL arrays, RecordsetArrayInsert.cpp; a SQLite blob,
// RecordsetSqliteBulk.cpp), at most; and bytes of values of a batch sent as arrays (counted as for
// kInsertBatchBytes): fewer batches spend less in the driver's and the server's work per
// statement, which the reading of the next rows does not overlap.
inline const size_t kArrayInsertRows = 8192;
inline const size_t kArrayInsertBytes = 2 * 1024 * 1024;
inline const size_t kChunk = 64 * 1024;           // SQLGetData piece
inline const size_t kStatementCache = 16;
inline const LONG kPseudoNullLong = INT_MIN;
inline const double kPseudoNullDouble = -1.7976931348623157e308;

std::string UpperAscii(std::string_view s);
bool IsNumericSqlType(SQLSMALLINT type);
// "1.0e-05" -> "0.00001": the plain decimal form of a number the driver gave in exponent form.
std::string PlainDecimal(const std::string& text);
TIMESTAMP_STRUCT TimestampFromTime(const CTime& time);
void FreeBlock(HGLOBAL& block);
HGLOBAL CopyBlock(HGLOBAL source, SIZE_T length);
bool SameBytes(HGLOBAL a, SIZE_T lengthA, HGLOBAL b, SIZE_T lengthB);

struct FieldInfo {
    CString name;
    CColumnDescriptor::Kind kind = CColumnDescriptor::kindText;
    int valueType = CFieldExchange::valueText;
    void* address = nullptr;
    int maxLength = 0;
    int sqlType = 0;
    bool plain = false;
    bool longData = false;          // read with SQLGetData
    bool isNull = false;
    bool isDirty = false;
    bool nullable = true;
    bool numericColumn = false;
    bool shownOnly = false;         // the row's text read with '?' (CRecordset::m_bReadForScreen)
    // The column's SQL type as the driver describes it: the concise type in a set that can add
    // or change rows, the verbose one (SQL_DATETIME for any date) in a read-only set.
    SQLSMALLINT columnType = 0;
    int column = 0;                 // 1-based column of the result; 0 when not selected
    size_t width = 0;               // bytes per row: the array stride of column-wise binding
    size_t dataOffset = 0;          // this column's values within a block slot
    size_t indicatorOffset = 0;     // and their length indicators
    // Remembered at AddNew / Edit.
    bool savedNull = false;
    CString savedText;
    LONG savedLong = 0;
    int savedInt = 0;
    double savedDouble = 0;
    TIMESTAMP_STRUCT savedTimestamp{};
    time_t savedTime = 0;
    HGLOBAL savedBlock = nullptr;
    SIZE_T savedLength = 0;

    template <class T> T& Value() const { return *static_cast<T*>(address); }
};

// One parameter of an INSERT, UPDATE or DELETE, bound again before each execution.
// A parameter's description without its value, as the compact copy of a batch keeps it
// (RecordsetArrayInsert.cpp).
struct HeldFields {
    SQLSMALLINT cType;
    SQLSMALLINT sqlType;
    SQLSMALLINT digits;
    SQLULEN columnSize;
    SQLLEN length;
    SQLLEN indicator;
};

struct ParamValue {
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLSMALLINT sqlType = SQL_VARCHAR;
    SQLULEN columnSize = 1;
    SQLSMALLINT digits = 0;
    const void* data = nullptr;
    SQLLEN length = 0;
    SQLLEN indicator = 0;
    std::string text;
    SQL_TIMESTAMP_STRUCT_RAW stamp{};
    SQLINTEGER integer = 0;
    double real = 0;
    HGLOBAL locked = nullptr;

    // Back to the state above, the text's buffer kept for the next value.
    void Renew()
    {
        cType = SQL_C_CHAR;
        sqlType = SQL_VARCHAR;
        columnSize = 1;
        digits = 0;
        data = nullptr;
        length = 0;
        indicator = 0;
        text.clear();
        stamp = {};
        integer = 0;
        real = 0;
        locked = nullptr;
    }
};

// A parameter of a many-row INSERT bound once to a buffer of its own (ExecuteBatchInPlace): its
// value, and how it is bound now (data is NULL while unbound).
struct BoundSlot {
    std::string text;
    SQL_TIMESTAMP_STRUCT_RAW stamp{};
    SQLINTEGER integer = 0;
    double real = 0;
    SQLLEN indicator = 0;
    const void* data = nullptr;
    SQLSMALLINT cType = 0;
    SQLSMALLINT sqlType = 0;
    SQLSMALLINT digits = 0;
    SQLULEN columnSize = 0;
    SQLLEN bufferLength = 0;
};

} // namespace odbc_internal

using namespace odbc_internal;

struct CRecordsetImpl;

// The element type of a field's array in the PostgreSQL batched statements (see
// RecordsetArrayInsert.cpp); nullptr when none fits.
const char* ArrayElementTypeOf(const FieldInfo& f);
// Points each parameter at its own value (the values moved with their rows).
void PointAtValues(std::vector<ParamValue>& params);

// The query with its text literals taken out as parameters ('O''Brien' -> ? bound to O'Brien);
// names between double quotes and comments stay as they are.
std::string WithLiteralsAsParameters(const std::string& sql, std::vector<std::string>& literals);
// Where a name between double quotes or a comment that starts at sql[i] ends (one past it; the end
// of the text when it is not closed); npos when none starts there. Such spans are copied as they
// stand by the rewrites of a statement's text.
size_t EndOfQuotedNameOrComment(const std::string& sql, size_t i);

struct CRecordsetImpl {
    explicit CRecordsetImpl(CRecordset& set) : rs(set) {}
    ~CRecordsetImpl()
    {
        StopReadAhead();
        FinishSending(false);
        ReleaseSaved();
    }

    CRecordset& rs;
    std::vector<FieldInfo> fields;
    std::unordered_map<void*, int> byAddress;
    int lastFieldIndex = -1;         // the field FieldIndex found last
    bool collected = false;

    // The query.
    CStatement select;
    bool catalog = false;
    std::string openSql;
    std::string patterns[4];
    bool hasRowId = false;
    bool updatable = false;
    bool appendable = false;
    unsigned generation = 0;
    SQLULEN rowsetSize = 1;
    SQLULEN rowsFetched = 0;
    long blockStart = 0;
    bool exhausted = false;
    long pos = -1;
    bool rowRead = false;            // the current row's long columns were read
    bool hasLongData = false;
    bool hasLongBinary = false;   // a long binary among the columns read (see CLongValueGroups)
    SQLINTEGER longGroupRows = 1;    // and the rows of the driver's groups then (SizeLongGroups)
    bool executed = false;           // the statement ran once: a new run makes it anew
    std::string preparedShape;       // the SQLite query prepared, literals taken out (see Prepare)
    std::string preparedText;        // the query as prepared last, for the driver
    unsigned preparedGeneration = 0;
    std::vector<std::string> literalParams;
    std::vector<SQLLEN> literalIndicators;
    bool nullabilityKnown = false;   // the fields' nullable describe the open result
    bool registered = false;         // listed by the connection (while open)
    // PostgreSQL: the set's own server cursor (RecordsetServerCursor.cpp), open while named.
    CStatement cursorStatement;      // declares and closes it
    std::string cursorName;
    SQLULEN cursorBlock = 0;         // rows the block fetched last was asked for
    SQLULEN cursorTaken = 0;         // of them, taken by the walk's fetches
    bool cursorEnded = false;        // the rows ended in that block
    // The bound rows: up to kBlockSlots blocks of the run, each one allocation for every column
    // (made when first used), left unzeroed so that only the rows a fetch fills are ever touched.
    // blockStart and rowsFetched describe the latest fetch; the other slots keep the blocks
    // before it.
    struct BlockSlot {
        std::unique_ptr<char[]> memory;
        long start = 0;
        SQLULEN rows = 0;
        // A set read as packed rows (RecordsetPackedRows.cpp): memory holds the block's rows as
        // the extension packed them, one after another; rowEnds says where each ends.
        size_t packedSize = 0;
        size_t packedCapacity = 0;
        std::vector<size_t> rowEnds;
    };
    std::vector<BlockSlot> slots;
    size_t slotBytes = 0;            // the layout of one slot
    size_t slotCapacity = 0;         // the size its memory was allocated with
    size_t rowIdOffset = 0;
    size_t rowIdIndicatorOffset = 0;
    // SQLite, a set read column by column: the driver reads a text cut at a NUL it holds, so the
    // SELECT run (nulSql; GetSQL shows the one without) gives last a column, nulColumn, that
    // tells which of the texts of the row go on after a NUL (xfer_nuls of the extension over the
    // fields nulFields lists; NULL for a row without any). Bound at nulOffset in each slot.
    int nulColumn = 0;
    std::string nulSql;
    std::vector<int> nulFields;
    size_t nulOffset = 0;
    size_t nulIndicatorOffset = 0;
    // Of each field, whether the current row's text goes on after a NUL (read from nulColumn,
    // or unpacked from a packed row, xferrow.h).
    std::vector<char> nulAfter;
    int latestSlot = 0;              // the slot of the latest fetch
    int boundSlot = -1;              // the slot the columns are bound to
    int rowSlot = 0;                 // the slot of the current row
    bool keepBlocks = false;         // the set has moved back: keep kBlockSlots blocks
    std::unique_ptr<char[]> longPiece;   // kChunk bytes: the pieces of long values (FixupLong)
    // SQLite: the row's columns read as one packed value (RecordsetPackedRows.cpp). plainSql is
    // the same SELECT column by column, described in place of the packed one; the current
    // row's values are unpacked into packedData / packedIndicators (one per field, as the bound
    // buffers would hold them; numbers converted into packedNumbers).
    bool packedRows = false;
    std::string plainSql;
    std::vector<const char*> packedData;
    std::vector<SQLLEN> packedIndicators;
    std::vector<double> packedNumbers;
    std::vector<int> packedFields;       // the field of each packed value
    std::string packedScratch;
    // PostgreSQL: a block of packed rows is fetched at once (the rows the driver fetched), each
    // read after positioning on it; a row's values taken out of their quotes go to packedValues.
    SQLULEN packedFetched = 0;
    std::string packedValues;
    // The arrays a block's rows are fetched into (BindPackedRowset): the row texts, packedWidth
    // bytes each (a longer text is read from its row), with their lengths, and each column read
    // apart, one array after another.
    size_t packedWidth = 1024;
    std::vector<char> packedTexts;
    std::vector<SQLLEN> packedTextLengths;
    std::vector<SQL_TIMESTAMP_STRUCT_RAW> packedApartStamps;
    std::vector<SQLLEN> packedApartLengths;
    // PostgreSQL: the set's columns include a type whose text the driver converts on its own
    // (a truth value, a date): its rows are read column by column from then on.
    bool packedRefused = false;
    // Reading ahead (RecordsetReadAhead.cpp): the worker's thread fetches the blocks after the
    // latest one, one after another, into aheadBlocks, up to kAheadBlocks blocks or kBlockBytes
    // bytes waiting; while it runs it alone uses the statement and packedFetched, and the walk
    // reads only the slots it holds. The blocks wait there, in order, until the walk takes them,
    // with whether the rows ended after the last one (aheadAtEnd) or the error a fetch raised.
    // aheadMutex guards aheadBlocks, aheadSpare, aheadBytes, aheadRunning, aheadStop, aheadAtEnd
    // and aheadError while the job runs; aheadReady wakes the walk and the worker.
    bool readAhead = false;
    CWorkerThread aheadWorker;   // its thread made at the first fetch ahead, kept until Close
    std::mutex aheadMutex;
    std::condition_variable aheadReady;
    std::deque<BlockSlot> aheadBlocks;
    std::vector<BlockSlot> aheadSpare;   // slots the walk is done with, for the worker to fill again
    size_t aheadBytes = 0;               // the packed bytes of aheadBlocks
    bool aheadRunning = false;           // the job runs (it clears this as it ends)
    bool aheadStop = false;              // the job ends after the fetch it makes
    bool aheadAtEnd = false;
    std::exception_ptr aheadError;
    // PostgreSQL: a set's date fields are selected after the row's text and read by
    // the driver (packedApart, in their order); each row's values of them follow its text in the
    // block, and are unpacked into packedStamps (one per field).
    std::vector<int> packedApart;
    std::vector<SQL_TIMESTAMP_STRUCT_RAW> packedStamps;

    // The row Edit and Delete act on.
    CString rowId;
    bool haveRowId = false;
    bool savedValid = false;

    struct Prepared {
        std::string key;
        // The buffers bound once (ExecuteBatchInPlace); declared first, so that the statement
        // bound to them is freed before them.
        std::vector<BoundSlot> slots;
        CStatement statement;
    };
    std::vector<std::unique_ptr<Prepared>> cache;
    CStatement lastRowIdQuery;
    unsigned statementGeneration = 0;

    // Batched inserts: the fields an INSERT lists (fixed per set) and the rows held back.
    bool batchInserts = false;
    std::vector<int> insertFields;
    std::vector<std::vector<ParamValue>> pendingRows;
    // Rows already sent, kept for the next rows to fill: their vectors and text buffers are
    // reused instead of allocated again for every row (see TakeParamRow).
    std::vector<std::vector<ParamValue>> spareRows;
    size_t pendingBytes = 0;
    // A full batch of arrays being sent by the set's worker thread (kept until Close) while the
    // next rows are read; nothing else touches the connection until it is finished
    // (FinishSending, which every flush calls first). Its failure is raised by the next flush.
    CWorkerThread sender;
    std::vector<ParamValue> sendingArrays;               // the batch the sender sends
    std::vector<std::vector<ParamValue>> sendingRows;    // and its rows, for the fallback
    std::exception_ptr sendError;
    // The held-back rows' values as array texts, one per column, extended as each row is held
    // back (HoldArrayRow): a full batch is then ready to go as soon as the batch before it is
    // sent. `arrayRows` rows are in them; `arrayForm` says whether the batch goes as arrays,
    // `blobForm` whether it goes as a SQLite blob (RecordsetSqliteBulk.cpp).
    // The texts of a batch sent are kept for the next one (spareArrayTexts).
    std::vector<std::string> arrayTexts;
    std::vector<std::string> spareArrayTexts;
    size_t arrayRows = 0;
    // A batch going as arrays keeps its rows after the first only as a compact copy, one buffer
    // (PackHeldRow), in case it fails and goes again row by row; their places in pendingRows are
    // left empty, and the one row vector is filled again for the next row. `sendingHeld` is the
    // copy of the batch being sent.
    std::string heldBytes;
    std::vector<HeldFields> heldFields;   // each column's last description in heldBytes (empty with it)
    std::string sendingHeld;
    std::vector<ParamValue> unpackedRow;   // a row of `sendingHeld` as sent alone
    bool arrayForm = false;
    bool blobForm = false;

    // The keyed lookup (CRecordset::RequeryFilter): the SELECT without filter and sort, and the
    // sort (" ORDER BY ..."), as rewritten once for the set's query (`lookupKey`), each also with
    // its literals taken out; the SELECT run (with nulColumn) and the one GetSQL shows.
    std::string lookupKey;
    std::string lookupHead;
    std::string lookupShownHead;
    std::string lookupSort;
    std::string lookupHeadShape;
    std::string lookupSortShape;
    std::vector<std::string> lookupHeadValues;
    std::vector<std::string> lookupSortValues;
    // PostgreSQL: the server's name of the lookup prepared there (see PrepareServerLookup), empty
    // when none; and the last shape the server would not prepare.
    std::string serverLookupName;
    std::string serverLookupRefused;
    std::vector<CString> lookupNames;
    std::vector<CString> lookupDates;
    // PostgreSQL: the EXECUTE that runs the prepared lookup with its literals; empty when the
    // statement runs as prepared (SQLExecute).
    std::string lookupText;
    // The lookup started ahead (StartSendingUpdates): its filter, empty when there is none or
    // anything but TakeLookupAhead (`takingLookAhead`) has waited for the thread since; and
    // whether the thread ran it.
    std::string lookAheadFilter;
    bool lookAheadRan = false;
    bool takingLookAhead = false;
    // The rows of the lookup run ahead, read by its thread too (ReadLookAheadRows), so
    // that the walk over them uses no driver call and the held updates and the next lookup can
    // be sent meanwhile (StartSendingBesideWalk). The thread fills lookAheadRead blocks, their
    // rows in order, and says whether they reach the end; TakeLookupAhead hands them to the walk
    // (walkBlocks, walkComplete), which takes them in place of fetches (lookAheadNext up to
    // lookAheadFilled). The blocks' buffers are kept for the next lookups.
    std::vector<BlockSlot> lookAheadBlocks;
    size_t lookAheadRead = 0;
    bool lookAheadComplete = false;
    std::vector<BlockSlot> walkBlocks;
    bool walkComplete = false;
    bool walkBesideSending = false;   // the walk over them, with the thread started beside it
    size_t lookAheadFilled = 0;
    size_t lookAheadNext = 0;
    // The identifiers of the held updates sent beside the walk: its rows were read before them.
    std::unordered_set<std::string> sendingUpdateIds;

    // Batched updates (see RecordsetArrayUpdate.cpp): the changed-field shape of the held rows
    // (the key of their statement sent alone), their fields, and the rows, each the row's
    // identifier and then the values of the fields.
    bool batchUpdates = false;
    bool keepUpdates = false;        // inside this set's own Edit and Update: held rows stay held
    bool readsKeepUpdates = false;   // KeepUpdatesWhileReading: queries and moves leave held rows held
    bool updatesInFlight = false;    // the sender, while it runs, sends held updates (FlushUpdates)
    std::string updateKey;
    std::vector<int> updateFields;
    std::vector<std::vector<ParamValue>> pendingUpdates;
    std::unordered_set<std::string> pendingUpdateIds;
    long long lastHeldRowId = 0;     // SQLite: the identifier of the row held last
    size_t pendingUpdateBytes = 0;

    // Rows put aside by KeepRow (see RecordsetKeptRows.cpp).
    struct KeptRow {
        // Every field's NULL state and value, in the order of `fields`, one after another in one
        // buffer (a text as its length and bytes), so that a window of rows stays compact.
        std::string values;
        CString rowId;
        bool haveRowId = false;
    };
    // The first keptCount are the kept rows; those after them are spare, their buffers kept for
    // the next rows to fill (a window keeps and forgets some hundred rows at a time).
    std::vector<KeptRow> keptRows;
    size_t keptCount = 0;
    bool keptHandedOver = false;     // the saved values hold a kept row's, for the Edit that follows

    CDatabase& Db() const { return *rs.m_pDatabase; }

    void Collect();
    int FieldIndex(void* address);
    void Exchange(CFieldExchange& fx, int index);
    void Fixup(FieldInfo& f);
    void FixupLong(FieldInfo& f);
    void ReadLongBinaryRest(FieldInfo& f, const char* piece, size_t got, size_t total);
    void ReadLongTextRest(FieldInfo& f, const char* piece, size_t got, size_t total);
    void MarkForAddNew(FieldInfo& f);
    void MarkForEdit(FieldInfo& f);
    void Restore(FieldInfo& f);
    void ReleaseSaved();
    void RememberForEdit();
    void ReturnToKept(int row, bool handOver);
    bool Differs(const FieldInfo& f) const;
    bool StoresNull(const FieldInfo& f, bool changed) const;
    void MakeParam(FieldInfo& f, bool null, ParamValue& p);
    // "column REMARK of table ZQ_WELL": where a text that would not stay itself lies.
    CString ColumnPlace(const FieldInfo& f) const;
    // A text field's value as CString bytes from the driver's text; CDBTextException names the
    // field's column and table (in a set read for the screen, f.shownOnly tells a '?' instead).
    // `cut`: the driver cut the text to the binding there. A text the row tells goes on after
    // a NUL (NulAfter) is refused, or read with '?' for the screen. A null `text`: `value` holds
    // the driver's text, converted where it lies.
    void ReadFieldText(FieldInfo& f, const char* text, size_t length, CString& value, bool cut = false) const;
    // The server's refusal of a character its encoding lacks (SQLSTATE 22P05) while a row was
    // stored, `params` the row's values of the fields `columns` lists: raised again as
    // CDBTextException naming the character and the column that holds it. Any other error is
    // left to its caller.
    void NameRefusedCharacter(const CDBException& e, const std::vector<int>& columns,
                              const std::vector<ParamValue>& params) const;
    // The same refusal met while the set's rows were looked up: the character named with the
    // column its filter compares with the literal that holds it (NameRefusedLiteral).
    void NameRefusedKey(const CDBException& e) const;

    void BuildQuery(const char* sql);
    void Prepare(bool literalsAsParameters);
    void BindLiterals(SQLHSTMT h, const std::vector<std::string>& values);
    void BindLiteralParams(SQLHSTMT h);
    bool ReadsThroughOwnCursor() const;
    void DeclareOwnCursor();
    SQLRETURN FetchRows(SQLHSTMT h, SQLULEN asked, const SQLULEN& fetched);
    SQLULEN CursorBlockRows(SQLULEN asked) const;
    void CloseOwnCursor();
    void RunLookup();
    bool PrepareLookup(bool preparedOnly = false);
    void StartLookAhead(const char* lookAhead);
    void FlushBeforeMove();
    void ExecuteLookup();
    void RunLookAhead();   // on the sending thread
    void ReadLookAheadRows();   // likewise
    bool TakeLookAheadBlock(BlockSlot& slot, long end);
    void ToFirstRow();
    bool PrepareServerLookup(const std::string& shape, const std::vector<std::string>& values);
    void DropServerLookup();
    void Execute(bool requery = false);
    void SizeLongGroups();
    void ResetWalk();
    void Describe();
    // Column descriptions (RecordsetDescribe.cpp).
    void DescribeColumns(SQLHSTMT h);
    bool DescribeColumn(SQLHSTMT h, int column, SQLSMALLINT& type, SQLSMALLINT& nullable);
    void DescribeNullability();
    // Packed rows (RecordsetPackedRows.cpp).
    bool PacksRows(bool explicitSelect) const;
    bool PacksRecordText() const;
    bool ReadsApart(const FieldInfo& f) const;
    std::string PackedColumnList(const std::string& columns) const;
    void BindPackedRowset(SQLHSTMT h, SQLULEN asked);
    size_t TakeBoundRow(BlockSlot& slot, SQLULEN row, SQLULEN asked);
    const char* UnpackApartValues(const char* p, const char* stop);
    void StoreRecordValue(int index, const char* value, size_t length, bool null);
    bool ServerTextReadsAsColumns(SQLHSTMT h) const;
    bool DescribeFromCatalogue(bool& plain);
    void DescribePacked();
    // `rowBytes`: the bytes a row takes bound column by column (Bind).
    void BindPacked(size_t rowBytes);
    bool FetchPackedBlock();
    SQLULEN FetchPackedRows(BlockSlot& slot, bool& atEnd);
    void ReadPackedRow(BlockSlot& slot);
    void UnpackRow();
    void UnpackRecordText(const char* p, const char* stop);
    void StorePackedValue(size_t index, const char* value, size_t length, bool cutAtNul = false);
    bool FetchPackedRowset(BlockSlot& slot, long end);
    static void ClearPackedSlot(BlockSlot& slot);
    SQLULEN ReadPackedRowset(BlockSlot& slot, SQLULEN asked, bool& atEnd);
    // Reading ahead (RecordsetReadAhead.cpp).
    void StartReadAhead();
    void SettleReadAhead();
    void DropReadAhead();
    void StopReadAhead();
    void FetchAhead();
    bool ReadsAheadNext() const;
    bool TakeReadAhead(BlockSlot& slot, long end);
    void Bind();
    void BindSlot(int slot);
    void KeepBlocks();
    bool FetchBlock();
    // The rows to ask for in the block starting at row `end`.
    SQLULEN BlockRows(long end) const;
    bool PositionTo(long target);
    long FetchToEnd();
    const char* RowData(const FieldInfo& f) const;
    bool NulAfter(const FieldInfo& f) const
    {
        const size_t i = static_cast<size_t>(&f - fields.data());
        return i < nulAfter.size() && nulAfter[i] != 0;
    }
    void ReadRowNuls();
    SQLLEN RowIndicator(const FieldInfo& f) const;
    void RunFixup();
    CStatement* FindPrepared(const std::string& key);
    CStatement& GetPrepared(const std::string& key, const std::string& sql);
    Prepared& GetPreparedEntry(const std::string& key, const std::string& sql);
    std::string InsertSql(const std::vector<int>& columns, bool returning, size_t rows = 1);
    void ExecuteInsertRow(CStatement& statement, std::vector<ParamValue>& params);
    void FlushInserts(bool background = false);
    void FinishSending(bool raise);
    void JoinSender();
    std::vector<ParamValue> TakeParamRow(size_t size);
    void KeepParamRows(std::vector<std::vector<ParamValue>>& rows);
    void ExecuteBatch(SQLHSTMT h, std::vector<std::vector<ParamValue>>& rows);
    void ExecuteBatchInPlace(Prepared& prepared, std::vector<std::vector<ParamValue>>& rows);
    bool BindsInPlace();
    bool InsertBatchFull() const;
    bool ArrayInsertable() const;
    // Whether a row with this long binary is held back for a batch (as arrays on PostgreSQL; a
    // large value goes alone, as before), and the held row's copy of the bytes.
    bool BatchesLongBinary(const FieldInfo& f) const;
    void CopyHeldBytes(std::vector<ParamValue>& params);
    std::string ArrayInsertSql();
    // The key of a batched insert's statement: `prefix` (its form) and the fields it lists.
    std::string InsertShapeKey(std::string prefix) const;
    void HoldArrayRow();
    void AppendArrayRow(const std::vector<ParamValue>& row);
    void PackHeldRow(std::vector<ParamValue>& row);
    std::vector<ParamValue> TakeArrays(const std::vector<std::vector<ParamValue>>& rows);
    static std::vector<ParamValue> ArrayValues(const std::vector<std::vector<ParamValue>>& rows, size_t columns);
    static std::vector<ParamValue> ArrayParams(std::vector<std::string>& texts);
    void SendArrays(CStatement& statement, CStatement& one, std::vector<ParamValue>& arrays,
                    std::vector<std::vector<ParamValue>>& rows);
    // SQLite: the rows as one blob expanded by the extension (RecordsetSqliteBulk.cpp).
    // Whether the blob takes the values of `columns` and `extra` more (a row identifier).
    bool RowBlobTakes(const std::vector<int>& columns, size_t extra) const;
    bool RowBlobInsertable() const;
    std::string RowBlobInsertSql();
    static std::vector<ParamValue> RowBlobValues(const std::vector<std::vector<ParamValue>>& rows, size_t columns,
                                                 size_t bytes);
    // The form of a whole batch on this connection (the blob or the arrays), sent by SendArrays;
    // false when neither fits (a many-row VALUES then).
    bool BulkInsertable() const;
    std::string BulkInsertSql();
    std::vector<ParamValue> BulkValues(const std::vector<std::vector<ParamValue>>& rows, size_t bytes);
    void BindParam(SQLHSTMT h, SQLUSMALLINT number, ParamValue& p);
    void BindParams(SQLHSTMT h, std::vector<ParamValue>& params);
    void UnlockParams(std::vector<ParamValue>& params);
    void ThrowNoRow();
    std::string UpdateSql(const std::vector<int>& columns) const;
    std::string ArrayUpdateSql() const;
    std::string RowBlobUpdateSql() const;
    bool HoldUpdate(const std::string& key, const std::vector<int>& listed, std::vector<ParamValue>& params);
    // Sends the held rows; `background`: on SQLite, by the sending thread (see `sender`).
    void FlushUpdates(bool background = false);
    void SendUpdates(CStatement& many, CStatement& one, std::vector<ParamValue>& values,
                     std::vector<std::vector<ParamValue>>& rows);
    void ExecuteUpdateRow(CStatement& one, std::vector<ParamValue>& row);
    CString ReadReturnedRowId(SQLHSTMT h);
};

// The set's held updates stay held while it lives: the set's own Edit and Update flush the held
// inserts of the connection, not its held updates.
struct KeepHeldUpdates {
    explicit KeepHeldUpdates(CRecordsetImpl& set) : impl(set) { impl.keepUpdates = true; }
    ~KeepHeldUpdates() { impl.keepUpdates = false; }
    KeepHeldUpdates(const KeepHeldUpdates&) = delete;
    KeepHeldUpdates& operator=(const KeepHeldUpdates&) = delete;
    CRecordsetImpl& impl;
};
