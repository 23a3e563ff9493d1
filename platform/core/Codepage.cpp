#include "platform/core/Codepage.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of Windows-1252 equals Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The same bytes ordered by code point, for a binary search: texts read from the database in
// UTF-8 go through it character by character.
constexpr auto kHighByCodePoint = [] {
    std::array<std::pair<char16_t, unsigned char>, 32> sorted{};
    for (int i = 0; i < 32; ++i)
        sorted[i] = {kHigh[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}();

char32_t CodePoint(unsigned char byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : byte;
}

// A code point outside the mapping gives '?'.
char ByteOf(char32_t cp)
{
    const std::optional<unsigned char> byte = Cp1252ByteOf(cp);
    return byte ? static_cast<char>(*byte) : '?';
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::optional<unsigned char> Cp1252ByteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<unsigned char>(cp);
    // 0x80 to 0x9F stand for other characters, but for the five undefined bytes (in the table).
    const auto* found = std::lower_bound(kHighByCodePoint.begin(), kHighByCodePoint.end(), cp,
                                         [](const auto& entry, char32_t c) { return entry.first < c; });
    if (found == kHighByCodePoint.end() || found->first != cp)
        return std::nullopt;
    return found->second;
}

bool IsCp1252Undefined(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] == byte;
}

std::string Utf8FromCp1252(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252)
        AppendUtf8(out, CodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Cp1252FromUtf8(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0)) {
            out += '?';
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cont = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((cont & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (cont & 0x3F);
        }
        // Overlong forms (a code point in more bytes than it needs) are malformed too.
        static const char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kSmallest[extra]) {
            out += '?';
            ++i;
            continue;
        }
        out += ByteOf(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::u16string Utf16FromCp1252(std::string_view cp1252)
{
    std::u16string out;
    out.reserve(cp1252.size());
    for (char c : cp1252)
        out += static_cast<char16_t>(CodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Cp1252FromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        char16_t unit = utf16[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
            ++i;   // a surrogate pair lies outside Windows-1252
            out += '?';
        } else {
            out += ByteOf(unit);
        }
    }
    return out;
}
