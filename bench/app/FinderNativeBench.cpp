// The "Open Well" finder as native windows over one table of 10^digits wells (1,000,000 by
// default), on SQLite or PostgreSQL, worked by real clicks and keys through the display server:
// opening, searches, Clear Query, column clicks with no well selected and with one the new order
// puts far down, End / Home / Page Down / a click low in the scroll bar at once after a click,
// jumps to the middle at once and once the order's keys are read. Each step is timed from its
// input (the moment its click or key press is sent to the display server, past the input
// simulator's own pause before it) to the last cell of the rows it shows (the list asks for them
// as it draws), `runs` times,
// and printed as its median and range beside the database's own client timing the finder's query
// for those rows in a session of its own (its anchor); then this process's peak resident memory.
// Needs a display (bench/app/finder starts one).
//
//   finder_native_bench [digits] [sqlite|postgresql] [runs]
// The database is a fresh one of the test fixtures (see record_paging_bench).
#include "app/OpenLogListDlg.h"
#include "app/resources/resource.h"
#include "bench/app/FinderBenchKit.h"

#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"
#include "platform/ui/wx/WxUi.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace finder_bench;
using Clock = std::chrono::steady_clock;

// A step's times over the runs, and its anchor's.
struct Times {
    std::vector<double> seconds;
    std::vector<double> anchor;
};

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

class CFinderRun {
public:
    CFinderRun(COpenLogListDlg& dlg, const xfer_test::CTestDatabase& database, std::vector<std::string>& names,
               std::map<std::string, Times>& times)
        : m_dlg(dlg), m_database(database), m_names(names), m_times(times) {}

    // The rows' texts come through here, so that a step ends with the last one the list drew.
    void Hook() {
        m_dlg.m_lcWells.SetTextSource([this](int row, int column) {
            CString text = m_dlg.WellText(row, column);
            m_lastRead = Clock::now();
            ++m_reads;
            return text;
        });
    }

    // Sends the input and waits until the list has drawn its rows and stayed quiet a moment;
    // the time from the input to the last cell read. The anchor is the client's time for
    // `anchor` (none when empty).
    void Step(const char* name, const std::function<void()>& input, const std::function<std::string()>& anchor) {
        // What the step before still draws is drawn first.
        m_lastRead = Clock::now();
        for (const Clock::time_point limit = m_lastRead + std::chrono::seconds(3);
             Clock::now() < limit && Clock::now() - m_lastRead < std::chrono::milliseconds(200);)
            AfxWxSettle(10);
        m_reads = 0;
        Clock::time_point start = Clock::now();
        input();
        // From the moment the click or key was sent, not from the simulator's own wait before it.
        start = std::max(start, AfxWxLastInputSent());
        // A step reads its rows as soon as its handler has run (the loop runs the handler inside
        // a settle); a step that draws nothing new gives up after a few seconds without any.
        for (Clock::time_point busy = Clock::now(); Clock::now() - start < std::chrono::seconds(120);) {
            const Clock::time_point before = Clock::now();
            AfxWxSettle(10);
            if (Clock::now() - before > std::chrono::milliseconds(100))
                busy = Clock::now();   // a handler ran
            if (m_reads > 0 ? Clock::now() - m_lastRead > std::chrono::milliseconds(120)
                            : Clock::now() - busy > std::chrono::seconds(3))
                break;
        }
        const double seconds = m_reads > 0 ? std::chrono::duration<double>(m_lastRead - start).count() : -1;
        if (std::find(m_names.begin(), m_names.end(), name) == m_names.end())
            m_names.push_back(name);
        Times& t = m_times[name];
        t.seconds.push_back(seconds);
        if (anchor)
            m_pending.push_back({name, anchor()});
        std::printf("    %-44s %7.3f s   peak %6.1f MiB\n", name, seconds, PeakMiB());
        std::fflush(stdout);
    }

    // The anchors, timed once the finder is closed (nothing of ours runs beside them).
    void TimeAnchors() {
        for (const auto& [name, query] : m_pending)
            m_times[name].anchor.push_back(SessionSeconds(m_database, query));
        m_pending.clear();
    }

