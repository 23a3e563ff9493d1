// Start-up and shut-down of the toolkit without its main loop, and the C locale afterwards.
#include "platform/ui/wx/WxUi.h"

#include "platform/ui/wx/WxInternal.h"

#include <sys/stat.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

// The text layout library's shared font map holds cairo fonts until the process ends; it is let
// go at shut-down, so that cairo's own release of its caches at exit finds them all freed.
extern "C" void pango_cairo_font_map_set_default(void* fontmap);

namespace {

class CWxApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

CUiDriver* g_previous = nullptr;
CWxUiDriver* g_installed = nullptr;

// A failed toolkit assertion goes to stderr; it never opens a box of its own.
void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    std::fprintf(stderr, "wx assertion %s failed in %s (%s:%d): %s\n", cond.utf8_str().data(), func.utf8_str().data(),
                 file.utf8_str().data(), line, msg.utf8_str().data());
}

// TRUE when a session message bus can be reached without starting one: its address is given, or
// the user's runtime folder holds its socket.
BOOL HasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return TRUE;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

BOOL AfxWxStartUi(int& argc, char** argv) {
    if (g_installed)
        return TRUE;
    wxSetAssertHandler(ReportAssert);
    // The toolkit keeps its settings (the file chooser's among them) through the desktop's settings
    // service, which lives on the session bus. Without one, every use would try to start a bus and
    // warn on the terminal: the settings then stay in memory for the run. A backend the user chose
    // is kept.
    if (!HasSessionBus())
        setenv("GSETTINGS_BACKEND", "memory", 0);
    // The windows are drawn without OpenGL: the toolkit's GL set-up at start would load the
    // display's GL driver for nothing (with a software renderer, its compiler: some 50 MiB of the
    // process's memory). A choice of the user's is kept.
    setenv("GDK_GL", "disable", 0);
    wxApp::SetInstance(new CWxApp);
    if (!wxEntryStart(argc, argv))
        return FALSE;   // no display: the toolkit cleaned up after itself
    // The toolkit took the user's locale; what the engine writes must not follow it.
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    std::setlocale(LC_COLLATE, "C");
    std::setlocale(LC_CTYPE, "C.UTF-8");
    g_installed = new CWxUiDriver;
    g_previous = AfxSetUiDriver(g_installed);
    return TRUE;
}

void AfxWxEndUi() {
    if (!g_installed)
        return;
    AfxSetUiDriver(g_previous);
    delete g_installed;
    g_installed = nullptr;
    g_previous = nullptr;
    wxEntryCleanup();
    pango_cairo_font_map_set_default(nullptr);
    std::setlocale(LC_ALL, "C");   // one plain locale again, as before the toolkit started
}

BOOL AfxWxIsStarted() { return g_installed != nullptr; }
