/*
 * Tests the mapping of Windows-style path text to native paths. Backslashes become slashes and a
 * drive-letter prefix is dropped. Each component is then looked up on disk in any letter case, and
 * Windows-1252 text becomes UTF-8. The file also tests AfxIsPlainFileName and AfxJoinContained,
 * which refuse names or links that would reach outside a given folder.
 */
#include "OsTestSupport.h"

#include "platform/os/Path.h"

#include <unistd.h>

using PathTest = ScratchTest;

// These paths lie under folders that do not exist, so no component is matched on disk and each
// result shows only the text rewriting. "C:relative" loses only its drive prefix, and "1:" is kept
// because a digit is not a drive letter.
TEST(MapPath, SeparatorsAndDriveLetters)
{
    struct Case {
        const char* system;
        const char* native;
    } cases[] = {
        {"C:\\no-such-folder\\x.exp", "/no-such-folder/x.exp"},
        {"d:\\no-such-folder\\", "/no-such-folder/"},
        {"C:relative\\x", "relative/x"},
        {"no-such\\sub/x.bmp", "no-such/sub/x.bmp"},
        {"/no-such-folder/x", "/no-such-folder/x"},
        {"", ""},
        {"1:\\x", "1:/x"},                      // not a drive letter
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxMapPath(c.system), c.native) << c.system;
}

TEST_F(PathTest, NameInAnotherLetterCaseIsUsedComponentByComponent)
{
    MakeFolder("SurveyViews");
    MakeFolder("SurveyViews/Well-A");
    MakeFile("SurveyViews/Well-A/View1.BMP");
    std::string root = m_scratch.GetPath().str();

    // Every component, not just the last one, is replaced by its on-disk spelling.
    EXPECT_EQ(AfxMapPath((root + "\\surveyviews\\WELL-a\\view1.bmp").c_str()), At("SurveyViews/Well-A/View1.BMP"));
    // From the first component missing in every case on, the rest is kept as written.
    EXPECT_EQ(AfxMapPath((root + "\\SURVEYVIEWS\\New\\Sub\\x.bmp").c_str()), At("SurveyViews/New/Sub/x.bmp"));
    // A name that exists as written is taken as it is, even when another case exists too.
    MakeFile("SurveyViews/Well-A/view1.bmp");
    // Here view1.bmp exists exactly as written, so it is used as is.
    EXPECT_EQ(AfxMapPath((root + "/SurveyViews/Well-A/view1.bmp").c_str()), At("SurveyViews/Well-A/view1.bmp"));
    // VIEW1.bmp matches neither spelling exactly, and the expected result is View1.BMP.
    EXPECT_EQ(AfxMapPath((root + "/SurveyViews/Well-A/VIEW1.bmp").c_str()), At("SurveyViews/Well-A/View1.BMP"));
}

TEST_F(PathTest, WindowsTextBecomesUtf8FileNames)
{
    MakeFile("caf\xC3\xA9.exp");                        // "café" on disk
    std::string root = m_scratch.GetPath().str();
    // Byte 0xE9 is é in Windows-1252, and it becomes the UTF-8 pair C3 A9 of the file on disk.
    // AfxSystemPath converts that pair back.
    EXPECT_EQ(AfxMapPath((root + "\\CAF\xE9.EXP").c_str()).str().substr(root.size()), "/caf\xC3\xA9.exp");
    EXPECT_EQ(AfxSystemPath("caf\xC3\xA9"), "caf\xE9");
}

// Dots alone do not disqualify a name, so "x..y" and "..." are plain. Empty, ".", "..", any slash
// or backslash, and a drive prefix are all refused, and so is a null pointer.
TEST(ContainmentCheck, PlainFileNames)
{
    struct Case {
        const char* name;
        BOOL plain;
    } cases[] = {
        {"view1.bmp", TRUE}, {"ombralog.dat", TRUE}, {"x..y", TRUE}, {"...", TRUE}, {"a b", TRUE},
        {"", FALSE}, {".", FALSE}, {"..", FALSE}, {"../x", FALSE}, {"..\\x", FALSE}, {"a/b", FALSE},
        {"a\\b", FALSE}, {"/etc/passwd", FALSE}, {"\\x", FALSE}, {"C:x", FALSE}, {"c:\\x", FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxIsPlainFileName(c.name), c.plain) << c.name;
    EXPECT_FALSE(AfxIsPlainFileName(nullptr));
}

// Three links are set up in views: one to a file outside the folder, one to a file inside it, and
// one to a missing target outside it. The expectations show that the link to a file outside and
// the dangling link are refused, while the link inside is accepted.
TEST_F(PathTest, JoinRefusesWhatWouldLeaveTheFolder)
{
    MakeFolder("views");
    MakeFolder("outside");
    MakeFile("outside/secret");
    MakeFile("views/inside.bmp");
    ASSERT_EQ(symlink(At("outside/secret").c_str(), At("views/out.bmp").c_str()), 0);
    ASSERT_EQ(symlink("inside.bmp", At("views/alias.bmp").c_str()), 0);
    ASSERT_EQ(symlink(At("outside/not-yet").c_str(), At("views/dangling.bmp").c_str()), 0);
    std::string folder = m_scratch.GetPath().str() + "\\views";

    struct Case {
        const char* name;
        BOOL accepted;
        const char* native;
    } cases[] = {
        {"new.bmp", TRUE, "views/new.bmp"},
        {"INSIDE.BMP", TRUE, "views/inside.bmp"},    // the existing file in its own case
        {"alias.bmp", TRUE, "views/alias.bmp"},      // a link that stays inside
        {"out.bmp", FALSE, nullptr},
        {"dangling.bmp", FALSE, nullptr},
        {"..", FALSE, nullptr},
        {"../outside/secret", FALSE, nullptr},
        {"..\\outside\\secret", FALSE, nullptr},
        {"/etc/passwd", FALSE, nullptr},
    };
    for (const Case& c : cases) {
        // The output starts as "untouched", so the check below can show that a refused name leaves
        // it unchanged.
        CString native = "untouched";
        EXPECT_EQ(AfxJoinContained(folder.c_str(), c.name, native), c.accepted) << c.name;
        EXPECT_EQ(native.str(), c.accepted ? At(c.native) : "untouched") << c.name;
    }
    CString native;
    // An empty folder is refused, while a folder with a trailing backslash joins normally.
    EXPECT_FALSE(AfxJoinContained("", "x.bmp", native));
    EXPECT_TRUE(AfxJoinContained((folder + "\\").c_str(), "x.bmp", native));
    EXPECT_EQ(native.str(), At("views/x.bmp"));
}
