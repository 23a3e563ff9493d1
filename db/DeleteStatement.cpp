/*
 * Checks a DELETE statement read from outside before it runs, and rewrites statements already
 * checked. Tokenize splits the text, refusing comments, second statements, stray characters and
 * non-date #...# literals. CParser walks the tokens through a small condition grammar and records
 * the top-level <column> = '<text>' terms, which PinsFilesWell requires to pin the file's well or
 * log. Every refusal is a thrown Refusal, which ValidateDeleteStatement turns into its reason
 * text. The two rewriters return the text unchanged whenever its shape is not what they expect.
 */
#include "db/DeleteStatement.h"

#include "db/TableSection.h"

#include "platform/core/Codepage.h"
#include "platform/odbc/SqlDialect.h"

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The end token is always appended last, so a look-ahead past the statement finds it instead of
// running off the vector.
struct Token {
    enum Kind { word, text, number, date, symbol, end } kind;
    CString value;   // words upper-cased; symbols as written
    // These are character offsets into the statement; CRegrouper uses them to copy the original
    // text between tokens.
    int from = 0;    // where the token stands in the statement: [from, to)
    int to = 0;
};

// A refusal: the reason in words.
struct Refusal {
    CString reason;
};

// The throw unwinds through every parser level at once, to the catch in ValidateDeleteStatement or
// RegroupLongOrChains.
[[noreturn]] void Refuse(const CString& reason)
{
    throw Refusal{reason};
}

bool IsWordStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Characters a "#date#" literal may hold: the month-name, day-month-year, slashed and ISO forms
// with an optional time.
bool IsDateChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == ',' || c == '-' ||
           c == '/' || c == ':' || c == '.';
}

// Each branch either advances i past one token or throws. Blanks advance i without producing a
// token.
std::vector<Token> Tokenize(const CString& sql, BOOL backslashEscapes)
{
    std::vector<Token> tokens;
    const int n = sql.GetLength();
    int i = 0;
    while (i < n) {
        // Recording the count before the branch shows whether the branch added a token, so that
        // offsets are only written onto a new one.
        const size_t before = tokens.size();
        const int at = i;
        char c = sql[i];
        if (IsBlank(c)) {
            ++i;
        } else if (IsWordStart(c)) {
            // A qualified name (OWNER.TABLE, TABLE.COLUMN) is one word, so that it can be named.
            int start = i;
            // A dot joins a word only when a word start follows it, so "T.COL" is one word. In "T.
            // X" the dot stops the word and is later refused as a character.
            while (i < n && (IsWordChar(sql[i]) || (sql[i] == '.' && i + 1 < n && IsWordStart(sql[i + 1]))))
                ++i;
            CString word = sql.Mid(start, i - start);
            // Upper-casing the word makes keyword and table comparisons case-insensitive, so
            // "delete from" parses like "DELETE FROM".
            word.MakeUpper();
            tokens.push_back({Token::word, word});
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(sql[i + 1]))) {
            int start = i;
            while (i < n && IsDigit(sql[i]))
                ++i;
            if (i < n && sql[i] == '.') {
                ++i;
                while (i < n && IsDigit(sql[i]))
                    ++i;
            }
            // The exponent is taken only when digits follow it, so "2.5E-3" is one number. "2e"
            // gives the number "2" followed by the word "E".
            if (i < n && (sql[i] == 'e' || sql[i] == 'E')) {
                int j = i + 1;
                if (j < n && (sql[j] == '+' || sql[j] == '-'))
                    ++j;
                if (j < n && IsDigit(sql[j])) {
                    i = j;
                    while (i < n && IsDigit(sql[i]))
                        ++i;
                }
            }
            tokens.push_back({Token::number, sql.Mid(start, i - start)});
        } else if (c == '\'') {
            // The literal ends where the server ends it (a backslash escapes on some servers).
            size_t close = AfxSqlLiteralEnd(std::string_view(sql.GetString(), static_cast<size_t>(n)),
                                            static_cast<size_t>(i), backslashEscapes);
            if (close == std::string_view::npos)
                Refuse("a text literal is not closed");
            // The stored text excludes the quotes but keeps escapes as written, such as doubled
            // apostrophes; LiteralValue decodes them later.
            tokens.push_back({Token::text, sql.Mid(i + 1, static_cast<int>(close) - i - 1)});
            i = static_cast<int>(close) + 1;
        } else if (c == '#') {
            int start = ++i;
            while (i < n && sql[i] != '#') {
                if (!IsDateChar(sql[i]))
                    Refuse("a #date# literal holds something other than a date");
                ++i;
            }
            if (i >= n)
                Refuse("a #date# literal is not closed");
            // Only a real date is rewritten into a quoted literal before the statement runs; any
            // other text between hashes would reach the database as code.
            CString date = sql.Mid(start, i - start);
            TIMESTAMP_STRUCT value;
            if (!AfxSqlParseTimestamp(date, value))
                Refuse("a #date# literal holds something other than a date");
            tokens.push_back({Token::date, date});
            // Stepping past the closing "#" keeps it from being read as the start of another date
            // literal.
            ++i;
        } else if (c == ';') {
            Refuse("it holds a second statement");
        } else if ((c == '-' && i + 1 < n && sql[i + 1] == '-') || (c == '/' && i + 1 < n && sql[i + 1] == '*')) {
            Refuse("it holds a comment");
        } else if (c == '<' && i + 1 < n && (sql[i + 1] == '=' || sql[i + 1] == '>')) {
            tokens.push_back({Token::symbol, sql.Mid(i, 2)});
            i += 2;
        } else if (c == '>' && i + 1 < n && sql[i + 1] == '=') {
            tokens.push_back({Token::symbol, ">="});
            i += 2;
        } else if (c == '=' || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' || c == '-' ||
                   c == '+') {
            tokens.push_back({Token::symbol, CString(c)});
            ++i;
        } else {
            // PinKeyText shows control and undefined bytes as \xNN, so the reason stays readable
            // whatever byte was met.
            Refuse("it holds the character " + PinKeyText(CString(c)));
        }
        if (tokens.size() > before) {
            tokens.back().from = at;
            tokens.back().to = i;
        }
    }
    tokens.push_back({Token::end, CString(), n, n});
    return tokens;
}

