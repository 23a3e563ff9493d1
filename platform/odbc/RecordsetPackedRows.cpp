// Packed rows: on SQLite a set without long columns reads each row as one value,
//
//   SELECT xfer_row(A, B, C) FROM T ...
//
// made by the project's extension (sqlite/xferrow.h), instead of column by column; a writable
// set's row identifier is packed first. SQLite's
// driver copies every column of every row into a string of its own, converts it back to the
// bound C type and pads each bound text buffer to its full width with zeros: for a table of
// many columns that was most of the time of a walk. The packed value holds each column as the
// text the driver would have read, and unpacking it gives the bound buffers' values (texts cut
// to the binding's width, numbers converted as the driver converts them), so the members read
// the same bytes either way.
//
// On PostgreSQL a set without long columns, whose columns are texts, numbers and dates, reads
// each row as the server's own text of the row value,
//
//   SELECT ROW(A, B, C)::text FROM T ...      ->   (text,"a, quoted text",,1.5)
//
// (a value is quoted when it is empty or holds a quote, a backslash, a parenthesis, a comma or
// a space, with quotes and backslashes doubled inside; NULL is nothing): the driver converts
// one value per row instead of each column's, which was most of the client's time of a walk.
// The server writes each column's text as it would send the column alone. Dates are selected
// after the row's text, for the driver to read; a writable set packs its row identifier first:
//
//   SELECT ROW(ctid, A, B)::text, D1, D2 FROM T ...
//
// the update-mode import reads the rows of a window of records so, whose text and number
// columns were most of its client's time; an export reads the tables with dates so, its blocks
// fetched ahead while the ones before are written.
//
// Rows are fetched one at a time, the packed value read with SQLGetData into the block's own
// memory; a block is up to kMaxRowset rows or kBlockBytes of packed values, so the walk keeps
// its blocks (moves back inside the kept blocks) as with bound columns. On PostgreSQL a block's
// rows are fetched in one round trip into bound arrays, a row text longer than their width read
// again from its row; a set that reads ahead takes blocks of kAheadRowset rows.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/odbc/SqlDialect.h"
#include "platform/odbc/sqlite/xferrow.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

namespace {

// packedFields' mark for the row identifier, packed first in the rows of a writable set.
const int kPackedRowId = -2;

// The first piece of a packed row read: most rows fit; the driver fills it to its end.
const size_t kPackedPiece = 2048;

[[noreturn]] void ThrowMalformed()
{
    AfxThrowDBException(AFX_SQL_ERROR, "A row read from the database could not be unpacked.");
}

// The number in a text as the SQLite driver reads it for a double: strtod, with "." as the
// decimal point whatever the locale's.
double DriverStrtod(const char* text, bool& none)
{
    std::string local;
    const struct lconv* lc = std::localeconv();
    if (lc != nullptr && lc->decimal_point != nullptr && lc->decimal_point[0] != '\0' &&
        lc->decimal_point[0] != '.') {
        local.assign(text, std::min<size_t>(std::strlen(text), 127));
        size_t dot = local.find('.');
        if (dot != std::string::npos)
            local[dot] = lc->decimal_point[0];
        text = local.c_str();
    }
    char* end = nullptr;
    double value = std::strtod(text, &end);
    none = end == text;
    return value;
}

} // namespace

bool CRecordsetImpl::PacksRows(bool explicitSelect) const
{
    const CSqlDialect& dialect = Db().GetDialect();
    const bool sqlite = dialect.GetDbms() == CSqlDialect::dbmsSQLite && dialect.DatesAsText();
    const bool postgres = dialect.GetDbms() == CSqlDialect::dbmsPostgreSQL && !packedRefused;
    if (!(sqlite || postgres) || catalog || explicitSelect || fields.empty() ||
        fields.size() + (hasRowId ? 1 : 0) > XFER_ROW_MAX_COLUMNS)
        return false;
    for (const FieldInfo& f : fields) {
        if (f.longData || !f.plain)
            return false;
        switch (f.valueType) {
        case CFieldExchange::valueText:
        case CFieldExchange::valueLong:
        case CFieldExchange::valueInt:
        case CFieldExchange::valueDouble:
            break;
        case CFieldExchange::valueTimestamp:
        case CFieldExchange::valueTime:
            // PostgreSQL's driver reads dates into a structure of its own: they are read apart.
            break;
        default:
            return false;
        }
    }
    return true;
}

