// Text and number parsing and checks of the suite's dialogs.
#include "suiteutil/TextChecks.h"

#include "platform/core/CLocale.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/UiDriver.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A time field: 1 or 2 digits.
BOOL IsTimeField(const CString& field)
{
    // Testing the length first makes an empty field fail, and capping it at two digits keeps the
    // later atoi values within 0..99, so they cannot overflow.
    return field.GetLength() >= 1 && field.GetLength() <= 2 && IsAllDigits(field);
}

} // namespace

BOOL ParseTimeText(CString text, TIMESTAMP_STRUCT* stamp)
{
    // These fields are cleared before any check, so even a FALSE return leaves the stamp's time at
    // zero.
    stamp->hour = 0;
    stamp->minute = 0;
    stamp->second = 0;
    stamp->fraction = 0;
    // Only leading white space is removed. In "9:30 " the minutes field is "30 ", which is three
    // characters long, so the text fails.
    text.TrimLeft();
    const int colon = text.Find(':');
    if (colon < 0)
        return FALSE;
    const CString hours = text.Left(colon);
    const CString rest = text.Mid(colon + 1);
    CString minutes = rest;
    CString seconds;
    // Everything after a second colon becomes the seconds field. In "1:2:3:4" that field is "3:4",
    // which fails the field test.
    const int second = rest.Find(':');
    if (second >= 0) {
        minutes = rest.Left(second);
        seconds = rest.Mid(second + 1);
    }
    // Empty minutes or seconds are defaulted, so "7:" gives 07:00:00. Empty hours are not
    // defaulted, so ":30" fails.
    if (minutes.IsEmpty())
        minutes = "0";
    if (seconds.IsEmpty())
        seconds = "0";
    if (!IsTimeField(hours) || !IsTimeField(minutes) || !IsTimeField(seconds))
        return FALSE;
    const int h = std::atoi(hours);
    const int m = std::atoi(minutes);
    const int s = std::atoi(seconds);
    if (h > 23 || m > 59 || s > 59)
        return FALSE;
    stamp->hour = static_cast<uint16_t>(h);
    stamp->minute = static_cast<uint16_t>(m);
    stamp->second = static_cast<uint16_t>(s);
    return TRUE;
}

CString FormatSurveyUWI(CString uwi)
{
    uwi.MakeUpper();
    // The first character is checked after upper-casing. For example, "1ab2c3d4e5f6g7h8" becomes
    // "1AB/2C-3D-4E5-F6G7/8", with the 'H' at index 14 dropped.
    if (uwi.GetLength() != 16 || uwi[0] != '1')
        return uwi;
    return uwi.Mid(0, 3) + "/" + uwi.Mid(3, 2) + "-" + uwi.Mid(5, 2) + "-" + uwi.Mid(7, 3) + "-" +
           uwi.Mid(10, 4) + "/" + uwi.Mid(15, 1);
}

BOOL IsAllDigits(const char* text)
{
    for (; *text; ++text) {
        if (!IsDigit(*text))
            return FALSE;
    }
    return TRUE;
}

BOOL IsInStringList(CStringArray* list, CString* text)
{
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
        if (list->GetAt(i) == *text)
            return TRUE;
    }
    return FALSE;
}

BOOL IsResourceStringInList(CStringArray* list, UINT id)
{
    CString text;
    // An unknown id gives empty text, and empty text matches an empty entry in the list.
    LoadResourceString(&text, id);
    return IsInStringList(list, &text);
}

CString* LoadResourceString(CString* out, UINT id)
{
    AfxLoadString(id, *out);
    return out;
}

BOOL CheckNameCharacters(CString text, CString fieldName, BOOL bQuiet)
{
    // The scan stops at the first character not allowed, so at most one box is shown.
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (IsAlnum(c) || c == ' ' || c == '_' || c == '-' || c == '(' || c == ')')
            continue;
        if (!bQuiet)
            AfxMessageBox(fieldName + " may only contain the following characters:\n\n   A to Z\n   0 to 9\n"
                                      "   space\n   _ - ( )",
                          MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

CString* TrimLeadingSpace(CString* out, CString text)
{
    text.TrimLeft();
    *out = text;
    return out;
}

BOOL ParseIntInRange(CString* text, int* value, int min, int max)
{
    const char* start = *text;
    while (AfxIsSpace(*start))
        ++start;
    char* end = nullptr;
    // errno is cleared here so that an ERANGE seen afterwards comes from this strtoll call. end ==
    // start means no digits were read.
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    // The number is parsed as a long long and then bounded by int. "3000000000" parses but fails,
    // while "12abc" gives 12 because trailing text is ignored.
    if (end == start || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return FALSE;
    // When min >= max, as with 0 and 0, there is no range check.
    if (min < max && (number < min || number > max))
        return FALSE;
    *value = static_cast<int>(number);
    return TRUE;
}

BOOL ParseDoubleInRange(CString* text, double* value, int, double min, double max)
{
    double number = 0;
    if (AfxScanC(*text, "%lf", &number) != 1)
        return FALSE;
    if (min < max && !(number >= min && number <= max))
        return FALSE;
    *value = number;
    return TRUE;
}

void SetWindowNumber(CWnd* window, double value, const char* format)
{
    if (!format || !*format)
        format = "%lf";
    window->SetWindowText(CString(AfxFormatC(format, value)));
}

void FitTextToWidth(CString* text, int width, int mode)
{
    // Other modes return before anything is allocated.
    if (mode != 1 && mode != 2)
        return;
    CString field;
    try {
        // Clamping the width at zero keeps a negative width from reaching the constructor as a
        // length.
        field = CString(' ', std::max(width, 0));
    } catch (const std::bad_alloc&) {
        MessageBox(nullptr, "Memory Exception", "Error", MB_OK | MB_TASKMODAL);
        return;
    } catch (const CMemoryException&) {
        MessageBox(nullptr, "Memory Exception", "Error", MB_OK | MB_TASKMODAL);
        return;
    }
    if (mode == 1) {
        for (int i = 0; i < field.GetLength() && i < text->GetLength(); ++i)
            field.SetAt(i, text->GetAt(i));
    } else {
        CString number = *text;
        if (number.Find('.') < 0)
            number += ".00";
        // After the ".00" append a '.' is always present. For example, "3.5" has one decimal and
        // becomes "3.50", while "1.234" stays as it is.
        if (number.GetLength() - number.ReverseFind('.') - 1 < 2)
            number += "0";
        // The copy runs right to left. "5" at width 6 gives "  5.00", and "12.50" at width 3 gives
        // ".50".
        for (int f = field.GetLength() - 1, t = number.GetLength() - 1; f >= 0 && t >= 0; --f, --t)
            field.SetAt(f, number[t]);
    }
    *text = field;
}

CString ExpandYearFormat(CString format)
{
    CString result;
    BOOL expanded = FALSE;
    for (int i = 0; i < format.GetLength(); ++i) {
        const char c = format[i];
        // Every Y, in either case, counts. "MM/DD/YY" gives "MM/DD/YYYY", and "yy-mm-dd" gives
        // "YYYY-mm-dd".
        if (c == 'Y' || c == 'y') {
            if (!expanded)
                result += "YYYY";
            expanded = TRUE;
        } else {
            result += c;
        }
    }
    return result;
}
