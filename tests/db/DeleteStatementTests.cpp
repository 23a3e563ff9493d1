// The check of delete statements read from export files: the markers, the statements this
// system writes (all forms of its filters), and what a hostile or damaged file could carry.
#include "db/DeleteStatement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using Action = DeleteStatementAction;

TEST(DeleteStatementTest, MarkersAndTheSystemsOwnStatementsPass)
{
    struct Case {
        const char* table;
        const char* statement;
        Action expected;
    };
    const Case cases[] = {
        {"ZQ_WELL", "", Action::None},
        {"ZQ_WELL", "  \t", Action::None},
        {"ZQ_WELL", "DELETE", Action::None},
        {"ZQ_SYMBOL", "[RETAIN]", Action::Retain},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL", Action::Execute},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W1'", Action::Execute},
        {"ZQ_WELL", "delete from zq_well where uwi = 'w1'", Action::Execute},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'O''Neil #1; --x /*y*/'", Action::Execute},
        {"ZQ_DIRECTIONAL_SURVEY",
         "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'U' AND ((ID = 'A') OR (ID = 'B'))", Action::Execute},
        {"ZQ_DIRECTIONAL_SURVEY", "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = ''", Action::Execute},
        {"ZQ_PERCENT_FILL", "DELETE FROM ZQ_PERCENT_FILL  WHERE LOG_ID = 'L 7'", Action::Execute},
        {"ZQ_LITH_INTERVAL",
         "DELETE FROM ZQ_LITH_INTERVAL WHERE UWI = 'W' AND ((TOP_DEPTH >= 100.00 AND TOP_DEPTH < 200.00) OR "
         "(TOP_DEPTH >= 300.00 AND TOP_DEPTH < 400.00))",
         Action::Execute},
        {"ZQ_LITH_INTERVAL", "DELETE FROM ZQ_LITH_INTERVAL WHERE UWI = 'W' ", Action::Execute},
        {"ZQ_RANGE_DATA",
         "DELETE FROM ZQ_RANGE_DATA WHERE UWI = 'W' AND (TOP_DEPTH BETWEEN 100.00 AND 200.00 OR TOP_DEPTH "
         "BETWEEN 300.00 AND 400.00)",
         Action::Execute},
        {"ZQ_DIGITAL_CURVE", "DELETE FROM ZQ_DIGITAL_CURVE WHERE UWI = 'W' AND ID IN ( 'GR', 'RHOB')",
         Action::Execute},
        {"ZQ_MORNING_REPORT",
         "DELETE FROM ZQ_MORNING_REPORT WHERE UWI = 'W' AND REPORT_DATE >= #Jan 01, 2005# AND REPORT_DATE <= "
         "#Feb 01, 2005#",
         Action::Execute},
        {"ZQ_MORNING_REPORT",
         "DELETE FROM ZQ_MORNING_REPORT WHERE UWI = 'W' AND REPORT_DATE  BETWEEN '01-Jan-2005' AND '01-Feb-2005'",
         Action::Execute},
        {"ZQ_RTF_ANNOTATION",
         "DELETE FROM ZQ_RTF_ANNOTATION WHERE UWI = 'W' AND GROUP_ID <> 'lithtext' AND ((TEXT_Y >= 1 AND "
         "TEXT_Y < 2))",
         Action::Execute},
        {"ZQ_RTF_ANNOTATION", "DELETE FROM ZQ_RTF_ANNOTATION WHERE UWI = 'W' AND GROUP_ID LIKE 'lithtext' ",
         Action::Execute},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE NOT (DEPTH = -5.5e2) AND NAME NOT LIKE 'x%' AND A NOT IN (1, .5)",
         Action::Execute},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE 1 = 2", Action::Execute},
        {"ZQ_DIRECTIONAL_SURVEY",
         "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'U' AND ((ID = 'A') OR (ID = '' OR ID IS NULL))",
         Action::Execute},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE uwi is not null AND (NAME IS NULL)", Action::Execute},
        {"ZQ_WELL", "DELETE\nFROM\tZQ_WELL\r\nWHERE(UWI='W1')OR(UWI<>'W2')", Action::Execute},
        // Known aliases and owner prefixes of the section's table.
        {"ZQ_ANNOTATION", "DELETE FROM ZQ_RTF_ANNOTATION WHERE UWI = 'W'", Action::Execute},
        {"OWNER.ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W'", Action::Execute},
        {"ZQ_LITH_CARB_TEX", "DELETE FROM ZQ_LITH_CARB_TEXTURE WHERE UWI = 'W'", Action::Execute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        CString reason;
        EXPECT_EQ(ValidateDeleteStatement(c.statement, c.table, &reason), c.expected) << reason.GetString();
    }
}