// Words of the grammar, and words that may never stand for a column.
bool IsKeyword(const CString& word)
{
    // The list also serves to refuse such words where the grammar expects a column.
    static const char* const keywords[] = {
        "AND", "OR", "NOT", "LIKE", "BETWEEN", "IN", "DELETE", "FROM", "WHERE", "SELECT",
        "INSERT", "UPDATE", "DROP", "CREATE", "ALTER", "UNION", "EXISTS", "IS", "NULL", "ESCAPE",
        "INTO", "VALUES", "SET", "TABLE", "EXEC", "EXECUTE", "CALL", "RETURNING", "USING",
    };
    for (const char* keyword : keywords) {
        if (word == keyword)
            return true;
    }
    return false;
}

// Recursive descent over the condition grammar:
//   condition := term { OR term }
//   term      := factor { AND factor }
//   factor    := NOT factor | "(" condition ")" | predicate
//   predicate := operand ( compare operand | [NOT] LIKE operand
//                          | [NOT] BETWEEN operand AND operand | [NOT] IN "(" operand {"," operand} ")" )
//              | column IS [NOT] NULL
//   operand   := column | 'text' | [+|-] number | #date#
class CParser {
public:
    explicit CParser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    // The <column> = '<text>' terms of the AND chain at the top of the condition (the UWI and
    // log columns among them): column and the literal as written.
    std::vector<std::pair<CString, CString>> m_wellTerms;
    // This flag is set only for an OR at depth 1, meaning directly in the WHERE condition and not
    // inside parentheses.
    bool m_topHasOr = false;
    bool m_hasCondition = false;

