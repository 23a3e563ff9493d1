// The crash report: the name rule, the report written for a crafted context, and child processes
// that crash for each kind of signal and an uncaught exception.
#include "app/CrashReport.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Makes a fresh folder under XFER_TEST_SCRATCH, or /tmp when that variable is unset or empty, and
// deletes it with everything in it when the object goes out of scope, so each test's report and
// marker files start from nothing.
class ScopedFolder {
public:
    ScopedFolder() {
        const char* scratch = getenv("XFER_TEST_SCRATCH");
        // mkdtemp replaces the six X's in place, so the pattern has to be a writable string;
        // m_path takes the filled-in name.
        std::string pattern = std::string(scratch && *scratch ? scratch : "/tmp") + "/crash.XXXXXX";
        // Failing here throws, so no test goes on with a folder name that was never created.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a test folder");
        m_path = pattern;
    }
    ~ScopedFolder() { std::filesystem::remove_all(m_path); }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Reads the whole file as bytes; a file that is missing gives an empty string, which later size
// checks then report as a failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// getline drops each '\n' and gives no extra entry for a final newline, so "a\n\nb\n" becomes
// {"a", "", "b"}.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The lines of the call stack: those after the column heading, up to the blank line.
std::vector<std::string> CallStack(const std::vector<std::string>& lines) {
    std::vector<std::string> stack;
    bool in = false;
    for (const std::string& line : lines) {
        // The heading has to match exactly, spacing included; when it never appears, the result is
        // empty.
        if (line == "Address   Frame     Logical addr  Module") {
            in = true;
            continue;
        }
        // The first empty line after the heading ends the stack, and it is not included.
        if (in && line.empty())
            break;
        if (in)
            stack.push_back(line);
    }
    return stack;
}

// Pads to 16 uppercase hex digits, the way the report prints addresses and registers: 0xA becomes
// "000000000000000A".
std::string Hex16(uintptr_t v) {
    char text[32];
    snprintf(text, sizeof(text), "%016lX", static_cast<unsigned long>(v));
    return text;
}

std::string SelfPath() {
    char self[PATH_MAX] = "";
    // readlink leaves no terminator, so one byte is kept back for it; when the call fails, n is -1
    // and the result is an empty string.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    self[n > 0 ? n : 0] = '\0';
    return self;
}

// ApplyNameRule looks only at the last path component: an extension of three or more characters is
// replaced with the given one, and any other name gets ".TXT" added.
TEST(CrashReportNames, ExtensionRuleOnTheLastComponent) {
    const struct {
        const char* program;
        const char* report;
    } cases[] = {
        {"/opt/suite/zqxfer", "/opt/suite/zqxfer.TXT"},
        {"/opt/suite.v2/zqxfer", "/opt/suite.v2/zqxfer.TXT"},   // a folder's "." does not count
        {"/opt/suite/zqxfer.exe", "/opt/suite/zqxfer.TXT"},
        {"/opt/suite/zqxfer.bin64", "/opt/suite/zqxfer.TXT"},  // the whole extension goes
        {"/opt/suite/zqxfer.v2", "/opt/suite/zqxfer.v2.TXT"},  // shorter than 3: appended
        {"/opt/suite/.zqxfer", "/opt/suite/.zqxfer.TXT"},
        {"zqxfer.exe", "zqxfer.TXT"},
    };
    for (const auto& c : cases) {
        char out[PATH_MAX];
        CCrashLogWriter::ApplyNameRule(c.program, "TXT", out, sizeof(out));
        EXPECT_STREQ(out, c.report) << c.program;
    }
}

// When the program's folder cannot take the report, the name falls back to
// XDG_STATE_HOME/zqgeology, and that folder is created; a writable program folder keeps the report
// next to the program.
TEST(CrashReportNames, AnUnwritableProgramFolderFallsBackToTheStateFolder) {
    ScopedFolder folder;
    const char* old = getenv("XDG_STATE_HOME");
    // Copied now, because the pointer getenv returned may not survive the setenv call below.
    const std::string saved = old ? old : "";
    setenv("XDG_STATE_HOME", folder.File("state").c_str(), 1);
    char out[PATH_MAX];
    CCrashLogWriter::BuildReportFileName("/no/such/folder/zqxfer.exe", out, sizeof(out));
    EXPECT_EQ(std::string(out), folder.File("state/zqgeology/zqxfer.TXT"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("state/zqgeology")));
    CCrashLogWriter::BuildReportFileName(folder.File("zqxfer").c_str(), out, sizeof(out));
    EXPECT_EQ(std::string(out), folder.File("zqxfer.TXT"));
    // EXPECT failures do not end the test, so the old variable is always put back here, or removed
    // when it was unset before.
    if (old)
        setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_STATE_HOME");
}

// Never called; its address is a code address inside this test program, used as the fake fault
// address so the report can name the test binary as the module.
void AFaultingFunction() {}

TEST(CrashReportLayout, ItemsAndAWalkThatStopsOnABadFrame) {
    ScopedFolder folder;
    // The marker file sits next to the report, with the extension replaced by BAD.
    CCrashLogWriter writer(folder.File("zqxfer").c_str());
    EXPECT_EQ(std::string(writer.GetMarkerFileName()), folder.File("zqxfer.BAD"));
    const uintptr_t code = reinterpret_cast<uintptr_t>(&AFaultingFunction);

    // A fake stack: word 0 is a frame whose link points to word 4, word 1 holds that frame's
    // return address, and word 4 holds the link of the second frame.
    alignas(16) uintptr_t stack[12] = {};
    auto at = [&](int i) { return reinterpret_cast<uintptr_t>(&stack[i]); };
    struct Case {
        const char* what;
        uintptr_t framePointer;
        uintptr_t secondLink;
        size_t lines;
    };
    // The second frame's link decides where the walk stops: at(2) lies below its own frame, and
    // at(8)+1 is odd; at(0)+3 is a misaligned first frame, so only the faulting address line is
    // written.
    const Case cases[] = {
        {"a link below its frame", at(0), at(2), 2},
        {"an odd link", at(0), at(8) + 1, 2},
        {"a bad first frame: only the faulting line", at(0) + 3, at(8), 1},
    };
    size_t reports = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same array serves every case, so each word the walk reads is written again on every
        // pass.
        stack[0] = at(4);
        stack[1] = code + 1;
        stack[4] = c.secondLink;
        stack[5] = 0x1234;
        // Zero-initialised, so every register the case does not set prints as zero, which is what
        // the SS and DS..GS lines expect.
        CrashInfo info{};
        info.code = 0xC0000017;
        info.registers.rip = code;
        info.registers.rbp = c.framePointer;
        info.registers.rsp = at(0);
        info.registers.rax = 0xA;
        info.registers.r15 = 0xF;
        info.registers.cs = 0x33;
        info.registers.eflags = 0x246;
        // Called directly, with no signal; the report goes to the file of the writer created
        // above, and each call adds to the end of it.
        CCrashLogWriter::OnUnhandledException(info);
        ++reports;

        const auto lines = Lines(ReadFile(writer.GetReportFileName()));
        // The newest report is the last one.
        size_t start = 0;
        // Every report starts with a line beginning "//"; after the third case there are three of
        // them, and start points to the last.
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind("//", 0) == 0)
                start = i;
        const std::vector<std::string> report(lines.begin() + static_cast<long>(start), lines.end());
        ASSERT_GE(report.size(), 28u);
        EXPECT_EQ(report[0], "//" + std::string(53, '='));
        EXPECT_EQ(report[1], "Exception code: C0000017 ");   // no name of its own, none from the system
        // 33 characters: the 16-character label, 16 hex digits and a space; the module path
        // follows.
        EXPECT_EQ(report[2].substr(0, 33), "Fault address:  " + Hex16(code) + " ");
        EXPECT_NE(report[2].find(SelfPath()), std::string::npos);
        EXPECT_EQ(report[3], "");
        EXPECT_EQ(report[4], "Registers:");
        EXPECT_EQ(report[5], "RAX:000000000000000A");
        EXPECT_EQ(report[18], "R15:000000000000000F");
        EXPECT_EQ(report[19], "CS:RIP:0033:" + Hex16(code));
        EXPECT_EQ(report[20], "SS:RSP:0000:" + Hex16(at(0)) + "  RBP:" + Hex16(c.framePointer));
        EXPECT_EQ(report[21], "DS:0000  ES:0000  FS:0000  GS:0000");
        EXPECT_EQ(report[22], "Flags:00000246");
        EXPECT_EQ(report[24], "Call stack:");
        const auto stackLines = CallStack(report);
        ASSERT_EQ(stackLines.size(), c.lines);
        // 34 characters cover the address column, two spaces and the frame column.
        EXPECT_EQ(stackLines[0].substr(0, 34), Hex16(code) + "  " + Hex16(c.framePointer));
        if (c.lines > 1) {
            // The caller's line shows the return address from word 1 and the frame at word 4 that
            // the first link pointed to.
            EXPECT_EQ(stackLines[1].substr(0, 34), Hex16(code + 1) + "  " + Hex16(at(4)));
        }
        EXPECT_EQ(report.back(), "");
    }
    // Three reports were written, and the marker exists but is still empty.
    EXPECT_TRUE(std::filesystem::exists(writer.GetMarkerFileName()));
    EXPECT_EQ(std::filesystem::file_size(writer.GetMarkerFileName()), 0u);
}

