/*
 * Tests the file and folder helpers, which take Windows-style paths with backslashes and any
 * letter case. Each path is resolved against the real names in the scratch folder. Creation,
 * existence checks, deletion and file identity are all checked against what is actually on disk
 * afterwards.
 */
#include "OsTestSupport.h"

#include "platform/os/Files.h"

#include <unistd.h>

using FilesTest = ScratchTest;

// The path ends in a file name, so only its folders are created and a.wmf itself is not. Because
// "home" resolves to the existing "Home", no second folder differing only in case appears and
// keep.txt is untouched.
TEST_F(FilesTest, CreateFolderPathCreatesEveryPrefixAndKeepsExistingOnes)
{
    MakeFolder("Home");
    MakeFile("Home/keep.txt", "kept");
    std::string root = m_scratch.GetPath().str();

    // "home" exists as "Home": the new folders go inside it, and its file stays.
    EXPECT_TRUE(AfxCreateFolderPath((root + "\\home\\symbol\\W-1\\a.wmf").c_str()));
    EXPECT_TRUE(AfxFolderExists((root + "\\Home\\symbol\\W-1").c_str()));
    EXPECT_FALSE(Exists(At("Home/symbol/W-1/a.wmf")));
    EXPECT_EQ(Content(At("Home/keep.txt")), "kept");
    EXPECT_FALSE(Exists(At("home")));

    // A prefix that is a file cannot become a folder.
    EXPECT_FALSE(AfxCreateFolderPath((root + "\\Home\\keep.txt\\x\\y.wmf").c_str()));
}

TEST_F(FilesTest, CreateOneFolder)
{
    std::string root = m_scratch.GetPath().str();
    // A trailing backslash is accepted. Unlike AfxCreateFolderPath, this creates a single level
    // only, so a missing parent makes it fail.
    EXPECT_TRUE(AfxCreateFolder((root + "\\SurveyViews\\").c_str()));
    EXPECT_TRUE(AfxCreateFolder((root + "\\SurveyViews").c_str()));   // exists: unchanged, TRUE
    EXPECT_FALSE(AfxCreateFolder((root + "\\missing\\W-1").c_str()));  // its parent is missing
    MakeFile("file");
    // An existing file of that name is not a folder, so creation fails.
    EXPECT_FALSE(AfxCreateFolder((root + "\\file").c_str()));
}

TEST_F(FilesTest, ExistenceAndRemoval)
{
    MakeFile("Data.exp");
    MakeFolder("full");
    MakeFile("full/x");
    MakeFolder("empty");
    ASSERT_EQ(symlink(At("Data.exp").c_str(), At("link").c_str()), 0);
    std::string root = m_scratch.GetPath().str();

    // The lookup ignores letter case, and AfxFolderExists is FALSE for a plain file.
    EXPECT_TRUE(AfxFileExists((root + "\\DATA.EXP").c_str()));
    EXPECT_FALSE(AfxFileExists((root + "\\other.exp").c_str()));
    EXPECT_FALSE(AfxFolderExists((root + "\\Data.exp").c_str()));

    EXPECT_TRUE(AfxDeleteFile((root + "\\link").c_str()));              // the link, not its target
    EXPECT_TRUE(Exists(At("Data.exp")));
    EXPECT_TRUE(AfxDeleteFile((root + "\\data.exp").c_str()));
    EXPECT_FALSE(Exists(At("Data.exp")));
    // The second delete fails because the file is already gone.
    EXPECT_FALSE(AfxDeleteFile((root + "\\data.exp").c_str()));

    // Only an empty folder is removed: the full one and its file stay.
    EXPECT_FALSE(AfxRemoveFolder((root + "\\full").c_str()));
    EXPECT_TRUE(Exists(At("full/x")));
    EXPECT_TRUE(AfxRemoveFolder((root + "\\EMPTY").c_str()));
    EXPECT_FALSE(Exists(At("empty")));
}

// Identity follows the file itself, so a doubled slash, a "." component, a symlinked folder and a
// backslash path in another letter case all yield the same identity. A failed lookup leaves the
// passed identity as it was, which is checked by comparing it with a copy.
TEST_F(FilesTest, IdentityIsTheFileNotTheText)
{
    MakeFolder("exp");
    MakeFile("exp/Well.exp");
    MakeFile("exp/other.exp");
    ASSERT_EQ(symlink(At("exp").c_str(), At("linked").c_str()), 0);
    std::string root = m_scratch.GetPath().str();

    CFileIdentity well;
    ASSERT_TRUE(AfxGetFileIdentity((root + "/exp/Well.exp").c_str(), well));
    for (const std::string& same : {root + "/exp//Well.exp", root + "/exp/./Well.exp", root + "/linked/Well.exp",
                                    root + "\\EXP\\well.exp"}) {
        CFileIdentity identity;
        ASSERT_TRUE(AfxGetFileIdentity(same.c_str(), identity)) << same;
        EXPECT_EQ(well, identity) << same;
    }
    CFileIdentity other;
    ASSERT_TRUE(AfxGetFileIdentity((root + "/exp/other.exp").c_str(), other));
    EXPECT_NE(well, other);
    CFileIdentity untouched = other;
    EXPECT_FALSE(AfxGetFileIdentity((root + "/exp/missing.exp").c_str(), untouched));
    EXPECT_EQ(other, untouched);
}
