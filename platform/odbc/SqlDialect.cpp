// The dialect adapter: date literal rewriting, reserved-name quoting, the stored date text and the
// PostgreSQL function definitions.
#include "platform/odbc/SqlDialect.h"

#include "platform/core/CLocale.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Three-letter month abbreviations, indexed 0 for January through 11 for December; Reader::Month
// matches a word against this table or kMonthNames at the same index.
const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// Full month names, at the same indexes as kMonths, so either form of a month yields the same
// number.
const char* const kMonthNames[] = {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY",
                                   "AUGUST", "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// PostgreSQL's reserved key words (also those that may only be function or type names): a
// column of such a name must be quoted.
const char* const kPgReserved[] = {
    "ALL", "ANALYSE", "ANALYZE", "AND", "ANY", "ARRAY", "AS", "ASC", "ASYMMETRIC", "AUTHORIZATION",
    "BINARY", "BOTH", "CASE", "CAST", "CHECK", "COLLATE", "COLLATION", "COLUMN", "CONCURRENTLY",
    "CONSTRAINT", "CREATE", "CROSS", "CURRENT_CATALOG", "CURRENT_DATE", "CURRENT_ROLE",
    "CURRENT_SCHEMA", "CURRENT_TIME", "CURRENT_TIMESTAMP", "CURRENT_USER", "DEFAULT", "DEFERRABLE",
    "DESC", "DISTINCT", "DO", "ELSE", "END", "EXCEPT", "FALSE", "FETCH", "FOR", "FOREIGN", "FREEZE",
    "FROM", "FULL", "GRANT", "GROUP", "HAVING", "ILIKE", "IN", "INITIALLY", "INNER", "INTERSECT",
    "INTO", "IS", "ISNULL", "JOIN", "LATERAL", "LEADING", "LEFT", "LIKE", "LIMIT", "LOCALTIME",
    "LOCALTIMESTAMP", "NATURAL", "NOT", "NOTNULL", "NULL", "OFFSET", "ON", "ONLY", "OR", "ORDER",
    "OUTER", "OVERLAPS", "PLACING", "PRIMARY", "REFERENCES", "RETURNING", "RIGHT", "SELECT",
    "SESSION_USER", "SIMILAR", "SOME", "SYMMETRIC", "TABLE", "TABLESAMPLE", "THEN", "TO",
    "TRAILING", "TRUE", "UNION", "UNIQUE", "USER", "USING", "VARIADIC", "VERBOSE", "WHEN", "WHERE",
    "WINDOW", "WITH"};

// Column names of the schema that are reserved on PostgreSQL; quoted wherever they appear as a
// name in a statement text (the system never uses them as key words).
const char* const kPgReservedColumns[] = {"OFFSET"};

// The cast to unsigned char keeps a char with the high bit set from being passed to std::isalpha
// as a negative value.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Returns an upper-cased copy, one char at a time through AfxToUpper; every name comparison in
// this file runs on such copies, so matching ignores case.
std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        c = AfxToUpper(c);
    return u;
}

// Month must be 1 to 12, which AfxSqlIsValidTimestamp checks before calling. February follows the
// Gregorian rule: 2024 and 2000 give 29, 1900 gives 28.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) {
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return days[month - 1];
}

