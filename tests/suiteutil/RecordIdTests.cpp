// The ID counter file: the increment with every other byte kept, the records that are refused
// unchanged, and a counter file held by another caller.
#include "suiteutil/RecordId.h"

#include "platform/core/File.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/suiteutil/SuiteTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using suite_test::ReadBytes;
using suite_test::ScopedFolder;
using suite_test::WriteBytes;

// A record of the counter file around its running number; the kept parts hold zero bytes.
std::string Record(const std::string& number)
{
    return std::string("HDR\0\0\x01\x7f\xe9 |", 10) + "CAL001" + number + std::string("\0TRAIL\r\n\0\xff.", 10);
}

class RecordIdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        m_cwd = cwd;
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    }
    void TearDown() override { EXPECT_EQ(chdir(m_cwd.c_str()), 0); }

    ScopedFolder folder;
    std::string counter = folder.File(RECORD_ID_FILE);
    CScriptedUiDriver driver;   // any message box would fail the test: none is expected

private:
    std::string m_cwd;
};

TEST_F(RecordIdTest, IncrementsTheRunningNumberAndKeepsEveryOtherByte)
{
    WriteBytes(counter, Record("00000000000041") + "beyond the record");
    CString id = "unset";
    ASSERT_TRUE(NextRecordID(&id));
    EXPECT_STREQ(id, "CAL00100000000000042");
    EXPECT_EQ(ReadBytes(counter), Record("00000000000042") + "beyond the record");

    ASSERT_TRUE(NextRecordID(&id));
    EXPECT_STREQ(id, "CAL00100000000000043");

    WriteBytes(counter, Record("   99999999998"));   // leading blanks read as part of the number
    ASSERT_TRUE(NextRecordID(&id));
    EXPECT_STREQ(id, "CAL00100099999999999");
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(RecordIdTest, RefusedRecordsStayUnchanged)
{
    const std::string cases[] = {
        Record("00000000000041").substr(0, 39),
        Record("0000000000004X"),
        Record("              "),
        Record("-0000000000041"),
        Record("99999999999999"),
    };
    for (const std::string& content : cases) {
        SCOPED_TRACE(content);
        WriteBytes(counter, content);
        CString id = "unset";
        EXPECT_FALSE(NextRecordID(&id));
        EXPECT_STREQ(id, "unset");
        EXPECT_EQ(ReadBytes(counter), content);
    }
    EXPECT_TRUE(driver.Boxes().empty());
}

TEST_F(RecordIdTest, MissingOrHeldFileGivesFalseAtOnce)
{
    CString id = "unset";
    EXPECT_FALSE(NextRecordID(&id));
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});   // never created

    WriteBytes(counter, Record("00000000000041"));
    {
        CFile holder;
        ASSERT_TRUE(holder.Open(counter.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
        EXPECT_FALSE(NextRecordID(&id));
        EXPECT_STREQ(id, "unset");
    }
    EXPECT_EQ(ReadBytes(counter), Record("00000000000041"));
    EXPECT_TRUE(NextRecordID(&id));   // free again once the holder closed it
    EXPECT_TRUE(driver.Boxes().empty());
}

// A write that fails (here: the process may not write past byte 20) is reported in a box.
TEST_F(RecordIdTest, FileErrorIsReportedInABox)
{
    WriteBytes(counter, Record("00000000000041"));
    struct rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = previous;
    small.rlim_cur = 20;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    driver.ExpectBox("File Exception during ID generation.", IDOK);
    CString id = "unset";
    const BOOL result = NextRecordID(&id);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result);
    EXPECT_STREQ(id, "unset");
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

} // namespace
