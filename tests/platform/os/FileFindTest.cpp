/*
 * Tests CFileFind listings and the AfxMatchWildcard matcher against a scratch folder. FindAll
 * drives CFileFind: FindFile starts a search, and each FindNextFile makes the next match current
 * and returns whether more follow. The final match therefore arrives together with a FALSE return.
 * The tests check name matching in any letter case, the listing order, what each entry reports
 * about itself, and a pattern that names no folder.
 */
#include "OsTestSupport.h"

#include "platform/os/FileFind.h"

#include <unistd.h>

#include <vector>

using FileFindTest = ScratchTest;

namespace {

struct Found {
    std::string name;
    std::string path;
    bool directory, dots, system;
    bool operator==(const Found&) const = default;
};

std::vector<Found> FindAll(const std::string& pattern)
{
    std::vector<Found> all;
    CFileFind find;
    // Each entry is recorded after FindNextFile rather than before it. Without that, the last
    // match, which comes with a FALSE return, would be lost, and the empty pre-search state would
    // be recorded instead.
    for (BOOL more = find.FindFile(pattern.c_str()); more;) {
        more = find.FindNextFile();
        all.push_back({find.GetFileName().str(), find.GetFilePath().str(), find.IsDirectory() != 0,
                       find.IsDots() != 0, find.IsSystem() != 0});
    }
    return all;
}

std::vector<std::string> Names(const std::vector<Found>& found)
{
    std::vector<std::string> names;
    for (const Found& f : found)
        names.push_back(f.name);
    return names;
}

} // namespace

// The cases cover a case-insensitive extension ("VIEW.BMP"), a star that matches nothing (".exp"),
// and "*.*" matching "README" though it has no dot. They also cover "?" standing for exactly one
// character, and backtracking over several stars. "aXbYbZc" matches a*b*c, while "aXbYcZ" fails
// because its last character is not c.
TEST(Wildcard, MatchesAsTheListingsExpect)
{
    struct Case {
        const char* pattern;
        const char* name;
        BOOL match;
    } cases[] = {
        {"*.bmp", "view.bmp", TRUE},   {"*.bmp", "VIEW.BMP", TRUE},   {"*.bmp", "view.bmp.txt", FALSE},
        {"*.bmp", "bmp", FALSE},       {"*.exp", ".exp", TRUE},       {"*.*", "README", TRUE},
        {"*.*", "a.b.c", TRUE},        {"*", "", TRUE},               {"?.wmf", "a.wmf", TRUE},
        {"?.wmf", "ab.wmf", FALSE},    {"a*b*c", "aXbYbZc", TRUE},    {"a*b*c", "aXbYcZ", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxMatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The pattern names the folder as "views", but it exists as "Views". Each expected path keeps the
// folder text as written and adds the name in its on-disk case. A folder matching *.bmp is listed
// as a directory, and the FIFO is reported as system.
TEST_F(FileFindTest, ListsMatchesSortedWithTheirKinds)
{
    MakeFolder("Views");
    MakeFile("Views/b.BMP");
    MakeFile("Views/A.bmp");
    MakeFile("Views/c.txt");
    MakeFolder("Views/dir.bmp");
    ASSERT_EQ(mkfifo(At("Views/pipe.bmp").c_str(), 0600), 0);
    MakeFile("Views/bad\xFF.bmp");                         // no Windows-1252 form: left out
    // Each expected path is root plus this lower-case folder text plus the on-disk name.
    std::string root = m_scratch.GetPath().str() + "\\views\\";

    std::vector<Found> expected = {
        {"A.bmp", root + "A.bmp", false, false, false},
        {"b.BMP", root + "b.BMP", false, false, false},
        {"dir.bmp", root + "dir.bmp", true, false, false},
        {"pipe.bmp", root + "pipe.bmp", false, false, true},
    };
    EXPECT_EQ(FindAll(root + "*.bmp"), expected);

    // "*.*" lists "." and ".." first, then the names in the order shown.
    std::vector<std::string> all = {".", "..", "A.bmp", "b.BMP", "c.txt", "dir.bmp", "pipe.bmp"};
    std::vector<Found> everything = FindAll(root + "*.*");
    EXPECT_EQ(Names(everything), all);
    EXPECT_TRUE(everything[0].dots && everything[0].directory);
    EXPECT_TRUE(everything[1].dots);
}

TEST_F(FileFindTest, NextFileReportsTheLastMatchAndNoMatchIsFalse)
{
    MakeFile("one.exp");
    CFileFind find;
    ASSERT_TRUE(find.FindFile((m_scratch.GetPath().str() + "/*.exp").c_str()));
    // FindFile alone makes no entry current, so the name is empty until the first FindNextFile.
    EXPECT_EQ(find.GetFileName(), "");                     // nothing current before FindNextFile
    EXPECT_FALSE(find.FindNextFile());                     // the last (only) match, still current
    EXPECT_EQ(find.GetFileName(), "one.exp");
    EXPECT_FALSE(find.FindNextFile());

    // A pattern with no match and a folder that does not exist both return FALSE from FindFile.
    EXPECT_FALSE(find.FindFile((m_scratch.GetPath().str() + "/*.bmp").c_str()));
    EXPECT_FALSE(find.FindFile((m_scratch.GetPath().str() + "/missing/*.exp").c_str()));
}

TEST_F(FileFindTest, PatternWithoutFolderSearchesTheCurrentFolder)
{
    MakeFile("here.exp");
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(m_scratch.GetPath().str().c_str()), 0);
    EXPECT_EQ(Names(FindAll("*.exp")), std::vector<std::string>{"here.exp"});
    // With no folder in the pattern, the reported path is the bare name, with no folder prefix
    // added.
    EXPECT_EQ(FindAll("*.exp")[0].path, "here.exp");
    // The working directory is restored so that later tests are not run from a scratch folder that
    // gets removed.
    ASSERT_EQ(chdir(previous), 0);
}
