#include "OsTestSupport.h"

#include "platform/os/TempFolder.h"

#include <cstdlib>
#include <unistd.h>

using TempFolderTest = ScratchTest;

TEST_F(TempFolderTest, TempPathIsTmpdirWhenItNamesAFolderElseTmp)
{
    std::string dir = m_scratch.GetPath().str();
    ASSERT_EQ(setenv("TMPDIR", dir.c_str(), 1), 0);
    EXPECT_EQ(AfxGetTempPath(), dir + "/");
    ASSERT_EQ(setenv("TMPDIR", (dir + "/").c_str(), 1), 0);
    EXPECT_EQ(AfxGetTempPath(), dir + "/");
    ASSERT_EQ(setenv("TMPDIR", (dir + "/missing").c_str(), 1), 0);
    EXPECT_EQ(AfxGetTempPath(), "/tmp/");
    ASSERT_EQ(setenv("TMPDIR", "", 1), 0);
    EXPECT_EQ(AfxGetTempPath(), "/tmp/");
    ASSERT_EQ(unsetenv("TMPDIR"), 0);
    EXPECT_EQ(AfxGetTempPath(), "/tmp/");
}

TEST_F(TempFolderTest, PrivateFoldersAreUniqueOwnerOnlyAndRemovedWithTheirContents)
{
    ASSERT_EQ(setenv("TMPDIR", m_scratch.GetPath().str().c_str(), 1), 0);
    MakeFile("outside", "stays");
    std::string first;
    {
        CTempFolder a, b;
        ASSERT_TRUE(a.Create());
        ASSERT_TRUE(b.Create());
        first = a.GetPath().str();
        EXPECT_NE(first, b.GetPath().str());
        EXPECT_EQ(first.rfind(m_scratch.GetPath().str() + "/ombra.", 0), 0u) << first;
        struct stat st;
        ASSERT_EQ(stat(first.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        std::ofstream(first + "/ombralog.dat") << "stream";
        ASSERT_EQ(mkdir((first + "/sub").c_str(), 0700), 0);
        std::ofstream(first + "/sub/x") << "x";
        ASSERT_EQ(symlink(At("outside").c_str(), (first + "/link").c_str()), 0);
    }
    EXPECT_FALSE(Exists(first));
    EXPECT_EQ(Content(At("outside")), "stays");            // a link inside is removed, not followed
    unsetenv("TMPDIR");
}

TEST_F(TempFolderTest, RemoveAndRecreate)
{
    CTempFolder t;
    EXPECT_FALSE(t.IsCreated());
    t.Remove();                                            // nothing created: nothing happens
    ASSERT_TRUE(t.Create("x."));
    std::string first = t.GetPath().str();
    ASSERT_TRUE(t.Create("x."));                           // the first one goes
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(t.GetPath().str()));
    t.Remove();
    EXPECT_FALSE(t.IsCreated());
    EXPECT_TRUE(t.GetPath().IsEmpty());
}
