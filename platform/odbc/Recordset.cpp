// CRecordset: the query and its walk (block fetch, re-run for backward moves) and the statements
// of AddNew/Edit/Update/Delete. The field-exchange operations are in RecordsetFields.cpp.
#include "platform/odbc/RecordsetImpl.h"
#include "platform/odbc/sqlite/xferrow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <system_error>

IMPLEMENT_DYNAMIC(CRecordset, CObject)

namespace {

// PostgreSQL's driver reads a query's rows from its server cursor in groups of its "Fetch" option
// (100 rows), with the query and then whenever its group is used up, and holds a whole group in
// memory: for a set with long binaries (a curve in each row) a hundred of them at once. While
// such a set runs its query or fetches, the group is as many rows as kLongGroupBytes hold at the
// length of the query's longest value, and one row when a value is longer
// (CRecordsetImpl::SizeLongGroups): memory then holds at most about kLongGroupBytes, or one long
// value, whatever the number and size of the rows, and a set whose long values are short or NULL
// is not read one round trip per row. The option is the connection's, read by the driver when it
// fetches; it is restored at once, so other statements keep their groups (nothing else runs on
// the connection meanwhile: other sets' reading ahead is settled first).
class CLongValueGroups {
public:
    explicit CLongValueGroups(const CRecordsetImpl& impl)
    {
        CDatabase& db = impl.Db();
        if (!impl.hasLongBinary || db.GetDialect().GetDbms() != CSqlDialect::dbmsPostgreSQL)
            return;
        SQLINTEGER rows = 0;
        if (!SQL_SUCCEEDED(SQLGetConnectAttr(db.m_hdbc, kFetchOption, &rows, SQL_IS_INTEGER, nullptr)) ||
            rows <= impl.longGroupRows)
            return;
        if (SQL_SUCCEEDED(SQLSetConnectAttr(db.m_hdbc, kFetchOption,
                                            reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(impl.longGroupRows)),
                                            SQL_IS_INTEGER))) {
            m_hdbc = db.m_hdbc;
            m_rows = rows;
        }
    }
    ~CLongValueGroups()
    {
        if (m_hdbc)
            SQLSetConnectAttr(m_hdbc, kFetchOption, reinterpret_cast<SQLPOINTER>(static_cast<SQLLEN>(m_rows)),
                              SQL_IS_INTEGER);
    }
    CLongValueGroups(const CLongValueGroups&) = delete;
    CLongValueGroups& operator=(const CLongValueGroups&) = delete;

private:
    static constexpr SQLINTEGER kFetchOption = 65541;   // the driver's own attribute for "Fetch"
    HDBC m_hdbc = nullptr;
    SQLINTEGER m_rows = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The query

void CRecordsetImpl::BuildQuery(const char* sql)
{
    const CSqlDialect& dialect = Db().GetDialect();
    std::vector<CString> names, dates;
    for (const FieldInfo& f : fields) {
        if (f.plain)
            names.push_back(f.name);
        if (f.plain && f.kind == CColumnDescriptor::kindDate)
            dates.push_back(f.name);
    }
    CString source = sql != nullptr && *sql != '\0' ? CString(sql) : rs.GetDefaultSQL();
    CString trimmed = source;
    trimmed.Trim();
    bool explicitSelect = UpperAscii(trimmed.Left(7).str()).rfind("SELECT", 0) == 0 &&
                          (trimmed.GetLength() == 6 || !CSqlDialect::IsPlainIdentifier(trimmed.Left(7)));
    bool plainColumns = std::all_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return f.plain; });
    std::string table = trimmed.str();
    bool singleTable = !explicitSelect && !table.empty() &&
                       table.find_first_of(" ,()\t") == std::string::npos;
    rs.m_strTableName = singleTable ? trimmed : CString();
    bool writable = singleTable && plainColumns && !(rs.m_dwOptions & CRecordset::readOnly) &&
                    Db().CanUpdate() && dialect.GetRowIdColumn() != nullptr;
    hasRowId = writable;
    packedRows = PacksRows(explicitSelect);
    updatable = writable && !(rs.m_dwOptions & CRecordset::appendOnly);
    appendable = writable;

    std::string text;
    size_t columnsEnd = 0;           // where the column list ends ("SELECT " before it)
    int column = 1;
    for (FieldInfo& f : fields)
        f.column = 0;
    std::string nuls;                // the hidden column that tells texts cut at a NUL (nulColumn)
    nulColumn = 0;
    nulFields.clear();
    nulSql.clear();
    if (explicitSelect) {
        text = trimmed.str();
        bool unbound = false;
        for (FieldInfo& f : fields) {
            unbound = unbound || f.longData;
            f.longData = unbound;
            f.column = column++;
        }
    } else {
        text = "SELECT ";
        bool first = true;
        auto add = [&](const std::string& name) {
            text += first ? "" : ", ";
            text += name;
            first = false;
            ++column;
        };
        if (hasRowId)
            add(dialect.GetRowIdColumn());
        for (int pass = 0; pass < 2; ++pass) {
            for (FieldInfo& f : fields) {
                if (f.longData != (pass == 1))
                    continue;
                f.column = column;
                add(dialect.QuoteIdentifier(f.name).str());
            }
        }
        if (fields.empty())
            add("*");
        columnsEnd = text.size();
        if (!packedRows && dialect.GetDbms() == CSqlDialect::dbmsSQLite) {
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].valueType != CFieldExchange::valueText)
                    continue;
                nuls += nulFields.empty() ? ", xfer_nuls(" : ", ";
                nuls += dialect.QuoteIdentifier(fields[i].name).str();
                nulFields.push_back(static_cast<int>(i));
            }
            if (!nulFields.empty() && nulFields.size() <= XFER_ROW_MAX_COLUMNS) {
                nuls += ")";
                nulColumn = column;
            } else {
                nulFields.clear();
            }
        }
        text += " FROM " + table;
    }
    if (!rs.m_strFilter.IsEmpty())
        text += " WHERE " + rs.m_strFilter.str();
    if (!rs.m_strSort.IsEmpty())
        text += " ORDER BY " + rs.m_strSort.str();
    rs.m_strSQL = dialect.Rewrite(text.c_str(), &names, &dates);
    if (nulColumn != 0)
        nulSql = dialect.Rewrite((text.substr(0, columnsEnd) + nuls + text.substr(columnsEnd)).c_str(), &names, &dates).str();
    if (packedRows) {
        plainSql = rs.m_strSQL.str();
        text = "SELECT " + PackedColumnList(text.substr(7, columnsEnd - 7)) + text.substr(columnsEnd);
        rs.m_strSQL = dialect.Rewrite(text.c_str(), &names, &dates);
    }
    hasLongData = std::any_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return f.column != 0 && f.longData; });
    hasLongBinary = std::any_of(fields.begin(), fields.end(), [](const FieldInfo& f) {
        return f.column != 0 && f.valueType == CFieldExchange::valueLongBinary;
    });
}

size_t EndOfQuotedNameOrComment(const std::string& sql, size_t i)
{
    auto endOf = [&sql](const char* closing, size_t from, size_t extra) {
        size_t at = sql.find(closing, from);
        return at == std::string::npos ? sql.size() : at + extra;
    };
    if (sql[i] == '"')
        return endOf("\"", i + 1, 1);
    if (sql.compare(i, 2, "--") == 0)
        return endOf("\n", i, 0);
    if (sql.compare(i, 2, "/*") == 0)
        return endOf("*/", i + 2, 2);
    return std::string::npos;
}

