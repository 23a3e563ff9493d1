// CKeyPresence: the key values each table holds, read once per batch (see KeyPresence.h).
#include "transfer/KeyPresence.h"

#include "platform/core/Exceptions.h"
#include "platform/odbc/Database.h"
#include "platform/odbc/FieldExchange.h"
#include "platform/odbc/Recordset.h"

#include <cctype>

namespace {

// Longer values are not compared: a table holding one is always queried.
const int kMaxKeyLength = 1024;

// The distinct values of one column of one table.
class CKeyValueSet : public CRecordset {
public:
    // The column name is both the bound field and the only column selected, so each fetched row
    // puts one distinct value in m_strValue.
    CKeyValueSet(CDatabase* database, CString column) : CRecordset(database), m_strColumn(std::move(column)) {}
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Text(pFX, m_strColumn, m_strValue, kMaxKeyLength); }
    CString m_strColumn;
    CString m_strValue;
};

// Drops trailing spaces and upper-cases each byte, so "abc  " and "ABC" compare equal; table and
// column names and key values all pass through it.
std::string Normalised(const CString& text)
{
    std::string value(text.GetString(), static_cast<size_t>(text.GetLength()));
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    for (char& c : value)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return value;
}

bool IsNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

// Accepts only NAME = 'literal', optionally followed by an AND clause; the name must start with a
// letter. For example, "WELL_ID = 'O''Neil' AND X = 1" gives column WELL_ID and value O'Neil. Any
// other shape returns FALSE.
BOOL CKeyPresence::ParseKeyFilter(const CString& filter, CString& column, CString& value)
{
    const char* text = filter.GetString();
    const int length = filter.GetLength();
    int i = 0;
    while (i < length && IsNameCharacter(text[i]))
        ++i;
    if (i == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return FALSE;
    column = filter.Left(i);
    // " = '" exactly, as the key-filter builder writes it.
    if (filter.Mid(i, 4) != " = '")
        return FALSE;
    i += 4;
    CString literal;
    for (;; ++i) {
        if (i >= length)
            return FALSE;
        // A doubled quote inside the literal stands for one quote; a single quote ends the
        // literal.
        if (text[i] == '\'') {
            if (i + 1 < length && text[i + 1] == '\'') {
                literal += '\'';
                ++i;
                continue;
            }
            ++i;
            break;
        }
        literal += text[i];
    }
    // What follows may only narrow the condition.
    CString rest = filter.Mid(i);
    rest.TrimLeft(" ");
    if (!rest.IsEmpty()) {
        // The length test makes rest[3] exist, and the name-character test refuses a word that
        // only starts with AND, such as "ANDY".
        if (rest.GetLength() < 4 || rest.Left(3).CompareNoCase("AND") != 0 || IsNameCharacter(rest[3]))
            return FALSE;
        // A top-level OR after the AND would widen it again.
        int depth = 0;
        bool quoted = false;
        // Quotes toggle the quoted state, so a doubled quote toggles twice and leaves it
        // unchanged; parentheses only count outside quotes.
        for (int k = 0; k < rest.GetLength(); ++k) {
            const char c = rest[k];
            if (c == '\'')
                quoted = !quoted;
            else if (!quoted && c == '(')
                ++depth;
            else if (!quoted && c == ')')
                --depth;
            else if (!quoted && depth == 0 && (c == 'O' || c == 'o') && k + 1 < rest.GetLength() &&
                     (rest[k + 1] == 'R' || rest[k + 1] == 'r') && (k == 0 || !IsNameCharacter(rest[k - 1])) &&
                     (k + 2 >= rest.GetLength() || !IsNameCharacter(rest[k + 2])))
                return FALSE;
        }
    }
    value = literal;
    return TRUE;
}

const CKeyPresence::Values& CKeyPresence::Read(const CString& table, const CString& column)
{
    // Reads are cached per batch under this key, so later calls for the same table and column, in
    // any case, reuse the first answer.
    const std::string key = Normalised(table) + "." + Normalised(column);
    auto found = m_tables.find(key);
    if (found != m_tables.end())
        return found->second;
    // The entry is inserted before the query, so a failed read stays cached as unreadable rather
    // than being retried.
    Values& values = m_tables[key];
    try {
        CKeyValueSet set(m_pDatabase, column);
        if (set.Open(CRecordset::forwardOnly, "SELECT DISTINCT " + column + " FROM " + table,
                     CRecordset::readOnly)) {
            bool complete = true;
            for (; !set.IsEOF(); set.MoveNext()) {
                // A value that reaches the bound length may have been cut off, so the set can no
                // longer prove that a value is absent.
                if (set.m_strValue.GetLength() >= kMaxKeyLength)
                    complete = false;
                values.normalised.insert(Normalised(set.m_strValue));
            }
            set.Close();
            values.readable = complete;
        }
    } catch (CException&) {
        values.readable = false;
        values.normalised.clear();
    }
    return values;
}

// Returns TRUE whenever presence cannot be decided. It does so with no database, an empty table
// name or an unparsable filter. A table name with characters other than name characters and dots
// also gives TRUE, and that name is never put into the query. It returns FALSE only when a
// complete read of the values lacks the filter's value.
BOOL CKeyPresence::MayHoldRows(const CString& table, const CString& filter)
{
    CString column, value;
    if (!m_pDatabase || table.IsEmpty() || !ParseKeyFilter(filter, column, value))
        return TRUE;
    for (int i = 0; i < table.GetLength(); ++i)
        if (!IsNameCharacter(table[i]) && table[i] != '.')
            return TRUE;
    const Values& values = Read(table, column);
    return !values.readable || values.normalised.count(Normalised(value)) > 0;
}
