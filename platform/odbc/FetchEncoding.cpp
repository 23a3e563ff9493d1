// Fetching in UTF-8: a set reading ahead on PostgreSQL (RecordsetReadAhead.cpp) over a UTF-8
// database has its blocks after the first sent in the database's own encoding. The server
// otherwise converts every row's text to WIN1252, the session's encoding, character by
// character, which was as much of its time as producing the rows. The client converts instead,
// and only the texts that hold anything beyond ASCII.
//
// The switch lasts from the set's query to the end of its rows (switching while its server cursor
// is open would have the driver commit the cursor's transaction, which makes the server produce
// every row at once): the worker switches back after its last fetch, the walk when it stops
// reading ahead, and anything else that uses the connection meanwhile first waits for the fetch
// ahead and switches back (CDatabase::SettleReadAhead); the set's later runs stay in WIN1252.
#include "platform/odbc/RecordsetImpl.h"

#include "platform/core/Codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

[[noreturn]] void ThrowUntranslatable(const unsigned char* sequence, size_t length)
{
    std::string bytes;
    for (size_t i = 0; i < length; ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%s0x%02x", i == 0 ? "" : " ", sequence[i]);
        bytes += hex;
    }
    AfxThrowDBException(AFX_SQL_ERROR, ("ERROR: character with byte sequence " + bytes +
                                        " in encoding \"UTF8\" has no equivalent in encoding \"WIN1252\"")
                                           .c_str());
}

[[noreturn]] void ThrowMalformedUtf8()
{
    AfxThrowDBException(AFX_SQL_ERROR, "A text read from the database is not valid UTF-8.");
}

} // namespace

namespace odbc_internal {

size_t Utf8ToWin1252(char* text, size_t length)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(text);
    size_t i = 0;
    // Most texts are ASCII all through: eight bytes at a time up to the first byte that is not.
    for (std::uint64_t word = 0; i + 8 <= length; i += 8) {
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ull)
            break;
    }
    while (i < length && p[i] < 0x80)
        ++i;
    size_t out = i;
    while (i < length) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            p[out++] = lead;
            ++i;
            continue;
        }
        const size_t bytes = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (bytes == 0 || i + bytes > length)
            ThrowMalformedUtf8();
        std::uint32_t character = lead & (0x7F >> bytes);
        for (size_t k = 1; k < bytes; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                ThrowMalformedUtf8();
            character = (character << 6) | (p[i + k] & 0x3F);
        }
        const std::optional<unsigned char> byte = Cp1252ByteOf(character);
        if (!byte)
            ThrowUntranslatable(p + i, bytes);
        p[out++] = *byte;
        i += bytes;
    }
    return out;
}

} // namespace odbc_internal

// Before the set's query runs: UTF-8 for a set that reads ahead on a UTF-8 database, when its
// text is ASCII all through (the server reads it the same in either encoding); WIN1252 otherwise.
// Inside a transaction the switch back could be rolled back with it: the session's own then.
void CRecordsetImpl::BeginFetchUtf8()
{
    const std::string& sql = rs.m_strSQL.str();
    const bool utf8 = readAhead && !utf8Refused && PacksRecordText() && !Db().IsInTransaction() &&
                      std::all_of(sql.begin(), sql.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }) &&
                      Db().ServerTextIsUtf8();
    if (utf8 != Db().GetFetchUtf8())
        Db().SetFetchUtf8(utf8);
}

// Back to WIN1252 once the set no longer fetches ahead, unless another set's fetch ahead runs.
void CRecordsetImpl::EndFetchUtf8()
{
    if (rs.m_pDatabase != nullptr && Db().GetFetchUtf8() && Db().GetReadingAhead() == nullptr)
        Db().SetFetchUtf8(false);
}
