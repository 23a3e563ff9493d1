// The PostgreSQL form of a batched insert: the held-back rows go as one text parameter per
// column, the column's values as an array literal, which the server expands back into rows:
//
//   INSERT INTO T (A, B) SELECT unnest(CAST(? AS text[])), unnest(CAST(? AS float8[]))
//
// A long binary goes as a bytea array, each element in the hex form ("\\x0a1b..." in the literal).
//
// Against a many-row VALUES this keeps the statement the same for any number of rows (one
// prepared statement, no limit of parameters per statement), and the server prepares one
// expression per column for the whole batch instead of one per value, which was most of its
// work per row. The arrays are expanded side by side in the select list, which streams the
// rows; expanded in FROM, each array would first be copied into a store of its own. A set whose
// columns have no array type here (see ArrayElementType) sends its rows as a many-row VALUES.
// One array of the table's own row type (a record per row), expanded in FROM, was measured
// slower: on a 78-column table the server took about 1.8 times as long per batch, each record
// being quoted again inside the array and read back through the record's own input rule.
//
// A full batch is sent by a thread of its own (FlushInserts in Recordset.cpp) while the reader
// goes on with the next rows: the server's work on one batch overlaps ours on the next.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/odbc/SqlDialect.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Long binaries up to this many bytes are held back for a batch.
const SIZE_T kHeldBinaryBytes = 256 * 1024;

// The element type of a field's array: that of its parameter for numbers and dates, which the
// server then converts to the column's type as it converts such a parameter; for a text, the
// column's own type as the driver describes it, whose input rule reads the text as it reads a
// text parameter. nullptr when none fits.
const char* ArrayElementType(const FieldInfo& f)
{
    switch (f.valueType) {
    case CFieldExchange::valueLong: case CFieldExchange::valueInt: return "int4";
    case CFieldExchange::valueDouble: return "float8";
    case CFieldExchange::valueTimestamp: case CFieldExchange::valueTime: return "timestamp";
    case CFieldExchange::valueText: break;
    default: return nullptr;
    }
    switch (f.columnType) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_LONGVARCHAR:
    case SQL_WCHAR: case SQL_WVARCHAR: case SQL_WLONGVARCHAR:
        return "text";
    case SQL_DOUBLE: case SQL_FLOAT: return "float8";
    case SQL_REAL: return "float4";
    case SQL_INTEGER: return "int4";
    case SQL_SMALLINT: return "int2";
    case SQL_BIGINT: return "int8";
    case SQL_NUMERIC: case SQL_DECIMAL: return "numeric";
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return "timestamp";
    case SQL_TYPE_DATE: case SQL_DATE: return "date";
    default: return nullptr;
    }
}

// The element type of a field's array in a batched insert: that of ArrayElementType, and bytea
// for a long binary, whose bytes the held row keeps (CopyHeldBytes).
const char* InsertElementType(const FieldInfo& f)
{
    return f.valueType == CFieldExchange::valueLongBinary ? "bytea" : ArrayElementType(f);
}

