// Texts from a file against a PostgreSQL database whose default reads a backslash in a literal as
// an escape (standard_conforming_strings off, as ALTER DATABASE or ALTER ROLE can set it): the
// connection turns the standard rule back on, so a backslash can neither end a delete
// statement's literal early nor split a key filter into two statements.
#include "TableSectionSupport.h"

#include <cstdlib>

namespace {

using namespace section_test;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

class LiteralRulesTest : public SectionTest {
protected:
    void SetUp() override
    {
        if (!xfer_test::IsAvailable(xfer_test::DatabaseKind::PostgreSQL))
            GTEST_SKIP() << "PostgreSQL is not set up here (XFER_TEST_PG_DSN); run scripts/test";
        const std::string base = "ODBC;DSN=" + Env("XFER_TEST_PG_DSN") + ";UID=" + Env("XFER_TEST_PG_UID") +
                                 ";PWD=" + Env("XFER_TEST_PG_PWD") + ";";
        m_name = xfer_test::UniqueName("xfer_escapes");
        m_admin.Open(nullptr, FALSE, FALSE, CString(base));
        m_admin.ExecuteSQL(CString("CREATE DATABASE " + m_name));
        m_admin.ExecuteSQL(CString("ALTER DATABASE " + m_name + " SET standard_conforming_strings TO off"));
        m_db = std::make_unique<CDynaDatabase>();
        m_db->Open(nullptr, FALSE, FALSE, CString(base + "Database=" + m_name + ";"));
        CreateSampleTable(Db());
        CreateSampleTable(Db(), "ZQ_XFER_OTHER");
    }
    void TearDown() override
    {
        SectionTest::TearDown();
        if (!m_name.empty())
            m_admin.ExecuteSQL(CString("DROP DATABASE IF EXISTS " + m_name + " WITH (FORCE)"));
    }

    CDatabase m_admin;
    std::string m_name;
};

TEST_P(LiteralRulesTest, BackslashesNeitherEndLiteralsNorSplitStatements)
{
    AddRow(Db(), {"W1", "1", "", "kept", std::nullopt, std::nullopt});
    AddRow(Db(), {"W1", "2", "", "kept", std::nullopt, std::nullopt}, "ZQ_XFER_OTHER");
    const std::vector<std::string> other = ReadRows(Db(), "", "ZQ_XFER_OTHER");
    const std::string uwi = "\\' OR 1=1; DELETE FROM ZQ_XFER_OTHER; --";
    // The delete statement's literal, then the key filter of an update record.
    const std::string attacks[] = {
        CBytes().Header("ZQ_XFER_SAMPLE",
                        "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1' AND (NOTE = 'x\\' OR NOTE = '; DELETE FROM "
                        "ZQ_XFER_OTHER; --')",
                        "INSERT", 0).Text("[END]").str(),
        CBytes().Header("ZQ_XFER_SAMPLE", "DELETE", "UPDATE", 1).Row(uwi, "1", "", "new").Text("[END]").str(),
    };
    for (const std::string& attack : attacks) {
        CStreamFile stream;
        stream.SetBytes(attack);
        CString error;
        EXPECT_TRUE(ImportStream(stream, Db(), &error)) << error.GetString();
        EXPECT_EQ(ReadRows(Db(), "", "ZQ_XFER_OTHER"), other);
    }
    EXPECT_EQ(ReadRows(Db()), (std::vector<std::string>{"W1|1||kept|NULL|NULL", uwi + "|1||new|NULL|NULL"}));
}

std::vector<xfer_test::DatabaseCase> PostgreSQLCases()
{
    std::vector<xfer_test::DatabaseCase> cases;
    for (const xfer_test::DatabaseCase& c : xfer_test::AllDatabaseCases())
        if (c.kind == xfer_test::DatabaseKind::PostgreSQL)
            cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Databases, LiteralRulesTest, ::testing::ValuesIn(PostgreSQLCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
