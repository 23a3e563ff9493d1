// Small shared helpers of the data layer: date texts by format name in both directions, checks of
// names and free texts against forbidden characters, a character replacement, the lookup of
// drawing-symbol names, hatch styles by name and the program's own file version.
// None of them keeps state between calls.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Timestamp.h"

class CWnd;

// Output format names: "MMM DD, YYYY", "MMM DD, YY", "MMM DD", "MM/DD/YYYY", "MM/DD/YY", "MM/DD",
// "DD". The date needs a year 1000-9999, a month 1-12 and a day 1-31, else FALSE and the output
// is left alone; an unknown format name gives TRUE and leaves the output alone too.
// The two-digit-year names print the full year; "%2d" pads with a blank.
BOOL FormatDateText(TIMESTAMP_STRUCT date, CString& text, const char* format);
// The same with the time appended.
BOOL FormatDateTimeText(TIMESTAMP_STRUCT date, CString& text, const char* format);
// Input format names: "MMM DD, YYYY", "MM/DD/YYYY", "YYYY/MM/DD", "MM-DD-YYYY", "YYYY-MM-DD",
// "DD/MM/YYYY", each optionally followed by "hh:mm". The record is zeroed first and stays zero
// unless the date is a real calendar date (Julian leap years before 1582).
BOOL ParseDateText(CWnd* owner, const char* text, TIMESTAMP_STRUCT& date, const char* format);

// TRUE when the text holds neither ' nor "; otherwise FALSE and, unless quiet, a stop box
// naming the field.
BOOL CheckNoQuotes(const char* text, const char* name, BOOL quiet);
// TRUE when the text holds none of \ * : / ? " < > | (and, with punctuation, none of ' , [ ]);
// otherwise FALSE and a stop box listing the forbidden characters.
BOOL CheckForbiddenCharacters(const char* text, const char* name, BOOL punctuation);
// TRUE for an empty text or one of white space only.
BOOL IsBlankText(const char* text);
// Accepts every text of every category.
BOOL CheckText(const char* text, const char* category, BOOL flag1, BOOL flag2);

// Replaces every occurrence of the search character by the replacement character; nothing happens
// when either text is empty. Only the first character of each text counts.
void ReplaceAll(CString& text, const char* search, const char* replacement);

// Key: the term, a blank and the category (when not empty), in lower case. The result is the
// map's value for the key, or the key itself when that value is empty or missing.
void LookupSymbolName(const CMapStringToString& map, const char* category, const char* term, CString& result);
// Empty for an empty UWI; else "UWI key-value" when the map holds a non-empty value for
// "UWI key", otherwise "UWI key" (the UWI keeps its case).
void LookupWellSymbolName(const char* uwi, const CMapStringToString& map, const char* category,
                          const char* term, CString& result);
void LookupSymbolNames(const char* uwi, const CMapStringToString& map, const char* category,
                       const char* term, CString& systemName, CString& wellName);

// -1 for an empty name; the hatch style of "HS_HORIZONTAL" ... "HS_DIAGCROSS" without regard to
// case; 0 for any other name.
int HatchStyleFromName(const char* name);
// The running program's file version, "a.b.c.d".
CString GetModuleFileVersion();
// Centres the window over the desktop.
void CenterOnDesktop(CWnd* window);
BOOL AlwaysTrue();