    // The accepted form is DELETE FROM <table> [WHERE <condition>] followed by the end token. A
    // qualified table name is one word, so it has to equal an allowed name whole.
    void Statement(const std::vector<CString>& tables)
    {
        if (!IsWord("DELETE"))
            Refuse("it is not a DELETE FROM statement");
        Next();
        if (!IsWord("FROM"))
            Refuse("it is not a DELETE FROM statement");
        Next();
        if (Peek().kind != Token::word || IsKeyword(Peek().value))
            Refuse("it names no table");
        CString table = Peek().value;
        bool own = false;
        for (const CString& allowed : tables)
            own = own || table.CompareNoCase(allowed) == 0;
        if (!own)
            Refuse("it deletes from another table (" + table + ")");
        Next();
        // Without a WHERE, m_hasCondition stays false, and PinsFilesWell then refuses the
        // statement.
        if (Peek().kind == Token::end)
            return;
        if (!IsWord("WHERE"))
            Refuse("unexpected " + Describe(Peek()) + " after the table name");
        Next();
        m_hasCondition = true;
        Condition();
        if (Peek().kind != Token::end)
            Refuse("unexpected " + Describe(Peek()));
    }

private:
    const Token& Peek(int ahead = 0) const
    {
        // Peek past the end returns the end token, and Next never moves beyond it, so a truncated
        // statement is reported as "the end of the statement".
        size_t index = m_pos + ahead;
        return index < m_tokens.size() ? m_tokens[index] : m_tokens.back();
    }
    void Next()
    {
        if (m_pos + 1 < m_tokens.size())
            ++m_pos;
    }
    bool IsWord(const char* word) const { return Peek().kind == Token::word && Peek().value == word; }
    bool IsSymbol(const char* symbol) const { return Peek().kind == Token::symbol && Peek().value == symbol; }
    void Expect(const char* symbol)
    {
        if (!IsSymbol(symbol))
            Refuse("'" + CString(symbol) + "' expected, found " + Describe(Peek()));
        Next();
    }
    static CString Describe(const Token& token)
    {
        switch (token.kind) {
        case Token::end:
            return "the end of the statement";
        case Token::text:
            return "a text";
        case Token::date:
            return "a date";
        default:
            return "'" + token.value + "'";
        }
    }

    void Condition()
    {
        // The depth counter bounds the recursion: more than 200 nested parentheses or NOTs are
        // refused before the stack can run out. Depth 1 marks the top condition.
        if (++m_depth > 200)
            Refuse("it nests too deeply");
        Term();
        while (IsWord("OR")) {
            if (m_depth == 1)
                m_topHasOr = true;
            Next();
            Term();
        }
        --m_depth;
    }
    void Term()
    {
        // The term is noted before Factor consumes it, because the check looks at the next four
        // tokens in their raw form.
        NoteWellTerm();
        Factor();
        while (IsWord("AND")) {
            Next();
            NoteWellTerm();
            Factor();
        }
    }
    // At the top of the condition: a factor that is exactly <column> = '<text>'.
    void NoteWellTerm()
    {
        // For example, "UWI = 'X' AND ..." is recorded. "(UWI = 'X')" is not, since its first
        // token is "(". "UWI = 'X' + 1" is not either, because the term does not end at AND, OR or
        // the end.
        if (m_depth != 1 || Peek().kind != Token::word || IsKeyword(Peek().value) || Peek(1).kind != Token::symbol || Peek(1).value != "=" || Peek(2).kind != Token::text)
            return;
        const Token& after = Peek(3);
        if (after.kind == Token::end || (after.kind == Token::word && (after.value == "AND" || after.value == "OR")))
            m_wellTerms.emplace_back(Peek().value, Peek(2).value);
    }
    void Factor()
    {
        if (IsWord("NOT")) {
            Next();
            // A chain of NOTs raises the depth too, so "NOT NOT NOT ..." is bounded like
            // parentheses.
            if (++m_depth > 200)
                Refuse("it nests too deeply");
            Factor();
            --m_depth;
        } else if (IsSymbol("(")) {
            Next();
            Condition();
            Expect(")");
        } else {
            Predicate();
        }
    }
    void Predicate()
    {
        // IS NULL is accepted only after a word operand, so "'a' IS NULL" falls through and is
        // refused as a missing comparison.
        const bool column = Peek().kind == Token::word;
        Operand();
        if (column && IsWord("IS")) {
            Next();
            if (IsWord("NOT"))
                Next();
            if (!IsWord("NULL"))
                Refuse("NULL expected after IS, found " + Describe(Peek()));
            Next();
            return;
        }
        if (IsSymbol("=") || IsSymbol("<>") || IsSymbol("<") || IsSymbol(">") || IsSymbol("<=") ||
            IsSymbol(">=")) {
            Next();
            Operand();
            return;
        }
        // The optional NOT covers NOT LIKE, NOT BETWEEN and NOT IN. A NOT followed by anything
        // else is refused just below.
        if (IsWord("NOT"))
            Next();
        if (IsWord("LIKE")) {
            Next();
            Operand();
        } else if (IsWord("BETWEEN")) {
            Next();
            Operand();
            if (!IsWord("AND"))
                Refuse("AND expected in a BETWEEN range, found " + Describe(Peek()));
            Next();
            Operand();
        } else if (IsWord("IN")) {
            Next();
            Expect("(");
            Operand();
            while (IsSymbol(",")) {
                Next();
                Operand();
            }
            Expect(")");
        } else {
            Refuse("a comparison expected, found " + Describe(Peek()));
        }
    }
    void Operand()
    {
        const Token& token = Peek();
        switch (token.kind) {
        case Token::text:
        case Token::number:
        case Token::date:
            Next();
            return;
        case Token::symbol:
            // A sign is accepted only directly before a number, so "-5" passes and "-COL" is
            // refused.
            if ((token.value == "-" || token.value == "+") && Peek(1).kind == Token::number) {
                Next();
                Next();
                return;
            }
            break;
        case Token::word:
            // The function-call test comes before the keyword test, so "UPPER(UWI)" is refused by
            // its name and not as a stray keyword.
            if (Peek(1).kind == Token::symbol && Peek(1).value == "(")
                Refuse("it calls a function (" + token.value + ")");
            if (token.value.Find('.') >= 0)
                Refuse("it names a qualified column (" + token.value + ")");
            // A keyword can never stand as a column, so "NULL = 1" or a nested "SELECT" is refused
            // here.
            if (!IsKeyword(token.value)) {
                Next();
                return;
            }
            break;
        case Token::end:
            break;
        }
        Refuse("a column or a value expected, found " + Describe(token));
    }

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
};

