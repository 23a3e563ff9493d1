/*
 * Turns version texts into four integers and compares two such texts under an operator text.
 * ParseVersionText splits the text at dots and reads each piece through ReadNumber. Parse puts the
 * four results into a Version, and both comparison functions parse their two sides this way before
 * applying their own ordering. No state is kept between calls.
 */
#include "db/FileVersion.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace {

// "%d" on the start of the piece, cut to the range of int instead of overflowing.
int ReadNumber(const std::string& piece)
{
    // strtoll skips leading blanks and takes a sign, so " -3x" gives -3; end marks where the
    // digits stopped.
    const char* start = piece.c_str();
    char* end = nullptr;
    long long value = std::strtoll(start, &end, 10);
    // end equal to start means no digits were read: "x" and "" both give 0.
    if (end == start)
        return 0;
    // Values beyond int are clamped rather than wrapped: "99999999999" gives INT_MAX.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

struct Version {
    // Zeroed so that any number the text lacks compares as 0.
    int n[4] = {0, 0, 0, 0};
};

Version Parse(const CString& text)
{
    Version v;
    ParseVersionText(text, &v.n[0], &v.n[1], &v.n[2], &v.n[3]);
    return v;
}

} // namespace

void ParseVersionText(const char* text, int* a, int* b, int* c, int* d)
{
    // Gathered into an array so the loop can address them by index; null pointers are skipped, so
    // a caller may ask for only some numbers.
    int* numbers[4] = {a, b, c, d};
    for (int* number : numbers) {
        if (number)
            *number = 0;
    }
    // rest holds the unread text; each pass cuts one piece off its front.
    std::string rest = text ? text : "";
    for (int i = 0; i < 3; ++i) {
        size_t dot = rest.find('.');
        if (dot == std::string::npos && i == 0)
            continue;   // no "." at all: the whole text is the second number
        std::string piece = dot == std::string::npos ? rest : rest.substr(0, dot);
        // Once no dot is left, rest becomes empty, so later pieces read as 0 and the fourth number
        // is not set.
        rest = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
        if (numbers[i])
            *numbers[i] = ReadNumber(piece);
    }
    // Everything after the third piece, dots included, goes to the fourth: "1.2.3.4.5" leaves
    // "4.5", read as 4.
    if (!rest.empty() && d)
        *d = ReadNumber(rest);
}

BOOL CompareVersionText(const CString& fileVersion, const CString& literal, const CString& op)
{
    if (fileVersion.IsEmpty() || literal.IsEmpty() || op.IsEmpty())
        return FALSE;
    Version f = Parse(fileVersion);
    Version l = Parse(literal);
    // File "2016.12" against literal "2016.1": the literal's 1 becomes 10, and 12 > 10, so ">"
    // holds. The max only guards a large negative product; the upper side cannot exceed 90.
    if (f.n[1] >= 10 && l.n[1] < 10)
        l.n[1] = static_cast<int>(std::max<long long>(INT_MIN, l.n[1] * 10LL));

    int order = 0;
    // order becomes -1, 0 or 1 at the first differing number, and the loop stops there.
    for (int i = 0; i < 4 && order == 0; ++i)
        order = f.n[i] < l.n[i] ? -1 : (f.n[i] > l.n[i] ? 1 : 0);

    if (op == "=")
        return order == 0;
    if (op == "<")
        return order < 0;
    if (op == "<=")
        return order <= 0;
    if (op == ">")
        return order > 0;
    if (op == ">=")
        return order >= 0;
    return FALSE;
}

BOOL CompareHeaderVersionText(const CString& fileVersion, const CString& literal, const CString& op)
{
    if (fileVersion.IsEmpty() || literal.IsEmpty() || op.IsEmpty())
        return FALSE;
    Version f = Parse(fileVersion);
    Version l = Parse(literal);
    const int* F = f.n;
    const int* L = l.n;

    if (op == "=")
        return F[0] == L[0] && F[1] == L[1] && F[2] == L[2] && F[3] == L[3];
    if (op == "<")
        return F[0] < L[0];
    if (op == ">")
        return F[0] > L[0];
    // 2016.0.3.0 "<=" "2016.1.2.0": the first numbers are equal and 0 <= 1, but 3 <= 2 fails, so
    // the result is FALSE.
    if (op == "<=")
        return F[0] < L[0] || (F[0] == L[0] && F[1] <= L[1] && F[2] <= L[2] && F[3] <= L[3]);
    if (op == ">=")
        return F[0] > L[0] || (F[0] == L[0] && F[1] >= L[1] && F[2] >= L[2] && F[3] >= L[3]);
    return FALSE;
}
