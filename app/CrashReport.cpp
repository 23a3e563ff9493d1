// The crash-log writer: file names, the report's layout and the installed reporter. Everything
// the reporter reaches runs in a failed process: fixed buffers and system calls only.
#include "app/CrashReport.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <string>

namespace {

// Points to the writer whose reporter is installed. It is set only when Install's hooks succeed
// and cleared by that same writer's destructor; the static reporter reaches a writer only through
// it.
CCrashLogWriter* s_pWriter = nullptr;

struct NamedCode {
    DWORD code;
    const char* name;
};

// GetExceptionName searches this table in order. Codes not listed fall to the signal text or an
// empty name.
const NamedCode kExceptionNames[] = {
    {0xC0000005, "ACCESS_VIOLATION"},      {0x80000002, "DATATYPE_MISALIGNMENT"},
    {0x80000003, "BREAKPOINT"},            {0x80000004, "SINGLE_STEP"},
    {0xC000008C, "ARRAY_BOUNDS_EXCEEDED"}, {0xC000008D, "FLT_DENORMAL_OPERAND"},
    {0xC000008E, "FLT_DIVIDE_BY_ZERO"},    {0xC000008F, "FLT_INEXACT_RESULT"},
    {0xC0000090, "FLT_INVALID_OPERATION"}, {0xC0000091, "FLT_OVERFLOW"},
    {0xC0000092, "FLT_STACK_CHECK"},       {0xC0000093, "FLT_UNDERFLOW"},
    {0xC0000094, "INT_DIVIDE_BY_ZERO"},    {0xC0000095, "INT_OVERFLOW"},
    {0xC0000096, "PRIV_INSTRUCTION"},      {0xC0000006, "IN_PAGE_ERROR"},
    {0xC000001D, "ILLEGAL_INSTRUCTION"},   {0xC0000025, "NONCONTINUABLE_EXCEPTION"},
    {0xC00000FD, "STACK_OVERFLOW"},        {0xC0000026, "INVALID_DISPOSITION"},
    {0x80000001, "GUARD_PAGE"},            {0xC0000008, "INVALID_HANDLE"},
};

// Bounded copy that always terminates when capacity is nonzero: capacity 4 and "ABCDE" give "ABC".
// A null text gives an empty string.
void Copy(char* out, size_t capacity, const char* text) {
    if (capacity == 0)
        return;
    size_t i = 0;
    for (; text && text[i] && i + 1 < capacity; ++i)
        out[i] = text[i];
    out[i] = '\0';
}

// Creates every folder of the path (mode 0700 for new ones).
bool MakeFolders(const std::string& path) {
    // Searching from index 1 keeps a leading "/" from producing an empty first part.
    // "/home/u/.local" makes "/home", then "/home/u", then the whole path on the npos round. A
    // part that already exists (EEXIST) is passed over.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

void WriteFrameLine(uintptr_t code, uintptr_t frame, void* data);

}  // namespace

// ---------------------------------------------------------------- life and file names

CCrashLogWriter::CCrashLogWriter() {
    char program[PATH_MAX] = "";
    // readlink does not terminate its output, so one byte is kept free. A failure (-1) leaves an
    // empty path.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    program[length > 0 ? length : 0] = '\0';
    Install(program);
}

CCrashLogWriter::CCrashLogWriter(const char* programPath) { Install(programPath); }

void CCrashLogWriter::Install(const char* programPath) {
    m_szExceptionName[0] = '\0';
    BuildReportFileName(programPath, m_szReportFile, sizeof(m_szReportFile));
    // The marker name is derived from the report name, so it must be built second.
    BuildMarkerFileName();
    // If the hooks cannot be installed, s_pWriter stays unset and the reporter returns without
    // writing anything.
    if (AfxInstallCrashHooks(&CCrashLogWriter::OnUnhandledException))
        s_pWriter = this;
}

CCrashLogWriter::~CCrashLogWriter() {
    // Only the installed writer removes the hooks, so destroying any other writer leaves the
    // installed reporter in place.
    if (s_pWriter == this) {
        AfxRemoveCrashHooks();
        s_pWriter = nullptr;
    }
}

void CCrashLogWriter::ApplyNameRule(const char* programPath, const char* letters, char* out, size_t capacity) {
    std::string path = programPath ? programPath : "";
    const size_t nameStart = path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1;
    // Some examples. "impexp.bin" becomes "impexp.TXT". "impexp.so", with a two-letter extension,
    // becomes "impexp.so.TXT". In "/opt/a.b/prog" the dot lies before nameStart, so ".TXT" is
    // appended. In ".rc" the dot equals nameStart, which gives ".rc.TXT".
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > nameStart && path.size() - dot - 1 >= 3)
        path = path.substr(0, dot + 1) + letters;
    else
        path = path + "." + letters;
    Copy(out, capacity, path.c_str());
}