// One value as an element of an array literal: NULL bare, anything else between double quotes
// with '"' and '\' escaped, so that braces, commas, blanks and line ends in a text stay its own.
void AppendElement(std::string& out, const ParamValue& p)
{
    if (p.indicator == SQL_NULL_DATA) {
        out += "NULL";
        return;
    }
    char buffer[64];
    switch (p.cType) {
    case SQL_C_SLONG: {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, p.integer);
        out.append(buffer, end);
        return;
    }
    case SQL_C_DOUBLE: {
        // The shortest text that reads back as the same double.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, p.real);
        out.append(buffer, end);
        return;
    }
    case SQL_C_TYPE_TIMESTAMP: {
        // "YYYY-MM-DD HH:MM:SS.ffffff": the fraction is in nanoseconds, the server keeps
        // microseconds.
        TIMESTAMP_STRUCT t;
        std::memcpy(&t, &p.stamp, sizeof t);   // the same layout under the driver's name
        buffer[0] = '"';
        if (!AfxSqlWriteTimestampDigits(t, buffer + 1)) {
            int n = std::snprintf(buffer, sizeof buffer, "\"%d-%02u-%02u %02u:%02u:%02u.%06u\"", static_cast<int>(t.year),
                                  static_cast<unsigned>(t.month), static_cast<unsigned>(t.day),
                                  static_cast<unsigned>(t.hour), static_cast<unsigned>(t.minute),
                                  static_cast<unsigned>(t.second), static_cast<unsigned>(t.fraction / 1000));
            out.append(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
            return;
        }
        char* d = buffer + 20;
        *d++ = '.';
        unsigned micro = t.fraction / 1000 % 1000000;
        for (int i = 5; i >= 0; --i, micro /= 10)
            d[i] = static_cast<char>('0' + micro % 10);
        d += 6;
        *d++ = '"';
        out.append(buffer, d);
        return;
    }
    case SQL_C_BINARY: {
        // The hex form of bytea, its backslash escaped for the array literal.
        static const char kHex[] = "0123456789abcdef";
        out += "\"\\\\x";
        for (unsigned char c : p.text) {
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        out += '"';
        return;
    }
    default:
        break;
    }
    out += '"';
    const char* from = p.text.data();
    const char* end = from + p.text.size();
    for (const char* c = from; c != end; ++c) {
        if (*c == '"' || *c == '\\') {
            out.append(from, c);
            out += '\\';
            from = c;
        }
    }
    out.append(from, end);
    out += '"';
}

// The compact copy of a batch's rows (PackHeldRow). A row: its number of values, then each
// value as a code, the fields that describe it where the code says so, and its value. The codes
// say how the value's description (all but its value) compares with the one before it in the
// same column: the same; the same but with its length, column size and indicator those of a
// text of its size (kSized; kSizedNull with the indicator SQL_NULL_DATA); or given in full. The
// description takes about as much room as a number, and most rows repeat the one before.
enum : unsigned char { kSame, kFull, kSized, kSizedNull };

HeldFields FieldsOf(const ParamValue& p)
{
    return {p.cType, p.sqlType, p.digits, p.columnSize, p.length, p.indicator};
}

bool SameFields(const HeldFields& a, const HeldFields& b)
{
    return a.cType == b.cType && a.sqlType == b.sqlType && a.digits == b.digits && a.columnSize == b.columnSize &&
           a.length == b.length && a.indicator == b.indicator;
}

void Get(const std::string& in, size_t& at, void* bytes, size_t size)
{
    std::memcpy(bytes, in.data() + at, size);
    at += size;
}

// Written at `d` through a pointer into room made for the whole row at once: a call to append
// per field was the most of the copy's cost.
template <typename T>
char* Put(char* d, const T& value)
{
    std::memcpy(d, &value, sizeof value);
    return d + sizeof value;
}

void PackRow(std::string& out, std::vector<HeldFields>& last, const std::vector<ParamValue>& row)
{
    size_t room = sizeof(std::uint32_t);
    for (const ParamValue& p : row)
        room += 1 + sizeof(HeldFields) + sizeof p.stamp + sizeof(std::uint32_t) + p.text.size();
    size_t start = out.size();
    out.resize(start + room);
    char* d = out.data() + start;
    d = Put(d, static_cast<std::uint32_t>(row.size()));
    last.resize(row.size(), HeldFields{-1, 0, 0, 0, 0, 0});
    for (size_t c = 0; c < row.size(); ++c) {
        const ParamValue& p = row[c];
        HeldFields fields = FieldsOf(p);
        HeldFields& before = last[c];
        auto size = static_cast<SQLLEN>(p.text.size());
        unsigned char code = kFull;
        if (SameFields(fields, before))
            code = kSame;
        else if (fields.cType == before.cType && fields.sqlType == before.sqlType && fields.digits == before.digits &&
                 fields.length == size && fields.columnSize == std::max<SQLULEN>(p.text.size(), 1))
            code = fields.indicator == size ? kSized : fields.indicator == SQL_NULL_DATA ? kSizedNull : kFull;
        *d++ = static_cast<char>(code);
        if (code == kFull)
            d = Put(d, fields);
        before = fields;
        switch (p.cType) {
        case SQL_C_SLONG: d = Put(d, p.integer); break;
        case SQL_C_DOUBLE: d = Put(d, p.real); break;
        case SQL_C_TYPE_TIMESTAMP: d = Put(d, p.stamp); break;
        default:
            d = Put(d, static_cast<std::uint32_t>(p.text.size()));
            if (!p.text.empty())
                std::memcpy(d, p.text.data(), p.text.size());
            d += p.text.size();
            break;
        }
    }
    out.resize(static_cast<size_t>(d - out.data()));
}

// The next row of a compact copy, from `at`, into `row` (whose texts keep their buffers);
// `last` starts empty for the first row of the copy.
void UnpackHeldRow(const std::string& in, size_t& at, std::vector<HeldFields>& last, std::vector<ParamValue>& row)
{
    std::uint32_t count = 0;
    Get(in, at, &count, sizeof count);
    row.resize(count);
    last.resize(count, HeldFields{-1, 0, 0, 0, 0, 0});
    for (size_t c = 0; c < count; ++c) {
        ParamValue& p = row[c];
        p.Renew();
        HeldFields& fields = last[c];
        auto code = static_cast<unsigned char>(in[at++]);
        if (code == kFull)
            Get(in, at, &fields, sizeof fields);
        p.cType = fields.cType;
        p.sqlType = fields.sqlType;
        p.digits = fields.digits;
        switch (p.cType) {
        case SQL_C_SLONG: Get(in, at, &p.integer, sizeof p.integer); break;
        case SQL_C_DOUBLE: Get(in, at, &p.real, sizeof p.real); break;
        case SQL_C_TYPE_TIMESTAMP: Get(in, at, &p.stamp, sizeof p.stamp); break;
        default: {
            std::uint32_t textSize = 0;
            Get(in, at, &textSize, sizeof textSize);
            p.text.assign(in.data() + at, textSize);
            at += textSize;
            break;
        }
        }
        if (code == kSized || code == kSizedNull) {
            auto size = static_cast<SQLLEN>(p.text.size());
            fields.length = size;
            fields.columnSize = std::max<SQLULEN>(p.text.size(), 1);
            fields.indicator = code == kSized ? size : SQL_NULL_DATA;
        }
        p.columnSize = fields.columnSize;
        p.length = fields.length;
        p.indicator = fields.indicator;
    }
}

} // namespace

