// Starts the native user interface for the whole test process.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"
#include "platform/ui/wx/WxUi.h"

#include <cairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

extern char** environ;

namespace wx_test {
namespace {

bool g_started = false;

class WxEnvironment : public ::testing::Environment {
public:
    // Runs once before the first test, in an order that matters: the locale variables are exported
    // first, then setlocale(LC_ALL, "") adopts them, and only then does the toolkit start, so the
    // UI begins in that locale as a program would.
    void SetUp() override {
        // The user's locale, comma decimals included, is what a program starts with.
        if (const char* path = std::getenv("XFER_TEST_LOCPATH"); path && !CommaLocale().empty()) {
            setenv("LOCPATH", path, 1);
            setenv("LC_ALL", CommaLocale().c_str(), 1);
        }
        std::setlocale(LC_ALL, "");
        // With no DISPLAY, g_started stays false and XFER_REQUIRE_DISPLAY skips every test that
        // needs windows.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            return;
        // Static so that the name and argv array outlive SetUp.
        static char name[] = "platform_ui_wx_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        g_started = AfxWxStartUi(argc, argv);
        if (!g_started)
            ADD_FAILURE() << "the native user interface did not start on display " << display;
    }
    // Runs after the last test, even when the UI never started.
    void TearDown() override {
        AfxWxEndUi();
        g_started = false;
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace

bool Started() { return g_started; }

// Waits up to a second for input to arrive, dispatches what is pending, then lets the windows
// settle for `ms` more.
void Settle(int ms) {
    AfxWxWaitForInput(1000);
    AfxPumpMessages();
    AfxWxSettle(ms);
}

// `done` is asked before each deadline check, so a state already reached returns true at once, and
// a last check happens after the final 20 ms settle; ms = 100 allows about five rounds.
bool WaitUntil(const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        AfxWxSettle(20);
    }
}

std::string CommaLocale() {
    const char* name = std::getenv("XFER_TEST_COMMA_LOCALE");
    return name ? name : "";
}

CString ScreenshotPath(const char* name) {
    // A failing mkdir, such as for a folder that already exists, is ignored.
    mkdir(XFER_SCREENSHOT_DIR, 0755);
    return CString(XFER_SCREENSHOT_DIR) + "/" + name;
}

bool ReadPng(const CString& path, PngInfo& info) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.GetString());
    // Cairo returns an error surface rather than null for a missing or non-PNG file, so this
    // status check covers both, and that surface must still be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    info.width = cairo_image_surface_get_width(surface);
    info.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::set<uint32_t> colours;
    // Both loops stop at 64 distinct colours. The alpha byte is masked off, so one colour at
    // several opacities counts once.
    for (int y = 0; y < info.height && colours.size() < 64; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < info.width && colours.size() < 64; ++x)
            colours.insert(row[x] & 0x00FFFFFF);
    }
    info.colours = static_cast<int>(colours.size());
    cairo_surface_destroy(surface);
    return true;
}

std::string RunChildTests(const std::string& filter, const std::vector<std::string>& drop,
                          const std::vector<std::string>& add, int& status, std::string* output) {
    std::vector<std::string> env;
    // An entry is dropped only when it begins with a `drop` name followed by "=", so "GDK" would
    // not remove "GDK_DPI_SCALE=...". The entries of `add` come after, so a dropped name can come
    // back with a new value.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool dropped = false;
        for (const std::string& name : drop)
            dropped = dropped || entry.rfind(name + "=", 0) == 0;
        if (!dropped)
            env.push_back(entry);
    }
    env.insert(env.end(), add.begin(), add.end());
    // These pointers point into `env`'s strings, so `env` must stay unchanged until the spawn.
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    // The child is this same executable, limited by the filter and allowed to run disabled tests.
    std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string filterArg = "--gtest_filter=" + filter;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filterArg.data(), disabled.data(), nullptr};
    const char* scratch = std::getenv("XFER_TEST_SCRATCH");
    std::string errors = std::string(scratch && *scratch ? scratch : "/tmp") + "/child-stderr.XXXXXX";
    std::string outputs = errors;
    // Both names start from one template, and mkstemp gives each a distinct file. Each descriptor
    // is closed at once, and the spawn reopens the file with truncation as the child's stdout or
    // stderr.
    for (std::string* name : {&errors, &outputs})
        if (const int fd = mkstemp(name->data()); fd >= 0)
            close(fd);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputs.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // Stays -1 when posix_spawn fails.
    status = -1;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data()) == 0)
        waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    // Returns the whole file and removes it.
    auto read = [](const std::string& name) {
        std::ifstream in(name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(name.c_str());
        return text;
    };
    if (output)
        *output = read(outputs);
    else
        read(outputs);
    return read(errors);
}

void ExpectPassesAtEachFontScale(const std::string& test, std::initializer_list<const char*> screenshots) {
    for (const char* scale : {"1.0", "1.4"}) {
        SCOPED_TRACE(std::string("GDK_DPI_SCALE=") + scale);
        int status = 0;
        std::string output;
        const std::string errors =
            RunChildTests(test, {"GDK_DPI_SCALE"}, {std::string("GDK_DPI_SCALE=") + scale}, status, &output);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output << errors;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        EXPECT_EQ(errors.find("Gtk-"), std::string::npos) << errors;
        for (const char* screenshot : screenshots) {
            const std::string name = std::string(screenshot) + "-at-" + scale + ".png";
            PngInfo png;
            ASSERT_TRUE(ReadPng(ScreenshotPath(name.c_str()), png)) << name;
            // Fewer than three distinct colours counts as a blank picture.
            EXPECT_GE(png.colours, 3) << name << ": a blank picture";
        }
    }
}

}  // namespace wx_test