bool CRecordsetImpl::PacksRecordText() const
{
    return packedRows && Db().GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;
}

// PostgreSQL: a date field, selected after the row's text.
bool CRecordsetImpl::ReadsApart(const FieldInfo& f) const
{
    return PacksRecordText() &&
           (f.valueType == CFieldExchange::valueTimestamp || f.valueType == CFieldExchange::valueTime);
}

// The packed statement's select list, given the plain one's (`columns`).
std::string CRecordsetImpl::PackedColumnList(const std::string& columns) const
{
    if (!PacksRecordText())
        return "xfer_row(" + columns + ")";
    if (std::none_of(fields.begin(), fields.end(), [this](const FieldInfo& f) { return f.column != 0 && ReadsApart(f); }))
        return "ROW(" + columns + ")::text";   // the row identifier, when selected, is first in the list
    const CSqlDialect& dialect = Db().GetDialect();
    std::string row = hasRowId ? dialect.GetRowIdColumn() : "";
    std::string apart;
    for (const FieldInfo& f : fields) {   // in the order of their columns: a packed set has no long one
        if (f.column == 0)
            continue;
        std::string& to = ReadsApart(f) ? apart : row;
        to += (&to == &row && row.empty() ? "" : ", ") + dialect.QuoteIdentifier(f.name).str();
    }
    return "ROW(" + row + ")::text" + apart;
}

// The columns as the plain SELECT gives them: from the server's catalogue when the connection
// keeps its column types (an export: no round trip per table), otherwise prepared (not run) on a
// statement of its own.
void CRecordsetImpl::DescribePacked()
{
    CStatement probe;
    bool plain = true;
    if (!DescribeFromCatalogue(plain)) {
        probe.Allocate(Db());
        std::string text = ToDriverText(Db(), plainSql);
        SQLRETURN r = SQLPrepare(probe.Get(), reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, probe.Get());
        DescribeColumns(probe.Get());
        plain = !PacksRecordText() || ServerTextReadsAsColumns(probe.Get());
    }
    if (plain)
        return;
    // The row's text would not give what the driver gives column by column: the plain query
    // runs instead.
    packedRefused = true;
    packedRows = false;
    rs.m_strSQL = CString(plainSql.c_str());
    executed = false;
    Prepare(false);
    Execute();
    DescribeColumns(select.Get());
}

namespace {

// PostgreSQL: the types whose text in a row value is the text the driver reads for the column
// alone (texts and numbers), by their local name, with the SQL type the driver describes them
// with; the driver rewrites truth values, dates and binary values on its own.
struct PlainType {
    const char* name;
    SQLSMALLINT sqlType;
};
const PlainType kPlainTypes[] = {{"varchar", SQL_VARCHAR}, {"text", SQL_LONGVARCHAR}, {"char", SQL_CHAR},
                                 {"bpchar", SQL_CHAR},     {"numeric", SQL_NUMERIC},   {"int2", SQL_SMALLINT},
                                 {"int4", SQL_INTEGER},    {"int8", SQL_BIGINT},       {"float4", SQL_REAL},
                                 {"float8", SQL_FLOAT}};

const PlainType* FindPlainType(const std::string& name)
{
    const std::string type = UpperAscii(name);
    for (const PlainType& plain : kPlainTypes)
        if (type == UpperAscii(plain.name))
            return &plain;
    return nullptr;
}

// A plain name as the server folds it.
std::string Folded(CString name)
{
    name.MakeLower();
    return name.str();
}

} // namespace