void CCrashLogWriter::BuildReportFileName(const char* programPath, char* out, size_t capacity) {
    std::string path = programPath ? programPath : "";
    const size_t slash = path.rfind('/');
    // The program's folder is "." when the path has no slash, and "/" when the only slash is the
    // first character.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (access(folder.c_str(), W_OK) != 0) {
        // The program folder is usually not writable: the user's state folder instead.
        const char* state = getenv("XDG_STATE_HOME");
        const char* home = getenv("HOME");
        // XDG_STATE_HOME counts only when it is absolute; otherwise HOME/.local/state is used.
        // With neither, the base stays empty and the report name stays beside the program.
        std::string base = state && *state == '/' ? state : home && *home ? std::string(home) + "/.local/state" : "";
        if (!base.empty()) {
            const std::string fallback = base + "/" CRASH_FALLBACK_FOLDER;
            // The program's own file name is kept under the fallback folder. If the folders cannot
            // be made, the original path is used.
            if (MakeFolders(fallback))
                path = fallback + "/" + path.substr(slash == std::string::npos ? 0 : slash + 1);
        }
    }
    ApplyNameRule(path.c_str(), "TXT", out, capacity);
}

void CCrashLogWriter::BuildMarkerFileName() {
    // The report name ends in "TXT" by the rule; the marker differs in those letters only.
    Copy(m_szMarkerFile, sizeof(m_szMarkerFile), m_szReportFile);
    // "impexp.TXT" becomes "impexp.BAD": the last three characters are overwritten in place, and
    // the capacity of 4 covers the terminator.
    const size_t length = strlen(m_szMarkerFile);
    if (length >= 3)
        Copy(m_szMarkerFile + length - 3, 4, "BAD");
}

void CCrashLogWriter::SetReportFileName(const char* name) { Copy(m_szReportFile, sizeof(m_szReportFile), name); }

CCrashLogWriter& AfxInstallCrashLogWriter() {
    // A function-local static: it is built at the first call and destroyed at exit, and its
    // destructor removes the hooks.
    static CCrashLogWriter writer;
    return writer;
}

// ---------------------------------------------------------------- the report

