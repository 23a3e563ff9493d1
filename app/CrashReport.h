// The crash report: when the program dies of a fault or of an exception that nothing catches, a
// plain-text report (exception code and name, fault address with its module and logical address,
// the registers, the call stack) is appended to "<program>.TXT" and an empty marker
// "<program>.BAD" is created beside it, so that support can see that and where a crash happened.
// One writer exists per process; the program's start-up installs it first thing through
// AfxInstallCrashLogWriter.
#pragma once

#include "platform/os/CrashHooks.h"

#include <climits>
#include <cstddef>
#include <cstdint>

#define CRASH_FALLBACK_FOLDER "zqgeology"

class CCrashLogWriter {
public:
    // Builds the file names from the running program's path and installs the writer's reporter
    // for fault signals and uncaught exceptions (keeping what it replaces).
    CCrashLogWriter();
    // The same for another program path (used by tests).
    explicit CCrashLogWriter(const char* programPath);
    // Puts back what the constructor replaced.
    ~CCrashLogWriter();
    CCrashLogWriter(const CCrashLogWriter&) = delete;
    CCrashLogWriter& operator=(const CCrashLogWriter&) = delete;

    // The installed reporter: opens the report (created when missing, appended to, written
    // through to the disk), creates the marker (an existing one keeps its content), writes the
    // report when the report file opened, and closes both. What ran before it then decides how
    // the process ends.
    static void OnUnhandledException(const CrashInfo& info);
    // The whole report, one formatted write per item:
    //   "//" and 53 "=", "Exception code: %08X %s", "Fault address:  %016lX %02X:%016lX %s" (the
    //   instruction pointer, its segment and offset, its module), "Registers:" with RAX to R15,
    //   "CS:RIP:", "SS:RSP:  RBP:", "DS:  ES:  FS:  GS:", "Flags:", then the call stack and a
    //   blank line.
    void WriteReport(const CrashInfo& info);
    // "Call stack:", the column heading, the line of the instruction and frame pointers, then one
    // line per caller, on the stack mapping that holds the stack pointer (or the frame pointer,
    // after a stack overflow): "%016lX  %016lX  %04X:%016lX %s" (return address, frame pointer,
    // segment, offset, module). The callers come from the call-frame tables when the interrupted
    // code has them, otherwise from the frame-pointer chain.
    void WriteCallStack(const CrashRegisters& context);
    // The name of an exception code: the 22 Windows names of the table; otherwise the system's
    // text for the signal behind the code ("Aborted" for abort()), empty when there is none.
    const char* GetExceptionName(DWORD code);
    // The module holding the address with the number (from 1) and offset of its loadable segment.
    // FALSE when it cannot be found: the path is then empty and the section and offset 0.
    static BOOL ResolveModuleAddress(uintptr_t address, char* modulePath, size_t capacity, unsigned* section,
                                     uintptr_t* offset);
    // Formats one item (at most 1024 characters) into the report file; the characters written.
    int WriteLine(const char* format, ...);
    // Replaces the report file name (nothing calls it).
    void SetReportFileName(const char* name);

    const char* GetReportFileName() const { return m_szReportFile; }
    const char* GetMarkerFileName() const { return m_szMarkerFile; }

    // The file name rule: in the last path component, an extension of 3 or more characters is
    // replaced by the letters, otherwise "." and the letters are appended; a "." in a folder name
    // or at the start of the file name does not count.
    static void ApplyNameRule(const char* programPath, const char* letters, char* out, size_t capacity);
    // The report file name for the program: beside it when its folder is writable, otherwise in
    // ${XDG_STATE_HOME:-~/.local/state}/zqgeology (created when missing).
    static void BuildReportFileName(const char* programPath, char* out, size_t capacity);

private:
    void Install(const char* programPath);
    void BuildMarkerFileName();

    char m_szReportFile[PATH_MAX];
    char m_szMarkerFile[PATH_MAX];
    int m_hReportFile = -1;
    char m_szExceptionName[512];
};

// The program's one crash-log writer, created and installed at the first call.
CCrashLogWriter& AfxInstallCrashLogWriter();
