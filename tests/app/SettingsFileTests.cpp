// The settings file as the program uses it: where it is found, its keys read through the
// application with each caller's default, and the other programs' lines left as they were.
#include "tests/app/AppTestSupport.h"

#include "app/SettingsFile.h"

#include <sys/stat.h>

using namespace app_test;

namespace {

class SettingsFileTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_app->m_pszProfileName = m_app->m_strSettingsFile;
    }
};

TEST_F(SettingsFileTest, KeysThroughTheApplication)
{
    // Written by another program of the suite: CRLF, Windows-1252 bytes, comments, its own keys.
    WriteSettings("; suite settings\r\n[GENERAL]\r\nhome directory= C:\\Ombra\xE9 \r\nOther Key=kept\r\n"
                  "[Open Log Columns]\r\nm_nUWICol=120px\r\nm_nDateCol=-5\r\nm_nTDCol=abc\r\n"
                  "[Another Program]\r\nAnything=\xB0\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        const char* expected;
    };
    const Case texts[] = {
        {"General", "Home Directory", "", "C:\\Ombra\xE9"},   // names ignore case; blanks trimmed
        {"General", "Database Name", "", ""},                  // the Connect dialog's default
        {"General", "Database Name", "METRIC", "METRIC"},      // the record sets' default
        {"Data Transfer Parameters", "Database Server", "", ""},
        {"Data Transfer Parameters", "Database Server", "MICROSOFT JET", "MICROSOFT JET"},
    };
    for (const Case& c : texts)
        EXPECT_STREQ(m_app->GetProfileString(c.section, c.key, c.defaultValue), c.expected) << c.key;
    struct IntCase {
        const char* key;
        int expected;
    };
    const IntCase ints[] = {{"m_nUWICol", 120}, {"m_nDateCol", 0}, {"m_nTDCol", 0}, {"m_nWellNameCol", 90}};
    for (const IntCase& c : ints)
        EXPECT_EQ(m_app->GetProfileInt("Open Log Columns", c.key, 90), static_cast<UINT>(c.expected)) << c.key;

    // A write changes its own line; everything else stays byte for byte, in CRLF.
    EXPECT_TRUE(m_app->WriteProfileString("General", "Database Name", "ZQ (db)"));
    EXPECT_EQ(Settings(), "; suite settings\r\n[GENERAL]\r\nhome directory= C:\\Ombra\xE9 \r\nOther Key=kept\r\n"
                          "Database Name=ZQ (db)\r\n[Open Log Columns]\r\nm_nUWICol=120px\r\nm_nDateCol=-5\r\n"
                          "m_nTDCol=abc\r\n[Another Program]\r\nAnything=\xB0\r\n");
    // Nothing is cached: a change by another program shows at the next read.
    WriteSettings("[General]\nDatabase Name=changed\n");
    EXPECT_STREQ(m_app->GetProfileString("General", "Database Name", ""), "changed");
}

TEST(SettingsFilePlaceTest, ResolutionOrder)
{
    TempFolder folder;
    std::string program = folder.Path("program") + "/";
    std::string config = folder.Path("config");
    mkdir(program.c_str(), 0755);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);

    // The variable names the file.
    setenv("ZQGEOLOGY32_INI", "/somewhere/else.ini", 1);
    EXPECT_STREQ(AfxResolveSettingsFile(program.c_str()), "/somewhere/else.ini");
    unsetenv("ZQGEOLOGY32_INI");

    // A writable program folder, or the file there in any letter case.
    EXPECT_STREQ(AfxResolveSettingsFile(program.c_str()), (program + "ZQGEOLOGY32.INI").c_str());
    WriteWholeFile(program + "zqgeology32.ini", "[General]\n");
    EXPECT_STREQ(AfxResolveSettingsFile(program.c_str()), (program + "zqgeology32.ini").c_str());

    // Neither (a program folder nobody may write into): the user's configuration folder,
    // private to the user.
    std::string readOnly = folder.Path("gone") + "/";
    EXPECT_STREQ(AfxResolveSettingsFile(readOnly.c_str()), (config + "/zqgeology/ZQGEOLOGY32.INI").c_str());
    struct stat st {};
    ASSERT_EQ(stat((config + "/zqgeology").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