// PostgreSQL, a read-only set of one table named plainly: its columns described from the column
// types the connection keeps (CDatabase::FindColumnTypes), and `plain` whether the row's text
// reads as its columns (see ServerTextReadsAsColumns). False, nothing changed, when a name is not
// listed there: the plain query is then prepared to describe them. A writable set describes its
// columns in full (their NULL rule too), from the server.
bool CRecordsetImpl::DescribeFromCatalogue(bool& plain)
{
    if (!PacksRecordText() || updatable || appendable || !CSqlDialect::IsPlainIdentifier(rs.m_strTableName))
        return false;
    const CDatabase::ColumnTypes* columns = Db().FindColumnTypes(Folded(rs.m_strTableName));
    if (columns == nullptr)
        return false;
    std::vector<const std::string*> types(fields.size(), nullptr);
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].column == 0)
            continue;
        if (!CSqlDialect::IsPlainIdentifier(fields[i].name))
            return false;
        const auto found = columns->find(Folded(fields[i].name));
        if (found == columns->end())
            return false;
        types[i] = &found->second;
    }
    nullabilityKnown = false;
    plain = true;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (types[i] == nullptr)
            continue;
        FieldInfo& f = fields[i];
        const PlainType* type = FindPlainType(*types[i]);
        f.numericColumn = type != nullptr && IsNumericSqlType(type->sqlType);
        f.columnType = type != nullptr ? type->sqlType : 0;
        if (type == nullptr && !ReadsApart(f))
            plain = false;
    }
    return true;
}

// PostgreSQL: whether every column is of a type whose text in a row value is the text the driver
// reads for the column alone (kPlainTypes). The local type name is the type's name from the
// result's own row description; the driver answers SQL_DESC_TYPE_NAME only after a query of the
// server's catalogue per table (to tell serial columns), a round trip and a millisecond or more
// of the server's.
bool CRecordsetImpl::ServerTextReadsAsColumns(SQLHSTMT h) const
{
    for (const FieldInfo& f : fields) {
        if (f.column == 0 || ReadsApart(f))
            continue;
        char name[64] = {};
        SQLSMALLINT length = 0;
        if (!SQL_SUCCEEDED(SQLColAttribute(h, static_cast<SQLUSMALLINT>(f.column), SQL_DESC_LOCAL_TYPE_NAME, name,
                                           sizeof name, &length, nullptr)) ||
            FindPlainType(name) == nullptr)
            return false;
    }
    return true;
}

void CRecordsetImpl::BindPacked(size_t rowBytes)
{
    SQLHSTMT h = select.Get();
    // A walk that reads ahead on PostgreSQL takes its rows in larger blocks, as its columns' widths
    // allow: each block is a round trip, and a statement the server parses and runs.
    rowsetSize = kMaxRowset;
    if (PacksRecordText() && readAhead)
        rowsetSize = std::clamp<SQLULEN>(kBlockBytes / std::max<size_t>(rowBytes, 1), kMaxRowset, kAheadRowset);
    if (PacksRecordText()) {
        SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowsetSize), 0);
        SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &packedFetched, 0);
    } else {
        SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(1), 0);
        SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    }
    SQLFreeStmt(h, SQL_UNBIND);
    packedFields.clear();
    packedApart.clear();
    if (hasRowId)
        packedFields.push_back(kPackedRowId);   // the row identifier comes first
    for (size_t i = 0; i < fields.size(); ++i) {
        int column = fields[i].column;
        if (column == 0)
            continue;
        if (ReadsApart(fields[i])) {
            packedApart.push_back(static_cast<int>(i));
            continue;
        }
        // The columns read apart before it are not in the row's text.
        const size_t at = static_cast<size_t>(column) - packedApart.size();
        if (at > packedFields.size())
            packedFields.resize(at, -1);
        packedFields[at - 1] = static_cast<int>(i);
    }
    packedStamps.assign(fields.size(), SQL_TIMESTAMP_STRUCT_RAW{});
    packedData.assign(fields.size(), nullptr);
    packedIndicators.assign(fields.size(), SQL_NULL_DATA);
    packedNumbers.assign(fields.size(), 0);
    slots.resize(keepBlocks ? static_cast<size_t>(kBlockSlots) : 1);
    for (BlockSlot& slot : slots) {
        if (slot.packedCapacity == 0)
            slot.memory.reset();
        slot.rows = 0;
        slot.packedSize = 0;
        slot.rowEnds.clear();
    }
    latestSlot = 0;
    rowSlot = 0;
    boundSlot = -1;
}