std::string WithLiteralsAsParameters(const std::string& sql, std::vector<std::string>& literals)
{
    std::string shape;
    shape.reserve(sql.size());
    for (size_t i = 0; i < sql.size();) {
        char c = sql[i];
        size_t end = EndOfQuotedNameOrComment(sql, i);
        if (end != std::string::npos) {
            shape.append(sql, i, end - i);
            i = end;
            continue;
        }
        if (c != '\'') {
            shape += c;
            ++i;
            continue;
        }
        std::string value;
        size_t j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql[j] != '\'') {
                value += sql[j];
            } else if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                value += '\'';
                ++j;
            } else {
                break;
            }
        }
        if (j >= sql.size()) {               // no closing apostrophe: left to the driver as written
            shape.append(sql, i, std::string::npos);
            break;
        }
        literals.push_back(std::move(value));
        shape += '?';
        i = j + 1;
    }
    return shape;
}

// Prepares the query. When a requery runs it again on a statement whose last run was read to
// its end, its text literals go in as parameters (a text literal and a text parameter compare
// alike), and a query whose text differs from the last one prepared only in its literals runs
// again on the same statement: a set requeried with one key filter after another (the
// update-mode import) then parses its SELECT once. A set's first run, and a run again for a move
// back, keep their literals in the text: the SQLite driver steps through the rows of a query
// without parameters, but loads the whole result of one with parameters into memory before the
// first row, which made a walk over a large table (an export, a list moved back to its first
// page) grow with the table and wait for all of it.
void CRecordsetImpl::Prepare(bool literalsAsParameters)
{
    DropReadAhead();
    std::vector<std::string> values;
    std::string shape = nulColumn != 0 ? nulSql : rs.m_strSQL.str();
    bool parameters = literalsAsParameters && !catalog && select && exhausted;
    if (parameters)
        shape = WithLiteralsAsParameters(shape, values);
    // Only a query read to its end runs again correctly on the SQLite driver's statement.
    bool reuse = parameters && select && exhausted && shape == preparedShape &&
                 preparedGeneration == Db().GetStatementGeneration();
    if (!reuse) {
        select.Allocate(Db());
        preparedShape.clear();
    }
    rs.m_hstmt = select.Get();
    if (catalog)
        return;
    SQLHSTMT h = select.Get();
    if (reuse) {
        SQLFreeStmt(h, SQL_CLOSE);
    } else {
        std::string text = ToDriverText(Db(), shape);
        SQLRETURN r = SQLPrepare(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, h);
        preparedText = std::move(text);
        if (parameters) {
            preparedShape = shape;
            preparedGeneration = Db().GetStatementGeneration();
        }
    }
    BindLiterals(h, values);
}

// The query's text literals bound as its parameters, in their order.
void CRecordsetImpl::BindLiterals(SQLHSTMT h, const std::vector<std::string>& values)
{
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    literalParams.clear();
    for (const std::string& value : values)
        literalParams.push_back(ToDriverText(Db(), value));
    literalIndicators.assign(literalParams.size(), 0);
    BindLiteralParams(h);
}

// Runs the query from its start (`requery`: with a new filter or sort). The statement is made
// anew each time: the SQLite driver does not start a stepped query over when it is executed
// again.
void CRecordsetImpl::Execute(bool requery)
{
    DropReadAhead();
    if (executed) {
        Prepare(requery);
        Bind();
    }
    executed = true;
    SQLHSTMT h = select.Get();
    SQLRETURN r;
    if (catalog) {
        auto pattern = [&](int i) {
            return patterns[i].empty() ? nullptr : reinterpret_cast<SQLCHAR*>(patterns[i].data());
        };
        do {
            r = SQLTables(h, pattern(0), SQL_NTS, pattern(1), SQL_NTS, pattern(2), SQL_NTS, pattern(3), SQL_NTS);
        } while (r == SQL_STILL_EXECUTING);
    } else {
        SizeLongGroups();
        if (ReadsThroughOwnCursor()) {
            DeclareOwnCursor();
            r = SQL_SUCCESS;
        } else {
            CLongValueGroups groups(*this);
            CRunning running(Db(), h);
            r = SQLExecute(h);
        }
    }
    if (!rs.m_pDatabase->Check(r))
        Db().ThrowDBException(r, h);
    ResetWalk();
}

// PostgreSQL: the rows of the driver's groups for a set with long binaries (CLongValueGroups),
// from the longest values the query gives, asked of the server in a query of their own (the length
// of a stored value is read from its header, the value itself is not read); one row when they
// cannot be told.
void CRecordsetImpl::SizeLongGroups()
{
    longGroupRows = 1;
    if (!hasLongBinary || catalog || Db().GetDialect().GetDbms() != CSqlDialect::dbmsPostgreSQL)
        return;
    // The query's columns are named by their place, so that any query's can be.
    std::string lengths, names;
    int columns = 0;
    for (const FieldInfo& f : fields) {
        if (f.column == 0 || f.valueType != CFieldExchange::valueLongBinary)
            continue;
        lengths += (lengths.empty() ? "" : ", ") + std::string("MAX(octet_length(c") + std::to_string(f.column) + "))";
        columns = std::max(columns, f.column);
    }
    for (int c = 1; c <= columns; ++c)
        names += (c == 1 ? "c" : ", c") + std::to_string(c);
    CStatement lengthQuery;
    lengthQuery.Allocate(Db());
    SQLHSTMT h = lengthQuery.Get();
    std::string text =
        ToDriverText(Db(), "SELECT " + lengths + " FROM (" + rs.m_strSQL.str() + ") AS xfer_lengths(" + names + ")");
    if (!SQL_SUCCEEDED(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()))) ||
        !SQL_SUCCEEDED(SQLFetch(h)))
        return;
    // A row's long values together are at most the sum of each column's longest.
    unsigned long long row = 0;
    SQLSMALLINT count = 0;
    SQLNumResultCols(h, &count);
    for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(count); ++column) {
        char value[32] = {};
        SQLLEN ind = 0;
        if (!SQL_SUCCEEDED(SQLGetData(h, column, SQL_C_CHAR, value, sizeof value, &ind)))
            return;
        if (ind != SQL_NULL_DATA)
            row += std::strtoull(value, nullptr, 10);
    }
    longGroupRows = static_cast<SQLINTEGER>(std::clamp<unsigned long long>(kLongGroupBytes / std::max(row, 1ULL), 1, INT_MAX));
}

void CRecordsetImpl::Describe()
{
    if (packedRows)
        DescribePacked();
    else
        DescribeColumns(select.Get());
}

