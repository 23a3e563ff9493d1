// One running copy: a second copy asks the first to bring its Import or Export dialog forward and
// ends; while the first shows only its Connect dialog, the second starts normally. The first copy
// is a real second process (the test helper).
#include "tests/app/AppTestSupport.h"

#include "platform/os/SingleInstance.h"
#include "platform/ui/DialogTemplate.h"

#include <array>
#include <cstdio>
#include <fstream>

using namespace app_test;

namespace {

// The helper holding the lock in `folder`, showing `dialog`; ends when the test is done with it.
class CFirstCopy {
public:
    CFirstCopy(const std::string& folder, const char* dialog) : m_folder(folder)
    {
        std::string command = std::string(XFER_APP_TEST_HELPER) + " hold '" + folder + "' " + dialog;
        m_pipe = popen(command.c_str(), "r");
    }
    ~CFirstCopy()
    {
        if (m_pipe)
            Finish();
    }
    // Waits for the line the copy prints once it shows its dialog.
    bool WaitReady()
    {
        std::array<char, 512> line{};
        while (m_pipe && fgets(line.data(), static_cast<int>(line.size()), m_pipe)) {
            if (std::string(line.data()) == "READY\n")
                return true;
            m_output += line.data();
        }
        return false;
    }
    // Tells the copy to end and returns what else it printed.
    std::string Finish()
    {
        std::ofstream(m_folder + "/stop").put('x');
        std::array<char, 512> line{};
        while (fgets(line.data(), static_cast<int>(line.size()), m_pipe))
            m_output += line.data();
        m_status = pclose(m_pipe);
        m_pipe = nullptr;
        return m_output;
    }
    int Status() const { return m_status; }

private:
    std::string m_folder;
    FILE* m_pipe = nullptr;
    std::string m_output;
    int m_status = -1;
};

TEST_F(AppTest, ASecondCopyRaisesTheFirstCopysDialogAndEnds)
{
    struct Case {
        const char* dialog;
        bool secondStarts;
        const char* raised;
    };
    const Case cases[] = {
        {"export", false, "RAISED Ombra*Log Data Transfer: Export V2018\n"},
        {"import", false, "RAISED Ombra*Log Data Transfer: Import V2018\n"},
        {"connect", true, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        std::string folder = m_folder.Path("lock" + std::to_string(++n));
        CFirstCopy first(folder, c.dialog);
        ASSERT_TRUE(first.WaitReady());
        CImpExpApp second;
        second.m_strInstanceFolder = folder.c_str();
        EXPECT_EQ(second.CheckSingleInstance() != FALSE, c.secondStarts);
        EXPECT_EQ(first.Finish(), c.raised);
        EXPECT_EQ(first.Status(), 0);
    }
}

TEST(SingleInstanceTest, TheLockMarksRunningCopiesUntilTheyEnd)
{
    TempFolder folder;
    std::string path = folder.Path("run");
    BOOL asked = FALSE;
    {
        CSingleInstance first("XferTestLock", path.c_str());
        EXPECT_FALSE(first.Claim([&](const CString& caption) {
            asked = caption == "shown";
            return asked;
        }));
        CSingleInstance second("XferTestLock", path.c_str());
        EXPECT_TRUE(second.Claim(nullptr));
        EXPECT_TRUE(second.AskToRaise("shown"));
        EXPECT_TRUE(asked);
        EXPECT_FALSE(second.AskToRaise("not shown"));
        // The folder is the user's own.
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    // Both ended: the next copy is the first again, and no socket is left.
    CSingleInstance next("XferTestLock", path.c_str());
    EXPECT_FALSE(next.Claim(nullptr));
    EXPECT_FALSE(next.AskToRaise("shown"));
}

TEST(SingleInstanceTest, AFolderOpenToOthersIsNotUsed)
{
    TempFolder folder;
    std::string path = folder.Path("open");
    mkdir(path.c_str(), 0777);
    chmod(path.c_str(), 0777);
    CSingleInstance copy("XferTestLock", path.c_str());
    EXPECT_FALSE(copy.Claim(nullptr));
    struct stat st {};
    EXPECT_NE(stat((path + "/XferTestLock.lock").c_str(), &st), 0);
}

} // namespace