// ---------------------------------------------------------------- crashing children

// Crashing helpers: compiled without the sanitizers' checks, so the processor faults itself.
volatile uintptr_t g_zero = 0;

// The store goes through address zero held in a volatile global, so the compiler cannot see the
// null and the child dies from SIGSEGV.
__attribute__((noinline, no_sanitize("address", "undefined"))) void NullStore() {
    *reinterpret_cast<volatile int*>(g_zero) = 1;
}
// The quotient is stored: a division whose result nobody used could be left out by the optimiser.
volatile int g_quotient = 0;
__attribute__((noinline, no_sanitize("address", "undefined"))) void IntegerDivide() {
    // Volatile, so the division by zero cannot be folded away at compile time.
    volatile int a = 1;
    g_quotient = a / static_cast<int>(g_zero);
}
// The test expects this trap to reach the process as SIGILL.
__attribute__((noinline)) void IllegalInstruction() { __builtin_trap(); }
// Reading a mapped page of a file that has since been emptied.
__attribute__((noinline, no_sanitize("address", "undefined"))) void BusError() {
    // The file is unlinked at once so nothing is left behind; reading the mapped page after the
    // file has been cut to zero length raises SIGBUS.
    char name[] = "/tmp/crash-bus.XXXXXX";
    const int fd = mkstemp(name);
    unlink(name);
    // A setup failure exits with a status instead of a signal, and the test's WIFSIGNALED check
    // then fails.
    if (fd < 0 || ftruncate(fd, 4096) != 0)
        _exit(2);
    auto* page = static_cast<volatile char*>(mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    if (page == MAP_FAILED || ftruncate(fd, 0) != 0)
        _exit(2);
    (void)page[0];
}
// Each level uses a 512-byte volatile frame and adds to the callee's result, so the call is not a
// tail call; the stack runs out long before depth reaches INT_MAX.
__attribute__((noinline, no_sanitize("address", "undefined"))) int Recurse(int depth) {
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == INT_MAX)
        return frame[0];
    return Recurse(depth + 1) + frame[0];
}
// int3 raises SIGTRAP.
__attribute__((noinline)) void Breakpoint() { asm volatile("int3"); }
__attribute__((noinline)) void Abort() { std::abort(); }
// Because CrashUncaught is noexcept, this throw ends in std::terminate and SIGABRT.
__attribute__((noinline)) void Throw() { throw std::runtime_error("nothing catches this"); }