// A small cursor over the text of a date.
struct Reader {
    // Current position; each successful read moves it forward, and a failed read may leave it
    // moved too.
    const char* p;
    // One past the last char of the text.
    const char* end;
    void SkipSpaces() { while (p < end && AfxIsSpace(*p)) ++p; }
    // Reads at most maxDigits digits and fails if fewer than minDigits were read or if another
    // digit follows. For "20261" with 4 and 4, it reads 2026, sees the 1 and fails, so an overlong
    // field is never silently cut.
    bool Number(int& value, int minDigits, int maxDigits)
    {
        int n = 0;
        value = 0;
        while (p < end && n < maxDigits && std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + (*p - '0');
            ++p;
            ++n;
        }
        return n >= minDigits && !(p < end && std::isdigit(static_cast<unsigned char>(*p)));
    }
    // Consumes the char only when it matches, so a failed test leaves the position where it was.
    bool Char(char c)
    {
        if (p < end && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
    // Takes the whole run of letters as one word, so "DECEMBERX" fails instead of matching "DEC".
    // "SEPT" is also accepted for September (index 8). An empty word matches nothing.
    bool Month(int& month)
    {
        const char* start = p;
        while (p < end && std::isalpha(static_cast<unsigned char>(*p)))
            ++p;
        std::string word = Upper(std::string_view(start, static_cast<size_t>(p - start)));
        for (int i = 0; i < 12; ++i) {
            if (word == kMonths[i] || word == kMonthNames[i] || (i == 8 && word == "SEPT")) {
                month = i + 1;
                return true;
            }
        }
        return false;
    }
    // Optional " HH:MM[:SS[.fraction]]" up to the end.
    bool Time(TIMESTAMP_STRUCT& ts, bool separatorT)
    {
        // The start is kept to tell whether any blanks came between the date and the time.
        const char* before = p;
        SkipSpaces();
        // With separatorT, a 'T' directly after the date ("2026-12-12T10:30") stands for the
        // blank. Blanks followed by a 'T' are not accepted, since the 'T' then reaches Number and
        // fails.
        if (separatorT && p == before && p < end && (*p == 'T' || *p == 't'))
            ++p;
        else if (p == before && p < end)
            return false;
        // A date alone, or one with trailing blanks, leaves the time fields at the zeros the
        // caller reset them to.
        if (p == end)
            return true;
        // Seconds default to 0 so that "HH:MM" is accepted. The hour takes one or two digits; the
        // minutes and seconds take exactly two.
        int h, m, s = 0;
        if (!Number(h, 1, 2) || !Char(':') || !Number(m, 2, 2))
            return false;
        if (Char(':')) {
            if (!Number(s, 2, 2))
                return false;
            // The fraction is kept in nanoseconds. Digits past the ninth are read but dropped, and
            // fewer are scaled up: ".5" gives 500000000.
            if (Char('.')) {
                int digits = 0;
                uint32_t frac = 0;
                while (p < end && std::isdigit(static_cast<unsigned char>(*p))) {
                    if (digits < 9) {
                        frac = frac * 10 + static_cast<uint32_t>(*p - '0');
                        ++digits;
                    }
                    ++p;
                }
                // A dot with no digit after it fails the whole time.
                if (digits == 0)
                    return false;
                for (; digits < 9; ++digits)
                    frac *= 10;
                ts.fraction = frac;
            }
        }
        // Blanks may follow the time, but nothing else may (p must reach end). Ranges such as hour
        // 24 are left to Finish.
        SkipSpaces();
        ts.hour = static_cast<uint16_t>(h);
        ts.minute = static_cast<uint16_t>(m);
        ts.second = static_cast<uint16_t>(s);
        return p == end;
    }
};

// Stores the date next to the time Reader::Time already set, then checks the whole value. A year
// of at most four digits always fits the int16_t.
bool Finish(TIMESTAMP_STRUCT& ts, int year, int month, int day)
{
    ts.year = static_cast<int16_t>(year);
    ts.month = static_cast<uint16_t>(month);
    ts.day = static_cast<uint16_t>(day);
    return AfxSqlIsValidTimestamp(ts);
}

// "Dec 12, 2026" or "12-Dec-2026", each with an optional time.
bool ParseMonthNameDate(std::string_view text, TIMESTAMP_STRUCT& ts)
{
    // Reset first, because Time sets only the fields it finds and Finish validates the whole
    // struct.
    ts = TIMESTAMP_STRUCT{};
    Reader r{text.data(), text.data() + text.size()};
    r.SkipSpaces();
    int year, month, day;
    // A leading letter selects the "Dec 12, 2026" form, which needs the comma; anything else must
    // be day-month-year with dashes. The year always takes exactly four digits.
    if (r.p < r.end && std::isalpha(static_cast<unsigned char>(*r.p))) {
        if (!r.Month(month))
            return false;
        r.SkipSpaces();
        if (!r.Number(day, 1, 2))
            return false;
        r.SkipSpaces();
        if (!r.Char(','))
            return false;
        r.SkipSpaces();
        if (!r.Number(year, 4, 4))
            return false;
    } else {
        if (!r.Number(day, 1, 2) || !r.Char('-') || !r.Month(month) || !r.Char('-') || !r.Number(year, 4, 4))
            return false;
    }
    // The 'T' separator is not accepted after a month-name date.
    return r.Time(ts, false) && Finish(ts, year, month, day);
}

// "2026-12-12", "2026/12/12" or "12/12/2026" (month first), each with an optional time.
bool ParseNumericDate(std::string_view text, TIMESTAMP_STRUCT& ts)
{
    // Reset so that a date with no time, or a time with no fraction, leaves those fields zero.
    ts = TIMESTAMP_STRUCT{};
    Reader r{text.data(), text.data() + text.size()};
    r.SkipSpaces();
    int a, b, c;
    // The start is saved because the year-first attempt consumes digits even when it fails.
    const char* start = r.p;
    if (r.Number(a, 4, 4)) {
        // The first separator after the year, '-' or '/', must be used again between month and
        // day: "2026-12/12" fails.
        char sep = r.p < r.end ? *r.p : 0;
        if ((sep != '-' && sep != '/') || !r.Char(sep) || !r.Number(b, 1, 2) || !r.Char(sep) || !r.Number(c, 1, 2))
            return false;
        // Year, month, day order. Only this form accepts the 'T' before the time.
        return r.Time(ts, true) && Finish(ts, a, b, c);
    }
    // Rewinds for the month-first form. "12/31/2026" gives a = 12 (month), b = 31 (day), c = 2026
    // (year), passed to Finish as (c, a, b).
    r.p = start;
    if (!r.Number(a, 1, 2) || !r.Char('/') || !r.Number(b, 1, 2) || !r.Char('/') || !r.Number(c, 4, 4))
        return false;
    return r.Time(ts, false) && Finish(ts, c, a, b);
}

// The formatted text holds only digits, dashes, colons, a blank and a dot, so it is wrapped in
// quotes without escaping.
CString QuotedTimestamp(const TIMESTAMP_STRUCT& ts)
{
    return "'" + AfxSqlFormatTimestamp(ts) + "'";
}

// A null list contains nothing. The argument must already be upper case, since only the list's
// names are upper-cased here.
bool ContainsNoCase(const std::vector<CString>* names, const std::string& upper)
{
    if (names == nullptr)
        return false;
    for (const CString& n : *names)
        if (Upper(n.str()) == upper)
            return true;
    return false;
}

} // namespace

// Matched by substring of the upper-cased name, so "SQLite" and "PostgreSQL" are both recognized.
// A null or unknown name gives dbmsOther.
CSqlDialect::CSqlDialect(const char* dbmsName)
{
    std::string name = Upper(dbmsName ? dbmsName : "");
    if (name.find("SQLITE") != std::string::npos)
        m_dbms = dbmsSQLite;
    else if (name.find("POSTGRES") != std::string::npos)
        m_dbms = dbmsPostgreSQL;
    else
        m_dbms = dbmsOther;
    // Text is taken for UTF-8 on SQLite connections only.
    m_bTextUtf8 = m_dbms == dbmsSQLite;
}

// True only for a non-empty name of letters, digits and underscores that does not begin with a
// digit. Anything quoted, qualified or bracketed is not plain.
BOOL CSqlDialect::IsPlainIdentifier(const char* text)
{
    if (text == nullptr || !IsIdentStart(*text))
        return FALSE;
    for (const char* p = text; *p; ++p)
        if (!IsIdentChar(*p))
            return FALSE;
    return TRUE;
}

// Only PostgreSQL has a reserved list here, so on any other DBMS every name is accepted as is. The
// comparison ignores case.
BOOL CSqlDialect::IsReserved(const char* name) const
{
    if (m_dbms != dbmsPostgreSQL || name == nullptr)
        return FALSE;
    std::string u = Upper(name);
    for (const char* w : kPgReserved)
        if (u == w)
            return TRUE;
    return FALSE;
}

// Quotes only a plain name that is reserved, lower-casing it because PostgreSQL folds unquoted
// names to lower case: "Offset" becomes "offset" in double quotes and still names the column
// created unquoted. Any other text comes back unchanged.
CString CSqlDialect::QuoteIdentifier(const char* column) const
{
    if (IsPlainIdentifier(column) && IsReserved(column)) {
        CString lower(column);
        lower.MakeLower();
        return "\"" + lower + "\"";
    }
    return CString(column);
}

// The column that identifies a row on each DBMS; null when the DBMS has none known here.
const char* CSqlDialect::GetRowIdColumn() const
{
    switch (m_dbms) {
    case dbmsSQLite: return "rowid";
    case dbmsPostgreSQL: return "ctid";
    default: return nullptr;
    }
}

// The bound parameter is cast to the row id's own type so that it compares as one (ctid's type is
// tid); null when no row id column is known.
const char* CSqlDialect::GetRowIdCondition() const
{
    switch (m_dbms) {
    case dbmsSQLite: return "rowid = CAST(? AS INTEGER)";
    case dbmsPostgreSQL: return "ctid = CAST(? AS tid)";
    default: return nullptr;
    }
}

namespace {

// What the date-column rule remembers of the text before a literal.
struct Seen {
    // Quoted literals and numbers are values; names cover both plain and quoted names and key
    // words; symbols are the other single chars and two-char operators.
    enum Kind { name, value, symbol } kind;
    std::string text;   // names upper-cased, without a table qualifier
};

// Both "<>" and "!=" count as inequality.
bool IsComparison(std::string_view op)
{
    return op == "=" || op == "<>" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=";
}

// The column a literal is compared with, looking back from it: over the other values and commas
// of an IN list or the first bound and AND of a BETWEEN, the comparison, NOT, IN, BETWEEN and the
// parentheses, to the name in front. Empty when another key word comes first.
std::string SubjectBefore(const std::vector<Seen>& seen)
{
    // Set after an AND that must belong to a BETWEEN further back; a second AND, or any other key
    // word before the BETWEEN, leaves the literal without a column.
    bool needBetween = false;
    // Walks backward from the literal. From 'b' in "D BETWEEN 'a' AND 'b'", it reaches AND, skips
    // 'a', clears the flag at BETWEEN and returns D.
    for (size_t k = seen.size(); k-- > 0;) {
        const Seen& s = seen[k];
        // Values, commas, parentheses and operators are passed over, but a ';' ends the statement,
        // and with it the search.
        if (s.kind == Seen::value || (s.kind == Seen::symbol && s.text != ";"))
            continue;
        if (s.kind == Seen::symbol)
            return std::string();
        if (s.text == "AND") {
            if (needBetween)
                return std::string();
            needBetween = true;
        } else if (s.text == "BETWEEN") {
            needBetween = false;
        } else if (s.text == "NOT" || s.text == "IN") {
        } else if (needBetween || s.text == "OR" || s.text == "WHERE" || s.text == "LIKE" ||
                   s.text == "IS" || s.text == "ON" || s.text == "SET" || s.text == "SELECT" ||
                   s.text == "FROM" || s.text == "HAVING" || s.text == "WHEN" || s.text == "THEN") {
            return std::string();
        } else {
            // The first other name is taken as the column, already upper-cased and without its
            // qualifier.
            return s.text;
        }
    }
    return std::string();
}

// The column after a literal that comes first in its comparison ('Dec 12, 2026' = SPUD_DATE).
std::string SubjectAfter(std::string_view in, size_t i)
{
    // i starts just past the closing quote of the literal.
    while (i < in.size() && AfxIsSpace(in[i]))
        ++i;
    size_t op = i;
    // Collects the whole run of operator chars, so "=>" or "<<" is rejected rather than read as
    // "=".
    while (i < in.size() && (in[i] == '=' || in[i] == '<' || in[i] == '>' || in[i] == '!'))
        ++i;
    if (!IsComparison(in.substr(op, i - op)))
        return std::string();
    while (i < in.size() && AfxIsSpace(in[i]))
        ++i;
    // A bracketed name is accepted; its closing bracket is never read, since the name ends at the
    // first non-name char.
    if (i < in.size() && in[i] == '[')
        ++i;
    size_t start = i;
    // Qualified names are read whole, then only the part after the last dot is kept, as remember
    // stores names: "= W.SPUD_DATE" gives "SPUD_DATE".
    while (i < in.size() && (IsIdentChar(in[i]) || in[i] == '.'))
        ++i;
    std::string name = Upper(in.substr(start, i - start));
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// An empty subject (no column found) never matches, so such a literal is left as written.
bool IsDateColumn(const std::vector<CString>* dateColumns, const std::string& upper)
{
    return !upper.empty() && ContainsNoCase(dateColumns, upper);
}

} // namespace

// open is the position of the opening quote. Returns the position of the closing quote, or npos
// when the literal never closes. A doubled quote stays inside ("'it''s'" from 0 gives 6); with
// backslash escapes, a backslash also takes the next char along, so \' does not close.
size_t AfxSqlLiteralEnd(std::string_view sql, size_t open, BOOL backslashEscapes)
{
    size_t j = open + 1;
    while (j < sql.size()) {
        if (backslashEscapes && sql[j] == '\\') {
            j += 2;
            continue;
        }
        if (sql[j] == '\'') {
            if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                j += 2;
                continue;
            }
            return j;
        }
        ++j;
    }
    return std::string_view::npos;
}

// An empty result means the DBMS is supported; otherwise the result is the message to show.
CString AfxSqlCheckDbms(const char* dbmsName)
{
    if (CSqlDialect(dbmsName).GetDbms() != CSqlDialect::dbmsOther)
        return CString();
    // A null or empty DBMS name is shown as "(no name)".
    CString name = dbmsName != nullptr && *dbmsName != '\0' ? CString(dbmsName) : CString("(no name)");
    return "The database system \"" + name + "\" is not supported: this program works with SQLite "
           "and PostgreSQL databases only, whose rules for quoting texts and comments its SQL is "
           "built and checked for. The connection was closed before anything ran on it.";
}

CString CSqlDialect::Rewrite(const char* sql, const std::vector<CString>* extraReserved,
                             const std::vector<CString>* dateColumns) const
{
    // A null text gives an empty result; on a DBMS this code does not know, the text passes
    // unchanged.
    if (sql == nullptr)
        return CString();
    if (m_dbms == dbmsOther)
        return CString(sql);
    const bool pg = m_dbms == dbmsPostgreSQL;
    const std::string_view in(sql);
    std::string out;
    out.reserve(in.size() + 16);
    // A name in kPgReservedColumns is always quoted; any other name only when the caller lists it
    // and it is also reserved. It is only called on PostgreSQL.
    auto reservedName = [&](std::string_view ident) {
        std::string u = Upper(ident);
        for (const char* w : kPgReservedColumns)
            if (u == w)
                return true;
        return ContainsNoCase(extraReserved, u) && IsReserved(u.c_str());
    };
    // Only SQLite rewrites quoted literals, and only next to a date column.
    const bool dateLiterals = !pg && dateColumns != nullptr && !dateColumns->empty();
    // Filled only when date literals are rewritten; remember does nothing otherwise.
    std::vector<Seen> seen;
    auto remember = [&](Seen::Kind kind, std::string_view text) {
        if (!dateLiterals)
            return;
        // Names are upper-cased and lose their qualifier here, to compare equal with what
        // SubjectAfter returns.
        std::string t = kind == Seen::name ? Upper(text) : std::string(text);
        if (kind == Seen::name) {
            size_t dot = t.rfind('.');
            if (dot != std::string::npos)
                t.erase(0, dot + 1);
        }
        seen.push_back({kind, std::move(t)});
    };
    size_t i = 0;
    // Goes token by token, copying each, so the inside of literals, quoted names and comments is
    // never rewritten.
    while (i < in.size()) {
        char c = in[i];
        if (c == '\'') {
            size_t close = AfxSqlLiteralEnd(in, i, m_bBackslashEscapes);
            // An unterminated literal is copied unchanged to the end of the text.
            size_t end = close == std::string_view::npos ? in.size() : close + 1;
            TIMESTAMP_STRUCT ts;
            bool rewritten = false;
            if (close != std::string_view::npos && dateLiterals) {
                std::string content;
                // Undoes doubled quotes, so the parsers see one quote for each pair.
                for (size_t k = i + 1; k < close; ++k) {
                    content += in[k];
                    if (in[k] == '\'')
                        ++k;
                }
                // Only month-name dates are rewritten in quotes, and only beside a date column:
                // "SPUD_DATE = 'Dec 12, 2026'" becomes "SPUD_DATE = '2026-12-12 00:00:00'".
                if (ParseMonthNameDate(content, ts) &&
                    (IsDateColumn(dateColumns, SubjectBefore(seen)) || IsDateColumn(dateColumns, SubjectAfter(in, end)))) {
                    out += QuotedTimestamp(ts).str();
                    rewritten = true;
                }
            }
            if (!rewritten)
                out.append(in.substr(i, end - i));
            // Remembered as a value either way, so that SubjectBefore passes over it for a later
            // literal of an IN list or BETWEEN.
            remember(Seen::value, "");
            i = end;
        } else if (c == '"') {
            size_t j = in.find('"', i + 1);
            j = (j == std::string_view::npos) ? in.size() : j + 1;
            out.append(in.substr(i, j - i));
            remember(Seen::name, in.substr(i + 1, j > i + 1 ? j - i - 2 : 0));
            i = j;
        } else if (c == '-' && i + 1 < in.size() && in[i + 1] == '-') {
            size_t j = in.find('\n', i);
            j = (j == std::string_view::npos) ? in.size() : j;
            out.append(in.substr(i, j - i));
            i = j;
        } else if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
            size_t j = in.find("*/", i + 2);
            j = (j == std::string_view::npos) ? in.size() : j + 2;
            out.append(in.substr(i, j - i));
            i = j;
        } else if (c == '#') {
            size_t j = in.find('#', i + 1);
            TIMESTAMP_STRUCT ts;
            if (j != std::string_view::npos) {
                std::string_view inner = in.substr(i + 1, j - i - 1);
                if (ParseMonthNameDate(inner, ts) || ParseNumericDate(inner, ts)) {
                    out += QuotedTimestamp(ts).str();
                    remember(Seen::value, "");
                    i = j + 1;
                    continue;
                }
            }
            out += c;
            remember(Seen::symbol, "#");
            ++i;
        } else if (c == '[' && pg) {
            size_t j = in.find(']', i + 1);
            std::string name = j == std::string_view::npos ? std::string() : std::string(in.substr(i + 1, j - i - 1));
            // With no closing bracket, or a name that is not plain, only the '[' is copied, and
            // scanning goes on inside.
            if (IsPlainIdentifier(name.c_str())) {
                out += reservedName(name) ? QuoteIdentifier(name.c_str()).str() : name;
                i = j + 1;
            } else {
                out += c;
                ++i;
            }
        } else if (IsIdentStart(c)) {
            size_t j = i + 1;
            while (j < in.size() && IsIdentChar(in[j]))
                ++j;
            std::string_view ident = in.substr(i, j - i);
            // "OFFSET" before a number is the clause of a SELECT (LIMIT n OFFSET m), not the column.
            size_t next = j;
            while (next < in.size() && AfxIsSpace(in[next]))
                ++next;
            const bool offsetClause = Upper(ident) == "OFFSET" && next < in.size() &&
                                      std::isdigit(static_cast<unsigned char>(in[next]));
            // Key words such as AND and WHERE are names here as well; they are remembered below
            // because SubjectBefore stops at them.
            if (pg && !offsetClause && reservedName(ident))
                out += QuoteIdentifier(std::string(ident).c_str()).str();
            else
                out.append(ident);
            // Key words are remembered too, since SubjectBefore relies on them to stop.
            remember(Seen::name, ident);
            i = j;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // A number (or a name starting with digits on some DBMS): copied as one token so that
            // its letters (1e5) are not taken for a name.
            size_t j = i + 1;
            while (j < in.size() && (IsIdentChar(in[j]) || in[j] == '.'))
                ++j;
            out.append(in.substr(i, j - i));
            remember(Seen::value, "");
            i = j;
        } else {
            out += c;
            if (c == '[' || c == ']' || c == '.' || AfxIsSpace(c)) {
                // brackets, qualifiers and blanks leave the names around them as they are
            } else if ((c == '<' || c == '>' || c == '!') && i + 1 < in.size() && (in[i + 1] == '=' || in[i + 1] == '>')) {
                out += in[i + 1];
                remember(Seen::symbol, in.substr(i, 2));
                ++i;
            } else {
                remember(Seen::symbol, in.substr(i, 1));
            }
            ++i;
        }
    }
    return CString(std::move(out));
}

