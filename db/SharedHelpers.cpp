/*
 * Stateless helpers of the data layer. They render dates to text and read them back by named
 * format, check texts against character sets with a stop box on failure, replace one character,
 * look up symbol names in a string map, find hatch styles, report the build's file version and
 * centre windows. The two date formatters share ValidForOutput and the month-name table, and the
 * parser checks real calendar dates through DaysInMonth and IsLeapYear. The symbol lookups build
 * their keys with SymbolKey, and LookupSymbolNames runs the plain and per-well lookups with the
 * same arguments.
 */
#include "db/SharedHelpers.h"

#include "platform/core/CLocale.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/UiDriver.h"

#include <cstring>

#ifndef XFER_FILE_VERSION
// GetModuleFileVersion returns this text unless the build defines XFER_FILE_VERSION itself.
#define XFER_FILE_VERSION "2016.0.2.0"
#endif

namespace {

// Slot 0 is empty so that a month number indexes the table directly; the formatters reach it only
// with months 1-12, after ValidForOutput.
const char* const kMonthNames[13] = {"", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The name set is always forbidden; the punctuation set is appended on request, and the stop box
// prints exactly the set that was searched.
const char kNameSet[] = "\\*:/?\"<>|";
const char kPunctuationSet[] = "',[]";

// Only rough bounds are checked: day 31 passes in any month, so "Feb 31" prints as given.
bool ValidForOutput(const TIMESTAMP_STRUCT& date)
{
    return date.year >= 1000 && date.year <= 9999 && date.month >= 1 && date.month <= 12
        && date.day >= 1 && date.day <= 31;
}

// Julian rule before 1582, Gregorian from then on: 1500 is a leap year, 1900 is not, and 2000 is.
bool IsLeapYear(int year)
{
    if (year % 4 != 0)
        return false;
    if (year < 1582)
        return true;
    return year % 100 != 0 || year % 400 == 0;
}

// A month outside 1-12 falls to 31; the parser tests the month range first, and && stops before
// the call.
int DaysInMonth(int year, int month)
{
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    default: return 31;
    }
}

// Printed within the 30-character limit of the output buffer.
CString Limited(const std::string& text)
{
    // substr keeps at most the first 30 characters; a shorter text is kept whole.
    return CString(text.substr(0, 30));
}

} // namespace

BOOL FormatDateText(TIMESTAMP_STRUCT date, CString& text, const char* format)
{
    if (!ValidForOutput(date))
        return FALSE;
    CString name(format);
    const char* month = kMonthNames[date.month];
    // The two-digit-year names still print the full year, and the day uses %d without padding:
    // "Mar 5, 2021".
    if (name == "MMM DD, YYYY" || name == "MMM DD, YY")
        text = Limited(AfxFormatC("%s %d, %d", month, date.day, date.year));
    else if (name == "MMM DD")
        text = Limited(AfxFormatC("%s %d", month, date.day));
    else if (name == "MM/DD/YYYY" || name == "MM/DD/YY")
        text = Limited(AfxFormatC("%2d/%2d/%d", date.month, date.day, date.year));
    else if (name == "MM/DD")
        text = Limited(AfxFormatC("%2d/%2d", date.month, date.day));
    else if (name == "DD")
        text = Limited(AfxFormatC("%2d", date.day));
    // A format name matching no branch falls through, and the result is TRUE with text unchanged.
    return TRUE;
}

BOOL FormatDateTimeText(TIMESTAMP_STRUCT date, CString& text, const char* format)
{
    if (!ValidForOutput(date))
        return FALSE;
    CString name(format);
    const char* month = kMonthNames[date.month];
    if (name == "MMM DD, YYYY" || name == "MMM DD, YY")
        text = Limited(AfxFormatC("%s %d, %d %2d:%2d:%2d", month, date.day, date.year, date.hour, date.minute, date.second));
    else if (name == "MMM DD")
        text = Limited(AfxFormatC("%s %d %2d:%2d:%2d", month, date.day, date.hour, date.minute, date.second));
    else if (name == "MM/DD/YYYY" || name == "MM/DD/YY")
        text = Limited(AfxFormatC("%2d/%2d/%d %02d:%02d:%02d", date.month, date.day, date.year, date.hour, date.minute, date.second));
    else if (name == "MM/DD")
        text = Limited(AfxFormatC("%2d/%2d %2d:%2d:%2d", date.month, date.day, date.hour, date.minute, date.second));
    else if (name == "DD")
        text = Limited(AfxFormatC("%2d %2d:%2d:%2d", date.day, date.hour, date.minute, date.second));
    return TRUE;
}

