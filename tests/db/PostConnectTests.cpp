// The post-connect check on real databases: a database without its setup row or of another
// data-model version is refused with the system's texts, through the scripted message boxes, and
// the program is told to end.
#include "db/Connection.h"
#include "db/PostConnect.h"
#include "recordsets/SystemSets.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

namespace {

class PostConnectTest : public xfer_test::DatabaseTest {
protected:
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        CSystemSetupSet setup(nullptr);
        CreateTable(Db(), setup);
        AfxResetQuit();
    }
    void TearDown() override
    {
        AfxResetQuit();
        DatabaseTest::TearDown();
    }
};

TEST_P(PostConnectTest, RefusesADatabaseWithoutSetupOrOfAnotherVersion)
{
    struct Case {
        const char* version;   // NULL: no setup row
        const char* text;      // NULL: accepted
    };
    const Case cases[] = {
        {nullptr, "Missing Database Setup."},
        {"2017", "Failed to access 2017 Database from 2018 Application.\nPlease update your Database"},
        {"", "Failed to access  Database from 2018 Application.\nPlease update your Database"},
        {" 2018", "Failed to access  2018 Database from 2018 Application.\nPlease update your Database"},
        {"2018 ", "Failed to access 2018  Database from 2018 Application.\nPlease update your Database"},
        {"2018", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "no row");
        Execute({"DELETE FROM ZQ_SYSTEM_SETUP"});
        if (c.version) {
            CSystemSetupSet setup(&Db());
            ASSERT_TRUE(setup.Open(CRecordset::snapshot));
            setup.AddNew();
            setup.m_ZQDM_VERSION_NO = c.version;
            setup.m_MEASURE_UNITS = "METRIC";
            setup.Update();
        }
        CScriptedUiDriver driver;
        if (c.text)
            driver.ExpectBox(c.text, IDOK);
        EXPECT_EQ(CheckDatabaseAccess(&Db()), c.text ? FALSE : TRUE);
        EXPECT_EQ(AfxIsQuitPosted(), c.text ? TRUE : FALSE);
        EXPECT_EQ(driver.Unused(), "");
        // The read that waits for a database another program holds shows that it waits.
        EXPECT_EQ(driver.GetWaitCursorCount(), 1);
        EXPECT_EQ(driver.GetWaitCursorDepth(), 0);
        if (c.text) {
            ASSERT_EQ(driver.Boxes().size(), 1u);
            EXPECT_EQ(driver.Boxes()[0].caption, "Security Error");
            EXPECT_EQ(driver.Boxes()[0].type, static_cast<UINT>(MB_ICONSTOP | MB_TASKMODAL));
            EXPECT_EQ(driver.Boxes()[0].owner, nullptr);
        } else {
            EXPECT_TRUE(driver.Boxes().empty());
        }
        AfxResetQuit();
    }
}

// While a check runs (its box is open) a second check answers TRUE at once; without a connection
// the setup is missing; a missing setup table is the caller's database error.
TEST_P(PostConnectTest, ReentryNoConnectionAndMissingTable)
{
    class CReenteringDriver : public CScriptedUiDriver {
    public:
        explicit CReenteringDriver(CDatabase* db) : m_db(db) {}
        int MessageBox(HWND owner, const CString& text, const CString& caption, UINT type) override
        {
            m_nested = CheckDatabaseAccess(m_db);
            return CScriptedUiDriver::MessageBox(owner, text, caption, type);
        }
        CDatabase* m_db;
        BOOL m_nested = FALSE;
    };
    {
        CReenteringDriver driver(&Db());
        driver.AnswerBox(IDOK);
        EXPECT_FALSE(CheckDatabaseAccess(&Db()));
        EXPECT_TRUE(driver.m_nested);
        EXPECT_EQ(driver.Boxes().size(), 1u);
    }
    {
        // Without a connection the setup cannot be read.
        CScriptedUiDriver driver;
        driver.ExpectBox("Missing Database Setup.", IDOK);
        EXPECT_FALSE(CheckDatabaseAccess(nullptr));
        EXPECT_TRUE(AfxIsQuitPosted());
        EXPECT_EQ(driver.Unused(), "");
        AfxResetQuit();
    }
    Execute({"DROP TABLE ZQ_SYSTEM_SETUP"});
    CScriptedUiDriver driver;
    EXPECT_THROW(CheckDatabaseAccess(&Db()), CDBException);
    EXPECT_TRUE(driver.Boxes().empty());
    // The mark is cleared after the exception: the next check runs again.
    driver.AnswerBox(IDOK);
    CSystemSetupSet setup(nullptr);
    CreateTable(Db(), setup);
    EXPECT_FALSE(CheckDatabaseAccess(&Db()));
    EXPECT_EQ(driver.Boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Databases, PostConnectTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
