// Crash hooks: signal and terminate handlers, the async-signal-safe formatter and writer, the
// address-space lookups from /proc/self/maps and the frame walk.
#include "platform/os/CrashHooks.h"

#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unwind.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <exception>

#ifndef UC_SIGCONTEXT_SS
// Defined only when the system headers lack it: the bit of uc_flags that RegistersOf tests before
// taking ss out of the packed segment word.
#define UC_SIGCONTEXT_SS 0x2
#endif

namespace {

// The hooked signals; a signal's position here is also its slot in g_previous, which IndexOf finds
// again inside the handler.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
// Large enough for the reporter to run when the thread's own stack is exhausted, which is why
// SA_ONSTACK is used.
constexpr size_t kAltStackSize = 256 * 1024;
// How near a SIGSEGV's address must be to the stack pointer for AfxCrashCodeOfSignal to call it a
// stack overflow.
constexpr uintptr_t kStackOverflowReach = 64 * 1024;
constexpr int kMaxFrames = 256;
// The page size FindSegment assumes when it rounds the first loadable segment's address down to a
// page start.
constexpr uintptr_t kPage = 4096;

// The handler each hooked signal had before, in the order of kSignals; OnSignal chains to it and
// AfxRemoveCrashHooks puts it back.
struct sigaction g_previous[kSignalCount];
CrashReporter g_reporter = nullptr;
std::terminate_handler g_previousTerminate = nullptr;
// Shared by OnSignal and OnTerminate: the first crash sets it with exchange, so a later or nested
// crash on any thread skips the reporter.
std::atomic<int> g_crashing{0};
bool g_installed = false;
// A static buffer, so installing allocates nothing.
alignas(16) char g_altStack[kAltStackSize];
stack_t g_previousAltStack;

// The slot of a signal in kSignals, or -1 when it is not hooked, which sends OnSignal straight to
// the default action.
int IndexOf(int signal) {
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signal)
            return i;
    return -1;
}

// A fault of the processor: returning re-runs the instruction, which faults again.
bool FromHardware(int signal, const siginfo_t* info) {
    // A positive si_code means the kernel raised the signal for the instruction; signals sent by
    // kill, raise or sigqueue carry codes of 0 or below.
    return info && info->si_code > 0 &&
           (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL);
}

// Restores SIG_DFL so that the process ends by the signal itself: a hardware fault by returning
// into the instruction that faults again, anything else by raising it anew.
void DefaultAction(int signal, const siginfo_t* info) {
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof(dfl));
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    if (!FromHardware(signal, info))
        raise(signal);   // blocked while the handler runs: delivered when it returns
}

// The result is zeroed first, so every field this copy does not set (ds, es, and all of them off
// x86-64) reads 0.
CrashRegisters RegistersOf(const ucontext_t* uc) {
    CrashRegisters r;
    std::memset(&r, 0, sizeof(r));
#if defined(__x86_64__)
    const greg_t* g = uc->uc_mcontext.gregs;
    r.rax = static_cast<uint64_t>(g[REG_RAX]);
    r.rbx = static_cast<uint64_t>(g[REG_RBX]);
    r.rcx = static_cast<uint64_t>(g[REG_RCX]);
    r.rdx = static_cast<uint64_t>(g[REG_RDX]);
    r.rsi = static_cast<uint64_t>(g[REG_RSI]);
    r.rdi = static_cast<uint64_t>(g[REG_RDI]);
    r.r8 = static_cast<uint64_t>(g[REG_R8]);
    r.r9 = static_cast<uint64_t>(g[REG_R9]);
    r.r10 = static_cast<uint64_t>(g[REG_R10]);
    r.r11 = static_cast<uint64_t>(g[REG_R11]);
    r.r12 = static_cast<uint64_t>(g[REG_R12]);
    r.r13 = static_cast<uint64_t>(g[REG_R13]);
    r.r14 = static_cast<uint64_t>(g[REG_R14]);
    r.r15 = static_cast<uint64_t>(g[REG_R15]);
    r.rip = static_cast<uint64_t>(g[REG_RIP]);
    r.rsp = static_cast<uint64_t>(g[REG_RSP]);
    r.rbp = static_cast<uint64_t>(g[REG_RBP]);
    r.eflags = static_cast<uint64_t>(g[REG_EFL]);
    // REG_CSGSFS packs 16-bit fields from the lowest: cs, gs, fs, then ss; e.g. 0x002B000000000033
    // gives cs 0x33, gs 0, fs 0 and, with the flag, ss 0x2B.
    const uint64_t segments = static_cast<uint64_t>(g[REG_CSGSFS]);
    r.cs = static_cast<uint16_t>(segments);
    r.gs = static_cast<uint16_t>(segments >> 16);
    r.fs = static_cast<uint16_t>(segments >> 32);
    if (uc->uc_flags & UC_SIGCONTEXT_SS)
        r.ss = static_cast<uint16_t>(segments >> 48);
#else
    (void)uc;
#endif
    return r;
}