// The value of a text literal as the server reads it: '' is one apostrophe, and with backslash
// escapes a backslash keeps the character after it.
CString LiteralValue(const CString& raw, BOOL backslashEscapes)
{
    CString value;
    const int n = raw.GetLength();
    for (int i = 0; i < n; ++i) {
        if (raw[i] == '\'' && i + 1 < n && raw[i + 1] == '\'')
            ++i;
        else if (backslashEscapes && raw[i] == '\\' && i + 1 < n)
            ++i;
        value += raw[i];
    }
    return value;
}

// TRUE when the condition pins the file's well or log. FALSE when no term names the file's well
// but one is UWI = '', which names no well: the statement removes nothing. Refuses any other.
bool PinsFilesWell(const CParser& parser, const CDeleteStatementWell& well, BOOL backslashEscapes)
{
    const BOOL byLog = !well.m_strLogColumn.IsEmpty();
    if (!parser.m_hasCondition)
        Refuse(byLog ? "it deletes the rows of every log" : "it deletes the rows of every well");
    if (parser.m_topHasOr)
        Refuse("an OR at the top of its condition reaches beyond the file's well");
    const CString pinColumn = byLog ? well.m_strLogColumn : CString("UWI");
    BOOL named = FALSE;
    BOOL noWell = FALSE;
    // Only terms on the pin column count. Both names are compared exactly, and the token side is
    // already upper-case.
    for (const auto& [column, raw] : parser.m_wellTerms) {
        if (column != pinColumn)
            continue;
        named = TRUE;
        const CString value = LiteralValue(raw, backslashEscapes);
        // An empty UWI is only noted, and the loop goes on, so another term naming the file's well
        // still pins the statement.
        if (!byLog && value.IsEmpty()) {
            noWell = TRUE;
            continue;
        }
        // With the log belonging to another well, no ID may match. Skipping the match leads to the
        // refusal below.
        if (byLog && well.m_bLogOfOtherWell)
            continue;
        for (const CString& id : byLog ? well.m_arrLogIDs : well.m_arrUWIs)
            if (!id.IsEmpty() && SamePinKey(value, id))
                return true;
    }
    // The order of outcomes matters. A matching term returns true first. An empty UWI then yields
    // false, which the caller turns into None. Only after that come the refusals for an unnamed,
    // another-well and mismatched pin.
    if (noWell)
        return false;
    if (!named)
        Refuse(byLog ? "its condition does not name the file's log (" + pinColumn + " = ...)"
                     : CString("its condition does not name the file's well (UWI = ...)"));
    if (byLog && well.m_bLogOfOtherWell)
        Refuse("the file's log belongs to another well");
    Refuse(byLog ? "it names another log than the file's" : "it names another well than the file's");
}

} // namespace