BOOL ParseDateText(CWnd*, const char* text, TIMESTAMP_STRUCT& date, const char* format)
{
    // The record is zeroed first, so a failed parse leaves it all zero and the seconds are always
    // 0.
    date = TIMESTAMP_STRUCT{};
    CString name(format);
    const char* input = text ? text : "";
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    int fields = 0;
    if (name == "MMM DD, YYYY") {
        char word[20] = "";
        // "%19s" reads at most 19 characters, which leaves room for the terminator in word.
        fields = AfxScanC(input, "%19s %d, %d %d:%d", word, &day, &year, &hour, &minute);
        for (int m = 1; m <= 12 && fields >= 1; ++m) {
            // Month words match without regard to case; a word matching none leaves month 0, which
            // the range check then refuses.
            if (CString(word).CompareNoCase(kMonthNames[m]) == 0) {
                month = m;
                break;
            }
        }
    } else if (name == "MM/DD/YYYY") {
        // With the date alone AfxScanC returns 3, and hour and minute keep 0.
        fields = AfxScanC(input, "%d/%d/%d %d:%d", &month, &day, &year, &hour, &minute);
    } else if (name == "YYYY/MM/DD") {
        fields = AfxScanC(input, "%d/%d/%d %d:%d", &year, &month, &day, &hour, &minute);
    } else if (name == "MM-DD-YYYY") {
        fields = AfxScanC(input, "%d-%d-%d %d:%d", &month, &day, &year, &hour, &minute);
    } else if (name == "YYYY-MM-DD") {
        fields = AfxScanC(input, "%d-%d-%d %d:%d", &year, &month, &day, &hour, &minute);
    } else if (name == "DD/MM/YYYY") {
        fields = AfxScanC(input, "%d/%d/%d %d:%d", &day, &month, &year, &hour, &minute);
    } else {
        return FALSE;
    }
    // At least three fields are needed for the date. "2/29/1900" under "MM/DD/YYYY" fails, because
    // 1900 has 28 days in February.
    bool valid = fields >= 3 && year >= 1000 && year <= 9999 && month >= 1 && month <= 12
        && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23
        && minute >= 0 && minute <= 59;
    if (!valid)
        return FALSE;
    // Every value was range-checked above, so each fits its field type.
    date.year = static_cast<int16_t>(year);
    date.month = static_cast<uint16_t>(month);
    date.day = static_cast<uint16_t>(day);
    date.hour = static_cast<uint16_t>(hour);
    date.minute = static_cast<uint16_t>(minute);
    return TRUE;
}

BOOL CheckNoQuotes(const char* text, const char* name, BOOL quiet)
{
    // strpbrk finds the first ' or "; a null text is searched as empty.
    if (!std::strpbrk(text ? text : "", "'\""))
        return TRUE;
    if (!quiet)
        AfxMessageBox(CString(name) + " may not contain single or double quotations.", MB_ICONSTOP);
    return FALSE;
}

BOOL CheckForbiddenCharacters(const char* text, const char* name, BOOL punctuation)
{
    // Built on each call, so the message lists exactly the characters searched.
    CString forbidden(kNameSet);
    if (punctuation)
        forbidden += kPunctuationSet;
    if (!std::strpbrk(text ? text : "", forbidden))
        return TRUE;
    AfxMessageBox(CString(name) + " cannot contain the following characters:\n\n" + forbidden, MB_ICONSTOP);
    return FALSE;
}