// The handler of every hooked signal, run on the alternate stack with the signal itself blocked
// until it returns.
void OnSignal(int signal, siginfo_t* info, void* context) {
    const int index = IndexOf(signal);
    // exchange returns the old value, so only the first crash reaches the reporter; a fault inside
    // the reporter arrives with 1 and ends the process.
    if (g_crashing.exchange(1) || index < 0) {
        DefaultAction(signal, info);
        return;
    }
    CrashInfo crash;
    std::memset(&crash, 0, sizeof(crash));
    crash.signal = signal;
    crash.signalCode = info ? info->si_code : 0;
    crash.dataAddress = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    crash.registers = RegistersOf(static_cast<const ucontext_t*>(context));
    // The code is derived before the reporter runs; rsp is 0 off x86-64, so there only an address
    // within 64 KiB of 0 can count as an overflow.
    crash.code = AfxCrashCodeOfSignal(signal, crash.signalCode, crash.dataAddress, crash.registers.rsp);
    if (g_reporter)
        g_reporter(crash);
    const struct sigaction& previous = g_previous[index];
    // Chains in the form the old handler was installed in: three arguments with SA_SIGINFO, one
    // otherwise; both SIG_DFL and SIG_IGN go to the default action, so an ignored fault still ends
    // the process.
    if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
        previous.sa_sigaction(signal, info, context);
    } else if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
               previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else {
        DefaultAction(signal, info);
    }
}

// Installed with std::set_terminate; sharing g_crashing with OnSignal makes an abort during a
// report, or a terminate during a signal, report only once.
[[noreturn]] void OnTerminate() {
    if (!g_crashing.exchange(1)) {
        // The throw site is still on the stack: terminate runs before any unwinding.
        ucontext_t uc;
        std::memset(&uc, 0, sizeof(uc));
        // The captured registers are this handler's own, so a stack walk from them passes the
        // runtime's frames before reaching the throwing code.
        getcontext(&uc);
        CrashInfo crash;
        std::memset(&crash, 0, sizeof(crash));
        crash.code = CRASH_CPP_EXCEPTION;
        crash.registers = RegistersOf(&uc);
        if (g_reporter)
            g_reporter(crash);
    }
    // A previous handler that returns, or none at all, still ends in abort, as a terminate handler
    // must not return.
    if (g_previousTerminate)
        g_previousTerminate();
    std::abort();
}

// ---------------------------------------------------------------- /proc/self/maps

