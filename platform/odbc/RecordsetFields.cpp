// CRecordset's field-exchange operations: a fetched row into the members, the members marked
// for AddNew or Edit and given back by CancelUpdate, change detection and the parameters of
// INSERT and UPDATE; the fields' NULL, dirty and shown-only marks.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/core/CLocale.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace odbc_internal {

std::string UpperAscii(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        c = AfxToUpper(c);
    return u;
}

bool IsNumericSqlType(SQLSMALLINT type)
{
    switch (type) {
    case SQL_NUMERIC: case SQL_DECIMAL: case SQL_FLOAT: case SQL_REAL: case SQL_DOUBLE:
        return true;
    default:
        return false;
    }
}

// "1.0e-05" -> "0.00001", "1.23456789012346e+19" -> "12345678901234600000": the plain decimal
// form of a number the driver gave in exponent form.
std::string PlainDecimal(const std::string& text)
{
    // Without an exponent the text comes back unchanged, sign included. Otherwise the mantissa's
    // digits are joined and the point moved by the exponent; for example "-1.5e+2" gives digits
    // "15" with the point at 1+2=3, so "150" and then "-150".
    size_t e = text.find_first_of("eE");
    if (e == std::string::npos)
        return text;
    std::string mantissa = text.substr(0, e);
    // atoi reads the exponent's own sign and digits, so "e+19" gives 19 and "e-05" gives -5.
    int exponent = std::atoi(text.c_str() + e + 1);
    bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (!mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+'))
        mantissa.erase(0, 1);
    size_t dot = mantissa.find('.');
    std::string digits = mantissa;
    // pointAt counts the digits that stand before the point; with no point in the mantissa, all of
    // them do.
    int pointAt = static_cast<int>(mantissa.size());
    if (dot != std::string::npos) {
        digits.erase(dot, 1);
        pointAt = static_cast<int>(dot);
    }
    pointAt += exponent;
    std::string out;
    // A point at or before the first digit needs leading zeros. "1.0e-05" has digits "10" and
    // pointAt 1-5=-4, giving "0." + "0000" + "10" = "0.000010".
    if (pointAt <= 0) {
        out = "0." + std::string(static_cast<size_t>(-pointAt), '0') + digits;
    } else if (pointAt >= static_cast<int>(digits.size())) {
        out = digits + std::string(static_cast<size_t>(pointAt) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<size_t>(pointAt)) + "." + digits.substr(static_cast<size_t>(pointAt));
    }
    // Trailing zeros are dropped only when there is a point, so a whole number such as "150" keeps
    // its zeros, and "0.000010" becomes "0.00001".
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.')
            out.pop_back();
    }
    // Leading zeros go. When the first non-zero character is the point, exactly one zero is kept:
    // "00.5" has first=2, erase(0,1) gives "0.5". A result of only zeros becomes "0".
    size_t first = out.find_first_not_of('0');
    if (first == std::string::npos)
        out = "0";
    else if (out[first] == '.')
        out.erase(0, first - 1);
    else
        out.erase(0, first);
    // A value that comes out as zero gets no sign, so "-0.0e+0" gives "0" and not "-0".
    return negative && out != "0" ? "-" + out : out;
}

TIMESTAMP_STRUCT TimestampFromTime(const CTime& time)
{
    // The fields are taken from the local broken-down time: tm_year counts from 1900 and tm_mon
    // from 0. The fraction stays 0 from the value-initialisation.
    TIMESTAMP_STRUCT ts{};
    struct tm t = time.GetLocalTm();
    ts.year = static_cast<int16_t>(t.tm_year + 1900);
    ts.month = static_cast<uint16_t>(t.tm_mon + 1);
    ts.day = static_cast<uint16_t>(t.tm_mday);
    ts.hour = static_cast<uint16_t>(t.tm_hour);
    ts.minute = static_cast<uint16_t>(t.tm_min);
    ts.second = static_cast<uint16_t>(t.tm_sec);
    return ts;
}

void FreeBlock(HGLOBAL& block)
{
    // The handle is set to null whether or not a block was freed, so a second call on the same
    // handle frees nothing.
    if (block != nullptr)
        GlobalFree(block);
    block = nullptr;
}

HGLOBAL CopyBlock(HGLOBAL source, SIZE_T length)
{
    // A null source gives a null copy. A zero length still allocates a block of zero bytes but
    // never locks either block. The caller owns the returned block.
    if (source == nullptr)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, length);
    if (copy == nullptr)
        AfxThrowMemoryException();
    if (length != 0) {
        void* to = GlobalLock(copy);
        void* from = GlobalLock(source);
        std::memcpy(to, from, length);
        GlobalUnlock(source);
        GlobalUnlock(copy);
    }
    return copy;
}

bool SameBytes(HGLOBAL a, SIZE_T lengthA, HGLOBAL b, SIZE_T lengthB)
{
    // One null and one non-null block always differ. Two nulls of equal length, or any two blocks
    // of length 0, count as the same without their bytes being read.
    if ((a == nullptr) != (b == nullptr) || lengthA != lengthB)
        return false;
    if (a == nullptr || lengthA == 0)
        return true;
    const void* pa = GlobalLock(a);
    const void* pb = GlobalLock(b);
    bool same = std::memcmp(pa, pb, lengthA) == 0;
    GlobalUnlock(a);
    GlobalUnlock(b);
    return same;
}

} // namespace odbc_internal

