// Texts at the edge of the driver: CString holds Windows-1252 bytes; where the connection sends
// and reads UTF-8 (CSqlDialect::TextIsUtf8: SQLite, and a PostgreSQL session on a UTF-8
// database) each byte goes as its code point (Codepage.h, the five bytes Windows-1252 leaves
// undefined as the control characters of the same number) and comes back as that byte. Most
// texts are ASCII all through: they cost a scan and their copy.
//
// A character read that has no byte becomes '?' on SQLite; on PostgreSQL it raises the error the
// server gives for it in a WIN1252 session, as a text such a session could not read before.
#include "platform/odbc/OdbcInternal.h"

#include "platform/core/Codepage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

bool IsAscii(const char* text, size_t length)
{
    std::uint64_t bits = 0;
    size_t i = 0;
    for (; i + sizeof bits <= length; i += sizeof bits) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        bits |= word;
    }
    for (; i < length; ++i)
        bits |= static_cast<unsigned char>(text[i]);
    return (bits & 0x8080808080808080ULL) == 0;
}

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

// UTF-8 text converted in place to Windows-1252 bytes; the converted length.
size_t Utf8ToWin1252(char* text, size_t length)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(text);
    size_t i = 0;
    // Eight bytes at a time up to the first byte that is not ASCII.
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
        if (bytes == 0)
            ThrowMalformedUtf8();
        if (i + bytes > length)
            break;   // a character cut where the driver cut the text to its buffer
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

} // namespace

namespace odbc_internal {

std::string ToDriverText(const CDatabase& db, std::string_view text)
{
    std::string out;
    ToDriverText(db, text, out);
    return out;
}

void ToDriverText(const CDatabase& db, std::string_view text, std::string& out)
{
    if (db.GetDialect().TextIsUtf8() && !IsAscii(text.data(), text.size()))
        out = Utf8FromCp1252(text);
    else
        out.assign(text);
}

std::string ToDriverText(const CDatabase& db, const char* text)
{
    return ToDriverText(db, std::string_view(text ? text : ""));
}

void FromDriverTextInPlace(const CDatabase& db, CString& value)
{
    const size_t length = static_cast<size_t>(value.GetLength());
    if (!db.GetDialect().TextIsUtf8() || IsAscii(value.GetString(), length))
        return;
    if (db.GetDialect().GetDbms() != CSqlDialect::dbmsPostgreSQL) {
        value = CString(Cp1252FromUtf8(std::string_view(value.GetString(), length)));
        return;
    }
    char* buffer = value.GetBuffer(static_cast<int>(length));
    value.ReleaseBuffer(static_cast<int>(Utf8ToWin1252(buffer, length)));
}

void FromDriverText(const CDatabase& db, const char* text, size_t length, CString& value)
{
    char* buffer = value.GetBufferSetLength(static_cast<int>(length));
    std::memcpy(buffer, text, length);
    FromDriverTextInPlace(db, value);
}

CString FromDriverText(const CDatabase& db, const char* text, size_t length)
{
    CString value;
    FromDriverText(db, text, length, value);
    return value;
}

} // namespace odbc_internal