void CCrashLogWriter::OnUnhandledException(const CrashInfo& info) {
    CCrashLogWriter* writer = s_pWriter;
    if (!writer)
        return;
    // O_APPEND keeps earlier reports in the same file, and O_SYNC pushes each write to the disk
    // before the process goes on.
    writer->m_hReportFile = open(writer->m_szReportFile, O_WRONLY | O_CREAT | O_APPEND | O_SYNC | O_CLOEXEC, 0644);
    // The marker is opened without O_TRUNC and closed at once. It is created even when the report
    // file fails to open.
    const int marker = open(writer->m_szMarkerFile, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (marker >= 0)
        close(marker);
    if (writer->m_hReportFile < 0)
        return;
    writer->WriteReport(info);
    close(writer->m_hReportFile);
    // Resetting the descriptor makes later WriteLine calls format their text but write nothing.
    writer->m_hReportFile = -1;
}

void CCrashLogWriter::WriteReport(const CrashInfo& info) {
    const CrashRegisters& r = info.registers;
    WriteLine("//=====================================================\n");
    WriteLine("Exception code: %08X %s\n", info.code, GetExceptionName(info.code));
    char module[PATH_MAX];
    unsigned section = 0;
    uintptr_t offset = 0;
    // An unresolved address prints an empty module with segment and offset 0.
    ResolveModuleAddress(r.rip, module, sizeof(module), &section, &offset);
    WriteLine("Fault address:  %016lX %02X:%016lX %s\n", static_cast<unsigned long>(r.rip), section,
              static_cast<unsigned long>(offset), module);
    WriteLine("\nRegisters:\n");
    WriteLine("RAX:%016lX\nRBX:%016lX\nRCX:%016lX\nRDX:%016lX\nRSI:%016lX\nRDI:%016lX\n",
              static_cast<unsigned long>(r.rax), static_cast<unsigned long>(r.rbx), static_cast<unsigned long>(r.rcx),
              static_cast<unsigned long>(r.rdx), static_cast<unsigned long>(r.rsi), static_cast<unsigned long>(r.rdi));
    WriteLine("R8:%016lX\nR9:%016lX\nR10:%016lX\nR11:%016lX\nR12:%016lX\nR13:%016lX\nR14:%016lX\nR15:%016lX\n",
              static_cast<unsigned long>(r.r8), static_cast<unsigned long>(r.r9), static_cast<unsigned long>(r.r10),
              static_cast<unsigned long>(r.r11), static_cast<unsigned long>(r.r12), static_cast<unsigned long>(r.r13),
              static_cast<unsigned long>(r.r14), static_cast<unsigned long>(r.r15));
    WriteLine("CS:RIP:%04X:%016lX\n", unsigned(r.cs), static_cast<unsigned long>(r.rip));
    WriteLine("SS:RSP:%04X:%016lX  RBP:%016lX\n", unsigned(r.ss), static_cast<unsigned long>(r.rsp),
              static_cast<unsigned long>(r.rbp));
    WriteLine("DS:%04X  ES:%04X  FS:%04X  GS:%04X\n", unsigned(r.ds), unsigned(r.es), unsigned(r.fs), unsigned(r.gs));
    WriteLine("Flags:%08X\n", static_cast<unsigned>(r.eflags));
    WriteCallStack(r);
    WriteLine("\n");
}

namespace {

void WriteFrameLine(uintptr_t code, uintptr_t frame, void* data) {
    auto* writer = static_cast<CCrashLogWriter*>(data);
    char module[PATH_MAX];
    unsigned section = 0;
    uintptr_t offset = 0;
    CCrashLogWriter::ResolveModuleAddress(code, module, sizeof(module), &section, &offset);
    writer->WriteLine("%016lX  %016lX  %04X:%016lX %s\n", static_cast<unsigned long>(code),
                      static_cast<unsigned long>(frame), section, static_cast<unsigned long>(offset), module);
}

}  // namespace

void CCrashLogWriter::WriteCallStack(const CrashRegisters& context) {
    WriteLine("\nCall stack:\n");
    WriteLine("Address   Frame     Logical addr  Module\n");
    // The first line is the interrupted instruction and frame pointer themselves, before any
    // caller.
    WriteFrameLine(context.rip, context.rbp, this);
    // The stack is the writable mapping that holds the stack pointer; after a stack overflow the
    // stack pointer lies below it, and the frame pointer's mapping serves.
    CrashMapping stack;
    if (!(AfxFindMapping(context.rsp, &stack) && stack.writable) &&
        !(AfxFindMapping(context.rbp, &stack) && stack.writable))
        return;
    // The call-frame tables pass through code without frame pointers (the C library, where most
    // signals arrive); code without tables leaves the frame-pointer chain.
    if (AfxUnwindFrames(context, stack.start, stack.end, WriteFrameLine, this) < 0)
        AfxWalkFrames(context.rbp, stack.start, stack.end, WriteFrameLine, this);
}

const char* CCrashLogWriter::GetExceptionName(DWORD code) {
    for (const NamedCode& named : kExceptionNames)
        if (named.code == code)
            return named.name;
    // The buffer is cleared on each call, so an unknown code never returns an earlier name. A null
    // from sigdescr_np also ends as an empty name through Copy.
    m_szExceptionName[0] = '\0';
    if (code == CRASH_FATAL_APP_EXIT) {
        const char* text = sigdescr_np(SIGABRT);
        Copy(m_szExceptionName, sizeof(m_szExceptionName), text);
    }
    return m_szExceptionName;
}

BOOL CCrashLogWriter::ResolveModuleAddress(uintptr_t address, char* modulePath, size_t capacity, unsigned* section,
                                           uintptr_t* offset) {
    return AfxResolveModule(address, modulePath, capacity, section, offset);
}

int CCrashLogWriter::WriteLine(const char* format, ...) {
    char buffer[1025];   // 1024 characters and the terminator
    va_list args;
    va_start(args, format);
    // The length returned counts the formatted text even when no report file is open; the text is
    // written only while the descriptor is valid.
    const size_t length = AfxCrashFormatV(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (m_hReportFile >= 0)
        AfxCrashWrite(m_hReportFile, buffer, length);
    return static_cast<int>(length);
}