// ---------------------------------------------------------------------------------------------
// Field exchange

void CFieldExchange::Exchange(const char* name, CColumnDescriptor::Kind kind, int valueType,
                              void* value, int maxLength, int sqlType, int scale)
{
    // Only output columns take part, and an Extension pass does nothing. Describe and Collect run
    // before the set's fields exist and add to them, one entry per call; every other operation
    // finds the collected field and hands it to CRecordsetImpl::Exchange.
    if (m_nFieldType != outputColumn || m_nOperation == Extension)
        return;
    if (m_nOperation == Describe) {
        CColumnDescriptor d;
        d.name = name;
        d.kind = kind;
        // A descriptor keeps maxLength only for text; other kinds get 0.
        d.maxLength = kind == CColumnDescriptor::kindText ? maxLength : 0;
        d.decimals = scale;
        d.sqlType = sqlType;
        d.address = value;
        d.valueType = valueType;
        m_columns.push_back(d);
        return;
    }
    CRecordsetImpl& impl = *m_prs->m_pImpl;
    if (m_nOperation == Collect) {
        FieldInfo f;
        f.name = name;
        f.kind = kind;
        f.valueType = valueType;
        f.address = value;
        f.maxLength = maxLength;
        f.sqlType = sqlType;
        f.plain = CSqlDialect::IsPlainIdentifier(name);
        // Long binaries, and texts whose maxLength passes kBoundTextLimit, are read with
        // SQLGetData in FixupLong and not from the bound row.
        f.longData = kind == CColumnDescriptor::kindLongBinary ||
                     (kind == CColumnDescriptor::kindText && maxLength > kBoundTextLimit);
        // byAddress maps a member's address to its position in fields; FieldIndex relies on it
        // when the next-in-order guess fails.
        impl.byAddress[value] = static_cast<int>(impl.fields.size());
        impl.fields.push_back(std::move(f));
        return;
    }
    int index = m_nNextField;
    // DoFieldExchange names the fields in the order they were collected, so the field after the
    // last one is tried first; a mismatch falls back to the search by address.
    if (index >= static_cast<int>(impl.fields.size()) || impl.fields[static_cast<size_t>(index)].address != value)
        index = impl.FieldIndex(value);
    // An address that was never collected is skipped, with no error.
    if (index < 0)
        return;
    m_nNextField = index + 1;
    impl.Exchange(*this, index);
}

void CRecordsetImpl::Collect()
{
    // collected is set only after DoFieldExchange returns. Every public accessor below calls this
    // first, so they all work before the first fetch.
    if (collected)
        return;
    CFieldExchange fx(CFieldExchange::Collect, &rs);
    rs.DoFieldExchange(&fx);
    collected = true;
}

int CRecordsetImpl::FieldIndex(void* address)
{
    // Collect runs first, so a lookup made before any exchange still finds the fields.
    Collect();
    // Fields are mostly asked for in their order (a record read field by field): the one after
    // the last found is tried first.
    size_t next = static_cast<size_t>(lastFieldIndex + 1);
    if (next < fields.size() && fields[next].address == address)
        return lastFieldIndex = static_cast<int>(next);
    auto it = byAddress.find(address);
    // An unknown address gives -1 and leaves lastFieldIndex as it was.
    if (it == byAddress.end())
        return -1;
    // lastFieldIndex is updated on every hit, so the next call tries the field after this one.
    return lastFieldIndex = it->second;
}

void CRecordsetImpl::Exchange(CFieldExchange& fx, int index)
{
    FieldInfo& f = fields[static_cast<size_t>(index)];
    // Operations other than Fixup, MarkForAddNew and MarkForEdit leave the field alone here.
    switch (fx.m_nOperation) {
    case CFieldExchange::Fixup: Fixup(f); break;
    case CFieldExchange::MarkForAddNew: MarkForAddNew(f); break;
    case CFieldExchange::MarkForEdit: MarkForEdit(f); break;
    default: break;
    }
}

