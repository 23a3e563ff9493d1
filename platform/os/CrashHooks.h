// What a crash report relies on of the system: hooks that run a reporter when the process dies of
// a fault signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT) or of a C++ exception that
// nothing catches, and the async-signal-safe pieces the reporter may use from there: a formatter
// into a fixed buffer, the mapping and module that hold an address (read from /proc/self/maps and
// the ELF headers in memory), and a frame-pointer walk of the stack.
//
// Everything reachable from the reporter uses fixed buffers and system calls only (open, read,
// write, close, lseek, fsync, sigaction, raise): no allocation, no stdio, no locks.
#pragma once

#include "platform/core/WinTypes.h"

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Exception codes: the Windows status values the report's name table knows, given to signals.
constexpr DWORD CRASH_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD CRASH_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr DWORD CRASH_BREAKPOINT = 0x80000003;
constexpr DWORD CRASH_SINGLE_STEP = 0x80000004;
constexpr DWORD CRASH_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr DWORD CRASH_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr DWORD CRASH_FLT_INEXACT_RESULT = 0xC000008F;
constexpr DWORD CRASH_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD CRASH_FLT_OVERFLOW = 0xC0000091;
constexpr DWORD CRASH_FLT_UNDERFLOW = 0xC0000093;
constexpr DWORD CRASH_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD CRASH_INT_OVERFLOW = 0xC0000095;
constexpr DWORD CRASH_PRIV_INSTRUCTION = 0xC0000096;
constexpr DWORD CRASH_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD CRASH_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD CRASH_STACK_OVERFLOW = 0xC00000FD;
// abort(): the code Windows gives a program that ends itself this way.
constexpr DWORD CRASH_FATAL_APP_EXIT = 0x40000015;
// A C++ exception that nothing caught.
constexpr DWORD CRASH_CPP_EXCEPTION = 0xE06D7363;

// The faulting thread's registers (x86-64; zeros where the processor or the context has none).
struct CrashRegisters {
    uint64_t rax, rbx, rcx, rdx, rsi, rdi, r8, r9, r10, r11, r12, r13, r14, r15;
    uint64_t rip, rsp, rbp, eflags;
    uint16_t cs, ss, ds, es, fs, gs;
};

struct CrashInfo {
    DWORD code;              // one of the CRASH_ codes
    int signal;              // 0 for an uncaught exception
    int signalCode;          // si_code
    uintptr_t dataAddress;   // si_addr (the memory touched), 0 when none
    CrashRegisters registers;
};

// Called once, on the crashing thread, on an alternate stack for signals.
typedef void (*CrashReporter)(const CrashInfo& info);

// Installs the hooks for the signals above (SA_SIGINFO | SA_ONSTACK, on a 256 KiB alternate stack
// of the calling thread) and for uncaught exceptions, keeping what they replace. After the
// reporter has run, the replaced handler runs with the same arguments; when there was none, the
// signal's default action ends the process with that signal (a hardware fault by faulting again,
// other signals by raising it again), and the previous terminate handler ends it after an
// uncaught exception. A second crash while the reporter runs goes straight to the default action.
// FALSE when hooks are installed already.
BOOL AfxInstallCrashHooks(CrashReporter reporter);
// Puts back what AfxInstallCrashHooks replaced.
void AfxRemoveCrashHooks();

// The code a signal gets: SIGSEGV C0000005, or C00000FD when the touched address lies within
// 64 KiB of the stack pointer and in no mapping (a stack overflow); SIGBUS BUS_ADRALN 80000002,
// other C0000006; SIGFPE by its si_code (INTDIV C0000094, INTOVF C0000095, FLTDIV C000008E, FLTOVF
// C0000091, FLTUND C0000093, FLTRES C000008F, FLTINV C0000090, FLTSUB C000008C); SIGILL PRVOPC
// and PRVREG C0000096, other C000001D; SIGTRAP TRAP_TRACE 80000004, other 80000003; SIGABRT
// 40000015.
DWORD AfxCrashCodeOfSignal(int signal, int signalCode, uintptr_t dataAddress, uintptr_t stackPointer);

// printf-style formatting of exactly "%0<n>X" (unsigned), "%0<n>lX" (unsigned long), "%s" and
// "%%": upper-case hexadecimal at least n digits wide, never cut. The output is cut at
// capacity - 1 and always terminated; the number of characters written.
size_t AfxCrashFormat(char* out, size_t capacity, const char* format, ...);
size_t AfxCrashFormatV(char* out, size_t capacity, const char* format, va_list args);
// Writes all the bytes to the descriptor (retrying short writes); FALSE on an error.
BOOL AfxCrashWrite(int fd, const char* text, size_t length);

// A mapping of the process's address space.
struct CrashMapping {
    uintptr_t start, end;
    bool readable, writable;
};
// The mapping that holds the address; FALSE when none does.
BOOL AfxFindMapping(uintptr_t address, CrashMapping* mapping);
// The module (file-backed mapping) that holds the address: its path, and the number (from 1) and
// offset of the loadable segment of its ELF image that holds it. FALSE when no file mapping holds
// the address or no segment does; the path is then empty.
BOOL AfxResolveModule(uintptr_t address, char* path, size_t pathCapacity, unsigned* section, uintptr_t* offset);

// Walks the stack of the crashed code with the call-frame information of the loaded images (the
// C++ runtime's unwinder), so that frames of libraries built without frame pointers (the C
// library, where a signal usually arrives) are passed through as well: from the frames of the
// reporter it finds the interrupted one (its instruction pointer in the function that holds the
// context's) and reports, for each of its callers, frame(code address = its return address,
// frame = its frame-pointer register), at most 256, stopping at a caller whose stack pointer lies
// outside [low, high). The number of frames reported, or -1 when the interrupted frame was not
// found (no call-frame information for its code): the caller then walks the frame pointers.
// The unwinder finds an image's tables through the C library's lock-free lookup
// (_dl_find_object) and allocates nothing; it reads the stack as the tables describe it.
int AfxUnwindFrames(const CrashRegisters& context, uintptr_t low, uintptr_t high,
                    void (*frame)(uintptr_t code, uintptr_t frame, void* data), void* data);

// Walks the frame-pointer chain from a frame: for each caller, frame(code address = [fp + 8],
// frame = [fp]) while the next frame is a multiple of 8, above the current one, and its 16 bytes
// lie in [low, high); at most 256 frames. The number of frames reported.
int AfxWalkFrames(uintptr_t framePointer, uintptr_t low, uintptr_t high,
                  void (*frame)(uintptr_t code, uintptr_t frame, void* data), void* data);