BOOL IsBlankText(const char* text)
{
    // Any character that is not a space gives FALSE; a null or empty text gives TRUE.
    for (const char* p = text ? text : ""; *p; ++p) {
        if (!AfxIsSpace(*p))
            return FALSE;
    }
    return TRUE;
}

BOOL CheckText(const char*, const char*, BOOL, BOOL)
{
    // The arguments are ignored; every call returns TRUE.
    return TRUE;
}

void ReplaceAll(CString& text, const char* search, const char* replacement)
{
    // Nothing happens for an empty text, search or replacement. Otherwise only the first character
    // of each counts, and Replace swaps every occurrence of it.
    if (text.IsEmpty() || !search || !*search || !replacement || !*replacement)
        return;
    text.Replace(search[0], replacement[0]);
}

namespace {

// Term "Gas" with category "Well" gives "gas well"; with an empty category, "gas".
CString SymbolKey(const char* category, const char* term)
{
    CString key(term);
    if (category && *category)
        key += CString(" ") + category;
    key.MakeLower();
    return key;
}

} // namespace

void LookupSymbolName(const CMapStringToString& map, const char* category, const char* term, CString& result)
{
    CString key = SymbolKey(category, term);
    // Cleared first, so a missing key leaves it empty and the fallback to the key applies.
    result.Empty();
    map.Lookup(key, result);
    if (result.IsEmpty())
        result = key;
}

void LookupWellSymbolName(const char* uwi, const CMapStringToString& map, const char* category,
                          const char* term, CString& result)
{
    result.Empty();
    // Without a UWI the result stays empty.
    if (!uwi || !*uwi)
        return;
    // The UWI keeps its case while the rest is lowered: UWI "AB1" with term "Gas" gives "AB1 gas".
    CString key = CString(uwi) + " " + SymbolKey(category, term);
    CString value;
    if (map.Lookup(key, value) && !value.IsEmpty())
        result = CString(uwi) + " " + value;
    else
        result = key;
}

void LookupSymbolNames(const char* uwi, const CMapStringToString& map, const char* category,
                       const char* term, CString& systemName, CString& wellName)
{
    LookupSymbolName(map, category, term, systemName);
    LookupWellSymbolName(uwi, map, category, term, wellName);
}

int HatchStyleFromName(const char* name)
{
    // A style's position in this list is the number returned, 0-5.
    static const char* const kStyles[] = {"HS_HORIZONTAL", "HS_VERTICAL", "HS_FDIAGONAL",
                                          "HS_BDIAGONAL", "HS_CROSS", "HS_DIAGCROSS"};
    CString upper(name);
    // A null or empty name gives -1 before any upper-casing.
    if (upper.IsEmpty())
        return -1;
    upper.MakeUpper();
    for (int i = 0; i < 6; ++i) {
        if (upper == kStyles[i])
            return i;
    }
    // An unmatched name gives 0, the same number as HS_HORIZONTAL.
    return 0;
}

CString GetModuleFileVersion()
{
    return XFER_FILE_VERSION;
}

void CenterOnDesktop(CWnd* window)
{
    // No window, or a window without a handle, is left alone.
    if (!window || !window->GetSafeHwnd())
        return;
    CRect desktop = AfxGetUiDriver()->GetScreenRect();
    CRect own;
    window->GetWindowRect(&own);
    // Integer halves: a 1920-wide desktop and an 800-wide window give left 560; a window wider
    // than the desktop gets a negative offset.
    CRect centred(desktop.left + (desktop.Width() - own.Width()) / 2,
                  desktop.top + (desktop.Height() - own.Height()) / 2, 0, 0);
    // Right and bottom come from the window's own size, so it keeps its size.
    centred.right = centred.left + own.Width();
    centred.bottom = centred.top + own.Height();
    // A child window is placed in its parent's client coordinates; a dialog, even one with an
    // owner, on the screen.
    if (CWnd* parent = window->GetParent(); parent && (window->GetStyle() & WS_CHILD))
        parent->ScreenToClient(&centred);
    window->MoveWindow(&centred);
}

BOOL AlwaysTrue()
{
    // Every call returns TRUE.
    return TRUE;
}
