// The test process's native user interface: started once before the first test (after the
// process took the locale the environment names, as a program does), shut down after the last.
// Tests skip when there is no display. Also: where screenshots go, and what a PNG holds.
#pragma once

#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace wx_test {

bool Started();
// Lets the display deliver what was sent (waiting up to a second for it), the program handle it,
// and the windows settle for `ms` more.
void Settle(int ms = 150);
// How long a test waits for the state it checks (a text shown, a row drawn, a file written, a
// window gone): reached only when an input was lost or the program is at fault, however busy the
// machine.
constexpr int kPatienceMs = 60000;
// Dispatches events until `done` holds (asked between dispatches); whether it held within `ms`.
bool WaitUntil(const std::function<bool()>& done, int ms = kPatienceMs);
// The comma-decimal locale the environment was given (XFER_TEST_COMMA_LOCALE), or empty.
std::string CommaLocale();
// A screenshot's path in the build tree's screenshot folder (created when needed).
CString ScreenshotPath(const char* name);

struct PngInfo {
    int width = 0;
    int height = 0;
    int colours = 0;   // distinct colours, counted up to 64
};
// FALSE when the file is missing or no PNG.
bool ReadPng(const CString& path, PngInfo& info);

// Runs the tests of this executable that the gtest filter names (disabled ones included) in a
// process of its own, with this process's environment less the variables `drop` names and with
// the entries of `add` ("NAME=value"); what the child wrote on stderr, its wait status in `status`
// and what it wrote on stdout in `output` when given.
std::string RunChildTests(const std::string& filter, const std::vector<std::string>& drop,
                          const std::vector<std::string>& add, int& status, std::string* output = nullptr);

// Runs one (disabled) test of this executable in a process of its own at each font scale a user
// may set (GDK_DPI_SCALE 1.0 and 1.4, read when the toolkit starts): it must pass, and no Gtk
// warning may be printed. `screenshots`: pictures the test writes at each scale, "<name>-at-1.0.png" and "-at-1.4.png" for
// each name, expected written and not blank.
void ExpectPassesAtEachFontScale(const std::string& test, std::initializer_list<const char*> screenshots = {});

}  // namespace wx_test

#define XFER_REQUIRE_DISPLAY()                                                   \
    do {                                                                         \
        if (!wx_test::Started())                                                 \
            GTEST_SKIP() << "no display: the native windows cannot be shown";    \
    } while (0)
