// Export all wells through the Export dialog as native windows, started by a real click on its
// button, as a user starts it: every well's export opens and closes its progress window inside
// that one click. Prints, every `step` wells, the time per well over the last step, the resident
// memory and the native windows that exist, so that a run over many wells shows whether time per
// well, memory and windows stay flat. The questions and the folder browser are answered here;
// everything else is the native backend's. Needs a display (bench/app/native starts one).
//
//   all_wells_native_bench <connect> <server kind> <folder> [step]
//   prints "wells ms-per-well resident-MiB native-windows" per step, then a summary line
#include "app/ExportDlg.h"
#include "app/resources/resource.h"

#include "db/Connection.h"
#include "platform/odbc/Database.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"
#include "platform/ui/wx/WxUi.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "all_wells_native_bench: %s\n", what.c_str());
    std::exit(1);
}

double ResidentMiB() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The native backend, with the run's questions and its folder browser answered.
class CAnsweringDriver : public CUiDriver {
public:
    CAnsweringDriver(CUiDriver* native, CString folder) : m_native(native), m_folder(std::move(folder)) {}
    std::function<void()> onFinished;

    INT_PTR RunModal(CDialog& dlg) override { return m_native->RunModal(dlg); }
    int MessageBox(HWND, const CString& text, const CString&, UINT nType) override {
        if (text.Find("Finished exporting all wells") == 0 && onFinished)
            onFinished();
        else if (text.Find("Warning: All well files") != 0 && text.Find("An error log") != 0)
            std::fprintf(stderr, "answered: %s\n", text.GetString());
        return (nType & MB_TYPEMASK) == MB_OK ? IDOK : IDYES;
    }
    void PumpMessages() override { m_native->PumpMessages(); }
    void WindowCreated(HWND h) override { m_native->WindowCreated(h); }
    void WindowDestroyed(HWND h) override { m_native->WindowDestroyed(h); }
    void UpdateWindow(HWND h) override { m_native->UpdateWindow(h); }
    void ShowTextPopup(HWND h, const CString& t, POINT p, COLORREF c, const RECT& r) override {
        m_native->ShowTextPopup(h, t, p, c, r);
    }
    void BeginWaitCursor() override { m_native->BeginWaitCursor(); }
    void EndWaitCursor() override { m_native->EndWaitCursor(); }
    INT_PTR RunFileDialog(CFileDialogRequest& request) override { return m_native->RunFileDialog(request); }
    BOOL BrowseForFolder(HWND, const CString&, CString& folder) override {
        folder = m_folder;
        return TRUE;
    }
    CSize GetDialogBaseUnits() const override { return m_native->GetDialogBaseUnits(); }
    int GetItemHeight(HWND h) const override { return m_native->GetItemHeight(h); }
    int GetListViewRowHeight(HWND h) const override { return m_native->GetListViewRowHeight(h); }
    int GetAverageCharWidth(HWND h) const override { return m_native->GetAverageCharWidth(h); }
    CRect GetScreenRect() const override { return m_native->GetScreenRect(); }
    CRect GetClientRect(HWND h) const override { return m_native->GetClientRect(h); }
    CRect GetDroppedControlRect(HWND h) const override { return m_native->GetDroppedControlRect(h); }

private:
    CUiDriver* m_native;
    CString m_folder;
};

// The Export dialog with each export timed; the engine is the real one.
class CMeasuredExportDlg : public CExportDlg {
public:
    int step = 100;
    int wells = 0;
    double firstMsPerWell = 0, lastMsPerWell = 0, firstMiB = 0, lastMiB = 0;
    int firstWindows = 0, lastWindows = 0;

    void Report() {
        const auto now = std::chrono::steady_clock::now();
        const int done = wells - m_reported;
        if (done <= 0)
            return;
        const double ms = std::chrono::duration<double, std::milli>(now - m_stepStart).count() / done;
        const double mib = ResidentMiB();
        const int windows = AfxWxCountNativeWindows();
        std::printf("%6d %8.1f %8.1f %6d\n", wells, ms, mib, windows);
        std::fflush(stdout);
        if (m_reported == 0) {
            firstMsPerWell = ms;
            firstMiB = mib;
            firstWindows = windows;
        }
        lastMsPerWell = ms;
        lastMiB = mib;
        lastWindows = windows;
        m_reported = wells;
        m_stepStart = now;
    }

protected:
    BOOL RunExport(CImportExport& engine) override {
        if (wells == 0)
            m_stepStart = std::chrono::steady_clock::now();
        BOOL result = CExportDlg::RunExport(engine);
        if (++wells % step == 0)
            Report();
        return result;
    }

private:
    int m_reported = 0;
    std::chrono::steady_clock::time_point m_stepStart;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4)
        Fail("usage: <connect> <server kind> <folder> [step]");
    const std::string folder = argv[3];
    std::filesystem::create_directories(folder);
    if (!AfxWxStartUi(argc, argv))
        Fail("no display");
    CDynaDatabase db;
    if (!db.Open(nullptr, FALSE, FALSE, argv[1]))
        Fail("cannot connect");

    CAnsweringDriver driver(AfxGetUiDriver(), folder.c_str());
    CUiDriver* native = AfxSetUiDriver(&driver);
    CMeasuredExportDlg dlg;
    if (argc > 4)
        dlg.step = std::max(1, std::atoi(argv[4]));
    dlg.m_pDatabase = &db;
    dlg.m_strServerKind = argv[2];
    dlg.m_strDatabaseUnits = "M";
    int windowsBefore = 0;
    int windowsAtEnd = 0;
    driver.onFinished = [&] {
        dlg.Report();
        windowsAtEnd = AfxWxCountNativeWindows();   // still inside the click's handler
        AfxWxCallAfter([&] { dlg.EndDialog(IDCANCEL); });
    };
    BOOL clicked = FALSE;
    AfxWxCallAfter([&] {
        AfxWxWaitUntilActive(dlg.m_hWnd, 5000);
        windowsBefore = AfxWxCountNativeWindows();
        std::printf(" wells ms/well  res-MiB windows\n");
        clicked = AfxWxClickControl(dlg.GetDlgItem(IDC_EXPORT_ALL_WELLS)->m_hWnd);
        if (!clicked)
            dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    AfxSetUiDriver(native);
    if (!clicked)
        Fail("the click could not be sent");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("wells %d: ms/well first %.1f last %.1f; resident MiB first %.1f last %.1f, peak %.1f; native windows "
                "before the run %d, at its end %d\n",
                dlg.wells, dlg.firstMsPerWell, dlg.lastMsPerWell, dlg.firstMiB, dlg.lastMiB, usage.ru_maxrss / 1024.0,
                windowsBefore, windowsAtEnd);
    AfxWxEndUi();
    return 0;
}