bool CRecordsetImpl::FetchPackedBlock()
{
    if (exhausted)
        return false;
    long end = blockStart + static_cast<long>(rowsFetched);
    int next = rowsFetched > 0 ? (latestSlot + 1) % static_cast<int>(slots.size()) : latestSlot;
    BlockSlot& slot = slots[static_cast<size_t>(next)];
    ClearPackedSlot(slot);
    blockStart = end;
    rowsFetched = 0;
    if (TakeLookAheadBlock(slot, end)) {
        latestSlot = next;
        return rowsFetched > 0;
    }
    if (PacksRecordText()) {
        bool any = ReadsAheadNext() ? TakeReadAhead(slot, end) : FetchPackedRowset(slot, end);
        latestSlot = next;
        StartReadAhead();
        return any;
    }
    rowsFetched = FetchPackedRows(slot, exhausted);
    slot.start = end;
    slot.rows = rowsFetched;
    latestSlot = next;
    return rowsFetched > 0;
}

// The next block of rows (SQLite), fetched and read row by row into `slot`; `atEnd` is set when
// the rows end there.
SQLULEN CRecordsetImpl::FetchPackedRows(BlockSlot& slot, bool& atEnd)
{
    SQLHSTMT h = select.Get();
    SQLULEN rows = 0;
    while (rows < rowsetSize && slot.packedSize < kBlockBytes) {
        SQLRETURN r = SQLFetch(h);
        if (r == SQL_NO_DATA) {
            atEnd = true;
            SQLFreeStmt(h, SQL_CLOSE);   // the end was reached: free the statement's locks
            break;
        }
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, h);
        ReadPackedRow(slot);
        ++rows;
    }
    return rows;
}

// Empties a slot for the next block.
void CRecordsetImpl::ClearPackedSlot(BlockSlot& slot)
{
    slot.rows = 0;
    slot.packedSize = 0;
    slot.rowEnds.clear();
    if (slot.packedCapacity > 2 * kBlockBytes) {
        // A row far larger than a block grew it: not kept for the rows after it.
        slot.memory.reset();
        slot.packedCapacity = 0;
    }
}

namespace {

// Room for `bytes` in all in the block, keeping its `used` bytes (the rows before, and what was
// read of this one).
void ReservePacked(CRecordsetImpl::BlockSlot& slot, size_t bytes, size_t used)
{
    if (bytes <= slot.packedCapacity)
        return;
    size_t capacity = std::max(bytes, slot.packedCapacity * 2);
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (used != 0)
        std::memcpy(grown.get(), slot.memory.get(), used);
    slot.memory = std::move(grown);
    slot.packedCapacity = capacity;
}

// A value read apart, after its row's text in the block: its indicator, then the value.
const size_t kApartBytes = sizeof(SQLLEN) + sizeof(SQL_TIMESTAMP_STRUCT_RAW);

} // namespace

// Appends the current row's packed value to the block: a first piece, then the rest (whose
// length the first read told) when it did not fit.
void CRecordsetImpl::ReadPackedRow(BlockSlot& slot)
{
    SQLHSTMT h = select.Get();
    ReservePacked(slot, slot.packedSize + kPackedPiece, slot.packedSize);
    SQLLEN ind = 0;
    SQLRETURN r = SQLGetData(h, 1, SQL_C_CHAR, slot.memory.get() + slot.packedSize,
                             static_cast<SQLLEN>(kPackedPiece), &ind);
    if (!SQL_SUCCEEDED(r))
        Db().ThrowDBException(r, h);
    if (ind < 0)
        ThrowMalformed();
    size_t total = static_cast<size_t>(ind);
    size_t got = std::min(total, kPackedPiece - 1);
    if (got < total) {
        ReservePacked(slot, slot.packedSize + total + 1, slot.packedSize + got);
        SQLLEN rest = 0;
        r = SQLGetData(h, 1, SQL_C_CHAR, slot.memory.get() + slot.packedSize + got,
                       static_cast<SQLLEN>(total - got + 1), &rest);
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, h);
        if (rest < 0 || static_cast<size_t>(rest) != total - got)
            ThrowMalformed();
    }
    slot.packedSize += total;
    slot.rowEnds.push_back(slot.packedSize);
}