void CRecordsetImpl::Bind()
{
    SQLHSTMT h = select.Get();
    bool utf8 = Db().GetDialect().TextIsUtf8();
    bool datesAsText = Db().GetDialect().DatesAsText();
    size_t rowBytes = 0;
    nulAfter.assign(fields.size(), 0);
    for (FieldInfo& f : fields) {
        if (f.column == 0 || f.longData)
            continue;
        switch (f.valueType) {
        case CFieldExchange::valueText:
            f.width = static_cast<size_t>(std::max(f.maxLength, 1)) * (utf8 ? 3 : 1) + 1;
            break;
        case CFieldExchange::valueLong:
        case CFieldExchange::valueInt: f.width = sizeof(SQLINTEGER); break;
        case CFieldExchange::valueDouble: f.width = sizeof(double); break;
        default: f.width = datesAsText ? 64 : sizeof(SQL_TIMESTAMP_STRUCT_RAW); break;
        }
        rowBytes += f.width + sizeof(SQLLEN);
    }
    if (packedRows) {
        BindPacked(rowBytes);
        return;
    }
    rowsetSize = hasLongData ? 1 : std::clamp<SQLULEN>(kBlockBytes / std::max<size_t>(rowBytes, 1), 1, kMaxRowset);
    if (rowsetSize < kDriverFetchRows && Db().GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL)
        while (kDriverFetchRows % rowsetSize != 0)
            --rowsetSize;
    SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowsetSize), 0);
    SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &rowsFetched, 0);
    SQLFreeStmt(h, SQL_UNBIND);
    // One slot's layout: each column's values, then its indicators; the row identifiers last.
    auto aligned = [](size_t bytes) { return (bytes + 7) & ~size_t{7}; };
    size_t offset = 0;
    for (FieldInfo& f : fields) {
        if (f.column == 0 || f.longData)
            continue;
        f.dataOffset = offset;
        offset += aligned(f.width * rowsetSize);
        f.indicatorOffset = offset;
        offset += aligned(sizeof(SQLLEN) * rowsetSize);
    }
    rowIdOffset = offset;
    if (hasRowId)
        offset += aligned(64 * rowsetSize);
    rowIdIndicatorOffset = offset;
    if (hasRowId)
        offset += aligned(sizeof(SQLLEN) * rowsetSize);
    nulOffset = offset;
    if (nulColumn != 0)
        offset += aligned((nulFields.size() + 1) * rowsetSize);
    nulIndicatorOffset = offset;
    if (nulColumn != 0)
        offset += aligned(sizeof(SQLLEN) * rowsetSize);
    slotBytes = std::max<size_t>(offset, 8);
    if (slotBytes > slotCapacity) {
        slots.clear();
        slotCapacity = slotBytes;
    }
    slots.resize(keepBlocks && !hasLongData ? static_cast<size_t>(kBlockSlots) : 1);
    for (BlockSlot& slot : slots)
        slot.rows = 0;
    latestSlot = 0;
    rowSlot = 0;
    boundSlot = -1;
    BindSlot(0);
}

// From now on the walk keeps the blocks before the latest one (see kBlockSlots).
void CRecordsetImpl::KeepBlocks()
{
    keepBlocks = true;
    if (!hasLongData && !slots.empty())
        slots.resize(static_cast<size_t>(kBlockSlots));
}

// Binds the columns to the buffers of one slot, allocating it when first used.
void CRecordsetImpl::BindSlot(int index)
{
    SQLHSTMT h = select.Get();
    BlockSlot& slot = slots[static_cast<size_t>(index)];
    if (!slot.memory)
        slot.memory.reset(new char[slotCapacity]);
    char* base = slot.memory.get();
    bool datesAsText = Db().GetDialect().DatesAsText();
    if (hasRowId)
        SQLBindCol(h, 1, SQL_C_CHAR, base + rowIdOffset, 64, reinterpret_cast<SQLLEN*>(base + rowIdIndicatorOffset));
    for (FieldInfo& f : fields) {
        if (f.column == 0 || f.longData)
            continue;
        SQLSMALLINT cType = SQL_C_CHAR;
        switch (f.valueType) {
        case CFieldExchange::valueLong:
        case CFieldExchange::valueInt: cType = SQL_C_SLONG; break;
        case CFieldExchange::valueDouble: cType = SQL_C_DOUBLE; break;
        case CFieldExchange::valueTimestamp:
        case CFieldExchange::valueTime: cType = datesAsText ? SQL_C_CHAR : SQL_C_TYPE_TIMESTAMP; break;
        default: break;
        }
        SQLRETURN r = SQLBindCol(h, static_cast<SQLUSMALLINT>(f.column), cType, base + f.dataOffset,
                                 static_cast<SQLLEN>(f.width), reinterpret_cast<SQLLEN*>(base + f.indicatorOffset));
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, h);
    }
    if (nulColumn != 0)
        SQLBindCol(h, static_cast<SQLUSMALLINT>(nulColumn), SQL_C_CHAR, base + nulOffset,
                   static_cast<SQLLEN>(nulFields.size() + 1), reinterpret_cast<SQLLEN*>(base + nulIndicatorOffset));
    boundSlot = index;
}

const char* CRecordsetImpl::RowData(const FieldInfo& f) const
{
    if (packedRows)
        return packedData[static_cast<size_t>(&f - fields.data())];
    return slots[static_cast<size_t>(rowSlot)].memory.get() + f.dataOffset + static_cast<size_t>(pos) * f.width;
}

SQLLEN CRecordsetImpl::RowIndicator(const FieldInfo& f) const
{
    if (packedRows)
        return packedIndicators[static_cast<size_t>(&f - fields.data())];
    const char* base = slots[static_cast<size_t>(rowSlot)].memory.get() + f.indicatorOffset;
    return reinterpret_cast<const SQLLEN*>(base)[pos];
}

// PostgreSQL: the first block holds kDriverFetchRows rows, so that a list's first page comes
// with a fetch of that many rows however wide the blocks after it; the blocks of a set's own
// cursor are multiples of the rows asked for (FetchRows), which the first block's divide.
SQLULEN CRecordsetImpl::BlockRows(long end) const
{
    if (end == 0 && rowsetSize > kDriverFetchRows && Db().GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL)
        return kDriverFetchRows;
    return rowsetSize;
}

// Fetches the next block into the slot after the latest one (the oldest kept block makes room).
bool CRecordsetImpl::FetchBlock()
{
    Db().SettleReadAhead(&rs);   // another set's fetch ahead
    if (packedRows)
        return FetchPackedBlock();
    if (exhausted)
        return false;
    SQLHSTMT h = select.Get();
    long end = blockStart + static_cast<long>(rowsFetched);
    int next = rowsFetched > 0 ? (latestSlot + 1) % static_cast<int>(slots.size()) : latestSlot;
    if (next != boundSlot)
        BindSlot(next);
    blockStart = end;
    rowsFetched = 0;
    const SQLULEN asked = BlockRows(end);
    if (asked != rowsetSize)
        SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(asked), 0);
    SQLRETURN r;
    {
        CLongValueGroups groups(*this);
        r = FetchRows(h, asked, rowsFetched);
    }
    // The block's size is set back once a failed fetch's diagnostics are read: setting it clears them.
    const auto blockBack = [&] {
        if (asked != rowsetSize)
            SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rowsetSize), 0);
    };
    if (r != SQL_NO_DATA && !SQL_SUCCEEDED(r)) {
        try {
            Db().ThrowDBException(r, h);
        } catch (...) {
            blockBack();
            throw;
        }
    }
    blockBack();
    if (r == SQL_NO_DATA) {
        exhausted = true;
        rowsFetched = 0;
        SQLFreeStmt(h, SQL_CLOSE);   // the end was reached: free the server's cursor and locks
        return false;
    }
    if (rowsFetched == 0 && rowsetSize == 1)
        rowsFetched = 1;
    if (rowsFetched < asked && rowsetSize > 1) {
        exhausted = true;
        SQLFreeStmt(h, SQL_CLOSE);   // the rows stay in the bound buffers
    }
    BlockSlot& slot = slots[static_cast<size_t>(next)];
    slot.start = end;
    slot.rows = rowsFetched;
    latestSlot = next;
    return rowsFetched > 0;
}

// Fetches the rest of the rows without reading them into the members; the number of rows.
long CRecordsetImpl::FetchToEnd()
{
    if (generation != Db().GetCursorGeneration())
        Execute();
    while (FetchBlock()) {
    }
    return blockStart + static_cast<long>(rowsFetched);
}