void CRecordsetImpl::Fixup(FieldInfo& f)
{
    // A field with column 0, or a negative pos, leaves the member and its flags untouched.
    if (f.column == 0 || pos < 0)
        return;
    if (f.longData) {
        FixupLong(f);
        return;
    }
    const char* data = RowData(f);
    SQLLEN ind = RowIndicator(f);
    // The NULL, dirty and shown-only marks are set again from each fetched row.
    f.isNull = ind == SQL_NULL_DATA;
    f.isDirty = false;
    f.shownOnly = false;
    switch (f.valueType) {
    case CFieldExchange::valueText: {
        CString& value = f.Value<CString>();
        if (f.isNull) {
            value.Empty();
            break;
        }
        // A text longer than the binding is cut to it (the driver tells the whole length, or
        // none): its end there is not its own.
        const bool cut = ind == SQL_NO_TOTAL || ind < 0 || static_cast<size_t>(ind) >= f.width;
        const size_t length = ind == SQL_NO_TOTAL || ind < 0 ? std::strlen(data)
                              : cut                           ? f.width - 1
                                                              : static_cast<size_t>(ind);
        ReadFieldText(f, data, length, value, cut);
        // Numeric columns read as text may come in exponent form and are rewritten as plain
        // decimals before the length limit is applied.
        if (f.numericColumn && value.FindOneOf("eE") >= 0)
            value = CString(PlainDecimal(value.str()));
        // maxLength counts characters after conversion; a maxLength of 0 or less sets no limit.
        if (value.GetLength() > f.maxLength && f.maxLength > 0)
            value = value.Left(f.maxLength);
        break;
    }
    case CFieldExchange::valueLong:
        // LONG and int members are both read from a 4-byte SQLINTEGER in the row. A NULL gives 0.
        f.Value<LONG>() = f.isNull ? 0 : *reinterpret_cast<const SQLINTEGER*>(data);
        break;
    case CFieldExchange::valueInt:
        f.Value<int>() = f.isNull ? 0 : *reinterpret_cast<const SQLINTEGER*>(data);
        break;
    case CFieldExchange::valueDouble:
        f.Value<double>() = f.isNull ? 0 : *reinterpret_cast<const double*>(data);
        break;
    case CFieldExchange::valueTimestamp:
    case CFieldExchange::valueTime: {
        TIMESTAMP_STRUCT ts{};
        if (!f.isNull) {
            // A dialect that keeps dates as text gives a string. Its length comes from the
            // indicator when that fits the binding, otherwise from strlen. Text that does not
            // parse throws a schema-mismatch exception naming the column and the text.
            if (Db().GetDialect().DatesAsText()) {
                size_t length = ind >= 0 && static_cast<size_t>(ind) < f.width ? static_cast<size_t>(ind) : std::strlen(data);
                std::string text(data, length);
                if (!AfxSqlParseTimestamp(text.c_str(), ts)) {
                    CString message;
                    message.Format("The column %s holds '%s', which is not a date.", f.name.GetString(),
                                   text.c_str());
                    AfxThrowDBException(AFX_SQL_ERROR_FIELD_SCHEMA_MISMATCH, message);
                }
            } else {
                std::memcpy(&ts, data, sizeof ts);
            }
        }
        // A CTime member gets a default CTime for NULL, otherwise one built from the parsed or
        // copied parts.
        if (f.valueType == CFieldExchange::valueTimestamp)
            f.Value<TIMESTAMP_STRUCT>() = ts;
        else
            f.Value<CTime>() = f.isNull ? CTime() : CTime(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second);
        break;
    }
    default:
        break;
    }
}

namespace {

// Gives a long binary's block `bytes` bytes: a new block, or its own resized.
void SizeBlock(CLongBinary& value, size_t bytes)
{
    // m_hData is replaced only on success; a failed reallocation throws and leaves the old block
    // in place.
    HGLOBAL block = value.m_hData != nullptr ? GlobalReAlloc(value.m_hData, bytes, GMEM_MOVEABLE)
                                             : GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block == nullptr)
        AfxThrowMemoryException();
    value.m_hData = block;
}

} // namespace

// Long texts and long binaries: SQLGetData in pieces, never sized from the column description.
// The pieces land in one buffer of the set, made once and never cleared: a value that fits in
// one piece is taken from it as it is; a longer one is gathered piece by piece.
void CRecordsetImpl::FixupLong(FieldInfo& f)
{
    SQLHSTMT h = select.Get();
    bool binary = f.valueType == CFieldExchange::valueLongBinary;
    SQLSMALLINT cType = binary ? SQL_C_BINARY : SQL_C_CHAR;
    // The piece buffer is made on first use and kept for the set's later reads of any long field.
    if (!longPiece)
        longPiece.reset(new char[kChunk]);
    char* piece = longPiece.get();
    std::string gathered;
    const char* bytes = piece;
    size_t size = 0;
    bool null = false;
    for (bool first = true;; first = false) {
        SQLLEN ind = 0;
        SQLRETURN r = SQLGetData(h, static_cast<SQLUSMALLINT>(f.column), cType, piece,
                                 static_cast<SQLLEN>(kChunk), &ind);
        // SQL_NO_DATA on the first call leaves size 0 and the value non-NULL: an empty text, or a
        // zero-length block.
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, h);
        if (ind == SQL_NULL_DATA) {
            null = true;
            break;
        }
        // A text piece keeps one byte for the driver's terminating NUL; binary pieces use the
        // whole buffer.
        size_t room = binary ? kChunk : kChunk - 1;
        size_t got = (ind == SQL_NO_TOTAL || ind < 0 || static_cast<size_t>(ind) > room) ? room : static_cast<size_t>(ind);
        // A first call that returns SQL_SUCCESS means the whole value fit in one piece, so bytes
        // still points at the piece and nothing is copied.
        if (first && r == SQL_SUCCESS) {
            size = got;
            break;
        }
        if (first && ind > 0 && static_cast<size_t>(ind) > room) {
            // The driver told the whole length: the rest goes straight into the value's own
            // memory, so that a long value is never held twice.
            if (binary)
                ReadLongBinaryRest(f, piece, got, static_cast<size_t>(ind));
            else
                ReadLongTextRest(f, piece, got, static_cast<size_t>(ind));
            return;
        }
        if (gathered.empty() && ind > 0 && static_cast<size_t>(ind) > room)
            gathered.reserve(static_cast<size_t>(ind));
        // Without a total from the driver, pieces are appended until SQL_SUCCESS or SQL_NO_DATA;
        // from then on bytes points into gathered.
        gathered.append(piece, got);
        bytes = gathered.data();
        size = gathered.size();
        if (r == SQL_SUCCESS)
            break;
    }
    // For a non-NULL text, the shown-only mark is set by ReadFieldText.
    f.isNull = null;
    f.isDirty = false;
    if (null)
        f.shownOnly = false;
    if (binary) {
        CLongBinary& value = f.Value<CLongBinary>();
        if (null) {
            FreeBlock(value.m_hData);
            value.m_dwDataLength = 0;
            return;
        }
        // The block is sized to exactly size bytes, even 0; the copy is skipped for an empty
        // value.
        SizeBlock(value, size);
        value.m_dwDataLength = size;
        if (size != 0) {
            std::memcpy(GlobalLock(value.m_hData), bytes, size);
            GlobalUnlock(value.m_hData);
        }
    } else {
        CString text;
        if (!null)
            ReadFieldText(f, bytes, size, text);
        if (text.GetLength() > f.maxLength && f.maxLength > 0)
            text = text.Left(f.maxLength);
        f.Value<CString>() = std::move(text);
    }
}