// PostgreSQL: binds the row text and the columns read apart to arrays of `asked` rows
// (packedTexts, packedApartStamps), so that one fetch fills them all.
void CRecordsetImpl::BindPackedRowset(SQLHSTMT h, SQLULEN asked)
{
    const size_t rows = static_cast<size_t>(asked);
    packedTexts.resize(std::max(packedTexts.size(), rows * packedWidth));
    packedTextLengths.resize(std::max(packedTextLengths.size(), rows));
    packedApartStamps.resize(std::max(packedApartStamps.size(), rows * packedApart.size()));
    packedApartLengths.resize(packedApartStamps.size());
    SQLRETURN r = SQLBindCol(h, 1, SQL_C_CHAR, packedTexts.data(), static_cast<SQLLEN>(packedWidth),
                             packedTextLengths.data());
    for (size_t k = 0; SQL_SUCCEEDED(r) && k < packedApart.size(); ++k)
        r = SQLBindCol(h, static_cast<SQLUSMALLINT>(k + 2), SQL_C_TYPE_TIMESTAMP, &packedApartStamps[k * rows],
                       sizeof(SQL_TIMESTAMP_STRUCT_RAW), &packedApartLengths[k * rows]);
    if (!SQL_SUCCEEDED(r))
        Db().ThrowDBException(r, h);
}

// Appends row `row` of the block fetched into the bound arrays of `asked` rows to the block: its
// text (read whole from the row when it was longer than the binding's width), then the values of
// the columns read apart. Gives the text's length.
size_t CRecordsetImpl::TakeBoundRow(BlockSlot& slot, SQLULEN row, SQLULEN asked)
{
    const SQLLEN length = packedTextLengths[row];
    if (length < 0)
        ThrowMalformed();
    const size_t text = static_cast<size_t>(length);
    if (text >= packedWidth) {
        SQLHSTMT h = select.Get();
        SQLRETURN r = SQLSetPos(h, static_cast<SQLSETPOSIROW>(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE);
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, h);
        ReadPackedRow(slot);
    } else {
        ReservePacked(slot, slot.packedSize + text, slot.packedSize);
        std::memcpy(slot.memory.get() + slot.packedSize, &packedTexts[row * packedWidth], text);
        slot.packedSize += text;
        slot.rowEnds.push_back(slot.packedSize);
    }
    if (packedApart.empty())
        return text;
    ReservePacked(slot, slot.packedSize + kApartBytes * packedApart.size(), slot.packedSize);
    for (size_t k = 0; k < packedApart.size(); ++k) {
        char* out = slot.memory.get() + slot.packedSize;
        std::memcpy(out, &packedApartLengths[k * asked + row], sizeof(SQLLEN));
        std::memcpy(out + sizeof(SQLLEN), &packedApartStamps[k * asked + row], sizeof(SQL_TIMESTAMP_STRUCT_RAW));
        slot.packedSize += kApartBytes;
    }
    slot.rowEnds.back() = slot.packedSize;
    return text;
}

// The values read apart at the end of a row (`p` .. `stop`) into packedData / packedIndicators;
// where the row's text ends.
const char* CRecordsetImpl::UnpackApartValues(const char* p, const char* stop)
{
    const size_t bytes = kApartBytes * packedApart.size();
    if (static_cast<size_t>(stop - p) < bytes)
        ThrowMalformed();
    const char* end = stop - bytes;
    for (int index : packedApart) {
        const size_t i = static_cast<size_t>(index);
        SQLLEN ind = 0;
        std::memcpy(&ind, end, sizeof ind);
        std::memcpy(&packedStamps[i], end + sizeof ind, sizeof packedStamps[i]);
        packedData[i] = reinterpret_cast<const char*>(&packedStamps[i]);
        packedIndicators[i] = ind;
        end += kApartBytes;
    }
    return stop - bytes;
}