TEST(DeleteStatementTest, EverythingElseIsRefusedWithItsReason)
{
    struct Case {
        const char* table;
        const char* statement;
        const char* reason;   // a part of the reason
    };
    const Case cases[] = {
        {"ZQ_WELL", "DELETE FROM ZQ_FORMATION WHERE UWI = 'W'", "another table (ZQ_FORMATION)"},
        {"ZQ_RTF_ANNOTATION", "DELETE FROM ZQ_ANNOTATION WHERE UWI = 'W'", "another table (ZQ_ANNOTATION)"},
        {"ZQ_WELL", "DELETE FROM OWNER.ZQ_WELL", "another table (OWNER.ZQ_WELL)"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE ZQ_WELL_2.UWI = 'W'", "qualified column (ZQ_WELL_2.UWI)"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL; DROP TABLE ZQ_WELL", "second statement"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W';", "second statement"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI IN (SELECT UWI FROM ZQ_WELL_2)", "sub-query"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE Year(SPUD_DATE) = 2005", "function (YEAR)"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE EXISTS (UWI = 'W')", "function (EXISTS)"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W' -- rest", "comment"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL /* all */", "comment"},
        {"ZQ_WELL", "DROP TABLE ZQ_WELL", "not a DELETE FROM"},
        {"ZQ_WELL", "DELETE ZQ_WELL", "not a DELETE FROM"},
        {"ZQ_WELL", "UPDATE ZQ_WELL SET UWI = 'X'", "not a DELETE FROM"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W", "not closed"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE SPUD_DATE = #2005-01-01'; DROP#", "#date#"},
        // Hashes around no date reach the database as they are: there "--" starts a comment that
        // hides the opening apostrophe, and the literal's inside would run as SQL.
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = #1 --# OR UWI = '\n; DROP TABLE ZQ_FORMATION; --'", "#date#"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE SPUD_DATE = #Feb 30, 2005#", "#date#"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = \"W\"", "character '\"'"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W' OR", "the end of the statement"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE", "the end of the statement"},
        // IS [NOT] NULL after a column only.
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE 'W' IS NULL", "comparison expected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI IS 'W'", "NULL expected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI IS NOT UWI", "NULL expected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI IS NOT NULL NULL", "unexpected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = NULL", "a column or a value expected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE NULL IS NULL", "a column or a value expected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE (UWI = 'W'", "')' expected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W' AND 1", "comparison expected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE UWI = 'W' ZQ_FORMATION", "unexpected"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL W", "after the table name"},
        {"ZQ_WELL", "DELETE FROM ZQ_WELL WHERE A = B * 2", "character '*'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        CString reason;
        EXPECT_EQ(ValidateDeleteStatement(c.statement, c.table, &reason), Action::Refused);
        EXPECT_NE(reason.Find(c.reason), -1) << reason.GetString();
    }
    // Deep nesting is refused, not a stack overflow.
    CString deep = "DELETE FROM ZQ_WELL WHERE " + CString('(', 100000) + "A = 1" + CString(')', 100000);
    EXPECT_EQ(ValidateDeleteStatement(deep, "ZQ_WELL", nullptr), Action::Refused);
    CString negated = "DELETE FROM ZQ_WELL WHERE ";
    for (int i = 0; i < 100000; ++i)
        negated += "NOT ";
    EXPECT_EQ(ValidateDeleteStatement(negated + "A = 1", "ZQ_WELL", nullptr), Action::Refused);
}

TEST(DeleteStatementTest, LiteralsEndWhereTheServerEndsThemAndLengthIsBounded)
{
    // One text where a backslash is an ordinary character; where it escapes, the first literal
    // runs on to the second apostrophe and a second statement follows.
    const CString attack = "DELETE FROM ZQ_WELL WHERE UWI = 'W1\\' OR UWI = '; DELETE FROM ZQ_FORMATION; --'";
    CString reason;
    EXPECT_EQ(ValidateDeleteStatement(attack, "ZQ_WELL", &reason, FALSE), Action::Execute);
    EXPECT_EQ(ValidateDeleteStatement(attack, "ZQ_WELL", &reason, TRUE), Action::Refused);
    EXPECT_NE(reason.Find("second statement"), -1) << reason.GetString();

    CString longest = "DELETE FROM ZQ_WELL WHERE UWI = '" + CString('w', DELETE_STATEMENT_MAX_LENGTH - 34) + "'";
    ASSERT_EQ(longest.GetLength(), DELETE_STATEMENT_MAX_LENGTH);
    EXPECT_EQ(ValidateDeleteStatement(longest, "ZQ_WELL", nullptr), Action::Execute);
    EXPECT_EQ(ValidateDeleteStatement(longest + " ", "ZQ_WELL", &reason), Action::Refused);
    EXPECT_EQ(reason, "it is longer than 262144 characters");
}

TEST(DeleteStatementTest, TablesWithAUwiColumnKeepToTheFilesWell)
{
    CDeleteStatementWell well;
    well.m_bTableHasUWI = TRUE;
    well.m_arrUWIs = {"W1 ", "W1"};   // as the header carries it, as the import stores it
    well.m_arrLogIDs = {"L1"};
    struct Case {
        const char* statement;
        Action expected;
    };
    const Case cases[] = {
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1'", Action::Execute},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1 '", Action::Execute},
        // UWI = '' names no well: the statement removes nothing, beside any other term, unless
        // a term names the file's well.
        {"DELETE FROM ZQ_WELL_SECTION  WHERE UWI = ''", Action::None},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = '' AND TOP_DEPTH > 1", Action::None},
        {"DELETE FROM ZQ_WELL_SECTION WHERE TOP_DEPTH > 1 AND uwi='' AND (A = 1 OR B = 2)", Action::None},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = '' AND UWI = 'W2'", Action::None},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W2' AND UWI = ''", Action::None},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = '' AND UWI = 'W1'", Action::Execute},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = '' OR 1 = 1", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = '' OR UWI = 'W1'", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE (UWI = '')", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE (UWI = '' OR UWI = 'W2') AND 1 = 1", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = ' '", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE uwi = 'W1' AND (TOP_DEPTH BETWEEN 1 AND 2 OR TOP_DEPTH > 9)",
         Action::Execute},
        {"DELETE FROM ZQ_WELL_SECTION WHERE TOP_DEPTH > 1 AND UWI = 'W1'", Action::Execute},
        {"DELETE", Action::None},
        {"[RETAIN]", Action::Retain},
        // Beyond the well: another well, no well, an OR at the top, the well only inside a group.
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1' OR 1 = 1", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE 1 = 1 OR UWI = 'W1'", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W2'", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'w1'", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI <> 'W1'", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI LIKE 'W%'", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE TOP_DEPTH > 0", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE (UWI = 'W1' OR 1 = 1)", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE NOT UWI = 'W2' AND 1 = 1", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE PRJ_ID = 'L2'", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE PRJ_ID = ''", Action::Refused},
        // A table keyed by its well is not pinned by a log.
        {"DELETE FROM ZQ_WELL_SECTION WHERE PRJ_ID = 'L1'", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI IS NULL", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1' OR UWI IS NULL", Action::Refused},
        {"DELETE FROM ZQ_WELL_SECTION WHERE UWI = 'W1' AND (ID = '' OR ID IS NULL)", Action::Execute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        CString reason;
        EXPECT_EQ(ValidateDeleteStatement(c.statement, "ZQ_WELL_SECTION", &reason, FALSE, &well), c.expected)
            << reason.GetString();
    }
    // A file that names no well owns no row of an empty UWI either.
    well.m_arrUWIs = {""};
    for (const auto& [statement, expected] : {std::pair{"DELETE FROM ZQ_T  WHERE UWI = ''", Action::None},
                                              std::pair{"DELETE FROM ZQ_T WHERE UWI = '' AND ID = 'x'", Action::None},
                                              std::pair{"DELETE FROM ZQ_T WHERE UWI = 'W1'", Action::Refused}}) {
        SCOPED_TRACE(statement);
        EXPECT_EQ(ValidateDeleteStatement(statement, "ZQ_T", nullptr, FALSE, &well), expected);
    }
    // An apostrophe in the well's UWI is compared as the server reads the literal.
    well.m_arrUWIs = {"O'Brien\\1"};
    EXPECT_EQ(ValidateDeleteStatement("DELETE FROM ZQ_T WHERE UWI = 'O''Brien\\1'", "ZQ_T", nullptr, FALSE, &well),
              Action::Execute);
    EXPECT_EQ(ValidateDeleteStatement("DELETE FROM ZQ_T WHERE UWI = 'O''Brien\\\\1'", "ZQ_T", nullptr, TRUE, &well),
              Action::Execute);
    // A table without a UWI column (a shared library) keeps the general rule.
    well.m_bTableHasUWI = FALSE;
    EXPECT_EQ(ValidateDeleteStatement("DELETE FROM ZQ_SYMBOL WHERE CATEGORY = 'x' OR 1 = 1", "ZQ_SYMBOL", nullptr,
                                      FALSE, &well),
              Action::Execute);
}

TEST(DeleteStatementTest, TablesKeyedByALogKeepToTheFilesLogOfItsWell)
{
    // The log column of each kind of table.
    EXPECT_EQ(LogKeyColumn("ZQ_PROJECT", {"ID", "PRIMARY_UWI"}), "ID");
    EXPECT_EQ(LogKeyColumn("OWNER.ZQ_PROJECT", {"ID", "PRIMARY_UWI"}), "ID");
    EXPECT_EQ(LogKeyColumn("ZQ_LOG_LAYER", {"PRJ_ID", "UWI", "ID"}), "PRJ_ID");
    EXPECT_EQ(LogKeyColumn("ZQ_PERCENT_FILL", {"ID", "LOG_ID"}), "LOG_ID");
    EXPECT_EQ(LogKeyColumn("ZQ_LINKS", {"UWI", "LOG_ID"}), "");
    EXPECT_EQ(LogKeyColumn("ZQ_PERCENT_LAYER", {"ID", "UWI"}), "");
    EXPECT_EQ(LogKeyColumn("ZQ_SYMBOL", {"CATEGORY"}), "");

    CDeleteStatementWell well;
    well.m_arrUWIs = {"W1"};
    well.m_arrLogIDs = {"L1"};
    struct Case {
        const char* table;
        const char* column;
        bool hasUwi;
        const char* statement;
        Action expected;
        bool logOfOtherWell = false;
    };
    const Case cases[] = {
        {"ZQ_PROJECT", "ID", false, "DELETE FROM ZQ_PROJECT  WHERE ID = 'L1'", Action::Execute},
        {"ZQ_LOG_TRACK", "PRJ_ID", false, "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'L1' AND ID = 't'", Action::Execute},
        {"ZQ_PERCENT_FILL", "LOG_ID", false, "DELETE FROM ZQ_PERCENT_FILL  WHERE LOG_ID = 'L1'", Action::Execute},
        {"ZQ_LOG_LAYER", "PRJ_ID", true, "DELETE FROM ZQ_LOG_LAYER WHERE PRJ_ID = 'L1'", Action::Execute},
        // Every log, another log, another well's log, the well in place of the log.
        {"ZQ_LOG_TRACK", "PRJ_ID", false, "DELETE FROM ZQ_LOG_TRACK", Action::Refused},
        {"ZQ_LOG_TRACK", "PRJ_ID", false, "DELETE FROM ZQ_LOG_TRACK WHERE ID = 't'", Action::Refused},
        {"ZQ_LOG_TRACK", "PRJ_ID", false, "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'L2'", Action::Refused},
        {"ZQ_LOG_TRACK", "PRJ_ID", false, "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = ''", Action::Refused},
        // Logs compare as the server compares them: exactly, trailing blanks and letter case too.
        {"ZQ_LOG_TRACK", "PRJ_ID", false, "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'L1 '", Action::Refused},
        {"ZQ_LOG_TRACK", "PRJ_ID", false, "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'l1'", Action::Refused},
        {"ZQ_LOG_TRACK", "PRJ_ID", false, "DELETE FROM ZQ_LOG_TRACK WHERE PRJ_ID = 'L1' OR 1 = 1", Action::Refused},
        {"ZQ_PROJECT", "ID", false, "DELETE FROM ZQ_PROJECT WHERE PRIMARY_UWI = 'W2'", Action::Refused},
        {"ZQ_PROJECT", "ID", false, "DELETE FROM ZQ_PROJECT WHERE PRJ_ID = 'L1'", Action::Refused},
        {"ZQ_LOG_LAYER", "PRJ_ID", true, "DELETE FROM ZQ_LOG_LAYER WHERE UWI = 'W1'", Action::Refused},
        {"ZQ_LOG_LAYER", "PRJ_ID", true, "DELETE FROM ZQ_LOG_LAYER WHERE PRJ_ID = 'L1'", Action::Refused, true},
        {"ZQ_PERCENT_FILL", "LOG_ID", false, "DELETE FROM ZQ_PERCENT_FILL WHERE LOG_ID = 'L1'", Action::Refused, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        well.m_strLogColumn = c.column;
        well.m_bTableHasUWI = c.hasUwi;
        well.m_bLogOfOtherWell = c.logOfOtherWell;
        CString reason;
        EXPECT_EQ(ValidateDeleteStatement(c.statement, c.table, &reason, FALSE, &well), c.expected)
            << reason.GetString();
        if (c.logOfOtherWell) {
            EXPECT_EQ(reason, "the file's log belongs to another well");
        }
    }
}

// A long chain of conditions joined by OR comes back as a balanced tree of the same terms, which
// a server that limits how deeply an expression nests accepts; the statement still passes the
// check, and a statement without such a chain comes back as it is.
TEST(DeleteStatementTest, LongOrChainsAreRegroupedIntoAShallowTree)
{
    const CString head = "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'U' AND (";
    for (const CString& plain : {head + "(ID = 'A') OR (ID = 'B'))", CString("DELETE FROM ZQ_WELL"),
                                 CString("DELETE"), CString("DELETE FROM ZQ_WELL WHERE (UWI = 'W'")}) {
        EXPECT_STREQ(RegroupLongOrChains(plain, FALSE), plain);
    }

    for (int terms : {62, 63, 1000, 6000}) {   // and one more: ID IS NULL
        SCOPED_TRACE(terms);
        CString list;
        for (int i = 0; i < terms; ++i) {
            CString term;
            term.Format("(ID = 'S%d OR x')", i);   // an OR inside a text is no condition
            list += (i > 0 ? " OR " : "") + term;
        }
        const CString statement = head + list + " OR ID IS NULL) ";
        const CString regrouped = RegroupLongOrChains(statement, FALSE);
        EXPECT_EQ(ValidateDeleteStatement(regrouped, "ZQ_DIRECTIONAL_SURVEY", nullptr), Action::Execute);
        EXPECT_EQ(regrouped.Left(head.GetLength()), head);
        EXPECT_EQ(regrouped.Right(2), ") ");
        // Every term once, in order; nesting about log2 of the terms deep.
        int depth = 0, deepest = 0, found = 0, at = 0;
        for (int i = 0; i < regrouped.GetLength(); ++i) {
            if (regrouped[i] == '(')
                deepest = std::max(deepest, ++depth);
            else if (regrouped[i] == ')')
                --depth;
        }
        for (int i = 0; i < terms; ++i) {
            CString term;
            term.Format("ID = 'S%d OR x'", i);
            at = regrouped.Find(term, at);
            found += at >= 0 ? 1 : 0;
            if (at < 0)
                break;
        }
        EXPECT_EQ(found, terms);
        EXPECT_GT(regrouped.Find("ID IS NULL"), at);
        if (terms + 1 < 64)
            EXPECT_STREQ(regrouped, statement);
        else
            EXPECT_LE(deepest, 20);
    }
}

} // namespace

// An empty ID, as the survey statements of earlier versions wrote it, also finds a NULL one: the
// term (ID = '') is widened only in a statement of that writer's form, exactly; any other
// statement runs as written. The result still passes the check with the file's well.
TEST(DeleteStatementTest, AnEmptyIdOfTheOlderSurveyStatementAlsoMatchesNull)
{
    const CString head = "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'U' AND ";
    const struct {
        const char* condition;
        const char* widened;   // nullptr: as written
    } cases[] = {
        {"((ID = ''))", "((ID = '' OR ID IS NULL))"},
        {"((ID = 'A') OR (ID = '') OR (ID = 'B'))", "((ID = 'A') OR (ID = '' OR ID IS NULL) OR (ID = 'B'))"},
        {"((ID = 'O''Neil') OR (ID = ''))", "((ID = 'O''Neil') OR (ID = '' OR ID IS NULL))"},
        {"((ID = 'A') OR (ID = 'B'))", nullptr},
        // What the writer now writes.
        {"((ID = 'A') OR (ID = '' OR ID IS NULL))", nullptr},
        // Other forms: other spacing, letter case, terms or columns.
        {"ID = '' AND ID IS NULL", nullptr},
        {"((ID = '') OR (ID = '')) AND ID IS NULL", nullptr},
        {"((ID = '') AND (ID = 'A'))", nullptr},
        {"((ID = ''))  ", nullptr},
        {"((ID  = ''))", nullptr},
        {"((id = ''))", nullptr},
        {"(ID = '')", nullptr},
        {"ID = ''", nullptr},
        {"((ID = '') OR (TVD_ID = ''))", nullptr},
        {"((ID = '') OR (ID = 'A')", nullptr},
        {"((REMARK = '(ID = '''))", nullptr},
    };
    CDeleteStatementWell well;
    well.m_bTableHasUWI = TRUE;
    well.m_arrUWIs = {"U"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const CString statement = head + c.condition;
        const CString widened = OlderSurveyStatementMatchesNull(statement, FALSE);
        EXPECT_STREQ(widened, c.widened ? head + c.widened : statement);
        if (c.widened) {
            EXPECT_EQ(ValidateDeleteStatement(widened, "ZQ_DIRECTIONAL_SURVEY", nullptr, FALSE, &well), Action::Execute);
        }
    }
    // The head too must be the writer's: one blank before WHERE, another first term.
    for (const char* statement : {"DELETE FROM ZQ_DIRECTIONAL_SURVEY WHERE UWI = 'U' AND ((ID = ''))",
                                  "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'U' OR ((ID = ''))",
                                  "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE ID = '' AND ((ID = ''))",
                                  "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE UWI = ''",
                                  "delete from ZQ_DIRECTIONAL_SURVEY  WHERE UWI = 'U' AND ((ID = ''))"})
        EXPECT_STREQ(OlderSurveyStatementMatchesNull(statement, FALSE), statement);
}
