// Texts at the edge of the driver: CString holds Windows-1252 bytes; where the connection sends
// and reads UTF-8 (CSqlDialect::TextIsUtf8: SQLite, and a PostgreSQL session on any database but
// a SQL_ASCII or WIN1252 one) each byte goes as its code point (Codepage.h, the five bytes
// Windows-1252 leaves undefined as the control characters of the same number) and comes back as
// that byte. Most texts are ASCII all through: they cost a scan and their copy.
//
// A text read that Windows-1252 cannot hold (a character beyond it, bytes that are not UTF-8, a
// NUL the driver would cut it at) raises CDBTextException naming the character: it is never read
// as another text. A character the database's encoding refuses is named the same way, with the
// column of the value or literal that holds it.
#include "platform/odbc/OdbcInternal.h"

#include "platform/core/CLocale.h"
#include "platform/core/Codepage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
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

[[noreturn]] void ThrowNotHeld(std::uint32_t character)
{
    throw CDBTextException(odbc_internal::CharacterNotHeld(character, "the program"));
}

[[noreturn]] void ThrowMalformedUtf8(const unsigned char* at, const unsigned char* end)
{
    CString bytes;
    for (const unsigned char* p = at; p < end && p < at + 4; ++p)
        bytes += AfxFormatC("%s0x%02X", p == at ? "" : " ", *p).c_str();
    throw CDBTextException("the bytes " + bytes + ", which are not UTF-8");
}

// UTF-8 text converted in place to Windows-1252 bytes; the converted length. With `shownOnly`,
// what Windows-1252 cannot hold becomes '?' (a character beyond it, or each byte that is not
// UTF-8) and *shownOnly is set; without, it raises CDBTextException. The text's end is its own
// end, where a character begun and not ended is bytes that are not UTF-8, unless `cut`: the
// driver cut the text there to its buffer, and the part of a character before the cut goes with
// the rest.
size_t Utf8ToWin1252(char* text, size_t length, bool* shownOnly, bool cut)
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
        const size_t bytes = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        // A character the text ends inside: the part of it before a cut goes with the rest;
        // at the text's own end its bytes are not UTF-8, each read as a byte that is not.
        if (bytes != 0 && i + bytes > length) [[unlikely]] {
            if (cut)
                break;
            if (!shownOnly)
                ThrowMalformedUtf8(p + i, p + length);
            *shownOnly = true;
            p[out++] = '?';
            ++i;
            continue;
        }
        std::uint32_t character = lead & (0x7F >> bytes);
        size_t k = 1;
        for (; k < bytes && (p[i + k] & 0xC0) == 0x80; ++k)
            character = (character << 6) | (p[i + k] & 0x3F);
        // An overlong form (a character in more bytes than it needs) is not UTF-8 either.
        static const std::uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (bytes == 0 || k < bytes || character < kSmallest[bytes]) [[unlikely]] {
            if (!shownOnly)
                ThrowMalformedUtf8(p + i, p + length);
            *shownOnly = true;
            p[out++] = '?';
            ++i;
            continue;
        }
        const std::optional<unsigned char> byte = Cp1252ByteOf(character);
        if (!byte) [[unlikely]] {
            if (!shownOnly)
                ThrowNotHeld(character);
            *shownOnly = true;
            p[out++] = '?';
            i += bytes;
            continue;
        }
        p[out++] = *byte;
        i += bytes;
    }
    return out;
}

} // namespace

IMPLEMENT_DYNAMIC(CDBTextException, CDBException)

CDBTextException::CDBTextException(const CString& what) : CDBException(SQL_ERROR), m_strWhat(what)
{
    m_strStateNativeOrigin = "State:22P05,Native:0,Origin:";
    AddPlace(CString());
}

void CDBTextException::AddPlace(const CString& place)
{
    if (!place.IsEmpty())
        m_strPlace += (m_strPlace.IsEmpty() ? "" : ", ") + place;
    m_strError = (m_strPlace.IsEmpty() ? CString("A text") : "The text in " + m_strPlace) + " holds " + m_strWhat + ".";
}

namespace odbc_internal {

CString CharacterNotHeld(std::uint32_t character, const char* holder)
{
    return CString(AfxFormatC("the character U+%04X, which %s cannot hold", static_cast<unsigned>(character), holder).c_str());
}

bool ReadRefusedCharacter(const CDBException& e, std::string& bytes, std::uint32_t& character, CString& holder)
{
    if (e.m_strStateNativeOrigin.Find("State:22P05") < 0)
        return false;
    // The server's message: 'character with byte sequence 0xe2 0x82 0xac in encoding "UTF8" has no
    // equivalent in encoding "LATIN1"'.
    const std::string message = e.m_strError.str();
    size_t at = message.find("byte sequence ");
    if (at == std::string::npos)
        return false;
    bytes.clear();
    for (at += 14; message.compare(at, 2, "0x") == 0; at += 5) {
        bytes += static_cast<char>(std::strtoul(message.substr(at + 2, 2).c_str(), nullptr, 16));
        if (at + 4 >= message.size() || message[at + 4] != ' ')
            break;
    }
    if (bytes.empty())
        return false;
    character = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() > 1) {
        character &= 0x7Fu >> bytes.size();
        for (size_t k = 1; k < bytes.size(); ++k)
            character = (character << 6) | (static_cast<unsigned char>(bytes[k]) & 0x3Fu);
    }
    const size_t quote = message.rfind("in encoding \"");
    holder = "the database";
    if (quote != std::string::npos && quote > message.find("equivalent"))
        holder = ("the database's encoding " + message.substr(quote + 13, message.find('"', quote + 13) - quote - 13)).c_str();
    return true;
}