// For example, the key "A" TAB "B" gives 'A\x09B'. Control bytes, DEL and the bytes
// IsCp1252Undefined reports are written as hex, and all other bytes as themselves.
CString PinKeyText(const CString& key)
{
    CString text = "'";
    for (int i = 0; i < key.GetLength(); ++i) {
        const auto byte = static_cast<unsigned char>(key[i]);
        if (byte < 0x20 || byte == 0x7F || IsCp1252Undefined(byte)) {
            CString code;
            code.Format("\\x%02X", byte);
            text += code;
        } else {
            text += key[i];
        }
    }
    return text + "'";
}

// The tests run in order, with column names compared case-insensitively. ZQ_PROJECT with ID gives
// "ID", then PRJ_ID, then LOG_ID but only when there is no UWI column. So the columns {UWI,
// LOG_ID} give an empty result, meaning no log key.
CString LogKeyColumn(const CString& tableName, const std::vector<CString>& columns)
{
    auto has = [&columns](const char* name) {
        for (const CString& column : columns)
            if (column.CompareNoCase(name) == 0)
                return true;
        return false;
    };
    if (SectionTableName(tableName).CompareNoCase("ZQ_PROJECT") == 0 && has("ID"))
        return "ID";
    if (has("PRJ_ID"))
        return "PRJ_ID";
    if (has("LOG_ID") && !has("UWI"))
        return "LOG_ID";
    return CString();
}

CString DeleteStatementTooLong()
{
    CString text;
    text.Format("it is longer than %d characters", DELETE_STATEMENT_MAX_LENGTH);
    return text;
}

// The length check runs before anything else, so an overlong text is never tokenized.
DeleteStatementAction ValidateDeleteStatement(const CString& statement, const CString& tableName,
                                              CString* reason, BOOL backslashEscapes,
                                              const CDeleteStatementWell* well)
{
    if (statement.GetLength() > DELETE_STATEMENT_MAX_LENGTH) {
        if (reason)
            *reason = DeleteStatementTooLong();
        return DeleteStatementAction::Refused;
    }
    CString trimmed = statement;
    trimmed.Trim();
    // The comparison with "DELETE" uses the untrimmed text, so "DELETE " is parsed and refused for
    // naming no table.
    if (trimmed.IsEmpty() || statement == "DELETE")
        return DeleteStatementAction::None;
    // The search is case-sensitive, runs before any parsing, and matches "RETAIN" anywhere in the
    // text.
    if (statement.Find("RETAIN") >= 0)
        return DeleteStatementAction::Retain;

    std::vector<CString> tables;
    tables.push_back(SectionTableName(tableName));
    // An annotation section may also delete from ZQ_RTF_ANNOTATION.
    if (tables.front().CompareNoCase("ZQ_ANNOTATION") == 0)
        tables.push_back("ZQ_RTF_ANNOTATION");
    try {
        std::vector<Token> tokens = Tokenize(statement, backslashEscapes);
        // The word "SELECT" is refused anywhere in the statement, even where the grammar would
        // stop it later, so the reason names the sub-query.
        for (const Token& token : tokens) {
            if (token.kind == Token::word && token.value == "SELECT")
                Refuse("it holds a sub-query");
        }
        CParser parser(std::move(tokens));
        parser.Statement(tables);
        // The pin check runs only when a well is given and the table carries a UWI or a log
        // column. A false result (UWI = '') means nothing is run.
        if (well && (well->m_bTableHasUWI || !well->m_strLogColumn.IsEmpty()) &&
            !PinsFilesWell(parser, *well, backslashEscapes))
            return DeleteStatementAction::None;
    } catch (Refusal& refusal) {
        if (reason)
            *reason = refusal.reason;
        return DeleteStatementAction::Refused;
    }
    return DeleteStatementAction::Execute;
}