// Makes row `target` (0-based) current: from a kept block when one holds it, otherwise by
// fetching on, or by re-running the query when the row lies before the kept blocks or the
// cursor was closed; FALSE when there is no such row (the set is then at BOF or EOF).
bool CRecordsetImpl::PositionTo(long target)
{
    CRecordset& s = rs;
    s.m_bDeleted = FALSE;
    if (target < 0) {
        s.m_bBOF = TRUE;
        s.m_bEOF = s.m_lRecordCount == 0 && exhausted;
        s.m_lCurrentRecord = -1;
        pos = -1;
        haveRowId = false;
        return false;
    }
    bool stale = generation != Db().GetCursorGeneration();
    // The driver hands a long column out once per row: reading the row again re-runs the query.
    bool reread = rowRead && pos >= 0 && target == slots[static_cast<size_t>(rowSlot)].start + pos;
    // A kept row's long columns are read from the driver's current row: not once the cursor
    // has passed the end and closed.
    int found = -1;
    if (!stale && !reread && !(hasLongData && exhausted)) {
        for (size_t i = 0; i < slots.size() && found < 0; ++i) {
            const BlockSlot& slot = slots[i];
            if (target >= slot.start && target < slot.start + static_cast<long>(slot.rows))
                found = static_cast<int>(i);
        }
    }
    if (found < 0) {
        if (stale || reread || target < blockStart)
            Execute();
        while (target >= blockStart + static_cast<long>(rowsFetched)) {
            if (!FetchBlock()) {
                long total = blockStart + static_cast<long>(rowsFetched);
                s.m_lRecordCount = total;
                s.m_bEOF = TRUE;
                s.m_bBOF = total == 0;
                s.m_lCurrentRecord = total;
                pos = -1;
                haveRowId = false;
                return false;
            }
        }
        found = latestSlot;
    }
    rowSlot = found;
    pos = target - slots[static_cast<size_t>(found)].start;
    s.m_lCurrentRecord = target;
    s.m_lRecordCount = std::max(s.m_lRecordCount, target + 1);
    s.m_bBOF = FALSE;
    s.m_bEOF = FALSE;
    rowRead = false;
    if (hasRowId && !packedRows) {   // a packed row's identifier is unpacked with its values
        const char* base = slots[static_cast<size_t>(found)].memory.get();
        SQLLEN ind = reinterpret_cast<const SQLLEN*>(base + rowIdIndicatorOffset)[pos];
        const char* id = base + rowIdOffset + static_cast<size_t>(pos) * 64;
        haveRowId = ind != SQL_NULL_DATA;
        rowId = haveRowId ? CString(id) : CString();
    }
    if (nulColumn != 0)
        ReadRowNuls();
    RunFixup();
    return true;
}

// Which texts of the current row go on after a NUL, from the hidden column (NULL: none).
void CRecordsetImpl::ReadRowNuls()
{
    const char* base = slots[static_cast<size_t>(rowSlot)].memory.get();
    const SQLLEN ind = reinterpret_cast<const SQLLEN*>(base + nulIndicatorOffset)[pos];
    const char* marks = base + nulOffset + static_cast<size_t>(pos) * (nulFields.size() + 1);
    for (size_t i = 0; i < nulFields.size(); ++i)
        nulAfter[static_cast<size_t>(nulFields[i])] =
            ind != SQL_NULL_DATA && static_cast<size_t>(ind) > i && marks[i] == '1';
}

void CRecordsetImpl::RunFixup()
{
    if (packedRows)
        UnpackRow();
    CFieldExchange fx(CFieldExchange::Fixup, &rs);
    rs.DoFieldExchange(&fx);
    if (hasLongData)
        rowRead = true;
}

// ---------------------------------------------------------------------------------------------
// Statements of AddNew / Edit / Delete

CStatement* CRecordsetImpl::FindPrepared(const std::string& key)
{
    if (statementGeneration != Db().GetStatementGeneration()) {
        cache.clear();
        lastRowIdQuery.Free();
        statementGeneration = Db().GetStatementGeneration();
    }
    for (auto& p : cache)
        if (p->key == key)
            return &p->statement;
    return nullptr;
}

CStatement& CRecordsetImpl::GetPrepared(const std::string& key, const std::string& sql)
{
    return GetPreparedEntry(key, sql).statement;
}

CRecordsetImpl::Prepared& CRecordsetImpl::GetPreparedEntry(const std::string& key, const std::string& sql)
{
    if (FindPrepared(key) != nullptr) {
        for (auto& p : cache)
            if (p->key == key)
                return *p;
    }
    if (cache.size() >= kStatementCache)
        cache.erase(cache.begin());
    auto p = std::make_unique<Prepared>();
    p->key = key;
    p->statement.Allocate(Db());
    std::string text = ToDriverText(Db(), sql);
    SQLRETURN r = SQLPrepare(p->statement.Get(), reinterpret_cast<SQLCHAR*>(text.data()),
                             static_cast<SQLINTEGER>(text.size()));
    if (!SQL_SUCCEEDED(r))
        Db().ThrowDBException(r, p->statement.Get());
    cache.push_back(std::move(p));
    return *cache.back();
}

std::string CRecordsetImpl::InsertSql(const std::vector<int>& columns, bool returning, size_t rows)
{
    const CSqlDialect& dialect = Db().GetDialect();
    std::string names, marks;
    for (int i : columns) {
        names += (names.empty() ? "" : ", ") + dialect.QuoteIdentifier(fields[static_cast<size_t>(i)].name).str();
        marks += marks.empty() ? "?" : ", ?";
    }
    std::string sql = "INSERT INTO " + rs.m_strTableName.str() + " (" + names + ") VALUES (" + marks + ")";
    for (size_t r = 1; r < rows; ++r)
        sql += ", (" + marks + ")";
    if (returning)
        sql += std::string(" RETURNING ") + dialect.GetRowIdColumn();
    return sql;
}

void PointAtValues(std::vector<ParamValue>& params)
{
    for (ParamValue& p : params) {
        switch (p.cType) {
        case SQL_C_SLONG: p.data = &p.integer; break;
        case SQL_C_DOUBLE: p.data = &p.real; break;
        case SQL_C_TYPE_TIMESTAMP: p.data = &p.stamp; break;
        default: p.data = p.text.c_str(); break;
        }
    }
}

// One held-back row on its own; its values are pointed at again after the move.
void CRecordsetImpl::ExecuteInsertRow(CStatement& statement, std::vector<ParamValue>& params)
{
    SQLHSTMT h = statement.Get();
    PointAtValues(params);
    BindParams(h, params);
    SQLRETURN r = SQLExecute(h);
    try {
        if (!Db().Check(r))
            Db().ThrowDBException(r, h);   // reads the statement's diagnostics first
    } catch (CDBException& e) {
        SQLFreeStmt(h, SQL_CLOSE);
        NameRefusedCharacter(e, insertFields, params);
        throw;
    } catch (...) {
        SQLFreeStmt(h, SQL_CLOSE);
        throw;
    }
    SQLFreeStmt(h, SQL_CLOSE);
    Db().StoreWrite();
}