// Reads the file line by line through a fixed buffer.
class LineReader {
public:
    // A failed open leaves m_fd negative, and Next then returns NULL at once, just as at the end
    // of the file.
    explicit LineReader(const char* path) : m_fd(open(path, O_RDONLY | O_CLOEXEC)) {}
    ~LineReader() {
        if (m_fd >= 0)
            close(m_fd);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its line end, or NULL at the end. A line longer than the buffer is
    // handed over in pieces.
    const char* Next() {
        if (m_fd < 0)
            return nullptr;
        for (;;) {
            // Only the unread part [m_pos, m_len) is scanned; the newline becomes a NUL, so the
            // line is returned in place and lasts until the next call moves the buffer.
            for (size_t i = m_pos; i < m_len; ++i) {
                if (m_buf[i] == '\n') {
                    m_buf[i] = '\0';
                    const char* line = m_buf + m_pos;
                    m_pos = i + 1;
                    return line;
                }
            }
            // Moves a partial line to the front so that the next read appends right after it.
            if (m_pos > 0) {
                std::memmove(m_buf, m_buf + m_pos, m_len - m_pos);
                m_len -= m_pos;
                m_pos = 0;
            }
            // 8191 bytes and no newline: the piece is handed over as a line and the buffer
            // emptied; the one byte kept free holds its NUL.
            if (m_len == sizeof(m_buf) - 1) {
                m_buf[m_len] = '\0';
                m_len = 0;
                return m_buf;
            }
            const ssize_t got = read(m_fd, m_buf + m_len, sizeof(m_buf) - 1 - m_len);
            if (got < 0 && errno == EINTR)
                continue;
            // At end of file or on an error, a last line without a newline is still returned; the
            // call after it reads 0 with an empty buffer and returns NULL.
            if (got <= 0) {
                if (m_len == 0)
                    return nullptr;
                m_buf[m_len] = '\0';
                m_len = 0;
                return m_buf;
            }
            m_len += static_cast<size_t>(got);
        }
    }

private:
    int m_fd;
    char m_buf[8192];
    size_t m_len = 0;
    size_t m_pos = 0;
};

// path points into LineReader's buffer, so a MapsLine is valid only until the next Next().
struct MapsLine {
    uintptr_t start = 0, end = 0, offset = 0;
    bool readable = false, writable = false;
    const char* path = "";
};

// Advances p past the hex digits it reads; false when there are none. E.g. "7f3a-" leaves value
// 0x7F3A and p on '-'.
bool ParseHex(const char*& p, uintptr_t& value) {
    value = 0;
    const char* begin = p;
    for (;; ++p) {
        const char c = *p;
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * 16 + digit;
    }
    return p != begin;
}

// "start-end perms offset dev inode   path"
bool ParseMapsLine(const char* p, MapsLine& line) {
    if (!ParseHex(p, line.start) || *p++ != '-' || !ParseHex(p, line.end) || *p++ != ' ')
        return false;
    // At least the two permission letters (read and write) must follow the range.
    if (!p[0] || !p[1])
        return false;
    line.readable = p[0] == 'r';
    line.writable = p[1] == 'w';
    // Skips the rest of the permission field, e.g. "p" of "r-xp", and the spaces after it.
    while (*p && *p != ' ')
        ++p;
    while (*p == ' ')
        ++p;
    if (!ParseHex(p, line.offset))
        return false;
    // Device and inode are skipped without being parsed.
    for (int field = 0; field < 2; ++field) {   // device and inode
        while (*p == ' ')
            ++p;
        while (*p && *p != ' ')
            ++p;
    }
    while (*p == ' ')
        ++p;
    // Whatever follows the padding: an absolute path, a bracketed name such as [stack], or an
    // empty string for an anonymous mapping.
    line.path = p;
    return true;
}

// Copies at most capacity - 1 characters and always terminates; with no buffer it writes nothing.
void CopyText(char* out, size_t capacity, const char* text) {
    if (!out || capacity == 0)
        return;
    size_t i = 0;
    for (; text[i] && i + 1 < capacity; ++i)
        out[i] = text[i];
    out[i] = '\0';
}

bool SameText(const char* a, const char* b) {
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// Stack and image bytes of the crashed process: read as they are, outside the sanitizer's view.
__attribute__((no_sanitize("address"))) uint64_t ReadBytesAt(uintptr_t address, size_t bytes) {
    uint64_t value = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(address);
    for (size_t i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(p[i]) << (8 * i);
    return value;
}

// The loadable segment of the ELF image at base (readable up to baseEnd) that holds the address.
bool FindSegment(uintptr_t base, uintptr_t baseEnd, uintptr_t address, unsigned* section, uintptr_t* offset) {
    // The ELF header must lie inside the readable first mapping of the image.
    if (baseEnd - base < sizeof(Elf64_Ehdr))
        return false;
    const unsigned char* ident = reinterpret_cast<const unsigned char*>(base);
    if (ident[0] != 0x7F || ident[1] != 'E' || ident[2] != 'L' || ident[3] != 'F' || ident[EI_CLASS] != ELFCLASS64)
        return false;
    const uint64_t phoff = ReadBytesAt(base + offsetof(Elf64_Ehdr, e_phoff), 8);
    const uint64_t phentsize = ReadBytesAt(base + offsetof(Elf64_Ehdr, e_phentsize), 2);
    const uint64_t phnum = ReadBytesAt(base + offsetof(Elf64_Ehdr, e_phnum), 2);
    // The program-header table must fit in [base, baseEnd) as well; comparing by division keeps
    // phnum * phentsize from overflowing.
    if (phentsize < sizeof(Elf64_Phdr) || phoff > baseEnd - base || phnum > (baseEnd - base - phoff) / phentsize)
        return false;
    bool haveBias = false;
    uintptr_t bias = 0;
    unsigned number = 0;
    for (uint64_t i = 0; i < phnum; ++i) {
        const uintptr_t ph = base + phoff + i * phentsize;
        if (ReadBytesAt(ph + offsetof(Elf64_Phdr, p_type), 4) != PT_LOAD)
            continue;
        // Segments are numbered from 1, counting only PT_LOAD entries in table order.
        ++number;
        const uint64_t vaddr = ReadBytesAt(ph + offsetof(Elf64_Phdr, p_vaddr), 8);
        const uint64_t filesz = ReadBytesAt(ph + offsetof(Elf64_Phdr, p_filesz), 8);
        const uint64_t memsz = ReadBytesAt(ph + offsetof(Elf64_Phdr, p_memsz), 8);
        if (!haveBias) {
            // The load bias comes from the first loadable segment, whose mapping starts at its
            // vaddr rounded down to a page: a library linked at 0 gets bias = base, an executable
            // mapped at its link address gets 0.
            bias = base - (vaddr & ~(kPage - 1));
            haveBias = true;
        }
        // The address as the image was linked: address 0x7F0000001234 with bias 0x7F0000000000
        // gives 0x1234, and a segment at vaddr 0x1000 then yields offset 0x234.
        const uintptr_t relative = address - bias;
        // The larger size, as memsz also covers zero-filled data beyond the file's bytes.
        const uint64_t size = filesz > memsz ? filesz : memsz;
        if (relative >= vaddr && relative - vaddr <= size) {
            *section = number;
            *offset = relative - vaddr;
            return true;
        }
    }
    return false;
}

char HexDigit(unsigned v) { return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10); }

}  // namespace

// ---------------------------------------------------------------- hooks

BOOL AfxInstallCrashHooks(CrashReporter reporter) {
    // A second install is refused, so the saved handlers, stack and reporter of the first stay
    // intact.
    if (g_installed)
        return FALSE;
    g_reporter = reporter;
    // Cleared so that hooks installed again after a crash that returned can report again.
    g_crashing = 0;
    stack_t stack;
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    stack.ss_flags = 0;
    sigaltstack(&stack, &g_previousAltStack);
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = OnSignal;
    // sa_mask stays empty and SA_NODEFER is not set: only the handled signal is blocked while
    // OnSignal runs, which DefaultAction's raise relies on.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
    g_previousTerminate = std::set_terminate(OnTerminate);
    g_installed = true;
    return TRUE;
}

void AfxRemoveCrashHooks() {
    if (!g_installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    std::set_terminate(g_previousTerminate);
    // The old alternate stack is put back only if sigaltstack did not report it in use when it was
    // saved.
    if (!(g_previousAltStack.ss_flags & SS_ONSTACK))
        sigaltstack(&g_previousAltStack, nullptr);
    g_reporter = nullptr;
    g_installed = false;
}

DWORD AfxCrashCodeOfSignal(int signal, int signalCode, uintptr_t dataAddress, uintptr_t stackPointer) {
    switch (signal) {
    case SIGSEGV: {
        // The absolute distance, taken without a signed subtraction.
        const uintptr_t distance = dataAddress > stackPointer ? dataAddress - stackPointer : stackPointer - dataAddress;
        CrashMapping mapping;
        // Address 0 never counts as an overflow; e.g. rsp 0x7FFD0000 and an unmapped address 8
        // bytes below give C00000FD, while any mapped address gives C0000005.
        if (dataAddress && distance < kStackOverflowReach && !AfxFindMapping(dataAddress, &mapping))
            return CRASH_STACK_OVERFLOW;
        return CRASH_ACCESS_VIOLATION;
    }
    case SIGBUS:
        return signalCode == BUS_ADRALN ? CRASH_DATATYPE_MISALIGNMENT : CRASH_IN_PAGE_ERROR;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV: return CRASH_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF: return CRASH_INT_OVERFLOW;
        case FPE_FLTDIV: return CRASH_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF: return CRASH_FLT_OVERFLOW;
        case FPE_FLTUND: return CRASH_FLT_UNDERFLOW;
        case FPE_FLTRES: return CRASH_FLT_INEXACT_RESULT;
        case FPE_FLTSUB: return CRASH_ARRAY_BOUNDS_EXCEEDED;
        // FLTINV and every unknown si_code end here.
        default: return CRASH_FLT_INVALID_OPERATION;
        }
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? CRASH_PRIV_INSTRUCTION
                                                                     : CRASH_ILLEGAL_INSTRUCTION;
    case SIGTRAP:
        return signalCode == TRAP_TRACE ? CRASH_SINGLE_STEP : CRASH_BREAKPOINT;
    case SIGABRT:
        return CRASH_FATAL_APP_EXIT;
    default:
        return CRASH_ACCESS_VIOLATION;
    }
}

// ---------------------------------------------------------------- formatting and writing

size_t AfxCrashFormatV(char* out, size_t capacity, const char* format, va_list args) {
    // Without a buffer nothing is written and 0 is returned.
    if (!out || capacity == 0)
        return 0;
    size_t n = 0;
    // n stops at capacity - 1, keeping room for the terminator; the format is still scanned to its
    // end.
    auto put = [&](char c) {
        if (n + 1 < capacity)
            out[n++] = c;
    };
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%') {
            put(*p);
            continue;
        }
        ++p;
        if (*p == '%') {
            put('%');
            continue;
        }
        if (*p == 's') {
            const char* text = va_arg(args, const char*);
            for (const char* t = text ? text : ""; *t; ++t)
                put(*t);
            continue;
        }
        // Any digits after '%' are the width, so "%8X" and "%08X" both pad with zeros.
        unsigned width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + static_cast<unsigned>(*p++ - '0');
        const bool isLong = *p == 'l';
        if (isLong)
            ++p;
        if (*p != 'X') {
            // A format that ends within a conversion stops here.
            if (!*p)
                break;
            // E.g. "%d" gives "d" and consumes no argument.
            put(*p);   // not a conversion this formatter knows: kept as text
            continue;
        }
        // The argument must match the conversion: unsigned int for "X", unsigned long for "lX".
        unsigned long value = isLong ? va_arg(args, unsigned long) : va_arg(args, unsigned int);
        char digits[32];
        unsigned count = 0;
        // Digits are made lowest first, and the do-while gives 0 a "0"; e.g. 0x1A2 with width 8
        // gives "000001A2".
        do {
            digits[count++] = HexDigit(static_cast<unsigned>(value & 0xF));
            value >>= 4;
        } while (value && count < sizeof(digits));
        // Padding stops at 64 characters.
        for (unsigned i = count; i < width && i < 64; ++i)
            put('0');
        while (count)
            put(digits[--count]);
    }
    out[n] = '\0';
    return n;
}