    // The finder's query for the window holding row `shown` by LIMIT and OFFSET (as before its
    // order's keys are read; from the nearer end), or the first rows of the order.
    std::string WindowQuery(int shown) {
        const int count = m_dlg.m_lcWells.GetItemCount();
        const int first = std::max(0, shown - 25);
        const int end = std::min(first + 100, count);
        const bool reversed = first > count / 2;
        return Select(" ORDER BY " + m_dlg.OrderText(m_dlg.m_arrOrder, reversed) +
                      AfxFormatC(" LIMIT %d OFFSET %d", end - first, reversed ? count - end : first).c_str());
    }
    std::string Select(const CString& tail) {
        return std::string("SELECT UWI FROM ZQ_WELL") +
               (m_dlg.m_strWellFilter.IsEmpty() ? std::string() : " WHERE " + m_dlg.m_strWellFilter.str()) + tail.str();
    }

private:
    COpenLogListDlg& m_dlg;
    const xfer_test::CTestDatabase& m_database;
    std::vector<std::string>& m_names;
    std::map<std::string, Times>& m_times;
    std::vector<std::pair<std::string, std::string>> m_pending;
    Clock::time_point m_lastRead;
    int m_reads = 0;
};

}  // namespace

static int Run(int argc, char** argv);

int main(int argc, char** argv) { return finder_bench::RunPrintingFailure(Run, argc, argv); }