// Sends the held-back inserts as one INSERT of many rows (VALUES (...), (...), ...), prepared
// once per number of rows: both drivers otherwise parse and plan the statement again for every
// row, even with arrays of parameters. A failed statement stores none of its rows and leaves the
// transaction usable (SQLite's statement rollback, the PostgreSQL driver's per-statement
// rollback); the rows then go one at a time, so that the error raised is the one of the first
// row that fails, as without batching.
void CRecordsetImpl::FlushInserts(bool background)
{
    if (rs.m_pDatabase != nullptr)
        Db().SettleReadAhead(&rs);   // another set's fetch ahead
    if (!keepUpdates && !readsKeepUpdates)
        FlushUpdates();
    // The set's own Edit and Update touch the connection for nothing else: with no insert held,
    // its updates being sent are not waited for.
    if (keepUpdates && updatesInFlight && sender.joinable() && pendingRows.empty())
        return;
    FinishSending(true);
    updatesInFlight = false;
    if (pendingRows.empty())
        return;
    Db().WaitForSentInserts();   // another set's batch or updates may still be on the connection
    std::vector<std::vector<ParamValue>> rows = std::move(pendingRows);
    size_t bytes = pendingBytes;
    pendingRows.clear();
    pendingBytes = 0;
    if (rows.size() > 1 && BulkInsertable()) {
        // Both statements are prepared here, so that the sending thread uses the connection
        // for nothing else (the second, when new, may have pushed the first out of the cache).
        // Keyed by the fields listed, which can change from batch to batch.
        std::string sql = BulkInsertSql();
        const std::string key = InsertShapeKey("AU");
        GetPrepared(key, sql);
        CStatement& one = GetPrepared(InsertShapeKey("A1"), InsertSql(insertFields, false, 1));
        CStatement* found = FindPrepared(key);
        CStatement& arrays = found != nullptr ? *found : GetPrepared(key, sql);
        std::vector<ParamValue> values = BulkValues(rows, bytes);
        if (background) {
            sendingArrays = std::move(values);
            sendingRows = std::move(rows);
            try {
                sender.Start([this, &arrays, &one]() {
                    try {
                        SendArrays(arrays, one, sendingArrays, sendingRows);
                    } catch (...) {
                        sendError = std::current_exception();
                    }
                });
                return;
            } catch (const std::system_error&) {
                // No thread to be had: this batch goes from here.
                values = std::move(sendingArrays);
                rows = std::move(sendingRows);
            }
        }
        SendArrays(arrays, one, values, rows);
        return;
    }
    if (rows.size() > 1) {
        Prepared& many = GetPreparedEntry(InsertShapeKey("A" + std::to_string(rows.size())),
                                          InsertSql(insertFields, false, rows.size()));
        SQLHSTMT h = many.statement.Get();
        const bool inPlace = BindsInPlace();
        bool sent = false;
        try {
            if (inPlace)
                ExecuteBatchInPlace(many, rows);
            else
                ExecuteBatch(h, rows);
            sent = true;
        } catch (CDBException&) {
        }
        SQLFreeStmt(h, SQL_CLOSE);
        if (!inPlace)
            SQLFreeStmt(h, SQL_RESET_PARAMS);
        if (sent) {
            KeepParamRows(rows);
            return;
        }
    }
    CStatement& one = GetPrepared(InsertShapeKey("A1"), InsertSql(insertFields, false, 1));
    for (std::vector<ParamValue>& row : rows)
        ExecuteInsertRow(one, row);
    KeepParamRows(rows);
}

// A row of `size` parameters as a new one would be, taken from the rows already sent where one is
// left; its texts keep their buffers.
std::vector<ParamValue> CRecordsetImpl::TakeParamRow(size_t size)
{
    if (spareRows.empty())
        return std::vector<ParamValue>(size);
    std::vector<ParamValue> row = std::move(spareRows.back());
    spareRows.pop_back();
    row.resize(size);
    for (ParamValue& p : row)
        p.Renew();
    return row;
}

// Keeps the rows just sent for TakeParamRow (at most one batch of them).
void CRecordsetImpl::KeepParamRows(std::vector<std::vector<ParamValue>>& rows)
{
    if (spareRows.empty())
        spareRows = std::move(rows);
    rows.clear();
}

// Whether a many-row INSERT is bound once to buffers of its own (ExecuteBatchInPlace). On SQLite
// the driver manager's and the driver's work per SQLBindParameter cost an eighth of an
// import, and its SQL_RESET_PARAMS clears its whole parameter table.
bool CRecordsetImpl::BindsInPlace()
{
    return Db().GetDialect().GetDbms() == CSqlDialect::dbmsSQLite;
}

// The rows' values copied into the statement's own buffers, which stay bound between executions:
// a parameter is bound again only where its buffer moved (a longer text) or its type changed, or
// a text outgrows the size it was bound with. Bound from the last to the first, as ExecuteBatch.
void CRecordsetImpl::ExecuteBatchInPlace(Prepared& prepared, std::vector<std::vector<ParamValue>>& rows)
{
    SQLHSTMT h = prepared.statement.Get();
    SQLFreeStmt(h, SQL_CLOSE);
    size_t count = 0;
    for (const std::vector<ParamValue>& row : rows)
        count += row.size();
    if (prepared.slots.size() != count)
        prepared.slots = std::vector<BoundSlot>(count);   // a statement's parameters never change in number
    size_t number = count;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (auto param = row->rbegin(); param != row->rend(); ++param) {
            const ParamValue& p = *param;
            BoundSlot& slot = prepared.slots[--number];
            void* data = nullptr;
            SQLULEN columnSize = p.columnSize;
            SQLLEN bufferLength = p.length;
            switch (p.cType) {
            case SQL_C_SLONG: slot.integer = p.integer; data = &slot.integer; break;
            case SQL_C_DOUBLE: slot.real = p.real; data = &slot.real; break;
            case SQL_C_TYPE_TIMESTAMP: slot.stamp = p.stamp; data = &slot.stamp; break;
            case SQL_C_CHAR:
                slot.text.assign(p.text);
                data = slot.text.data();
                // The whole buffer, so that a later shorter or equal text needs no new binding.
                bufferLength = static_cast<SQLLEN>(slot.text.capacity());
                break;
            default:
                // No other kind is held back for a many-row INSERT (long binaries go row by row).
                AfxThrowDBException(AFX_SQL_ERROR, "A value of this kind cannot be sent in a batch.");
            }
            slot.indicator = p.indicator;
            const bool text = p.cType == SQL_C_CHAR;
            if (slot.data == data && slot.cType == p.cType && slot.sqlType == p.sqlType && slot.digits == p.digits &&
                (text ? columnSize <= slot.columnSize && bufferLength <= slot.bufferLength : columnSize == slot.columnSize))
                continue;
            if (text && slot.cType == p.cType && slot.sqlType == p.sqlType)
                columnSize = std::max(columnSize, slot.columnSize);
            slot.data = nullptr;   // unknown until the binding succeeds
            SQLRETURN r = SQLBindParameter(h, static_cast<SQLUSMALLINT>(number + 1), SQL_PARAM_INPUT, p.cType, p.sqlType,
                                           columnSize, p.digits, data, bufferLength, &slot.indicator);
            if (!SQL_SUCCEEDED(r))
                Db().ThrowDBException(r, h);
            slot.data = data;
            slot.cType = p.cType;
            slot.sqlType = p.sqlType;
            slot.digits = p.digits;
            slot.columnSize = columnSize;
            slot.bufferLength = bufferLength;
        }
    }
    SQLRETURN r = SQLExecute(h);
    if (!Db().Check(r))
        Db().ThrowDBException(r, h);
    Db().StoreWrite();
}

// Binds one parameter; a failure raises the driver's diagnostics.
void CRecordsetImpl::BindParam(SQLHSTMT h, SQLUSMALLINT number, ParamValue& p)
{
    SQLRETURN r = SQLBindParameter(h, number, SQL_PARAM_INPUT, p.cType, p.sqlType, p.columnSize, p.digits,
                                   const_cast<void*>(p.data), p.length, &p.indicator);
    if (!SQL_SUCCEEDED(r))
        Db().ThrowDBException(r, h);
}

