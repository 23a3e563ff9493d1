/*
 * Tests temporary-folder support: how the temp path is chosen from TMPDIR, that CTempFolder makes
 * distinct owner-only folders and removes them with everything inside, that Create on a created
 * object replaces its folder and Remove resets it, and that a Create clears folders left behind by
 * killed runs. Three of the tests point TMPDIR at the fixture's scratch folder, so every folder
 * they make lands where they can inspect it, and unset it when they finish. RemoveAndRecreate sets
 * nothing, so its folders go wherever AfxGetTempPath points at that moment.
 */
#include "OsTestSupport.h"

#include "platform/os/TempFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

using TempFolderTest = ScratchTest;

// The scratch folder exists, so it is taken whether or not TMPDIR ends with a slash, and both
// forms give one trailing slash. A missing folder, an empty value and an unset variable all fall
// back to /tmp/.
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
    // With TMPDIR on the scratch folder, the new folders' paths can be checked against it. The
    // file MakeFile puts beside them shows that removal does not reach outside.
    ASSERT_EQ(setenv("TMPDIR", m_scratch.GetPath().str().c_str(), 1), 0);
    MakeFile("outside", "stays");
    std::string first;
    {
        // Both objects go out of scope at the closing brace, and their destructors are what
        // removes the folders checked afterwards.
        CTempFolder a, b;
        ASSERT_TRUE(a.Create());
        ASSERT_TRUE(b.Create());
        first = a.GetPath().str();
        EXPECT_NE(first, b.GetPath().str());
        // rfind at position 0 is a prefix test: the path must start with the scratch folder
        // followed by the fixed folder prefix.
        EXPECT_EQ(first.rfind(m_scratch.GetPath().str() + "/ombra.", 0), 0u) << first;
        struct stat st;
        ASSERT_EQ(stat(first.c_str(), &st), 0);
        // Only the permission bits are compared: 0700 gives the owner everything and the group and
        // others nothing.
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        // A file, a nested folder with its own file and a symbolic link to a file outside make the
        // removal deal with depth and with links.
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
    // Create takes an optional name prefix; the other tests use the default one.
    ASSERT_TRUE(t.Create("x."));
    std::string first = t.GetPath().str();
    ASSERT_TRUE(t.Create("x."));                           // the first one goes
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(t.GetPath().str()));
    t.Remove();
    EXPECT_FALSE(t.IsCreated());
    // After Remove the path is cleared as well as the created flag, so the object is back in its
    // initial state.
    EXPECT_TRUE(t.GetPath().IsEmpty());
}

// A run killed while it held its private folder leaves the folder behind; the next run's start
// removes it with its lock file, while the folder of a run still going, a folder without a lock
// file and (where the test can make one) another user's folder stay.
TEST_F(TempFolderTest, LeftoversOfKilledRunsGoAtTheNextStart)
{
    ASSERT_EQ(setenv("TMPDIR", m_scratch.GetPath().str().c_str(), 1), 0);
    // The pipe carries the child's folder path to the parent, and is also how the parent learns
    // the child got as far as creating the folder.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child creates its folder with a file in it and then kills itself with SIGKILL, so no
    // destructor runs and the folder and its lock file stay behind.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        CTempFolder folder;
        if (folder.Create()) {
            std::ofstream(folder.GetPath().str() + "/ombralog.dat") << "the decrypted stream";
            const std::string path = folder.GetPath().str();
            (void)!write(ready[1], path.data(), path.size());
        }
        raise(SIGKILL);
    }
    // The parent closes its own write end so that read returns 0 instead of blocking if the child
    // dies before writing. The n > 0 check waits until waitpid has reaped the child.
    close(ready[1]);
    char buffer[4096];
    ssize_t n = read(ready[0], buffer, sizeof buffer);
    close(ready[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GT(n, 0);
    // The child writes the path without a terminator, so the byte count read gives its length.
    const std::string killed(buffer, static_cast<size_t>(n));
    ASSERT_TRUE(Exists(killed + "/ombralog.dat"));
    // The lock file sits beside the folder and is named as the folder path plus .lock.
    ASSERT_TRUE(Exists(killed + ".lock"));

    // Each of the next folders must survive the cleanup: one held by a live object in this
    // process, and one with the prefix but no lock file.
    CTempFolder running;
    ASSERT_TRUE(running.Create());
    MakeFolder("ombra.NoLock");
    // Changing a file's owner needs root, so the case of another user's folder and lock is only
    // built and checked then.
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        MakeFolder("ombra.Other1");
        MakeFile("ombra.Other1.lock");
        ASSERT_EQ(chown(At("ombra.Other1").c_str(), 65534, 65534), 0);
        ASSERT_EQ(chown(At("ombra.Other1.lock").c_str(), 65534, 65534), 0);
    }

    // This Create plays the next start: it removes the killed run's leftovers as it makes its own
    // folder.
    CTempFolder next;
    ASSERT_TRUE(next.Create());
    EXPECT_FALSE(Exists(killed));
    EXPECT_FALSE(Exists(killed + ".lock"));
    EXPECT_TRUE(Exists(running.GetPath().str()));
    EXPECT_TRUE(Exists(running.GetPath().str() + ".lock"));
    EXPECT_TRUE(Exists(At("ombra.NoLock")));
    if (asRoot) {
        EXPECT_TRUE(Exists(At("ombra.Other1")));
    }
    const std::string nextPath = next.GetPath().str();
    // Remove deletes the lock file along with the folder.
    next.Remove();
    EXPECT_FALSE(Exists(nextPath + ".lock"));
    unsetenv("TMPDIR");
}