namespace {

// The OR chains of a checked statement regrouped (RegroupLongOrChains). `match[i]` is the index
// of the parenthesis that closes the one at i.
class CRegrouper {
public:
    // A stack matches the parentheses. An unmatched ")" is ignored, and an unmatched "(" keeps 0
    // in m_match, which fails every "m_match[i] > i" test.
    CRegrouper(const CString& sql, const std::vector<Token>& tokens) : m_sql(sql), m_tokens(tokens)
    {
        m_match.assign(tokens.size(), 0);
        std::vector<size_t> open;
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (IsSymbol(i, "("))
                open.push_back(i);
            else if (IsSymbol(i, ")") && !open.empty()) {
                m_match[open.back()] = i;
                open.pop_back();
            }
        }
    }

    // The tokens [b, e), one level of a condition: a chain of more than kLongOrChain terms
    // becomes a balanced tree of parenthesised pairs; each term is copied as written, with the
    // chains inside its parentheses regrouped alike.
    CString Level(size_t b, size_t e) const
    {
        // A parenthesised group lying wholly inside the range is skipped whole, so only the ORs of
        // this level split it.
        std::vector<size_t> ors;
        for (size_t i = b; i < e; ++i) {
            if (IsSymbol(i, "(") && m_match[i] > i && m_match[i] < e)
                i = m_match[i];
            else if (m_tokens[i].kind == Token::word && m_tokens[i].value == "OR")
                ors.push_back(i);
        }
        // ors.size() + 1 is the number of terms. For example, 63 ORs make 64 terms, which are
        // regrouped; 62 ORs make 63 terms, which are copied.
        if (ors.size() + 1 < kLongOrChain)
            return Copy(b, e);
        std::vector<std::pair<size_t, size_t>> terms;
        size_t from = b;
        for (size_t at : ors) {
            terms.emplace_back(from, at);
            from = at + 1;
        }
        terms.emplace_back(from, e);
        return Balanced(terms, 0, terms.size());
    }

private:
    // Chains of this many terms or more are regrouped; a tree of n terms is about log2(n) deep.
    static constexpr size_t kLongOrChain = 64;

    bool IsSymbol(size_t i, const char* symbol) const
    {
        return m_tokens[i].kind == Token::symbol && m_tokens[i].value == symbol;
    }

    // Each range is split in half, so four terms give "(((t0) OR (t1)) OR ((t2) OR (t3)))".
    CString Balanced(const std::vector<std::pair<size_t, size_t>>& terms, size_t first, size_t last) const
    {
        // Parenthesising each term keeps an AND inside it bound to that term after the rewrite.
        if (last - first == 1)
            return "(" + Copy(terms[first].first, terms[first].second) + ")";
        const size_t middle = first + (last - first) / 2;
        return "(" + Balanced(terms, first, middle) + " OR " + Balanced(terms, middle, last) + ")";
    }

    // The text of the tokens [b, e) as written, the levels inside its parentheses regrouped.
    CString Copy(size_t b, size_t e) const
    {
        // An empty range gives an empty text, so e - 1 is never read below b.
        if (b >= e)
            return CString();
        CString text;
        int pos = m_tokens[b].from;
        for (size_t i = b; i < e; ++i) {
            // Only a group with content whose closing parenthesis lies inside the range is
            // descended into; any other group is copied as written.
            if (!IsSymbol(i, "(") || m_match[i] <= i + 1 || m_match[i] >= e)
                continue;
            const size_t close = m_match[i];
            // The text up to and including "(" is copied, then the regrouped inner level. Setting
            // pos to the ")" makes it part of the next copy.
            text += m_sql.Mid(pos, m_tokens[i].to - pos) + Level(i + 1, close);
            pos = m_tokens[close].from;
            // Setting i to close - 1 lets the loop's increment land on the ")", skipping the
            // tokens already regrouped.
            i = close - 1;
        }
        return text + m_sql.Mid(pos, m_tokens[e - 1].to - pos);
    }