// A long binary whose length the driver told with its first piece (`got` bytes in `piece`): the
// value's block is sized to it and the rest is read into it, growing should the driver have more.
void CRecordsetImpl::ReadLongBinaryRest(FieldInfo& f, const char* piece, size_t got, size_t total)
{
    // If the driver told 10 bytes and the first piece held 4, the block gets 10 bytes, 4 are
    // copied, and the next call asks for 6 at offset 4. Should bytes still remain when done
    // reaches total, the block grows by kChunk and reading goes on.
    SQLHSTMT h = select.Get();
    CLongBinary& value = f.Value<CLongBinary>();
    f.isNull = false;
    f.isDirty = false;
    value.m_dwDataLength = 0;
    SizeBlock(value, total);
    std::memcpy(GlobalLock(value.m_hData), piece, got);
    GlobalUnlock(value.m_hData);
    size_t done = got;
    for (;;) {
        if (done == total) {
            total += kChunk;   // more than the driver told: grow by a piece at a time
            SizeBlock(value, total);
        }
        // The block is locked only around each SQLGetData, because SizeBlock may move it between
        // calls.
        char* out = static_cast<char*>(GlobalLock(value.m_hData));
        SQLLEN ind = 0;
        SQLRETURN r = SQLGetData(h, static_cast<SQLUSMALLINT>(f.column), SQL_C_BINARY, out + done,
                                 static_cast<SQLLEN>(total - done), &ind);
        GlobalUnlock(value.m_hData);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            Db().ThrowDBException(r, h);
        const size_t room = total - done;
        // The indicator tells how much was left before this call. Only what fits in the room
        // offered is counted as read.
        done += (ind == SQL_NO_TOTAL || ind < 0 || static_cast<size_t>(ind) > room) ? room : static_cast<size_t>(ind);
        if (r == SQL_SUCCESS)
            break;
    }
    // The length is what was actually read; it can be less than the block's size after growing.
    value.m_dwDataLength = done;
}

// A long text whose length the driver told with its first piece: the member's buffer is sized to
// it and the rest read into it (each piece ends with the driver's NUL, which the next overwrites),
// growing should the driver have more; then converted where it lies.
void CRecordsetImpl::ReadLongTextRest(FieldInfo& f, const char* piece, size_t got, size_t total)
{
    SQLHSTMT h = select.Get();
    CString& value = f.Value<CString>();
    f.isNull = false;
    f.isDirty = false;
    // GetBufferSetLength gives total characters plus room for a terminator, which is why each call
    // offers total-done+1 bytes.
    char* out = value.GetBufferSetLength(static_cast<int>(total));
    std::memcpy(out, piece, got);
    size_t done = got;
    for (;;) {
        if (done == total) {
            total += kChunk;   // more than the driver told: grow by a piece at a time
            out = value.GetBufferSetLength(static_cast<int>(total));
        }
        SQLLEN ind = 0;
        SQLRETURN r = SQLGetData(h, static_cast<SQLUSMALLINT>(f.column), SQL_C_CHAR, out + done,
                                 static_cast<SQLLEN>(total - done + 1), &ind);
        if (r == SQL_NO_DATA)
            break;
        // The member is emptied before throwing, so it does not keep the partly read, unconverted
        // bytes.
        if (!SQL_SUCCEEDED(r)) {
            value.Empty();
            Db().ThrowDBException(r, h);
        }
        const size_t room = total - done;
        done += (ind == SQL_NO_TOTAL || ind < 0 || static_cast<size_t>(ind) > room) ? room : static_cast<size_t>(ind);
        if (r == SQL_SUCCESS)
            break;
    }
    // The string's length becomes the byte count read; the conversion then works on it where it
    // lies, because ReadFieldText is given no text.
    value.ReleaseBuffer(static_cast<int>(done));
    // A failed conversion also empties the member before the exception goes on.
    try {
        ReadFieldText(f, nullptr, 0, value);
    } catch (CException&) {
        value.Empty();
        throw;
    }
    if (value.GetLength() > f.maxLength && f.maxLength > 0)
        value = value.Left(f.maxLength);
}