// The rows' values bound as the parameters of the many-row INSERT, row after row. Parameters
// are bound from the last to the first: drivers grow their parameter array to the highest
// number bound so far (SQLite's reallocates it at every new number), so binding the highest
// first sizes it once instead of copying it once per parameter, which made a batch of a few
// thousand parameters cost quadratic time.
void CRecordsetImpl::ExecuteBatch(SQLHSTMT h, std::vector<std::vector<ParamValue>>& rows)
{
    SQLFreeStmt(h, SQL_CLOSE);
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    size_t count = 0;
    for (std::vector<ParamValue>& row : rows) {
        PointAtValues(row);
        count += row.size();
    }
    SQLUSMALLINT number = static_cast<SQLUSMALLINT>(count);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        for (auto p = row->rbegin(); p != row->rend(); ++p)
            BindParam(h, number--, *p);
    SQLRETURN r = SQLExecute(h);
    if (!Db().Check(r))
        Db().ThrowDBException(r, h);
    Db().StoreWrite();
}

void CRecordsetImpl::BindParams(SQLHSTMT h, std::vector<ParamValue>& params)
{
    SQLFreeStmt(h, SQL_CLOSE);
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    for (size_t i = params.size(); i > 0; --i)
        BindParam(h, static_cast<SQLUSMALLINT>(i), params[i - 1]);
}

void CRecordsetImpl::UnlockParams(std::vector<ParamValue>& params)
{
    for (ParamValue& p : params) {
        if (p.locked != nullptr)
            GlobalUnlock(p.locked);
        p.locked = nullptr;
    }
}

void CRecordsetImpl::ThrowNoRow()
{
    AfxThrowDBException(AFX_SQL_ERROR_NO_ROWS_AFFECTED,
                        "The row was changed or deleted by another statement since it was read; "
                        "nothing was stored.");
}

// The identifier of the row an INSERT or UPDATE ... RETURNING touched; empty when none.
CString CRecordsetImpl::ReadReturnedRowId(SQLHSTMT h)
{
    CString id;
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(h, &columns)) || columns == 0) {
        SQLFreeStmt(h, SQL_CLOSE);
        return id;
    }
    SQLRETURN r = SQLFetch(h);
    if (SQL_SUCCEEDED(r)) {
        char buffer[64] = "";
        SQLLEN ind = 0;
        r = SQLGetData(h, 1, SQL_C_CHAR, buffer, sizeof buffer, &ind);
        if (SQL_SUCCEEDED(r) && ind != SQL_NULL_DATA)
            id = buffer;
    } else if (r != SQL_NO_DATA) {
        Db().ThrowDBException(r, h);
    }
    SQLFreeStmt(h, SQL_CLOSE);
    return id;
}

// ---------------------------------------------------------------------------------------------
// CRecordset

CRecordset::CRecordset(CDatabase* database)
    : m_pDatabase(database), m_pImpl(std::make_unique<CRecordsetImpl>(*this))
{
}

CRecordset::~CRecordset()
{
    // The derived class's members are gone by now: a pending AddNew or Edit is dropped without
    // restoring them.
    m_nEditMode = noMode;
    DiscardInserts();
    try {
        Close();
    } catch (...) {
    }
}

CString CRecordset::GetDefaultConnect() { return "ODBC;"; }
CString CRecordset::GetDefaultSQL() { return CString(); }
void CRecordset::DoFieldExchange(CFieldExchange*) {}

BOOL CRecordset::IsOpen() const { return m_pImpl->select ? TRUE : FALSE; }

BOOL CRecordset::CanUpdate() const { return IsOpen() && m_pImpl->updatable; }
BOOL CRecordset::CanAppend() const { return IsOpen() && m_pImpl->appendable; }

void CRecordset::GetColumnDescriptors(std::vector<CColumnDescriptor>& columns)
{
    CFieldExchange fx(CFieldExchange::Describe, this);
    DoFieldExchange(&fx);
    columns = std::move(fx.m_columns);
}

BOOL CRecordset::Open(UINT openType, const char* sql, DWORD options)
{
    if (m_pDatabase == nullptr || !m_pDatabase->IsOpen())
        return FALSE;
    m_pDatabase->FlushInserts();
    CRecordsetImpl& impl = *m_pImpl;
    const bool readAhead = !IsOpen() && impl.readAhead;   // asked while closed: for this run
    Close();
    impl.readAhead = readAhead;
    m_nOpenType = openType == AFX_DB_USE_DEFAULT_TYPE ? static_cast<UINT>(snapshot) : openType;
    m_dwOptions = options;
    impl.Collect();
    m_nFields = static_cast<UINT>(impl.fields.size());
    impl.catalog = false;
    impl.openSql = sql ? sql : "";
    impl.BuildQuery(sql);
    for (int attempt = 0;; ++attempt) {
        try {
            impl.executed = false;
            impl.Prepare(false);
            impl.Execute();
            break;
        } catch (CDBException& e) {
            impl.select.Free();
            if (attempt > 0 || !impl.hasRowId) {
                impl.NameRefusedKey(e);
                throw;
            }
            // A table without a row identifier (a view): read-only.
            m_dwOptions |= readOnly;
            impl.BuildQuery(sql);
        }
    }
    m_hstmt = impl.select.Get();
    m_pDatabase->RegisterRecordset(this);
    impl.registered = true;
    try {
        impl.Describe();
        impl.Bind();
        m_lRecordCount = 0;
        impl.PositionTo(0);
        if (m_bEOF)
            m_bBOF = TRUE;
    } catch (CDBTextException&) {
        throw;   // the first row's text: the set stays open on that row, as a move leaves it
    } catch (...) {
        Close();
        throw;
    }
    return TRUE;
}

BOOL CRecordset::OpenTables(const char* qualifier, const char* owner, const char* table, const char* type)
{
    if (m_pDatabase == nullptr || !m_pDatabase->IsOpen())
        return FALSE;
    m_pDatabase->FlushInserts();
    Close();
    CRecordsetImpl& impl = *m_pImpl;
    m_nOpenType = snapshot;
    m_dwOptions = readOnly;
    impl.Collect();
    m_nFields = static_cast<UINT>(impl.fields.size());
    impl.catalog = true;
    const char* patterns[4] = {qualifier, owner, table, type};
    for (int i = 0; i < 4; ++i)
        impl.patterns[i] = patterns[i] ? patterns[i] : "";
    impl.hasRowId = impl.updatable = impl.appendable = impl.hasLongData = impl.hasLongBinary = impl.packedRows = false;
    impl.nulColumn = 0;
    int column = 1;
    for (FieldInfo& f : impl.fields) {
        f.column = column <= 5 ? column : 0;
        f.longData = false;
        ++column;
    }
    m_strSQL.Empty();
    m_strTableName.Empty();
    impl.executed = false;
    impl.Prepare(false);
    m_pDatabase->RegisterRecordset(this);
    impl.registered = true;
    try {
        impl.Execute();
        impl.Describe();
        impl.Bind();
        m_lRecordCount = 0;
        impl.PositionTo(0);
        if (m_bEOF)
            m_bBOF = TRUE;
    } catch (...) {
        Close();
        throw;
    }
    return TRUE;
}

void CRecordset::Close()
{
    CRecordsetImpl& impl = *m_pImpl;
    if (!impl.pendingRows.empty() || !impl.pendingUpdates.empty() || impl.sender.joinable()) {
        try {
            impl.FlushInserts();
        } catch (...) {
            CloseNow();
            throw;
        }
    }
    CloseNow();
}