const char* ArrayElementTypeOf(const FieldInfo& f)
{
    return ArrayElementType(f);
}

bool CRecordsetImpl::ArrayInsertable() const
{
    if (rs.m_pDatabase->GetDialect().GetDbms() != CSqlDialect::dbmsPostgreSQL || insertFields.empty())
        return false;
    for (int i : insertFields)
        if (InsertElementType(fields[static_cast<size_t>(i)]) == nullptr)
            return false;
    return true;
}

bool CRecordsetImpl::BatchesLongBinary(const FieldInfo& f) const
{
    // Held, a value is kept twice over (its bytes and their hex form) until its batch is sent.
    const CLongBinary& value = f.Value<CLongBinary>();
    return rs.m_pDatabase->GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL &&
           (value.m_hData == nullptr || value.m_dwDataLength <= kHeldBinaryBytes);
}

// A held row keeps its long binaries' bytes itself (as its texts keep theirs), so that the
// members' blocks are free again for the next record.
void CRecordsetImpl::CopyHeldBytes(std::vector<ParamValue>& params)
{
    for (ParamValue& p : params) {
        if (p.cType != SQL_C_BINARY)
            continue;
        if (p.indicator == SQL_NULL_DATA)
            p.text.clear();
        else
            p.text.assign(static_cast<const char*>(p.data), static_cast<size_t>(p.length));
        if (p.locked != nullptr)
            GlobalUnlock(p.locked);
        p.locked = nullptr;
    }
}

bool CRecordsetImpl::InsertBatchFull() const
{
    if (arrayForm)   // arrayForm and blobForm: set by HoldArrayRow for the batch
        return pendingBytes >= kArrayInsertBytes || pendingRows.size() >= kArrayInsertRows;
    if (pendingBytes >= kInsertBatchBytes)
        return true;
    if (blobForm)
        return pendingRows.size() >= kArrayInsertRows;
    size_t maxParams = Db().GetDialect().GetDbms() == CSqlDialect::dbmsSQLite ? kInsertBatchParamsSQLite
                                                                              : kInsertBatchParamsOther;
    return pendingRows.size() >= std::min(kInsertBatch, maxParams / std::max<size_t>(insertFields.size(), 1));
}