void CRecordsetImpl::MarkForEdit(FieldInfo& f)
{
    // Each type keeps its own saved member. A CTime is kept as its time value, and a long binary
    // as a full copy in a new block after the previous saved block is freed. isNull is remembered
    // but not changed.
    f.savedNull = f.isNull;
    switch (f.valueType) {
    case CFieldExchange::valueText: f.savedText = f.Value<CString>(); break;
    case CFieldExchange::valueLong: f.savedLong = f.Value<LONG>(); break;
    case CFieldExchange::valueInt: f.savedInt = f.Value<int>(); break;
    case CFieldExchange::valueDouble: f.savedDouble = f.Value<double>(); break;
    case CFieldExchange::valueTimestamp: f.savedTimestamp = f.Value<TIMESTAMP_STRUCT>(); break;
    case CFieldExchange::valueTime: f.savedTime = f.Value<CTime>().GetTime(); break;
    case CFieldExchange::valueLongBinary: {
        CLongBinary& value = f.Value<CLongBinary>();
        FreeBlock(f.savedBlock);
        f.savedBlock = CopyBlock(value.m_hData, value.m_dwDataLength);
        f.savedLength = value.m_dwDataLength;
        break;
    }
    }
    f.isDirty = false;
}

// Remembers the record for CancelUpdate (a long binary's block is moved, not copied), then
// gives the member its NULL value.
void CRecordsetImpl::MarkForAddNew(FieldInfo& f)
{
    // The values set here are the ones Differs compares with while in addnew mode, so a member
    // still holding them counts as unchanged.
    f.savedNull = f.isNull;
    switch (f.valueType) {
    case CFieldExchange::valueText:
        f.savedText = f.Value<CString>();
        f.Value<CString>().Empty();
        break;
    case CFieldExchange::valueLong:
        f.savedLong = f.Value<LONG>();
        f.Value<LONG>() = kPseudoNullLong;
        break;
    case CFieldExchange::valueInt:
        f.savedInt = f.Value<int>();
        f.Value<int>() = kPseudoNullLong;
        break;
    case CFieldExchange::valueDouble:
        f.savedDouble = f.Value<double>();
        f.Value<double>() = kPseudoNullDouble;
        break;
    case CFieldExchange::valueTimestamp:
        f.savedTimestamp = f.Value<TIMESTAMP_STRUCT>();
        f.Value<TIMESTAMP_STRUCT>() = TIMESTAMP_STRUCT{};
        break;
    case CFieldExchange::valueTime:
        f.savedTime = f.Value<CTime>().GetTime();
        f.Value<CTime>() = CTime();
        break;
    case CFieldExchange::valueLongBinary: {
        CLongBinary& value = f.Value<CLongBinary>();
        FreeBlock(f.savedBlock);
        // The long binary's block itself moves to savedBlock, so after this the member owns no
        // block and Restore can give it back without copying.
        f.savedBlock = value.m_hData;
        f.savedLength = value.m_dwDataLength;
        value.m_hData = nullptr;
        value.m_dwDataLength = 0;
        break;
    }
    }
    f.isNull = true;
    f.isDirty = false;
}

void CRecordsetImpl::Restore(FieldInfo& f)
{
    // After MarkForEdit the saved values are copies; after MarkForAddNew they are the record shown
    // before the add.
    switch (f.valueType) {
    case CFieldExchange::valueText: f.Value<CString>() = f.savedText; break;
    case CFieldExchange::valueLong: f.Value<LONG>() = f.savedLong; break;
    case CFieldExchange::valueInt: f.Value<int>() = f.savedInt; break;
    case CFieldExchange::valueDouble: f.Value<double>() = f.savedDouble; break;
    case CFieldExchange::valueTimestamp: f.Value<TIMESTAMP_STRUCT>() = f.savedTimestamp; break;
    case CFieldExchange::valueTime: f.Value<CTime>() = CTime(f.savedTime); break;
    case CFieldExchange::valueLongBinary: {
        CLongBinary& value = f.Value<CLongBinary>();
        // Any block the member took since the mark is freed, and ownership of the saved block
        // returns to the member. savedBlock is nulled so ReleaseSaved does not free it as well.
        FreeBlock(value.m_hData);
        value.m_hData = f.savedBlock;
        value.m_dwDataLength = f.savedLength;
        f.savedBlock = nullptr;
        break;
    }
    }
    f.isNull = f.savedNull;
    f.isDirty = false;
}

void CRecordsetImpl::ReleaseSaved()
{
    // Every field's saved block and saved text are released, and both the savedValid and
    // keptHandedOver flags are cleared.
    for (FieldInfo& f : fields) {
        FreeBlock(f.savedBlock);
        f.savedText.Empty();
    }
    savedValid = false;
    keptHandedOver = false;
}

