// Small text operations of the suite's dialogs: time-of-day text, the display form of survey
// well identifiers, digit and list tests, the rule for names, numbers read with an optional
// range, numbers put into a window or a fixed-width field, and date formats with four-digit
// years. Character classes are those of the C locale on the text's bytes: a byte of 0x80 or
// above is neither a letter, a digit nor white space.
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/CString.h"
#include "platform/core/Timestamp.h"

class CWnd;

// Reads "h:m" or "h:m:s" (after leading white space) into the stamp's time; hours, minutes and
// seconds of 1 or 2 digits (empty minutes or seconds count as 0), at most 23:59:59. The time and
// fraction are zeroed first, the date stays. FALSE for anything else.
BOOL ParseTimeText(CString text, TIMESTAMP_STRUCT* stamp);
// The identifier upper-cased; 16 characters beginning with "1" are laid out as
// "ccc/cc-cc-ccc-cccc/c" (characters 1-3, 4-5, 6-7, 8-10, 11-14, 16; the 15th is left out).
CString FormatSurveyUWI(CString uwi);
// TRUE when every character is a decimal digit; TRUE for the empty text.
BOOL IsAllDigits(const char* text);
// TRUE when an entry equals the text (case-sensitive).
BOOL IsInStringList(CStringArray* list, CString* text);
// IsInStringList with the string resource of the id.
BOOL IsResourceStringInList(CStringArray* list, UINT id);
// out := the string resource of the id, empty when there is none; returns out.
CString* LoadResourceString(CString* out, UINT id);
// TRUE when every character is a letter, a digit, a blank, "_", "-", "(" or ")" (the empty text
// passes). Otherwise FALSE and, unless bQuiet, a stop box naming the field and the characters
// allowed.
BOOL CheckNameCharacters(CString text, CString fieldName, BOOL bQuiet);
// out := the text without its leading white space; returns out.
CString* TrimLeadingSpace(CString* out, CString text);
// The number at the start of the text (after white space, "%d" rules); FALSE when there is none
// or it does not fit an int, and, when min < max, when it lies outside min..max. value is set
// only on TRUE.
BOOL ParseIntInRange(CString* text, int* value, int min, int max);
// The same for a double ("%lf" rules); a value that is not a number is outside any range. The
// decimals do not change the result.
BOOL ParseDoubleInRange(CString* text, double* value, int decimals, double min, double max);
// The window's text becomes the value formatted with the format (one floating conversion; "%lf"
// when NULL or empty), in the C locale and at whatever length it takes.
void SetWindowNumber(CWnd* window, double value, const char* format);
// Lays the text out in a field of `width` blanks (a negative width gives an empty field).
// Mode 1: copied from the left, as much as fits. Mode 2: made a number with at least one decimal
// (".00" added without a ".", one "0" added when fewer than two characters follow the last ".")
// and copied from the right, so a longer text loses its leftmost characters. Other modes leave
// the text. When the field cannot be allocated the box "Memory Exception" is shown and the text
// stays.
void FitTextToWidth(CString* text, int width, int mode);
// The format with its first "Y" or "y" written "YYYY" and every later one left out.
CString ExpandYearFormat(CString format);
