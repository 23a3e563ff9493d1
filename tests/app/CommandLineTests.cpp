// The command line: the password part, the steering launch test against the hash setting, and the
// password gone from the process's argument memory once taken.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(CommandLineTest, PasswordAndSteeringLaunch)
{
    struct Case {
        const char* commandLine;
        const char* password;
        bool steering;
    };
    const Case cases[] = {
        {"", "", false},
        {"pw|", "pw", false},
        {"pw", "", false},                        // no "|": no password
        {"a|b|c", "a", false},                    // the first part
        {"|steer", "", false},
        {"vkdwtrma|steer", "vkdwtrma", true},
        {"VKDWTRMA|STEER", "VKDWTRMA", true},     // capitals: still the steering text and its password
        {"VkDwTrMa|Steer", "VkDwTrMa", true},
        {"vkdwtrma|steer ", "vkdwtrma", false},
        {"vkdwtrma|stee", "vkdwtrma", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_STREQ(AfxCommandLinePassword(c.commandLine), c.password);
        EXPECT_EQ(AfxIsSteeringLaunch(c.commandLine, kDefaultSteeringLaunchHash) != FALSE, c.steering);
    }
}

TEST(CommandLineTest, TheHashSettingDecidesTheSteeringText)
{
    CString hash = AfxHashSteeringLaunchText("newpass|steer");
    ASSERT_TRUE(hash.Find("$argon2id$") == 0) << hash.GetString();
    EXPECT_TRUE(AfxIsSteeringLaunch("NEWPASS|steer", hash));
    EXPECT_FALSE(AfxIsSteeringLaunch("vkdwtrma|steer", hash));
    // A hash that cannot be read matches nothing.
    EXPECT_FALSE(AfxIsSteeringLaunch("vkdwtrma|steer", "not a hash"));
    EXPECT_FALSE(AfxIsSteeringLaunch("", hash));
}

// The helper program takes its command line as the program does and prints what the kernel then
// shows as its arguments, and the password it parsed.
TEST(CommandLineTest, ThePasswordLeavesTheArgumentMemory)
{
    std::string command = std::string(XFER_APP_TEST_HELPER) + " scrub 'secret-pw|steer' second";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        output += buffer.data();
    ASSERT_EQ(pclose(pipe), 0) << output;
    std::string cmdline = output.substr(0, output.find('\n'));
    EXPECT_EQ(cmdline.find("secret"), std::string::npos) << cmdline;
    EXPECT_NE(cmdline.find("xfer_app_test_helper"), std::string::npos) << cmdline;
    EXPECT_NE(output.find("password=secret-pw\n"), std::string::npos) << output;
    EXPECT_NE(output.find("line=secret-pw|steer second\n"), std::string::npos) << output;
}

} // namespace