// Whether the member differs from the value remembered at AddNew (the NULL value) or Edit.
bool CRecordsetImpl::Differs(const FieldInfo& f) const
{
    // In addnew mode each member is compared with the value MarkForAddNew gave it; otherwise it is
    // compared with the value saved by MarkForEdit.
    bool adding = rs.m_nEditMode == CRecordset::addnew;
    switch (f.valueType) {
    case CFieldExchange::valueText:
        return adding ? !f.Value<CString>().IsEmpty() : f.Value<CString>() != f.savedText;
    case CFieldExchange::valueLong:
        return f.Value<LONG>() != (adding ? kPseudoNullLong : f.savedLong);
    case CFieldExchange::valueInt:
        return f.Value<int>() != (adding ? kPseudoNullLong : f.savedInt);
    case CFieldExchange::valueDouble: {
        double before = adding ? kPseudoNullDouble : f.savedDouble;
        // Doubles are compared byte by byte, so a NaN that is unchanged counts as unchanged, while
        // -0.0 against 0.0 counts as a change.
        return std::memcmp(&before, &f.Value<double>(), sizeof before) != 0;
    }
    case CFieldExchange::valueTimestamp: {
        TIMESTAMP_STRUCT before = adding ? TIMESTAMP_STRUCT{} : f.savedTimestamp;
        return std::memcmp(&before, &f.Value<TIMESTAMP_STRUCT>(), sizeof before) != 0;
    }
    case CFieldExchange::valueTime:
        // Under addnew the comparison is with 0, the time held by the default CTime that
        // MarkForAddNew assigned.
        return f.Value<CTime>().GetTime() != (adding ? 0 : f.savedTime);
    case CFieldExchange::valueLongBinary: {
        const CLongBinary& value = f.Value<CLongBinary>();
        if (adding)
            return value.m_hData != nullptr;
        return !SameBytes(value.m_hData, value.m_dwDataLength, f.savedBlock, f.savedLength);
    }
    }
    return false;
}

// Whether a changed field is stored as NULL (see Recordset.h).
bool CRecordsetImpl::StoresNull(const FieldInfo& f, bool valueChanged) const
{
    // A NULL mark counts only while the value has not changed since. A text is NULL exactly when
    // empty, whatever the mark. Numbers and long binaries are also NULL when they hold the NULL
    // value, and a timestamp is NULL when it is not a valid date; for CTime only the mark counts.
    bool marked = f.isNull && !valueChanged;
    switch (f.valueType) {
    case CFieldExchange::valueText: return f.Value<CString>().IsEmpty();
    case CFieldExchange::valueLong: return marked || f.Value<LONG>() == kPseudoNullLong;
    case CFieldExchange::valueInt: return marked || f.Value<int>() == kPseudoNullLong;
    case CFieldExchange::valueDouble: return marked || f.Value<double>() == kPseudoNullDouble;
    case CFieldExchange::valueTimestamp: return marked || !AfxSqlIsValidTimestamp(f.Value<TIMESTAMP_STRUCT>());
    case CFieldExchange::valueTime: return marked;
    case CFieldExchange::valueLongBinary: return marked || f.Value<CLongBinary>().m_hData == nullptr;
    }
    return marked;
}