std::string CRecordsetImpl::ArrayInsertSql()
{
    const CSqlDialect& dialect = Db().GetDialect();
    std::string names, arrays;
    for (int i : insertFields) {
        const FieldInfo& f = fields[static_cast<size_t>(i)];
        names += (names.empty() ? "" : ", ") + dialect.QuoteIdentifier(f.name).str();
        arrays += (arrays.empty() ? "unnest(CAST(? AS " : ", unnest(CAST(? AS ") +
                  std::string(InsertElementType(f)) + "[]))";
    }
    return "INSERT INTO " + rs.m_strTableName.str() + " (" + names + ") SELECT " + arrays;
}

// The fields of a batch's rows follow from the rows (a field left out of a row, as a NOT NULL
// column not set, is not listed): two batches of one set can list different fields, and each
// needs its own statements.
std::string CRecordsetImpl::InsertShapeKey(std::string key) const
{
    for (int i : insertFields) {
        key += ',';
        key += std::to_string(i);
    }
    return key;
}

// Adds the row just held back to the batch's array texts, when the batch goes as arrays: the
// texts grow while the batch before is being sent, and are ready when it is.
void CRecordsetImpl::HoldArrayRow()
{
    if (pendingRows.size() == 1) {
        arrayForm = ArrayInsertable();
        blobForm = !arrayForm && RowBlobInsertable();
        arrayRows = 0;
        heldBytes.clear();
        heldFields.clear();   // a copy's first row is read against no row before it
    }
    if (arrayForm && arrayRows + 1 == pendingRows.size()) {
        AppendArrayRow(pendingRows.back());
        // With a second row the batch is sure to go as arrays (FlushInserts); a lone row goes
        // as it is.
        if (pendingRows.size() > 1)
            PackHeldRow(pendingRows.back());
    }
}

// Copies a held row into the batch's compact copy and gives its vector back for the next row,
// leaving its place empty: keeping every row's values apart would cost an allocation per text
// and a pass over memory far larger than the caches, for rows needed only if the batch fails.
void CRecordsetImpl::PackHeldRow(std::vector<ParamValue>& row)
{
    PackRow(heldBytes, heldFields, row);
    spareRows.push_back(std::move(row));
    row.clear();
}

void CRecordsetImpl::AppendArrayRow(const std::vector<ParamValue>& row)
{
    if (arrayRows == 0) {
        if (spareArrayTexts.size() == row.size())
            arrayTexts.swap(spareArrayTexts);
        spareArrayTexts.clear();
        arrayTexts.resize(row.size());
        for (std::string& text : arrayTexts) {
            text.clear();
            text += '{';
        }
    } else {
        for (std::string& text : arrayTexts)
            text += ',';
    }
    for (size_t c = 0; c < row.size(); ++c)
        AppendElement(arrayTexts[c], row[c]);
    ++arrayRows;
}

// The rows' values as one array literal per column, each the text of one parameter: the texts
// built as the rows were held back, or built here when those are not the rows'.
std::vector<ParamValue> CRecordsetImpl::TakeArrays(const std::vector<std::vector<ParamValue>>& rows)
{
    if (arrayRows != rows.size() || arrayTexts.size() != insertFields.size()) {
        arrayRows = 0;
        size_t at = 0;
        std::vector<HeldFields> last;
        for (const std::vector<ParamValue>& row : rows) {
            if (!row.empty()) {
                AppendArrayRow(row);
                continue;
            }
            UnpackHeldRow(heldBytes, at, last, unpackedRow);
            AppendArrayRow(unpackedRow);
        }
    }
    arrayRows = 0;
    // The batch's compact copy goes with it (SendArrays); the other buffer takes the next one.
    sendingHeld.swap(heldBytes);
    heldBytes.clear();
    heldFields.clear();
    return ArrayParams(arrayTexts);
}