void CRecordset::CloseNow()
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.StopReadAhead();
    impl.readAhead = false;
    impl.FinishSending(false);
    impl.sender.Stop();   // a closed set keeps no thread
    if (m_pDatabase != nullptr && impl.registered)
        m_pDatabase->WaitForSentInserts();   // its statements are freed below
    if (m_nEditMode != noMode && impl.savedValid)
        CancelUpdate();
    m_nEditMode = noMode;
    impl.ReleaseSaved();
    impl.cache.clear();
    impl.lastRowIdQuery.Free();
    if (!impl.registered)
        return;                      // never opened, or closed already (also by its connection)
    impl.DropServerLookup();
    impl.CloseOwnCursor();
    impl.cursorStatement.Free();
    impl.select.Free();
    impl.slots.clear();
    impl.slotCapacity = 0;
    impl.boundSlot = -1;
    impl.keepBlocks = false;
    impl.preparedShape.clear();
    impl.haveRowId = false;
    m_hstmt = nullptr;
    m_bBOF = m_bEOF = TRUE;
    m_bDeleted = FALSE;
    m_lCurrentRecord = -1;
    m_lRecordCount = 0;
    impl.registered = false;
    m_pDatabase->UnregisterRecordset(this);
}

void CRecordset::Move(long rows, WORD fetchType)
{
    if (!IsOpen())
        AfxThrowDBException(AFX_SQL_ERROR, "The record set is not open.");
    CRecordsetImpl& impl = *m_pImpl;
    if (m_nEditMode != noMode)
        CancelUpdate();
    impl.FlushBeforeMove();
    if (fetchType == SQL_FETCH_NEXT)
        rows = 1;
    else if (fetchType == SQL_FETCH_PRIOR)
        rows = -1;
    bool relative = fetchType == SQL_FETCH_RELATIVE || fetchType == SQL_FETCH_NEXT || fetchType == SQL_FETCH_PRIOR;
    if (relative && ((rows >= 0 && m_bEOF) || (rows <= 0 && m_bBOF)))
        AfxThrowDBException(AFX_SQL_ERROR_NO_DATA_FOUND,
                            "Attempt to scroll past the end or before the beginning of data.");
    long target;
    switch (fetchType) {
    case SQL_FETCH_FIRST: target = 0; break;
    case SQL_FETCH_ABSOLUTE: target = rows - 1; break;
    case SQL_FETCH_LAST:
        impl.KeepBlocks();           // a move back from the last row usually follows
        m_lRecordCount = impl.FetchToEnd();
        target = m_lRecordCount - 1;
        break;
    default: target = m_lCurrentRecord + rows; break;
    }
    if (m_nOpenType == forwardOnly && target < m_lCurrentRecord)
        AfxThrowDBException(AFX_SQL_ERROR_RECORDSET_FORWARD_ONLY, "The record set only moves forward.");
    if (target < m_lCurrentRecord)
        impl.KeepBlocks();
    impl.PositionTo(target);
}

void CRecordset::MoveNext() { Move(1, SQL_FETCH_NEXT); }
void CRecordset::MovePrev() { Move(-1, SQL_FETCH_PRIOR); }
void CRecordset::MoveFirst() { Move(0, SQL_FETCH_FIRST); }
void CRecordset::MoveLast() { Move(0, SQL_FETCH_LAST); }

BOOL CRecordset::Requery()
{
    if (!IsOpen())
        return FALSE;
    CRecordsetImpl& impl = *m_pImpl;
    if (m_nEditMode != noMode)
        CancelUpdate();
    m_pDatabase->FlushInserts();
    if (!impl.catalog) {
        impl.BuildQuery(impl.openSql.c_str());
    }
    try {
        impl.Execute(true);
    } catch (CDBException& e) {
        impl.NameRefusedKey(e);
        throw;
    }
    m_lRecordCount = 0;
    impl.PositionTo(0);
    if (m_bEOF)
        m_bBOF = TRUE;
    return TRUE;
}

void CRecordset::AddNew()
{
    if (!IsOpen())
        AfxThrowDBException(AFX_SQL_ERROR, "The record set is not open.");
    if (!CanAppend())
        AfxThrowDBException(AFX_SQL_ERROR_RECORDSET_READONLY, "The record set is read-only.");
    if (m_nEditMode != noMode)
        CancelUpdate();
    m_pImpl->ReleaseSaved();
    CFieldExchange fx(CFieldExchange::MarkForAddNew, this);
    DoFieldExchange(&fx);
    m_pImpl->savedValid = true;
    m_nEditMode = addnew;
}