size_t AfxCrashFormat(char* out, size_t capacity, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const size_t n = AfxCrashFormatV(out, capacity, format, args);
    va_end(args);
    return n;
}

// A failing write returns FALSE after a part may already have gone out; EINTR is retried.
BOOL AfxCrashWrite(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t done = write(fd, text, length);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return FALSE;
        text += done;
        length -= static_cast<size_t>(done);
    }
    return TRUE;
}

// ---------------------------------------------------------------- address space

BOOL AfxFindMapping(uintptr_t address, CrashMapping* mapping) {
    // The maps are read again on each call, so the answer reflects the layout at the time of the
    // crash.
    LineReader maps("/proc/self/maps");
    while (const char* text = maps.Next()) {
        MapsLine line;
        // Lines that fail to parse are skipped; a mapping's end is exclusive.
        if (!ParseMapsLine(text, line) || address < line.start || address >= line.end)
            continue;
        if (mapping)
            *mapping = CrashMapping{line.start, line.end, line.readable, line.writable};
        return TRUE;
    }
    return FALSE;
}

BOOL AfxResolveModule(uintptr_t address, char* path, size_t pathCapacity, unsigned* section, uintptr_t* offset) {
    unsigned sectionFound = 0;
    uintptr_t offsetFound = 0;
    // Emptied first, so every FALSE return leaves the path empty.
    CopyText(path, pathCapacity, "");
    // The first mapping (offset 0) of the file last met: its start is the image's base.
    static char s_basePath[4096];   // only ever used by the one crashing thread
    uintptr_t base = 0, baseEnd = 0;
    bool baseReadable = false;
    // Reset on each call so that no base from an earlier call is carried over.
    s_basePath[0] = '\0';
    LineReader maps("/proc/self/maps");
    BOOL found = FALSE;
    while (const char* text = maps.Next()) {
        MapsLine line;
        // Only file-backed mappings, named by absolute path, count; anonymous and bracketed ones
        // never become a base.
        if (!ParseMapsLine(text, line) || line.path[0] != '/')
            continue;
        // A mapping at file offset 0 starts an image: it becomes the base for the mappings that
        // follow it.
        if (line.offset == 0) {
            base = line.start;
            baseEnd = line.end;
            baseReadable = line.readable;
            CopyText(s_basePath, sizeof(s_basePath), line.path);
        }
        if (address < line.start || address >= line.end)
            continue;
        // The base must be readable (FindSegment reads the headers there) and come from the same
        // file as the hit; otherwise the address stays unresolved.
        if (baseReadable && SameText(s_basePath, line.path) &&
            FindSegment(base, baseEnd, address, &sectionFound, &offsetFound)) {
            CopyText(path, pathCapacity, line.path);
            found = TRUE;
        }
        // The first mapping that holds the address decides, resolved or not.
        break;
    }
    if (section)
        *section = found ? sectionFound : 0;
    if (offset)
        *offset = found ? offsetFound : 0;
    return found;
}