static int Run(int argc, char** argv) {
    const int digits = argc > 1 ? std::atoi(argv[1]) : 6;
    const bool postgres = argc > 2 && std::string(argv[2]) == "postgresql";
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 6;
    const xfer_test::DatabaseKind kind = postgres ? xfer_test::DatabaseKind::PostgreSQL : xfer_test::DatabaseKind::SQLite;
    if (postgres && !xfer_test::IsAvailable(kind)) {
        std::fprintf(stderr, "PostgreSQL: XFER_TEST_PG_DSN, _UID and _PWD are not set\n");
        return 1;
    }
    xfer_test::CTestDatabase database(kind);
    // The wells are made by a process of their own, so that this one's memory is the finder's.
    const double fill = Seconds([&] {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            CDynaDatabase filling;
            OpenDatabase(database, filling);
            Fill(filling, digits);
            filling.Close();
            _exit(0);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the wells could not be made\n");
            std::exit(1);
        }
    });
    CDynaDatabase db;
    database.Open(db);
    if (!AfxWxStartUi(argc, argv)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    AfxWxSetTroughClickWarps(TRUE);   // a click in the scroll bar's trough moves the thumb there
    std::printf("finder in native windows over 10^%d wells on %s (filled in %.1f s), %d runs\n", digits,
                postgres ? "PostgreSQL" : "SQLite", fill, runs);
    ResetPeak();
    std::vector<std::string> names;
    std::map<std::string, Times> times;
    double peak = 0;
    for (int run = 0; run < runs; ++run) {
        std::printf("  run %d, load average %s", run + 1, [] {
            static char line[64] = "";
            if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
                if (!std::fgets(line, sizeof line, f))
                    line[0] = '\0';
                std::fclose(f);
            }
            return line;
        }());
        COpenLogListDlg::SortFlag() = 1;
        COpenLogListDlg dlg;
        dlg.m_pDatabase = &db;
        dlg.m_strServerKind = postgres ? "SYBASE" : "MICROSOFT JET";
        CFinderRun finder(dlg, database, names, times);
        const Clock::time_point opened = Clock::now();
        AfxWxCallAfter([&] {
            AfxWxWaitUntilActive(dlg.m_hWnd, 10000);
            const double opening = std::chrono::duration<double>(Clock::now() - opened).count();
            names.insert(names.begin(), "opening (all wells)");
            names.erase(std::unique(names.begin(), names.end()), names.end());
            times["opening (all wells)"].seconds.push_back(opening);
            times["opening (all wells)"].anchor.push_back(-1);
            finder.Hook();
            HWND list = dlg.m_lcWells.m_hWnd;
            const int height = AfxWxGetNativeRect(list).Height(), width = AfxWxGetNativeRect(list).Width();
            auto rows = [&] { return dlg.m_lcWells.GetItemCount(); };
            auto first = [&] { return finder.WindowQuery(0); };
            auto shownTop = [&] {
                int top = 0, last = 0;
                AfxWxGetNativeListRowsShown(list, top, last);
                return top;
            };
            auto search = [&](const char* name, int field, int op, const char* text) {
                dlg.UserSelect(IDC_OLL_FIELD, field);
                dlg.UserSelect(IDC_OLL_OPERATOR, op);
                dlg.UserType(IDC_OLL_SEARCH, text);
                finder.Step(name, [&] { AfxWxClickControl(dlg.GetDlgItem(IDC_OLL_DO_SEARCH)->m_hWnd); }, first);
            };
            auto clear = [&] {
                finder.Step("Clear Query", [&] { AfxWxClickControl(dlg.GetDlgItem(IDC_OLL_CLEAR_QUERY)->m_hWnd); }, first);
            };
            auto focusList = [&] {
                dlg.m_lcWells.SetFocus();
                AfxWxSettle(20);
            };
            auto header = [&](const char* name, int column) {
                finder.Step(name, [&] { AfxWxClickListHeader(list, column); }, first);
            };
            auto key = [&](const char* name, const char* keyName, std::function<int()> shown) {
                finder.Step(name, [&] { AfxWxPressNamedKey(keyName); }, [&, shown] { return finder.WindowQuery(shown()); });
            };
            auto trough = [&](const char* name, double at) {
                finder.Step(name, [&] { AfxWxClickControlAt(list, width - 6, 30 + static_cast<int>((height - 60) * at)); },
                            [&] { return finder.WindowQuery(shownTop()); });
            };
            search("search WELL_NAME LIKE '%Well 12%'", 1, 5, "Well 12");
            search("search FIELD = 'Field 7'", 4, 0, "Field 7");
            clear();
            focusList();
            header("click Well Name, no well selected", 0);
            focusList();
            key("End at once after a click", "End", [&] { return rows() - 1; });
            key("Home at once after it", "Home", [] { return 0; });
            clear();
            focusList();
            header("click Total Depth, no well selected", 3);
            focusList();
            key("Page Down at once after a click", "PageDown", [&] { return shownTop(); });
            clear();
            header("click Spud Date, no well selected", 2);
            trough("a click low in the scroll bar at once", 0.8);
            clear();
            header("click Field, no well selected", 4);
            trough("a jump to the middle at once", 0.5);
            dlg.WaitForOrderKeys();
            trough("a jump, keys read", 0.3);
            focusList();
            key("Page Down, keys read", "PageDown", [&] { return shownTop(); });
            // Spud Date reverses the order; the second well then goes far down by Field.
            clear();
            header("click Spud Date, no well selected", 2);
            AfxWxClickListRow(list, 1);
            AfxWxSettle(200);
            header("click Field, a well selected far down", 4);
            const int selected = dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED);
            const int top = shownTop();
            std::printf("    (the selected well at row %d, the list showing from row %d)\n", selected, top);
            peak = std::max(peak, PeakMiB());
            dlg.EndDialog(IDCANCEL);
        });
        dlg.DoModal();
        finder.TimeAnchors();
        peak = std::max(peak, PeakMiB());
    }
    std::printf("\n%-44s %9s %19s %9s %7s\n", "step", "median", "range", postgres ? "psql" : "sqlite3", "ratio");
    for (const std::string& name : names) {
        const Times& t = times[name];
        const double m = Median(t.seconds);
        const double a = Median(t.anchor);
        std::printf("%-44s %7.3f s  (%6.3f-%6.3f s) ", name.c_str(), m, *std::min_element(t.seconds.begin(), t.seconds.end()),
                    *std::max_element(t.seconds.begin(), t.seconds.end()));
        if (a > 0.001)
            std::printf("%7.3f s %7.2f\n", a, m / a);
        else
            std::printf("%9s %7s\n", "-", "-");
    }
    std::printf("peak resident memory %.1f MiB\n", peak);
    db.Close();
    AfxWxEndUi();
    return 0;
}