void CRecordset::Edit()
{
    if (!IsOpen())
        AfxThrowDBException(AFX_SQL_ERROR, "The record set is not open.");
    if (!CanUpdate())
        AfxThrowDBException(AFX_SQL_ERROR_RECORDSET_READONLY, "The record set is read-only.");
    if (m_nEditMode != noMode)
        CancelUpdate();
    {
        KeepHeldUpdates keep(*m_pImpl);
        m_pDatabase->FlushInserts();
    }
    if (!m_pImpl->haveRowId || m_bDeleted)
        AfxThrowDBException(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record.");
    m_pImpl->RememberForEdit();
    m_nEditMode = edit;
}

void CRecordset::CancelUpdate()
{
    CRecordsetImpl& impl = *m_pImpl;
    if (m_nEditMode != noMode && impl.savedValid) {
        for (FieldInfo& f : impl.fields)
            impl.Restore(f);
    }
    impl.ReleaseSaved();
    m_nEditMode = noMode;
}

BOOL CRecordset::Update()
{
    if (m_dwOptions & useMultiRowFetch)
        return FALSE;
    if (m_nEditMode != addnew && m_nEditMode != edit)
        AfxThrowDBException(AFX_SQL_ERROR_ILLEGAL_MODE, "Update was called outside AddNew and Edit.");
    if ((m_nEditMode == addnew && !CanAppend()) || (m_nEditMode == edit && !CanUpdate()))
        AfxThrowDBException(AFX_SQL_ERROR_RECORDSET_READONLY, "The record set is read-only.");
    CRecordsetImpl& impl = *m_pImpl;
    if (m_nEditMode == edit && (!impl.haveRowId || m_bDeleted))
        AfxThrowDBException(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record.");
    {
        CFieldExchange fx(CFieldExchange::BindFieldForUpdate, this);
        DoFieldExchange(&fx);
    }
    CDatabase& db = *m_pDatabase;
    const CSqlDialect& dialect = db.GetDialect();
    bool adding = m_nEditMode == addnew;
    if (!adding) {
        KeepHeldUpdates keep(impl);
        db.FlushInserts();
    }
    // The fields the statement lists and whether each stores NULL. An UPDATE lists the changed
    // fields; an INSERT lists every field (NULL where unchanged) so that one prepared statement
    // serves every row, leaving out only unchanged columns the driver reports NOT NULL, whose
    // default must then apply.
    std::vector<int> listed;
    std::vector<bool> nulls;
    bool anyChanged = false;
    std::string key(1, adding ? 'I' : 'U');
    bool batchable = adding && impl.batchInserts && db.IsInTransaction();
    for (size_t i = 0; i < impl.fields.size(); ++i) {
        FieldInfo& f = impl.fields[i];
        if (!f.plain)
            continue;
        bool differs = impl.Differs(f);
        bool changed = differs || f.isDirty;
        anyChanged = anyChanged || changed;
        // A field of the row being edited that was NULL and is marked NULL again stores what the
        // row holds: it is left out of the UPDATE.
        if (!adding && changed && !differs && f.savedNull && impl.StoresNull(f, false))
            continue;
        if (!changed && !(adding && f.nullable)) {
            if (adding)
                key += "," + std::to_string(i);
            continue;
        }
        if (!adding)
            key += "," + std::to_string(i);
        if (f.valueType == CFieldExchange::valueLongBinary && !impl.BatchesLongBinary(f))
            batchable = false;
        listed.push_back(static_cast<int>(i));
        nulls.push_back(changed ? impl.StoresNull(f, differs) : true);
    }
    if (!anyChanged) {
        impl.ReleaseSaved();
        m_nEditMode = noMode;
        return FALSE;
    }
    if (listed.empty()) {
        // Only NULL fields marked NULL again: the row already holds the record.
        for (FieldInfo& f : impl.fields)
            f.isDirty = false;
        impl.ReleaseSaved();
        m_nEditMode = noMode;
        return TRUE;
    }
    std::vector<ParamValue> params = impl.TakeParamRow(listed.size() + (adding ? 0 : 1));
    for (size_t k = 0; k < listed.size(); ++k)
        impl.MakeParam(impl.fields[static_cast<size_t>(listed[k])], nulls[k], params[k]);
    CString newRowId;
    if (!adding && impl.HoldUpdate(key, listed, params)) {
        // Sent with the next rows (see SetUpdateBatch); the row's new identifier is not known.
    } else if (batchable && (impl.pendingRows.empty() || impl.insertFields == listed)) {
        impl.FlushUpdates();   // the rows go to the server in the order they were stored
        // Held back and sent with the next rows as one array (see SetInsertBatch). The row has
        // no identifier until then: Edit and Delete do not act on it.
        impl.CopyHeldBytes(params);
        for (ParamValue& p : params)
            p.data = nullptr;        // the values move with the row; see ExecuteBatch
        impl.insertFields = listed;
        for (const ParamValue& p : params)
            impl.pendingBytes += p.text.size() + sizeof(double);
        impl.pendingRows.push_back(std::move(params));
        impl.HoldArrayRow();
        if (impl.InsertBatchFull())
            impl.FlushInserts(true);
    } else {
        impl.FlushInserts();
        db.WaitForSentInserts();   // another set's batch may still be on the connection
        CStatement* found = impl.FindPrepared(key);
        if (found == nullptr) {
            std::string sql;
            if (adding) {
                sql = impl.InsertSql(listed, dialect.ReturnsRowId());
            } else {
                sql = impl.UpdateSql(listed);
            }
            found = &impl.GetPrepared(key, sql);
        }
        SQLHSTMT h = found->Get();
        try {
            if (!adding) {
                ParamValue& p = params.back();
                p.text = impl.rowId.str();
                p.data = p.text.c_str();
                p.length = p.indicator = static_cast<SQLLEN>(p.text.size());
                p.columnSize = std::max<SQLULEN>(p.text.size(), 1);
            }
            impl.BindParams(h, params);
            SQLRETURN r = SQLExecute(h);
            if (!db.Check(r))
                db.ThrowDBException(r, h);
            db.StoreWrite();
            if (dialect.ReturnsRowId()) {
                newRowId = r == SQL_NO_DATA ? CString() : impl.ReadReturnedRowId(h);
                if (newRowId.IsEmpty() && !adding)
                    impl.ThrowNoRow();
            } else {
                SQLLEN affected = -1;
                SQLRowCount(h, &affected);
                SQLFreeStmt(h, SQL_CLOSE);
                if (!adding && (r == SQL_NO_DATA || affected == 0))
                    impl.ThrowNoRow();
                if (!adding) {
                    newRowId = impl.rowId;
                } else if (dialect.GetDbms() == CSqlDialect::dbmsSQLite) {
                    if (!impl.lastRowIdQuery) {
                        impl.lastRowIdQuery.Allocate(db);
                        static char query[] = "SELECT last_insert_rowid()";
                        SQLRETURN pr = SQLPrepare(impl.lastRowIdQuery.Get(), reinterpret_cast<SQLCHAR*>(query), SQL_NTS);
                        if (!SQL_SUCCEEDED(pr))
                            db.ThrowDBException(pr, impl.lastRowIdQuery.Get());
                    }
                    SQLRETURN er = SQLExecute(impl.lastRowIdQuery.Get());
                    if (!SQL_SUCCEEDED(er))
                        db.ThrowDBException(er, impl.lastRowIdQuery.Get());
                    newRowId = impl.ReadReturnedRowId(impl.lastRowIdQuery.Get());
                }
            }
        } catch (CDBException& e) {
            impl.UnlockParams(params);
            SQLFreeStmt(h, SQL_CLOSE);
            impl.NameRefusedCharacter(e, listed, params);
            throw;
        } catch (...) {
            impl.UnlockParams(params);
            SQLFreeStmt(h, SQL_CLOSE);
            throw;
        }
        impl.UnlockParams(params);
    }
    impl.rowId = newRowId;
    impl.haveRowId = !newRowId.IsEmpty();
    if (adding)
        m_bDeleted = FALSE;
    for (size_t k = 0; k < listed.size(); ++k) {
        FieldInfo& f = impl.fields[static_cast<size_t>(listed[k])];
        f.isNull = nulls[k];
    }
    for (FieldInfo& f : impl.fields)
        f.isDirty = false;
    impl.ReleaseSaved();
    m_nEditMode = noMode;
    impl.rowRead = impl.hasLongData;
    return TRUE;
}

void CRecordset::SetInsertBatch(BOOL batch)
{
    if (!batch)
        m_pImpl->FlushInserts();
    m_pImpl->batchInserts = batch != FALSE;
}

void CRecordset::FlushInserts()
{
    m_pImpl->FlushInserts();
}

void CRecordset::WaitForSentInserts()
{
    m_pImpl->JoinSender();
}

void CRecordset::DiscardInserts()
{
    m_pImpl->FinishSending(false);
    m_pImpl->pendingRows.clear();
    m_pImpl->pendingBytes = 0;
    m_pImpl->pendingUpdates.clear();
    m_pImpl->pendingUpdateIds.clear();
    m_pImpl->pendingUpdateBytes = 0;
}

void CRecordset::Delete()
{
    if (!CanUpdate())
        AfxThrowDBException(AFX_SQL_ERROR_RECORDSET_READONLY, "The record set is read-only.");
    if (m_nEditMode != noMode)
        CancelUpdate();
    m_pDatabase->FlushInserts();
    CRecordsetImpl& impl = *m_pImpl;
    if (!impl.haveRowId || m_bDeleted)
        AfxThrowDBException(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record.");
    CDatabase& db = *m_pDatabase;
    std::string sql = "DELETE FROM " + m_strTableName.str() + " WHERE " + db.GetDialect().GetRowIdCondition();
    CStatement& statement = impl.GetPrepared("D", sql);
    SQLHSTMT h = statement.Get();
    std::vector<ParamValue> params(1);
    ParamValue& p = params[0];
    p.text = impl.rowId.str();
    p.data = p.text.c_str();
    p.length = p.indicator = static_cast<SQLLEN>(p.text.size());
    p.columnSize = std::max<SQLULEN>(p.text.size(), 1);
    impl.BindParams(h, params);
    SQLRETURN r = SQLExecute(h);
    if (!db.Check(r))
        db.ThrowDBException(r, h);
    db.StoreWrite();
    SQLLEN affected = -1;
    SQLRowCount(h, &affected);
    SQLFreeStmt(h, SQL_CLOSE);
    if (r == SQL_NO_DATA || affected == 0)
        impl.ThrowNoRow();
    m_bDeleted = TRUE;
    impl.haveRowId = false;
}