int AfxWalkFrames(uintptr_t framePointer, uintptr_t low, uintptr_t high,
                  void (*frame)(uintptr_t code, uintptr_t frame, void* data), void* data) {
    // A frame is usable when aligned to 8 and both its words lie inside [low, high), the second
    // ending at or below high.
    auto inside = [&](uintptr_t p) { return p % 8 == 0 && p >= low && p < high && high - p >= 16; };
    int count = 0;
    uintptr_t current = framePointer;
    while (count < kMaxFrames && inside(current)) {
        // [fp] is the caller's frame pointer and [fp + 8] the return address; fp 0x1000 holding
        // 0x1040 and 0x401234 gives frame(0x401234, 0x1040).
        const uintptr_t next = static_cast<uintptr_t>(ReadBytesAt(current, 8));
        const uintptr_t code = static_cast<uintptr_t>(ReadBytesAt(current + 8, 8));
        // Frames must strictly climb, so a loop or a chain leaving the range ends the walk.
        if (next <= current || !inside(next))
            break;
        if (frame)
            frame(code, next, data);
        ++count;
        current = next;
    }
    return count;
}

namespace {

// The state shared by AfxUnwindFrames and OnUnwoundFrame across _Unwind_Backtrace.
struct UnwindWalk {
    uintptr_t function;   // the function that holds the interrupted instruction
    uintptr_t rip;
    uintptr_t low, high;
    void (*frame)(uintptr_t, uintptr_t, void*);
    void* data;
    // false while the frames of the handler and the reporter are being passed over.
    bool found;
    int count;
};

#if defined(__x86_64__)
// The register numbers of the call-frame tables, not machine encodings.
constexpr int kFramePointerRegister = 6;    // rbp in the call-frame tables' numbering
#elif defined(__aarch64__)
constexpr int kFramePointerRegister = 29;   // x29
#else
constexpr int kFramePointerRegister = -1;
#endif

// Called by _Unwind_Backtrace for each frame, innermost first; _URC_NO_REASON goes on and
// _URC_END_OF_STACK stops.
_Unwind_Reason_Code OnUnwoundFrame(struct _Unwind_Context* context, void* argument) {
    auto* walk = static_cast<UnwindWalk*>(argument);
    int beforeInstruction = 0;
    const uintptr_t ip = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (!walk->found) {
        // A return address may lie just past its call's function: the call itself is one before.
        const uintptr_t inside = beforeInstruction || ip == 0 ? ip : ip - 1;
        // The frame after the kernel's signal frame holds the exact interrupted rip; matching by
        // enclosing function also finds it when the unwinder reports an adjusted address.
        if (ip == walk->rip ||
            reinterpret_cast<uintptr_t>(_Unwind_FindEnclosingFunction(reinterpret_cast<void*>(inside))) == walk->function)
            walk->found = true;
        return _URC_NO_REASON;   // the interrupted frame itself is the report's first line
    }
    // The canonical frame address, the caller's stack pointer just before the call, is what is
    // checked against [low, high).
    const uintptr_t sp = _Unwind_GetCFA(context);
    if (ip == 0 || sp < walk->low || sp >= walk->high || walk->count >= kMaxFrames)
        return _URC_END_OF_STACK;
    // 0 on architectures with no frame-pointer register number here.
    const uintptr_t fp = kFramePointerRegister >= 0 ? _Unwind_GetGR(context, kFramePointerRegister) : 0;
    if (walk->frame)
        walk->frame(ip, fp, walk->data);
    ++walk->count;
    return _URC_NO_REASON;
}

}  // namespace

int AfxUnwindFrames(const CrashRegisters& context, uintptr_t low, uintptr_t high,
                    void (*frame)(uintptr_t code, uintptr_t frame, void* data), void* data) {
    // The start of the function holding the interrupted instruction; 0 when no call-frame table
    // covers rip, and then no walk is tried.
    const uintptr_t function =
        reinterpret_cast<uintptr_t>(_Unwind_FindEnclosingFunction(reinterpret_cast<void*>(context.rip)));
    if (!function)
        return -1;
    UnwindWalk walk{function, context.rip, low, high, frame, data, false, 0};
    _Unwind_Backtrace(OnUnwoundFrame, &walk);
    // -1 also when the interrupted frame never appears among the unwound ones, leaving the caller
    // to walk frame pointers.
    return walk.found ? walk.count : -1;
}
