// The private-profile (INI file) functions, with the rules the settings file relies on:
//  - A file is "[section]" lines, each followed by "key=value" lines; lines starting with ";"
//    are comments. Section and key names are matched without regard to ASCII letter case;
//    names in the file are taken without surrounding blanks. The first matching section and
//    the first matching key in it count.
//  - Nothing is cached: every call reads the file, every write rewrites it at once, atomically
//    (a temporary file in the same folder renamed over it), keeping the file's permissions.
//  - Writes change only the lines they concern: other sections, keys, comments, blank lines and
//    line ends stay byte for byte. A new line takes the file's first line end (CRLF or LF); a
//    new file uses CRLF.
//  - Text is 8-bit (Windows-1252) and passes unchanged.
#pragma once

#include "platform/core/CString.h"

// The key's value: trimmed of surrounding blanks, then of one pair of matching surrounding
// quotes (double or single). `defaultValue` (NULL counts as empty) when the file, the section or
// the key is missing, or when section or key is NULL.
CString GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                const char* fileName);

// The key's value read as a decimal integer (blanks and a sign allowed before the digits;
// reading stops at the first non-digit). A missing key or an empty value gives `defaultValue`;
// a value that does not start with a number gives 0; a negative value gives 0, as Windows does;
// values beyond the range of int are cut to it.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                          const char* fileName);

// Sets the key to the value (an existing key line keeps its own spelling of the name), adding
// the key (after the last key line of its section) and the section (at the end of the file)
// when missing; the file is created when missing. A NULL value
// deletes the key; a NULL key deletes the section with all its lines. FALSE when the file cannot
// be written or section is NULL. A section, key or value that would break the file's line
// structure (a line end in any of them, "]" in the section, "=" in the key, a key starting
// with "[" or ";" or that is empty) is refused with FALSE and nothing written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* fileName);

// Writes the integer as decimal text.
BOOL WritePrivateProfileInt(const char* section, const char* key, int value, const char* fileName);