// The crash as the program meets it: no handler of the test framework above it, so an exception
// finds nothing that catches it.
void CrashUncaught(void (*crash)()) noexcept {
    crash();
    // Reached only if the crash returns; the child then exits normally, which the tests'
    // WIFSIGNALED checks treat as a failure, and _exit skips the exit handlers copied from the
    // parent.
    _exit(0);
}

// Runs the crash in a child with a writer for `program`; the child's wait status.
int CrashChild(const std::string& program, void (*crash)()) {
    const pid_t pid = fork();
    if (pid == 0) {
        // The child starts from the system's handlers, not the sanitizer's, and writes no core.
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT})
            signal(s, SIG_DFL);
        rlimit none{0, 0};
        // A core limit of zero, so crashing children leave no core files.
        setrlimit(RLIMIT_CORE, &none);
        // Created after the handlers are reset, once per child, and never freed, so the writer is
        // still alive when the crash happens.
        static CCrashLogWriter* writer = new CCrashLogWriter(program.c_str());
        (void)writer;
        CrashUncaught(crash);
    }
    int status = 0;
    // The parent blocks until the child has died, so the report is complete before it is read.
    waitpid(pid, &status, 0);
    return status;
}

TEST(CrashReportChildren, EachKindLeavesOneReportTheMarkerAndItsOwnEnd) {
    struct Case {
        const char* what;
        void (*crash)();
        int signal;
        const char* codeLine;
        bool inProgram;   // the fault lies in this program (abort faults in the C library)
    };
    const Case cases[] = {
        {"null store", NullStore, SIGSEGV, "Exception code: C0000005 ACCESS_VIOLATION", true},
        {"integer divide", IntegerDivide, SIGFPE, "Exception code: C0000094 INT_DIVIDE_BY_ZERO", true},
        {"bus error", BusError, SIGBUS, "Exception code: C0000006 IN_PAGE_ERROR", true},
        {"stack overflow", [] { Recurse(0); }, SIGSEGV, "Exception code: C00000FD STACK_OVERFLOW", true},
        {"illegal instruction", IllegalInstruction, SIGILL, "Exception code: C000001D ILLEGAL_INSTRUCTION", true},
        {"breakpoint", Breakpoint, SIGTRAP, "Exception code: 80000003 BREAKPOINT", true},
        {"abort", Abort, SIGABRT, "Exception code: 40000015 Aborted", false},
        {"uncaught exception", Throw, SIGABRT, "Exception code: E06D7363 ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedFolder folder;
        // The name rule turns zqxfer.exe into zqxfer.TXT in the same folder.
        const int status = CrashChild(folder.File("zqxfer.exe"), c.crash);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), c.signal);
        const auto lines = Lines(ReadFile(folder.File("zqxfer.TXT")));
        ASSERT_GE(lines.size(), 28u);
        EXPECT_EQ(lines[1], c.codeLine);
        // The first call-stack line is the fault's; the walk goes on from there through the C
        // and C++ libraries (no frame pointers) into this program's frames: the crashing
        // function's callers at least.
        const auto stack = CallStack(lines);
        ASSERT_GE(stack.size(), 1u);
        // Characters 16 to 31 of the fault line are the fault address, and the first stack line
        // has to start with it.
        EXPECT_EQ(stack[0].substr(0, 16), lines[2].substr(16, 16));
        if (c.inProgram) {
            EXPECT_NE(lines[2].find(SelfPath()), std::string::npos) << lines[2];
        }
        size_t ownCallers = 0;
        for (size_t i = 1; i < stack.size(); ++i)
            ownCallers += stack[i].find(SelfPath()) != std::string::npos ? 1 : 0;
        // Only lines after the first are counted, so the walk has to reach at least two frames of
        // this binary.
        EXPECT_GE(ownCallers, 2u) << ReadFile(folder.File("zqxfer.TXT"));
        // file_size throws when the marker is missing, so this checks both that it exists and that
        // it is empty.
        EXPECT_EQ(std::filesystem::file_size(folder.File("zqxfer.BAD")), 0u);
    }
}

TEST(CrashReportChildren, TwoCrashesAppendTwoReportsAndKeepTheMarker) {
    ScopedFolder folder;
    const std::string program = folder.File("zqxfer");
    CrashChild(program, NullStore);
    { std::ofstream(folder.File("zqxfer.BAD")) << "seen"; }
    CrashChild(program, IntegerDivide);
    const auto lines = Lines(ReadFile(folder.File("zqxfer.TXT")));
    std::vector<std::string> codes;
    for (const std::string& line : lines)
        if (line.rfind("Exception code:", 0) == 0)
            codes.push_back(line.substr(16, 8));
    EXPECT_EQ(codes, (std::vector<std::string>{"C0000005", "C0000094"}));
    EXPECT_EQ(ReadFile(folder.File("zqxfer.BAD")), "seen");
}

}  // namespace