// The current row's packed value into packedData / packedIndicators, as the bound buffers would
// hold it. Everything is checked: the value comes from the extension, its contents from the
// database.
void CRecordsetImpl::UnpackRow()
{
    const BlockSlot& slot = slots[static_cast<size_t>(rowSlot)];
    size_t row = static_cast<size_t>(pos);
    if (pos < 0 || row >= slot.rowEnds.size())
        ThrowMalformed();
    const char* base = slot.memory.get();
    const char* p = base + (row == 0 ? 0 : slot.rowEnds[row - 1]);
    const char* stop = base + slot.rowEnds[row];
    if (PacksRecordText()) {
        UnpackRecordText(p, packedApart.empty() ? stop : UnpackApartValues(p, stop));
        return;
    }
    for (int index : packedFields) {
        if (p == stop || (index < 0 && index != kPackedRowId))
            ThrowMalformed();
        if (index == kPackedRowId && *p == XFER_ROW_NULL) {
            ++p;
            haveRowId = false;
            rowId = CString();
            continue;
        }
        if (*p == XFER_ROW_NULL) {
            size_t i = static_cast<size_t>(index);
            ++p;
            packedData[i] = reinterpret_cast<const char*>(&packedNumbers[i]);
            packedNumbers[i] = 0;
            packedIndicators[i] = SQL_NULL_DATA;
            continue;
        }
        size_t length = 0;
        int digits = 0;
        for (; p != stop && *p >= '0' && *p <= '9'; ++p, ++digits)
            length = length * 10 + static_cast<size_t>(*p - '0');
        if (digits == 0 || digits > 10 || p == stop || (*p != XFER_ROW_LENGTH_END && *p != XFER_ROW_NUL_END) ||
            length > static_cast<size_t>(stop - p - 1))
            ThrowMalformed();
        const bool nulAfter = *p == XFER_ROW_NUL_END;
        const char* value = ++p;
        p += length;
        if (index == kPackedRowId) {
            haveRowId = true;
            rowId = CString(std::string(value, length).c_str());
            continue;
        }
        StorePackedValue(static_cast<size_t>(index), value, length, nulAfter);
    }
    if (p != stop)
        ThrowMalformed();
}

// One value of the current row, given as its text, as the bound buffer would hold it;
// `cutAtNul`: the stored text goes on after a NUL there.
void CRecordsetImpl::StorePackedValue(size_t i, const char* value, size_t length, bool cutAtNul)
{
    const FieldInfo& f = fields[i];
    switch (f.valueType) {
    case CFieldExchange::valueLong:
    case CFieldExchange::valueInt:
    case CFieldExchange::valueDouble: {
        // As the driver converts a column's text for SQL_C_SLONG and SQL_C_DOUBLE: SQLite's
        // reads any base and a text without a number as NULL; PostgreSQL's reads decimal only
        // (atol, atof) and a text without a number as 0.
        const bool postgres = PacksRecordText();
        packedScratch.assign(value, length);
        const char* text = packedScratch.c_str();
        char* end = nullptr;
        bool none = false;
        char* number = reinterpret_cast<char*>(&packedNumbers[i]);
        if (f.valueType == CFieldExchange::valueDouble) {
            double d = DriverStrtod(text, none);
            std::memcpy(number, &d, sizeof d);
        } else {
            SQLINTEGER n = static_cast<SQLINTEGER>(std::strtol(text, &end, postgres ? 10 : 0));
            none = end == text;
            std::memcpy(number, &n, sizeof n);
        }
        packedData[i] = number;
        packedIndicators[i] = none && !postgres ? SQL_NULL_DATA : 0;
        break;
    }
    default:
        // A text, with its whole length as the driver tells it: the field reads it cut to the
        // binding's width, as from the driver.
        packedData[i] = value;
        packedIndicators[i] = static_cast<SQLLEN>(length);
        nulAfter[i] = cutAtNul;
        break;
    }
}

// PostgreSQL: the next block's rows in one fetch (see BlockRows).
bool CRecordsetImpl::FetchPackedRowset(BlockSlot& slot, long end)
{
    const SQLULEN asked = BlockRows(end);
    bool atEnd = false;
    rowsFetched = ReadPackedRowset(slot, asked, atEnd);
    exhausted = atEnd;
    slot.start = end;
    slot.rows = rowsFetched;
    return rowsFetched > 0;
}