    // These are references, so the statement and the token vector must outlive the regrouper, as
    // the locals in RegroupLongOrChains do.
    const CString& m_sql;
    const std::vector<Token>& m_tokens;
    std::vector<size_t> m_match;
};

} // namespace

CString RegroupLongOrChains(const CString& statement, BOOL backslashEscapes)
{
    std::vector<Token> tokens;
    try {
        tokens = Tokenize(statement, backslashEscapes);
    } catch (Refusal&) {
        // A text that cannot be tokenized is returned as it came.
        return statement;
    }
    size_t where = 0;
    while (where < tokens.size() && !(tokens[where].kind == Token::word && tokens[where].value == "WHERE"))
        ++where;
    // If there is no WHERE, or nothing but the end token after it, the statement is returned
    // unchanged.
    if (where + 2 >= tokens.size())
        return statement;
    const size_t last = tokens.size() - 1;   // the end token
    const CRegrouper regrouper(statement, tokens);
    const CString condition = regrouper.Level(where + 1, last);
    // The text before the first condition token and after the last real token, including trailing
    // blanks, is kept as written.
    return statement.Left(tokens[where + 1].from) + condition + statement.Mid(tokens[last - 1].to);
}

// Only the exact shape DELETE FROM <table>, two blanks, WHERE UWI = '<uwi>' AND ((ID = '<id>') OR
// (ID = '<id>') ...) is handled. Each (ID = '') becomes (ID = '' OR ID IS NULL). Any deviation, or
// the absence of an empty ID, returns the statement unchanged.
CString OlderSurveyStatementMatchesNull(const CString& statement, BOOL backslashEscapes)
{
    const std::string_view sql = statement.str();
    const std::string_view head = "DELETE FROM ";
    const std::string_view well = "  WHERE UWI = ";
    const std::string_view list = " AND (";
    const std::string_view term = "(ID = ";
    const std::string_view orTerm = " OR ";
    // The end of the text literal at `open`, npos where none begins there.
    auto literalEnd = [&](size_t open) {
        return open < sql.size() && sql[open] == '\'' ? AfxSqlLiteralEnd(sql, open, backslashEscapes)
                                                      : std::string_view::npos;
    };
    if (!sql.starts_with(head))
        return statement;
    const size_t wellAt = sql.find(well, head.size());
    // The table name must be non-empty and hold no blank.
    if (wellAt == std::string_view::npos || wellAt == head.size() ||
        sql.substr(head.size(), wellAt - head.size()).find(' ') != std::string_view::npos)
        return statement;
    const size_t uwiEnd = literalEnd(wellAt + well.size());
    if (uwiEnd == std::string_view::npos || !sql.substr(uwiEnd + 1).starts_with(list))
        return statement;
    size_t at = uwiEnd + 1 + list.size();
    std::string widened(sql.substr(0, at));
    bool changed = false;
    while (sql.substr(at).starts_with(term)) {
        const size_t open = at + term.size();
        const size_t end = literalEnd(open);
        if (end == std::string_view::npos || end + 1 >= sql.size() || sql[end + 1] != ')')
            return statement;
        // An end right after the opening quote means the literal is empty ('').
        if (end == open + 1) {
            widened += "(ID = '' OR ID IS NULL)";
            changed = true;
        } else {
            widened += sql.substr(at, end + 2 - at);
        }
        at = end + 2;
        // The list must close exactly at the end of the statement; any text after the ")" leaves
        // the statement unchanged.
        if (sql.substr(at) == ")")
            return changed ? CString(widened + ")") : statement;
        if (!sql.substr(at).starts_with(orTerm))
            return statement;
        widened += orTerm;
        at += orTerm.size();
    }
    // The loop ends here only when the text at this point is not an "(ID = " term, for example an
    // empty list " AND ()".
    return statement;
}
