// The crash hooks' pieces that run inside a failed process: the formatter, the codes of signals,
// the address-space lookups and the frame walk over crafted frames.
#include "platform/os/CrashHooks.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Each case formats into the shared 64-byte buffer and copies the result into a std::string at
// once through the comma operator. Later cases can therefore reuse out without changing earlier
// results. 0x1FFFF under %04X shows that a width pads but never truncates. A null %s prints
// nothing, and with a size of 6 only 5 characters fit before the terminator.
TEST(CrashFormat, HexWidthsStringsAndTheBufferLimit) {
    char out[64];
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {(AfxCrashFormat(out, sizeof(out), "%08X %s", 0xC0000005u, "ACCESS_VIOLATION"), out),
         "C0000005 ACCESS_VIOLATION"},
        {(AfxCrashFormat(out, sizeof(out), "%04X:%016lX", 0x1FFFFu, 0xABCUL), out), "1FFFF:0000000000000ABC"},
        {(AfxCrashFormat(out, sizeof(out), "%02X|%s|%%", 0u, static_cast<const char*>(nullptr)), out), "00||%"},
        {(AfxCrashFormat(out, sizeof(out), "%016lX", ULONG_MAX), out), "FFFFFFFFFFFFFFFF"},
        {(AfxCrashFormat(out, 6, "%s", "longer than six"), out), "longe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
    // The return value is the 5 characters actually stored, not the 15 the full text would need.
    EXPECT_EQ(AfxCrashFormat(out, 6, "%s", "longer than six"), 5u);
}

// sp is the address of a local, so it lies in this thread's stack. The second case uses that
// mapped stack address to show that a SEGV_MAPERR fault there still yields an access violation.
// Address 16 lies in the unmapped low page.
TEST(CrashCodes, SignalsMapToTheWindowsCodes) {
    int local = 0;
    const uintptr_t sp = reinterpret_cast<uintptr_t>(&local);
    struct Case {
        int signal, code;
        uintptr_t address;
        DWORD expected;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, 16, CRASH_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_MAPERR, sp, CRASH_ACCESS_VIOLATION},   // mapped: not an overflow
        {SIGBUS, BUS_ADRALN, 0, CRASH_DATATYPE_MISALIGNMENT},
        {SIGBUS, BUS_ADRERR, 0, CRASH_IN_PAGE_ERROR},
        {SIGFPE, FPE_INTDIV, 0, CRASH_INT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_INTOVF, 0, CRASH_INT_OVERFLOW},
        {SIGFPE, FPE_FLTDIV, 0, CRASH_FLT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_FLTINV, 0, CRASH_FLT_INVALID_OPERATION},
        {SIGILL, ILL_PRVOPC, 0, CRASH_PRIV_INSTRUCTION},
        {SIGILL, ILL_ILLOPN, 0, CRASH_ILLEGAL_INSTRUCTION},
        {SIGTRAP, TRAP_BRKPT, 0, CRASH_BREAKPOINT},
        {SIGTRAP, TRAP_TRACE, 0, CRASH_SINGLE_STEP},
        {SIGABRT, SI_TKILL, 0, CRASH_FATAL_APP_EXIT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxCrashCodeOfSignal(c.signal, c.code, c.address, sp), c.expected) << c.signal << " " << c.code;
}

// A function defined here, so its address is known to lie in the test executable itself.
int InTheTestBinary() { return 42; }

// A stack local lies in a writable mapping that starts at or below it, and address 16 has no
// mapping. The executable's own path is read from /proc for comparison.
TEST(CrashAddresses, MappingsAndModules) {
    int local = 0;
    CrashMapping mapping{};
    ASSERT_TRUE(AfxFindMapping(reinterpret_cast<uintptr_t>(&local), &mapping));
    EXPECT_TRUE(mapping.writable);
    EXPECT_LE(mapping.start, reinterpret_cast<uintptr_t>(&local));
    EXPECT_FALSE(AfxFindMapping(16, &mapping));

    char self[PATH_MAX] = "";
    // readlink does not terminate the text it writes. The zeroed buffer and the size less one keep
    // a terminator in place.
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    char path[PATH_MAX];
    unsigned section = 0;
    uintptr_t offset = 0;
    ASSERT_TRUE(AfxResolveModule(reinterpret_cast<uintptr_t>(&InTheTestBinary), path, sizeof(path), &section, &offset));
    EXPECT_STREQ(path, self);
    EXPECT_GE(section, 1u);
    EXPECT_GT(offset, 0u);
    // Two addresses of one segment differ in offset by their distance.
    unsigned section2 = 0;
    uintptr_t offset2 = 0;
    // The address one byte further into the same segment must give the same section and an offset
    // exactly one larger.
    AfxResolveModule(reinterpret_cast<uintptr_t>(&InTheTestBinary) + 1, path, sizeof(path), &section2, &offset2);
    EXPECT_EQ(section2, section);
    EXPECT_EQ(offset2, offset + 1);

    // A function of a shared library lies in that library.
    ASSERT_TRUE(AfxResolveModule(reinterpret_cast<uintptr_t>(&write), path, sizeof(path), &section, &offset));
    EXPECT_NE(std::string(path).find(".so"), std::string::npos) << path;
    // This failure follows a successful call that filled every output, so the checks below show
    // that a failed call clears them.
    EXPECT_FALSE(AfxResolveModule(16, path, sizeof(path), &section, &offset));
    EXPECT_STREQ(path, "");
    EXPECT_EQ(section, 0u);
    EXPECT_EQ(offset, 0u);
}

// Collects the (code, frame) pairs passed to Record, in order.
struct Walked {
    std::vector<std::pair<uintptr_t, uintptr_t>> frames;
};
void Record(uintptr_t code, uintptr_t frame, void* data) {
    static_cast<Walked*>(data)->frames.emplace_back(code, frame);
}

// A fake frame chain is built in an array. A frame at index i holds its link at [i] and its code
// at [i+1], and the chain runs 0, 4, 8 and then the case's link. Each recorded pair is the frame's
// code with the frame it links to, so frame 0 gives (0x1111, at(4)).
TEST(CrashWalk, FollowsTheChainAndStopsOnABadFrame) {
    alignas(16) uintptr_t stack[16] = {};
    auto at = [&](int i) { return reinterpret_cast<uintptr_t>(&stack[i]); };
    // high is one past the last slot, so the walk is bounded by the array itself.
    const uintptr_t low = at(0), high = at(16);
    struct Case {
        const char* what;
        uintptr_t badLink;   // what the third frame links to
        size_t frames;
    };
    // Every bad link stops the walk after two frames, without recording the third: misaligned, not
    // above its frame, outside the array, or too close to the end to hold a link and a code. Only
    // at(12) gives a third frame, (0x3333, at(12)). Frame 12 links to zero and so is not recorded.
    const Case cases[] = {
        {"odd link", at(12) + 3, 2},
        {"link below the frame", at(2), 2},
        {"link to itself", at(8), 2},
        {"link outside the stack", high + 64, 2},
        {"link into the last 8 bytes", at(15), 2},
        {"a good last frame", at(12), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The chain is rebuilt on each pass because each case writes its own link into slot 8.
        stack[0] = at(4);
        stack[1] = 0x1111;
        stack[4] = at(8);
        stack[5] = 0x2222;
        stack[8] = c.badLink;
        stack[9] = 0x3333;
        stack[12] = 0;   // the end of a good chain
        Walked walked;
        EXPECT_EQ(AfxWalkFrames(at(0), low, high, Record, &walked), static_cast<int>(c.frames));
        ASSERT_EQ(walked.frames.size(), c.frames);
        EXPECT_EQ(walked.frames[0], std::make_pair(uintptr_t{0x1111}, at(4)));
        EXPECT_EQ(walked.frames[1], std::make_pair(uintptr_t{0x2222}, at(8)));
    }
    Walked none;
    // A misaligned start or a zero start records nothing and returns 0.
    EXPECT_EQ(AfxWalkFrames(at(0) + 4, low, high, Record, &none), 0);   // the start itself is bad
    EXPECT_EQ(AfxWalkFrames(0, low, high, Record, &none), 0);
}

}  // namespace