// Writes exactly 19 chars, "YYYY-MM-DD HH:MM:SS", with no terminator, so out must hold 19. It
// fails when a field would not fit its digits; the lambda fills each field from the right, so
// month 7 gives "07".
BOOL AfxSqlWriteTimestampDigits(const TIMESTAMP_STRUCT& v, char* out)
{
    if (v.year < 0 || v.year > 9999 || v.month > 99 || v.day > 99 || v.hour > 99 || v.minute > 99 || v.second > 99)
        return FALSE;
    auto put = [out](int at, unsigned value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[at + i] = static_cast<char>('0' + value % 10);
    };
    put(0, static_cast<unsigned>(v.year), 4);
    out[4] = '-';
    put(5, v.month, 2);
    out[7] = '-';
    put(8, v.day, 2);
    out[10] = ' ';
    put(11, v.hour, 2);
    out[13] = ':';
    put(14, v.minute, 2);
    out[16] = ':';
    put(17, v.second, 2);
    return TRUE;
}

// The fast path serves whole seconds within range; the formatted path handles the rest.
CString AfxSqlFormatTimestamp(const TIMESTAMP_STRUCT& v)
{
    char out[19];
    if (v.fraction == 0 && AfxSqlWriteTimestampDigits(v, out))
        return CString(out, 19);
    std::string text = AfxFormatC("%04d-%02u-%02u %02u:%02u:%02u", v.year, v.month, v.day, v.hour,
                                  v.minute, v.second);
    // Nanoseconds become milliseconds, truncated: 123456789 gives ".123", and a fraction under a
    // millisecond gives ".000".
    if (v.fraction != 0)
        text += AfxFormatC(".%03u", v.fraction / 1000000u);
    return CString(std::move(text));
}