// The rows' values as one array literal per column of `columns`, built at once.
std::vector<ParamValue> CRecordsetImpl::ArrayValues(const std::vector<std::vector<ParamValue>>& rows,
                                                    size_t columns)
{
    std::vector<std::string> texts(columns, std::string(1, '{'));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < columns; ++c) {
            if (r != 0)
                texts[c] += ',';
            AppendElement(texts[c], rows[r][c]);
        }
    return ArrayParams(texts);
}

// Array texts opened with "{" and holding their elements, closed and moved into parameters.
std::vector<ParamValue> CRecordsetImpl::ArrayParams(std::vector<std::string>& texts)
{
    std::vector<ParamValue> arrays(texts.size());
    for (size_t c = 0; c < arrays.size(); ++c) {
        ParamValue& p = arrays[c];
        p.text.swap(texts[c]);
        p.text += '}';
        p.cType = SQL_C_CHAR;
        p.sqlType = SQL_LONGVARCHAR;
        p.columnSize = std::max<SQLULEN>(p.text.size(), 1);
        p.length = p.indicator = static_cast<SQLLEN>(p.text.size());
    }
    return arrays;
}

// Sends the arrays; when that fails (and stored none of the rows), the rows one at a time, so
// that the error raised is the one of the first row that fails. Touches only the two
// statements, the arrays, the rows and their compact copy (sendingHeld, unpackedRow), so that
// it can run beside the reading of the next rows; on PostgreSQL, the arrays' statement is
// planned for any values (CDatabase::PlanForAnyValues): a plan for the values at hand would
// copy the whole batch into it, about a twentieth of the server's work on a batch.
void CRecordsetImpl::SendArrays(CStatement& statement, CStatement& one, std::vector<ParamValue>& arrays,
                                std::vector<std::vector<ParamValue>>& rows)
{
    SQLHSTMT h = statement.Get();
    Db().PlanForAnyValues(true);
    bool sent = false;
    try {
        SQLFreeStmt(h, SQL_CLOSE);
        SQLFreeStmt(h, SQL_RESET_PARAMS);
        for (size_t c = arrays.size(); c > 0; --c) {
            ParamValue& p = arrays[c - 1];
            p.data = p.text.c_str();
            BindParam(h, static_cast<SQLUSMALLINT>(c), p);
        }
        SQLRETURN r = SQLExecute(h);
        if (!Db().Check(r))
            Db().ThrowDBException(r, h);
        Db().StoreWrite();
        sent = true;
    } catch (CDBException&) {
    }
    SQLFreeStmt(h, SQL_CLOSE);
    SQLFreeStmt(h, SQL_RESET_PARAMS);
    Db().PlanForAnyValues(false);
    if (sent)
        return;
    size_t at = 0;   // the rows held only in the compact copy, in their order
    std::vector<HeldFields> last;
    for (std::vector<ParamValue>& row : rows) {
        if (!row.empty()) {
            ExecuteInsertRow(one, row);
            continue;
        }
        UnpackHeldRow(sendingHeld, at, last, unpackedRow);
        ExecuteInsertRow(one, unpackedRow);
    }
}

void CRecordsetImpl::JoinSender()
{
    if (!sender.joinable())
        return;
    sender.join();
    sendingUpdateIds.clear();   // what is read from now on holds the updates sent
    walkBesideSending = false;
    // Whoever else waits for the thread is about to use the connection: the lookup it ran
    // ahead may miss what that does.
    if (!takingLookAhead)
        lookAheadFilter.clear();
}

void CRecordsetImpl::FinishSending(bool raise)
{
    JoinSender();
    // Only array texts are built again in place (AppendArrayRow); a SQLite batch's blob is not.
    if (arrayForm && spareArrayTexts.empty() && !sendingArrays.empty()) {
        for (ParamValue& p : sendingArrays)
            spareArrayTexts.push_back(std::move(p.text));
    }
    sendingArrays.clear();
    if (!sendingRows.empty())
        KeepParamRows(sendingRows);
    std::exception_ptr error = std::move(sendError);
    sendError = nullptr;
    if (error && raise)
        std::rethrow_exception(error);
}
