// CDynaDatabase, CDynaRecordset and CDataSource on real databases and real ODBC ini files.
#include "db/Connection.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tests/support/TestDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace xfer_test;

namespace {

// Data sources of odd shapes, added to a private copy of the user data-source file before any
// ODBC call of this program: one with an empty driver line and no description, one with a name longer than 31
// characters and one whose driver text is longer than 254.
const std::string kLongName = "XT_A_DATA_SOURCE_NAME_LONGER_THAN_THIRTY_ONE";
const std::string kLongDriver(300, 'D');

// Registered as a global environment, so SetUp runs once before any test and TearDown after all of
// them. SetUp writes a copy of the current user data-source file with three extra sections and
// points ODBCINI at that copy.
class OddDataSources : public ::testing::Environment {
public:
    void SetUp() override
    {
        // With ODBCINI unset, nothing is read and the copy holds only the three added sections.
        const char* current = std::getenv("ODBCINI");
        std::stringstream existing;
        if (current != nullptr)
            existing << std::ifstream(current).rdbuf();
        m_path = ScratchFolder() + "/" + UniqueName("odbc") + ".ini";
        std::ofstream out(m_path);
        // The leading newline starts the first added section on its own line, even when the copied
        // text has no final newline.
        out << existing.str() << "\n[XT_NO_DRIVER]\nDriver=\n\n[" << kLongName
            << "]\nDriver=SQLite3\n\n[XT_LONG_DRIVER]\nDriver=" << kLongDriver << "\n";
        // Closing flushes the file before ODBCINI names it, so the driver manager never reads a
        // partly written file.
        out.close();
        setenv("ODBCINI", m_path.c_str(), 1);
    }
    void TearDown() override { std::remove(m_path.c_str()); }

private:
    std::string m_path;
};

// The test framework takes ownership of the environment; the pointer only forces registration
// during static initialisation, before the tests run.
const auto* const g_oddDataSources = ::testing::AddGlobalTestEnvironment(new OddDataSources);

// MakeConnection makes the base fixture's Db() a CDynaDatabase, which is what lets Dyna() downcast
// with static_cast.
class DynaConnectionTest : public DatabaseTest {
protected:
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }
    CDynaDatabase& Dyna() { return static_cast<CDynaDatabase&>(Db()); }
};

TEST_P(DynaConnectionTest, SafeExecuteSQLShowsTheErrorUnlessQuiet)
{
    EXPECT_TRUE(Dyna().m_bUseDynaset);
    // Records every message box instead of showing it and answers each one from a queue of
    // scripted replies.
    CScriptedUiDriver driver;
    EXPECT_TRUE(Dyna().SafeExecuteSQL("CREATE TABLE XT_ONE (NAME VARCHAR(20))", FALSE));
    EXPECT_TRUE(Dyna().SafeExecuteSQL("DELETE FROM XT_ONE WHERE NAME = 'none'", FALSE));
    EXPECT_FALSE(Dyna().SafeExecuteSQL("DELETE FROM XT_NO_SUCH_TABLE", TRUE));
    EXPECT_TRUE(driver.Boxes().empty());

    // The expected box text is built from the exception that ExecuteSQL throws for the same
    // failing statement.
    CString expected;
    try {
        Dyna().ExecuteSQL("DELETE FROM XT_NO_SUCH_TABLE");
    } catch (CDBException& e) {
        expected = e.m_strError + "\n" + e.m_strStateNativeOrigin;
    }
    // Queues the answer for the single box that the next failing call shows.
    driver.AnswerBox(IDOK);
    EXPECT_FALSE(Dyna().SafeExecuteSQL("DELETE FROM XT_NO_SUCH_TABLE", FALSE));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    const CScriptedUiDriver::Box& box = driver.Boxes()[0];
    EXPECT_EQ(box.text, expected);
    // The state and native-error part comes after the newline, so a match at any index of 0 or
    // more proves it is there.
    EXPECT_GE(box.text.Find("\nState:"), 0);
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.type & 0xFF, static_cast<UINT>(MB_OK));
    EXPECT_EQ(box.owner, nullptr);
}

TEST_P(DynaConnectionTest, RecordSetsOpenThroughTheLayer)
{
    Execute({"CREATE TABLE XT_ONE (NAME VARCHAR(20))", "INSERT INTO XT_ONE (NAME) VALUES ('a')"});
    // The local recordset binds the NAME column to m_name; its default SQL is the bare table name.
    class COneSet : public CDynaRecordset {
    public:
        explicit COneSet(CDatabase* db) : CDynaRecordset(db) {}
        CString GetDefaultSQL() override { return "XT_ONE"; }
        void DoFieldExchange(CFieldExchange* pFX) override { RFX_Text(pFX, "NAME", m_name, 20); }
        CString m_name;
    } set(&Db());
    // Open fetches the first row, so m_name holds the one inserted value.
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    EXPECT_TRUE(set.IsKindOf(RUNTIME_CLASS(CRecordset)));
    EXPECT_STREQ(set.m_name, "a");
    EXPECT_EQ(set.GetOpenType(), static_cast<UINT>(CRecordset::snapshot));
}

// One instance of each test per database kind, named by DatabaseCaseName.
INSTANTIATE_TEST_SUITE_P(Databases, DynaConnectionTest, ::testing::ValuesIn(DatabaseKindCases()), DatabaseCaseName);

TEST(DataSourceTest, ListsEveryDataSourceAsNameAndDriver)
{
    // The test script sets this variable when it provides the private SQLite data source.
    if (std::getenv("XFER_TEST_SQLITE_DSN") == nullptr)
        GTEST_SKIP() << "no private data sources here; run scripts/test";
    CDataSource source;
    ASSERT_NE(source.m_henv, nullptr);
    std::vector<CString> entries;
    CString entry;
    // Each entry has the form "name (driver)"; the loop stops at the first FALSE.
    for (BOOL more = source.GetFirstDataSource(entry); more; more = source.GetNextDataSource(entry))
        entries.push_back(entry);
    // The entry stays as it was once the list is exhausted.
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entry, entries.back());
    auto listed = [&](const CString& wanted) {
        return std::find(entries.begin(), entries.end(), wanted) != entries.end();
    };
    EXPECT_TRUE(listed(CString(std::getenv("XFER_TEST_SQLITE_DSN")) + " (SQLite3)"));
    EXPECT_TRUE(listed("XT_NO_DRIVER ()"));
    // Names keep their first 31 characters.
    EXPECT_TRUE(listed(CString(kLongName.substr(0, 31)) + " (SQLite3)"));
    EXPECT_TRUE(listed("XT_LONG_DRIVER (" + CString(kLongDriver.substr(0, 254)) + ")"));
    // The data source's own Description= line.
    EXPECT_STREQ(AfxGetDataSourceDescription(std::getenv("XFER_TEST_SQLITE_DSN")),
                 "ZQGEOLOGY test database (SQLite)");
    // The section has no Description= line, so the description is empty.
    EXPECT_STREQ(AfxGetDataSourceDescription("XT_NO_DRIVER"), "");
}

} // namespace