CString ColumnPlace(const CString& column, const CString& table)
{
    return "column " + column + (table.IsEmpty() ? CString() : " of table " + table);
}

namespace {

bool IsWordByte(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '.';
}

bool IsKeyword(const std::string& word)
{
    static const char* const kKeywords[] = {"AND", "OR",  "NOT", "IN",     "LIKE",   "BETWEEN", "IS",    "NULL",
                                            "ESCAPE", "WHERE", "SELECT", "DELETE", "UPDATE", "SET", "ORDER",
                                            "BY", "ASC", "DESC", "FROM", "INTO", "INSERT"};
    for (const char* keyword : kKeywords)
        if (strcasecmp(word.c_str(), keyword) == 0)
            return true;
    return false;
}

} // namespace

void NameRefusedLiteral(const CDBException& e, std::string_view sql, const CString& table, bool backslashEscapes)
{
    std::string bytes;
    std::uint32_t character = 0;
    CString holder;
    if (!ReadRefusedCharacter(e, bytes, character, holder))
        return;
    const std::optional<unsigned char> byte = Cp1252ByteOf(character);
    if (!byte)
        return;
    // The literal that holds the character, and the column it is compared with: the last name
    // before it that is not a keyword (NAME = 'x', NAME IN ('a', 'x'), NAME BETWEEN 'a' AND 'x').
    std::string column, tableName = table.str(), previous;
    bool values = false;
    for (size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        if (c == '\'') {
            bool holds = false;
            for (++i; i < sql.size(); ++i) {
                if (backslashEscapes && sql[i] == '\\' && i + 1 < sql.size()) {
                    holds = holds || static_cast<unsigned char>(sql[++i]) == *byte;
                    continue;
                }
                if (sql[i] == '\'') {
                    if (i + 1 < sql.size() && sql[i + 1] == '\'') {
                        ++i;
                        continue;
                    }
                    break;
                }
                holds = holds || static_cast<unsigned char>(sql[i]) == *byte;
            }
            ++i;
            if (!holds)
                continue;
            CDBTextException named(CharacterNotHeld(character, holder.GetString()));
            named.AddPlace(column.empty() ? (tableName.empty() ? CString() : CString(("table " + tableName).c_str()))
                                          : ColumnPlace(CString(column.c_str()), CString(tableName.c_str())));
            throw named;
        }
        if (c == '"') {
            const size_t end = sql.find('"', i + 1);
            if (!values)
                column.assign(sql.substr(i + 1, (end == std::string_view::npos ? sql.size() : end) - i - 1));
            i = end == std::string_view::npos ? sql.size() : end + 1;
            continue;
        }
        if (IsWordByte(c)) {
            size_t end = i;
            while (end < sql.size() && IsWordByte(sql[end]))
                ++end;
            const std::string word(sql.substr(i, end - i));
            i = end;
            if (c >= '0' && c <= '9')
                continue;   // a number
            if (table.IsEmpty() && (strcasecmp(previous.c_str(), "FROM") == 0 || strcasecmp(previous.c_str(), "INTO") == 0 ||
                                    strcasecmp(previous.c_str(), "UPDATE") == 0))
                tableName = word;
            else if (strcasecmp(word.c_str(), "VALUES") == 0)
                values = true;   // a list of values names no column beside each
            else if (!IsKeyword(word) && !values)
                column = word;
            previous = word;
            continue;
        }
        ++i;
    }
}

CString NulNotHeld()
{
    return "a NUL byte, at which the database would cut it";
}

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

void FromDriverTextInPlace(const CDatabase& db, CString& value, bool* shownOnly, bool cut)
{
    const size_t length = static_cast<size_t>(value.GetLength());
    if (!db.GetDialect().TextIsUtf8() || IsAscii(value.GetString(), length))
        return;
    char* buffer = value.GetBuffer(static_cast<int>(length));
    size_t converted = 0;
    try {
        converted = Utf8ToWin1252(buffer, length, shownOnly, cut);
    } catch (...) {
        value.ReleaseBuffer(0);
        throw;
    }
    value.ReleaseBuffer(static_cast<int>(converted));
}
void FromDriverText(const CDatabase& db, const char* text, size_t length, CString& value, bool* shownOnly, bool cut)
{
    char* buffer = value.GetBufferSetLength(static_cast<int>(length));
    std::memcpy(buffer, text, length);
    FromDriverTextInPlace(db, value, shownOnly, cut);
}

CString FromDriverText(const CDatabase& db, const char* text, size_t length)
{
    CString value;
    FromDriverText(db, text, length, value);
    return value;
}

} // namespace odbc_internal