void CRecordsetImpl::MakeParam(FieldInfo& f, bool null, ParamValue& p)
{
    // p.data points into p itself (its text, integer, real or stamp) or at kEmptyBytes, so p must
    // stay where it is until the statement has run.
    static const char kEmptyBytes[1] = {0};
    bool datesAsText = Db().GetDialect().DatesAsText();
    switch (f.valueType) {
    case CFieldExchange::valueText: {
        const CString& value = f.Value<CString>();
        std::string_view text(value.GetString(), static_cast<size_t>(value.GetLength()));
        // The text is cut to maxLength bytes before conversion to the driver's encoding.
        if (f.maxLength > 0 && text.size() > static_cast<size_t>(f.maxLength))
            text = text.substr(0, static_cast<size_t>(f.maxLength));
        // A text holding a NUL is refused with an exception naming its column and table, before
        // any conversion.
        if (std::memchr(text.data(), '\0', text.size()) != nullptr) [[unlikely]] {
            CDBTextException e(NulNotHeld());
            e.AddPlace(ColumnPlace(f));
            throw e;
        }
        ToDriverText(Db(), text, p.text);
        p.cType = SQL_C_CHAR;
        // Converted text longer than kLongTextLimit bytes goes as SQL_LONGVARCHAR. The column size
        // is at least 1 so an empty text still has a size.
        p.sqlType = p.text.size() > static_cast<size_t>(kLongTextLimit) ? SQL_LONGVARCHAR : SQL_VARCHAR;
        p.columnSize = std::max<SQLULEN>(p.text.size(), 1);
        p.data = p.text.c_str();
        p.length = static_cast<SQLLEN>(p.text.size());
        break;
    }
    case CFieldExchange::valueLong:
    case CFieldExchange::valueInt:
        // LONG and int members both go as a 32-bit SQL_INTEGER with a column size of 10 digits.
        p.integer = f.valueType == CFieldExchange::valueLong ? f.Value<LONG>() : f.Value<int>();
        p.cType = SQL_C_SLONG;
        p.sqlType = SQL_INTEGER;
        p.columnSize = 10;
        p.data = &p.integer;
        break;
    case CFieldExchange::valueDouble:
        p.real = f.Value<double>();
        p.cType = SQL_C_DOUBLE;
        p.sqlType = SQL_DOUBLE;
        p.columnSize = 15;
        p.data = &p.real;
        break;
    case CFieldExchange::valueTimestamp:
    case CFieldExchange::valueTime: {
        TIMESTAMP_STRUCT ts = f.valueType == CFieldExchange::valueTimestamp
                                  ? f.Value<TIMESTAMP_STRUCT>() : TimestampFromTime(f.Value<CTime>());
        // With dates as text, a NULL date sends an empty text; otherwise it sends the formatted
        // timestamp.
        if (datesAsText) {
            if (null)
                p.text.clear();
            else
                p.text.assign(AfxSqlFormatTimestamp(ts).str());
            p.cType = SQL_C_CHAR;
            p.sqlType = SQL_VARCHAR;
            p.columnSize = std::max<SQLULEN>(p.text.size(), 1);
            p.data = p.text.c_str();
            p.length = static_cast<SQLLEN>(p.text.size());
        } else {
            std::memcpy(&p.stamp, &ts, sizeof ts);
            p.cType = SQL_C_TYPE_TIMESTAMP;
            p.sqlType = SQL_TYPE_TIMESTAMP;
            // 26 is the width of a timestamp with six fraction digits, which the digits field
            // repeats.
            p.columnSize = 26;
            p.digits = 6;
            p.data = &p.stamp;
            p.length = sizeof p.stamp;
        }
        break;
    }
    case CFieldExchange::valueLongBinary: {
        CLongBinary& value = f.Value<CLongBinary>();
        p.cType = SQL_C_BINARY;
        p.sqlType = SQL_LONGVARBINARY;
        p.columnSize = std::max<SQLULEN>(value.m_dwDataLength, 1);
        if (!null) {
            // p.locked keeps the handle whose lock is still held while p.data points into it.
            p.locked = value.m_hData;
            void* bytes = GlobalLock(value.m_hData);
            // An empty value needs a real address: a NULL pointer would store NULL.
            p.data = value.m_dwDataLength == 0 || bytes == nullptr ? kEmptyBytes : bytes;
            p.length = static_cast<SQLLEN>(value.m_dwDataLength);
        } else {
            p.data = kEmptyBytes;
        }
        break;
    }
    }
    // A NULL parameter gets SQL_NULL_DATA; the fixed-size C types take 0; text and binary values
    // give their length.
    p.indicator = null ? SQL_NULL_DATA : p.length;
    if (!null && (p.cType == SQL_C_SLONG || p.cType == SQL_C_DOUBLE || p.cType == SQL_C_TYPE_TIMESTAMP))
        p.indicator = 0;
    // SQLite's driver copies every text given with its length into a buffer of its own, only to
    // end it with a NUL; a text that already ends with its NUL, and holds none before it (none
    // is sent), goes as it is (SQL_NTS). That copy was a tenth of an import's instructions.
    if (!null && p.cType == SQL_C_CHAR && Db().GetDialect().GetDbms() == CSqlDialect::dbmsSQLite)
        p.indicator = SQL_NTS;
}

CString CRecordsetImpl::ColumnPlace(const FieldInfo& f) const
{
    // The place names the field and the set's table; exceptions attach it so a message can say
    // which column failed.
    return odbc_internal::ColumnPlace(f.name, rs.m_strTableName);
}

void CRecordsetImpl::NameRefusedKey(const CDBException& e) const
{
    NameRefusedLiteral(e, rs.m_strFilter.str(), rs.m_strTableName, Db().GetDialect().BackslashEscapes());
}

void CRecordsetImpl::ReadFieldText(FieldInfo& f, const char* text, size_t length, CString& value, bool cut) const
{
    // The shown-only mark is cleared first and set again only by conversion or by a NUL.
    f.shownOnly = false;
    const bool nulAfter = NulAfter(f);
    try {
        // Outside a read for the screen, a NULL found by NulAfter refuses the value. Because this
        // throw is inside the try, it also gets the column's place.
        if (nulAfter && !rs.m_bReadForScreen) [[unlikely]]
            throw CDBTextException(NulNotHeld());
        bool* shownOnly = rs.m_bReadForScreen ? &f.shownOnly : nullptr;
        // A null text means the value already holds the driver's bytes and is converted in place.
        if (text != nullptr)
            FromDriverText(Db(), text, length, value, shownOnly, cut);
        else
            FromDriverTextInPlace(Db(), value, shownOnly, cut);
        // On screen, a value with a NUL after it gets a '?' appended and is marked as shown only.
        if (nulAfter) [[unlikely]] {
            value += '?';
            f.shownOnly = true;
        }
    } catch (CDBTextException& e) {
        e.AddPlace(ColumnPlace(f));
        throw;
    }
}

