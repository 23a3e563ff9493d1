// Conversion between the Windows-1252 bytes of CString and UTF-8 / UTF-16, used only at the edges:
// the database, the windows and file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every byte maps to one code point; the five bytes Windows-1252 leaves undefined map to U+0081,
// U+008D, U+008F, U+0090 and U+009D, so that any byte string survives a round trip.
std::string Utf8FromCp1252(std::string_view cp1252);
// The byte of a code point as Utf8FromCp1252 maps them (the five undefined bytes' control
// characters included); none for a code point outside that mapping.
std::optional<unsigned char> Cp1252ByteOf(char32_t cp);
// TRUE for the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
bool IsCp1252Undefined(unsigned char byte);
// Code points outside Windows-1252 (and malformed UTF-8 bytes) become '?'.
std::string Cp1252FromUtf8(std::string_view utf8);
std::u16string Utf16FromCp1252(std::string_view cp1252);
std::string Cp1252FromUtf16(std::u16string_view utf16);