// Fetches up to `asked` rows into the empty `slot` and gives their number; `atEnd` when the rows
// ended there (the server's cursor is then closed). The row texts come in bound arrays: reading
// each from its row (positioning on it, then SQLGetData) cost a third of the fetch's own time.
// Uses nothing of the set but the statement, the slot and the bound arrays (packedFetched,
// packedTexts, packedWidth...), so that a thread of its own may run it while the walk reads the
// block before (RecordsetReadAhead.cpp).
SQLULEN CRecordsetImpl::ReadPackedRowset(BlockSlot& slot, SQLULEN asked, bool& atEnd)
{
    SQLHSTMT h = select.Get();
    SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(asked), 0);
    BindPackedRowset(h, asked);
    packedFetched = 0;
    SQLRETURN r = FetchRows(h, asked, packedFetched);
    if (r == SQL_NO_DATA) {
        atEnd = true;
        SQLFreeStmt(h, SQL_CLOSE);   // the end was reached: free the server's cursor
        return 0;
    }
    if (!SQL_SUCCEEDED(r))
        Db().ThrowDBException(r, h);
    size_t longest = 0;
    for (SQLULEN row = 0; row < packedFetched; ++row)
        longest = std::max(longest, TakeBoundRow(slot, row, asked));
    // The next blocks' texts as long as this one's longest fit, up to half a block's bytes in all.
    while (packedWidth <= longest && packedWidth * rowsetSize < kBlockBytes / 2)
        packedWidth *= 2;
    if (packedFetched < asked) {
        atEnd = true;
        SQLFreeStmt(h, SQL_CLOSE);   // the rows stay in the block
    }
    return packedFetched;
}

// A row as the server writes a row value's text: "(" values separated by "," ")", each nothing
// (NULL), a bare text, or a text between double quotes in which a doubled quote and a
// backslash before any character stand for that character.
void CRecordsetImpl::UnpackRecordText(const char* p, const char* stop)
{
    if (stop - p < 2 || *p != '(' || stop[-1] != ')')
        ThrowMalformed();
    ++p;
    --stop;
    packedValues.clear();
    packedValues.reserve(static_cast<size_t>(stop - p));   // taken out of quotes, never longer
    bool first = true;
    for (int index : packedFields) {
        if (!first) {
            if (p == stop || *p != ',')
                ThrowMalformed();
            ++p;
        }
        first = false;
        if (p == stop || *p == ',') {
            StoreRecordValue(index, nullptr, 0, true);
            continue;
        }
        if (*p != '"') {
            const char* value = p;
            while (p != stop && *p != ',')
                ++p;
            StoreRecordValue(index, value, static_cast<size_t>(p - value), false);
            continue;
        }
        const size_t from = packedValues.size();
        for (++p;; ++p) {
            if (p == stop)
                ThrowMalformed();
            if (*p == '\\') {
                if (++p == stop)
                    ThrowMalformed();
            } else if (*p == '"') {
                if (p + 1 == stop || p[1] != '"') {
                    ++p;
                    break;
                }
                ++p;
            }
            packedValues.push_back(*p);
        }
        StoreRecordValue(index, packedValues.data() + from, packedValues.size() - from, false);
    }
    if (p != stop)
        ThrowMalformed();
}

// One value of a row's text: the row identifier, or a field's value (`null`: NULL).
void CRecordsetImpl::StoreRecordValue(int index, const char* value, size_t length, bool null)
{
    if (index == kPackedRowId) {
        haveRowId = !null;
        rowId = null ? CString() : CString(value, static_cast<int>(length));
        return;
    }
    if (index < 0)
        ThrowMalformed();
    const size_t i = static_cast<size_t>(index);
    if (null) {
        packedData[i] = reinterpret_cast<const char*>(&packedNumbers[i]);
        packedNumbers[i] = 0;
        packedIndicators[i] = SQL_NULL_DATA;
        return;
    }
    StorePackedValue(i, value, length);
}