// The month's range is checked before DaysInMonth, which indexes its table by month. The fraction
// is in nanoseconds, so it must stay below one second.
BOOL AfxSqlIsValidTimestamp(const TIMESTAMP_STRUCT& v)
{
    if (v.year < 1 || v.month < 1 || v.month > 12 || v.day < 1)
        return FALSE;
    if (v.day > DaysInMonth(v.year, v.month))
        return FALSE;
    return v.hour < 24 && v.minute < 60 && v.second < 60 && v.fraction < 1000000000u;
}

// The numeric forms are tried first. A null text reads as empty and fails, and on failure the
// value is left all zero.
BOOL AfxSqlParseTimestamp(const char* text, TIMESTAMP_STRUCT& value)
{
    std::string_view t(text ? text : "");
    if (ParseNumericDate(t, value) || ParseMonthNameDate(t, value))
        return TRUE;
    value = TIMESTAMP_STRUCT{};
    return FALSE;
}

// Empty on any DBMS but PostgreSQL. CREATE OR REPLACE lets the statements run again on a database
// that already has the functions.
std::vector<CString> AfxSqlFunctionDefinitions(const char* dbmsName)
{
    std::vector<CString> statements;
    if (CSqlDialect(dbmsName).GetDbms() != CSqlDialect::dbmsPostgreSQL)
        return statements;
    statements.push_back("CREATE OR REPLACE FUNCTION year(timestamp) RETURNS integer LANGUAGE sql "
                         "IMMUTABLE STRICT AS 'SELECT extract(year FROM $1)::integer'");
    statements.push_back("CREATE OR REPLACE FUNCTION month(timestamp) RETURNS integer LANGUAGE sql "
                         "IMMUTABLE STRICT AS 'SELECT extract(month FROM $1)::integer'");
    statements.push_back("CREATE OR REPLACE FUNCTION day(timestamp) RETURNS integer LANGUAGE sql "
                         "IMMUTABLE STRICT AS 'SELECT extract(day FROM $1)::integer'");
    // With one argument, trunc drops the time of day; the quotes inside the body are doubled
    // because the body is itself a quoted literal.
    statements.push_back("CREATE OR REPLACE FUNCTION trunc(timestamp) RETURNS timestamp LANGUAGE sql "
                         "IMMUTABLE STRICT AS 'SELECT date_trunc(''day'', $1)'");
    // Oracle's format units: YYYY/YEAR... the year, MM/MON/MONTH the month, DDD/DD/J the day.
    statements.push_back(
        "CREATE OR REPLACE FUNCTION trunc(timestamp, text) RETURNS timestamp LANGUAGE sql "
        "IMMUTABLE STRICT AS 'SELECT CASE WHEN upper($2) IN (''YYYY'', ''SYYYY'', ''YEAR'', "
        "''SYEAR'', ''YYY'', ''YY'', ''Y'') THEN date_trunc(''year'', $1) WHEN upper($2) IN "
        "(''MM'', ''MON'', ''MONTH'', ''RM'') THEN date_trunc(''month'', $1) ELSE "
        "date_trunc(''day'', $1) END'");
    return statements;
}