void CRecordsetImpl::NameRefusedCharacter(const CDBException& e, const std::vector<int>& columns,
                                          const std::vector<ParamValue>& params) const
{
    std::string bytes;
    std::uint32_t character = 0;
    CString holder;
    // If no refused character can be read from the exception, nothing is thrown and the caller's
    // own handling goes on.
    if (!ReadRefusedCharacter(e, bytes, character, holder))
        return;
    // columns[k] is the field index of params[k]. The first text parameter whose driver bytes
    // contain the refused bytes names the column; with no match the function returns.
    for (size_t k = 0; k < columns.size() && k < params.size(); ++k) {
        if (params[k].cType != SQL_C_CHAR || params[k].text.find(bytes) == std::string::npos)
            continue;
        CDBTextException named(CharacterNotHeld(character, holder.GetString()));
        named.AddPlace(ColumnPlace(fields[static_cast<size_t>(columns[k])]));
        throw named;
    }
}

// ---------------------------------------------------------------------------------------------
// The fields' marks

void CRecordset::SetFieldDirty(void* field, BOOL dirty)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.Collect();
    // A null field address applies the mark to every collected field; an unknown address changes
    // nothing.
    if (field == nullptr) {
        for (FieldInfo& f : impl.fields)
            f.isDirty = dirty != FALSE;
        return;
    }
    int i = impl.FieldIndex(field);
    if (i >= 0)
        impl.fields[static_cast<size_t>(i)].isDirty = dirty != FALSE;
}

void CRecordset::SetFieldNull(void* field, BOOL null)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.Collect();
    auto apply = [&](FieldInfo& f) {
        // Marking NULL also marks the field dirty and empties a text, so StoresNull treats it as
        // NULL.
        if (null) {
            f.isNull = true;
            f.isDirty = true;
            if (f.valueType == CFieldExchange::valueText)
                f.Value<CString>().Empty();
            // A date takes its NULL value too, so that a value set before the marking (a
            // repaired date) is not taken for a change made after it.
            else if (f.valueType == CFieldExchange::valueTimestamp)
                f.Value<TIMESTAMP_STRUCT>() = TIMESTAMP_STRUCT{};
        } else {
            // Clearing the NULL mark counts as a change only when the field was NULL before.
            if (f.isNull)
                f.isDirty = true;
            f.isNull = false;
        }
    };
    if (field == nullptr) {
        for (FieldInfo& f : impl.fields)
            apply(f);
        return;
    }
    int i = impl.FieldIndex(field);
    if (i >= 0)
        apply(impl.fields[static_cast<size_t>(i)]);
}

BOOL CRecordset::IsFieldDirty(void* field)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.Collect();
    // A field counts as dirty if it is marked dirty or, during AddNew or Edit, if its value
    // differs from the saved one. A null address asks whether any field does.
    if (field == nullptr) {
        for (FieldInfo& f : impl.fields)
            if (f.isDirty || (m_nEditMode != noMode && impl.Differs(f)))
                return TRUE;
        return FALSE;
    }
    int i = impl.FieldIndex(field);
    if (i < 0)
        return FALSE;
    FieldInfo& f = impl.fields[static_cast<size_t>(i)];
    return f.isDirty || (m_nEditMode != noMode && impl.Differs(f));
}

BOOL CRecordset::IsFieldNull(void* field)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.Collect();
    // A null address asks whether any field is NULL.
    if (field == nullptr) {
        for (FieldInfo& f : impl.fields)
            if (f.isNull)
                return TRUE;
        return FALSE;
    }
    int i = impl.FieldIndex(field);
    return i >= 0 && impl.fields[static_cast<size_t>(i)].isNull;
}

BOOL CRecordset::IsFieldShownOnly(void* field)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.Collect();
    // Only a collected field's own mark is reported; an unknown address gives FALSE.
    const int i = impl.FieldIndex(field);
    return i >= 0 && impl.fields[static_cast<size_t>(i)].shownOnly;
}

BOOL CRecordset::IsRowShownOnly()
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.Collect();
    // TRUE when any field of the current row holds only a shown form.
    for (const FieldInfo& f : impl.fields)
        if (f.shownOnly)
            return TRUE;
    return FALSE;
}

CString CRecordset::GetShownOnlyPlace()
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.Collect();
    CString place;
    // The places of all shown-only fields, joined by ", "; empty when there are none.
    for (const FieldInfo& f : impl.fields)
        if (f.shownOnly)
            place += (place.IsEmpty() ? "" : ", ") + impl.ColumnPlace(f);
    return place;
}

BOOL CRecordset::IsFieldNullable(void* field)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.Collect();
    // Nullability is described before the lookup. An address that is not a field reports nullable.
    impl.DescribeNullability();
    int i = impl.FieldIndex(field);
    return i < 0 || impl.fields[static_cast<size_t>(i)].nullable;
}

int CRecordset::GetFieldMaxLength(void* field)
{
    CRecordsetImpl& impl = *m_pImpl;
    // FieldIndex collects the fields first. Unknown fields and non-text fields give 0.
    int i = impl.FieldIndex(field);
    if (i < 0)
        return 0;
    const FieldInfo& f = impl.fields[static_cast<size_t>(i)];
    return f.valueType == CFieldExchange::valueText ? f.maxLength : 0;
}

void CRecordset::ClearFieldFlags()
{
    m_pImpl->Collect();
    // Only the NULL and dirty marks are cleared; values and shown-only marks stay.
    for (FieldInfo& f : m_pImpl->fields) {
        f.isNull = false;
        f.isDirty = false;
    }
}
