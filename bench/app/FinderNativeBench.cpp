// The "Open Well" finder as native windows over one table of 10^digits wells (1,000,000 by
// default), on SQLite or PostgreSQL, worked by real clicks and keys through the display server:
// opening, searches, Clear Query, column clicks with no well selected and with one the new order
// puts far down, End / Home / Page Down at once after a click, the steps a user makes most (a
// click on Spud Date or Field, then at once a click at 50 % and at 80 % of the scroll bar, End),
// a jump and Page Down once the order's keys are read. Each step is timed from its input (the
// moment its click or key press is sent to the display server, past the input simulator's own
// pause before it) to the last cell of the real rows it shows (the list asks for them as it
// draws; rows drawn empty while they are read off the window's thread end no step), `runs`
// times, and printed as its median and range beside the database's own client running the
// finder's query for those rows in a session of its own (its anchor: the rows the list shows by
// their offset, with the count where the step counts, as the table says), with the longest the
// window took to answer during it (see CAnswerProbe); then the peak resident memory. The runs are
// timed at three load levels: quiet (the machine as it is), beside one and beside two busy
// processes per core (XFER_BENCH_LOAD: "quiet", "one", "two" or "all", the default), the load
// average noted at each run's start; the anchors beside the same load.
// Needs a display (bench/app/finder starts one).
//
//   finder_native_bench [digits] [sqlite|postgresql] [runs]
// The database is a fresh one of the test fixtures (see record_paging_bench), filled by a process
// of its own; the runs follow in this process.
//
// Beside another build of the finder (XFER_BENCH_BASELINE_BIN: this bench built against an earlier
// tree, named by XFER_BENCH_BASELINE; bench/app/finder builds it): the wells are filled once, then
// the runs alternate, this build's and the other's, each a process of its own running this same
// bench once on the same wells (XFER_BENCH_WELLS: the connect text of wells already filled;
// XFER_BENCH_RESULTS: the file the run's times go to), and each step shows both medians and this
// build's ratio to the other's; the anchors are timed for this build's runs, once its finder has
// closed. Both columns measure the same thing:
//   - the same steps, by the same code of this bench, on the same wells, on a display another
//     process has met first (see MeetDisplay);
//   - on the earlier tree, the bench's own input hooks (FinderBaselineInput.h) are today's: they
//     note the moment an input is sent as today's do, so that a step is timed from the same
//     moment on both, and the list gets the keyboard focus in its native window as today's
//     backend gives it the model's focus, so that the same keys reach the same list;
//   - a finder without an order's keys (an earlier one) reads every window by its offset: its
//     "keys read" steps wait for nothing.
#include "app/OpenLogListDlg.h"
#include "app/resources/resource.h"
#include "bench/app/FinderBenchKit.h"

#include "platform/ui/wx/WxTesting.h"
#include "platform/ui/wx/WxUi.h"
#ifdef XFER_FINDER_BASELINE
#include "bench/app/FinderBaselineInput.h"
#else
// Today's input hooks, under the names the bench calls on either tree.
namespace finder_input {
using ::AfxWxClickControlAt;
using ::AfxWxClickListHeader;
using ::AfxWxClickListRow;
using ::AfxWxGetNativeListRowsShown;
using ::AfxWxLastInputSent;
using ::AfxWxPressNamedKey;
using ::AfxWxSetTroughClickWarps;
inline void AfxWxSetNativeFocus(HWND) {}   // the backend gives the list's window the model's focus itself
}  // namespace finder_input
#endif

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace finder_bench;
using Clock = std::chrono::steady_clock;

const char kOpening[] = "opening (all wells)";

// A step's times over the runs, the window's answers during it (see CAnswerProbe), and its
// anchor's (and what the anchor reads).
struct Times {
    std::vector<double> seconds;
    std::vector<double> answers;
    std::vector<double> anchor;
    std::string reads;
};

// The steps of one build's runs in the order they ran, the peak resident memory of its runs and
// the load averages (over a minute) at their starts.
struct Steps {
    std::vector<std::string> names;
    std::map<std::string, Times> times;
    double peak = 0;
    std::vector<double> loads;

    Times& operator[](const std::string& name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        return times[name];
    }
};

// What a step's anchor reads ("first 100 rows", "count, ...") and its query (statements one
// after another, timed together).
struct Anchor {
    std::string reads;
    std::string query;
};
// The anchors of a run's steps, by step, timed once the finder has closed.
using AnchorQueries = std::vector<std::pair<std::string, Anchor>>;

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Busy processes beside the runs, `perCore` for each core (Start), until Stop or this process
// ends.
class CLoad {
public:
    ~CLoad() { Stop(); }
    int Start(int perCore) {
        const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
        std::fflush(nullptr);
        for (long i = 0; i < cores * perCore; ++i) {
            const pid_t child = fork();
            if (child == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                for (volatile unsigned long n = 0;;) {
                    const unsigned long next = n + 1;
                    n = next;
                }
            }
            if (child > 0)
                m_children.push_back(child);
        }
        return static_cast<int>(m_children.size());
    }
    void Stop() {
        for (pid_t child : m_children)
            kill(child, SIGKILL);
        for (pid_t child : m_children)
            waitpid(child, nullptr, 0);
        m_children.clear();
    }

private:
    std::vector<pid_t> m_children;
};

// The load levels the runs are timed at, as busy processes per core beside them
// (XFER_BENCH_LOAD: "quiet" none, "one" one, "two" two, "all" the three, the default).
std::vector<int> LoadLevels() {
    const char* load = std::getenv("XFER_BENCH_LOAD");
    const std::string which = load && *load ? load : "all";
    if (which == "quiet")
        return {0};
    if (which == "one")
        return {1};
    if (which == "two")
        return {2};
    if (which != "all")
        std::fprintf(stderr, "XFER_BENCH_LOAD=%s: not quiet, one, two or all; all of them\n", which.c_str());
    return {0, 1, 2};
}

const char* LoadAverage() {
    static char line[64];
    line[0] = '\0';
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(line, sizeof line, f))
            line[0] = '\0';
        std::fclose(f);
    }
    return line;
}

// The load average over the last minute.
double LoadAverageOfMinute() { return std::atof(LoadAverage()); }

// Runs `timed` at each level of LoadLevels(), its busy processes started for it and stopped
// after; `timed` is given the level's name. FALSE when it failed.
bool AtEachLoadLevel(const std::function<bool(const std::string&)>& timed) {
    for (const int perCore : LoadLevels()) {
        CLoad load;
        const std::string level =
            perCore == 0 ? std::string("quiet (no busy process of the bench's)")
                         : AfxFormatC("beside %d busy process%s (%d a core)", load.Start(perCore), perCore * sysconf(_SC_NPROCESSORS_ONLN) > 1 ? "es" : "", perCore);
        std::printf("%s, load average %s", level.c_str(), LoadAverage());
        if (!timed(level))
            return false;
    }
    return true;
}

// Waits until the keys of the list's order are read; a finder that has no keys has nothing to
// wait for.
template <class Dialog>
void WaitForOrderKeys(Dialog& dlg) {
    if constexpr (requires { dlg.WaitForOrderKeys(); })
        dlg.WaitForOrderKeys();
}

// The time the window takes to answer what the user does while a step is read: an event posted
// to the window's thread kAnswerAfter into the step (by a thread of its own, as the display
// server queues a click made then, say on Clear Query, without changing the step), until that
// thread runs it; 0 for a step that ended before. Both builds are measured by this same code.
class CAnswerProbe {
public:
    static constexpr std::chrono::milliseconds kAnswerAfter{500};
    CAnswerProbe() : m_state(std::make_shared<State>()) {
        m_thread = std::thread([state = m_state] {
            std::unique_lock lock(state->mutex);
            if (state->changed.wait_for(lock, kAnswerAfter, [&] { return state->ended; }))
                return;   // the step ended first
            state->posted = Clock::now();
            // Queued on the toolkit's own queue, which is safe from any thread and wakes the
            // window's loop (as the driver's RunLater does; an earlier tree's driver has none).
            AfxWxCallAfter([state] {
                std::lock_guard answered(state->mutex);
                state->answered = Clock::now();
            });
        });
    }
    ~CAnswerProbe() { End(); }
    CAnswerProbe(const CAnswerProbe&) = delete;
    CAnswerProbe& operator=(const CAnswerProbe&) = delete;
    // Once the step has ended: the seconds from the event's posting to its answer, the window's
    // events let through until it is answered (a minute at most).
    double Seconds() {
        End();
        for (const Clock::time_point limit = Clock::now() + std::chrono::minutes(1); Clock::now() < limit;) {
            {
                std::lock_guard lock(m_state->mutex);
                if (m_state->posted == Clock::time_point{})
                    return 0;
                if (m_state->answered != Clock::time_point{})
                    return std::chrono::duration<double>(m_state->answered - m_state->posted).count();
            }
            AfxWxSettle(10);
        }
        return -1;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
        Clock::time_point posted{}, answered{};
    };
    void End() {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->ended = true;
            m_state->changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

class CFinderRun {
public:
    CFinderRun(COpenLogListDlg& dlg, Steps& steps, AnchorQueries& anchors) : m_dlg(dlg), m_steps(steps), m_anchors(anchors) {}

    // The rows' texts come through here, so that a step ends with the last real row the list
    // drew. A row not yet read (the list drawing while a step is read off the window's thread)
    // is drawn empty: its Well Name and UWI, which every well of the bench has, are the empty
    // text. Such a cell drawn after the last real one says that the step's rows are still to
    // come (they are drawn again once read); a real cell drawn says that they have come.
    void Hook() {
        m_dlg.m_lcWells.SetTextSource([this](int row, int column) {
            CString text = m_dlg.WellText(row, column);
            const Clock::time_point now = Clock::now();
            m_lastDrawn = now;
            if (!text.IsEmpty()) {
                m_lastRow = now;
                ++m_rows;
                m_bUnread = false;
            } else if (column <= 1) {
                m_bUnread = true;
                ++m_unread;
            }
            return text;
        });
    }

    // Waits until what the list draws now is drawn (no cell for a moment, no row left unread);
    // three seconds at most.
    void Settle() {
        m_lastDrawn = Clock::now();
        for (const Clock::time_point limit = m_lastDrawn + std::chrono::seconds(3);
             Clock::now() < limit && (m_bUnread || Clock::now() - m_lastDrawn < std::chrono::milliseconds(200));)
            AfxWxSettle(10);
        m_rows = m_unread = 0;
    }

    // Lets the window's events through until the list shows the real rows of a step begun at
    // `start` and has stayed quiet a moment: the seconds from `start` to the last real cell
    // drawn; -1 when the step drew no real row (nothing new shown: given up after a few seconds
    // without any cell; rows drawn unread are waited for up to two minutes).
    double WaitForRows(Clock::time_point start) {
        // A step reads its rows as soon as its handler has run (the loop runs the handler inside
        // a settle), or beside the drawing, which draws its rows unread until they are read.
        for (Clock::time_point busy = Clock::now(); Clock::now() - start < std::chrono::seconds(120);) {
            const Clock::time_point before = Clock::now();
            AfxWxSettle(10);
            if (Clock::now() - before > std::chrono::milliseconds(100))
                busy = Clock::now();   // a handler ran
            if (m_bUnread)
                continue;
            if (m_rows > 0 ? Clock::now() - m_lastRow > std::chrono::milliseconds(120)
                           : Clock::now() - std::max(busy, m_lastDrawn) > std::chrono::seconds(3))
                break;
        }
        return m_rows > 0 && !m_bUnread ? std::chrono::duration<double>(m_lastRow - start).count() : -1;
    }

    // Notes a step's time and the window's answer, and prints them; with XFER_BENCH_TRACE, also
    // the step's start and end on the monotonic clock, the times `perf record -k CLOCK_MONOTONIC`
    // gives its samples (`perf report --time <start>,<end>` shows that step alone).
    void Note(const char* name, Clock::time_point start, double seconds, double answer) {
        m_steps[name].seconds.push_back(seconds);
        m_steps[name].answers.push_back(answer);
        std::printf("    %-44s %7.3f s   answers in %6.3f s   peak %6.1f MiB%s\n", name, seconds, answer, PeakMiB(),
                    m_unread ? AfxFormatC("   (%d cells drawn unread first)", m_unread).c_str() : "");
        if (std::getenv("XFER_BENCH_TRACE")) {
            const double from = std::chrono::duration<double>(start.time_since_epoch()).count();
            std::printf("      monotonic %.6f,%.6f\n", from, from + std::max(seconds, 0.0));
        }
        std::fflush(stdout);
    }

    // Sends the input and waits until the list shows the step's real rows (WaitForRows): the
    // time from the input to the last real cell drawn. The anchor is the client's time for
    // `anchor` (none when empty).
    void Step(const char* name, const std::function<void()>& input, const std::function<Anchor()>& anchor) {
        Settle();   // what the step before still draws is drawn first
        Clock::time_point start = Clock::now();
        CAnswerProbe probe;
        input();
        // From the moment the click or key was sent, not from the simulator's own wait before it.
        start = std::max(start, finder_input::AfxWxLastInputSent());
        const double seconds = WaitForRows(start);
        const double answer = probe.Seconds();
        if (anchor)
            m_anchors.push_back({name, anchor()});
        Note(name, start, seconds, answer);
    }

    // The finder's query for the window holding row `shown` (`above` rows above it) by LIMIT and
    // OFFSET (as before its order's keys are read; from the nearer end): the first rows of the
    // order when it begins the list.
    Anchor WindowQuery(int shown, int above = 25) {
        const int count = m_dlg.m_lcWells.GetItemCount();
        const int first = std::max(0, shown - above);
        const int end = std::min(first + 100, count);
        const bool reversed = first > count / 2;
        const int offset = reversed ? count - end : first;
        return {offset == 0 ? AfxFormatC("%s %d rows", reversed ? "last" : "first", end - first)
                            : AfxFormatC("%d rows from row %d by offset%s", end - first, first, reversed ? " from the end" : ""),
                Select(" ORDER BY " + m_dlg.OrderText(m_dlg.m_arrOrder, reversed) +
                       AfxFormatC(" LIMIT %d OFFSET %d", end - first, offset).c_str())};
    }
    // The count of the list's wells, then its first rows: a search's or a Clear Query's.
    Anchor CountedQuery() {
        const Anchor window = WindowQuery(0);
        return {"count, " + window.reads, "SELECT COUNT(*) FROM ZQ_WELL" + Where() + "; " + window.query};
    }
    std::string Where() { return m_dlg.m_strWellFilter.IsEmpty() ? std::string() : " WHERE " + m_dlg.m_strWellFilter.str(); }
    std::string Select(const CString& tail) { return "SELECT UWI FROM ZQ_WELL" + Where() + tail.str(); }

private:
    COpenLogListDlg& m_dlg;
    Steps& m_steps;
    AnchorQueries& m_anchors;
    Clock::time_point m_lastDrawn, m_lastRow;   // the last cell drawn, the last real one
    int m_rows = 0;                             // real cells drawn since the step began
    int m_unread = 0;                           // cells of rows drawn unread since then
    bool m_bUnread = false;                     // a row drawn unread since the last real one
};

// One run of the finder over the wells of `db` in a native window: each step's time into
// `steps` (and its peak), the queries of their anchors into `anchors`.
void RunFinder(CDynaDatabase& db, bool postgres, Steps& steps, AnchorQueries& anchors) {
    COpenLogListDlg::SortFlag() = 1;
    COpenLogListDlg dlg;
    dlg.m_pDatabase = &db;
    dlg.m_strServerKind = postgres ? "SYBASE" : "MICROSOFT JET";
    CFinderRun finder(dlg, steps, anchors);
    steps.loads.push_back(LoadAverageOfMinute());
    auto probe = std::make_unique<CAnswerProbe>();
    const Clock::time_point opened = Clock::now();
    AfxWxCallAfter([&] {
        // The opening ends with the first rows drawn, as any step (the dialog reads them before
        // its window shows; its drawing comes once the window's loop runs, which runs this).
        finder.Hook();
        AfxWxWaitUntilActive(dlg.m_hWnd, 10000);
        const double active = std::chrono::duration<double>(Clock::now() - opened).count();
        double seconds = finder.WaitForRows(opened);
        if (seconds < 0) {
            std::printf("    (the opening's rows drawn before the bench could see them: timed until the window is active)\n");
            seconds = active;
        }
        finder.Note(kOpening, opened, seconds, probe->Seconds());
        probe.reset();
        HWND list = dlg.m_lcWells.m_hWnd;
        const int height = AfxWxGetNativeRect(list).Height(), width = AfxWxGetNativeRect(list).Width();
        auto first = [&] { return finder.WindowQuery(0); };
        auto counted = [&] { return finder.CountedQuery(); };
        auto shownTop = [&] {
            int top = 0, last = 0;
            finder_input::AfxWxGetNativeListRowsShown(list, top, last);
            return top;
        };
        // A button clicked at its centre (the click whose sending is noted on every tree).
        auto click = [&](int id) {
            HWND button = dlg.GetDlgItem(id)->m_hWnd;
            const CRect r = AfxWxGetNativeRect(button);
            finder_input::AfxWxClickControlAt(button, r.Width() / 2, r.Height() / 2);
        };
        auto search = [&](const char* name, int field, int op, const char* text) {
            dlg.UserSelect(IDC_OLL_FIELD, field);
            dlg.UserSelect(IDC_OLL_OPERATOR, op);
            dlg.UserType(IDC_OLL_SEARCH, text);
            finder.Step(name, [&] { click(IDC_OLL_DO_SEARCH); }, counted);
        };
        auto clear = [&] { finder.Step("Clear Query", [&] { click(IDC_OLL_CLEAR_QUERY); }, counted); };
        auto focusList = [&] {
            dlg.m_lcWells.SetFocus();
            finder_input::AfxWxSetNativeFocus(list);   // an earlier tree's backend leaves its window as it was
            AfxWxSettle(20);
        };
        auto header = [&](const char* name, int column) { finder.Step(name, [&] { finder_input::AfxWxClickListHeader(list, column); }, first); };
        auto key = [&](const char* name, const char* keyName, std::function<int()> shown) {
            finder.Step(name, [&] { finder_input::AfxWxPressNamedKey(keyName); }, [&, shown] { return finder.WindowQuery(shown()); });
        };
        auto trough = [&](const char* name, double at) {
            finder.Step(name, [&] { finder_input::AfxWxClickControlAt(list, width - 6, 30 + static_cast<int>((height - 60) * at)); },
                        [&] { return finder.WindowQuery(shownTop()); });
        };
        search("search WELL_NAME LIKE '%Well 12%'", 1, 5, "Well 12");
        search("search FIELD = 'Field 7'", 4, 0, "Field 7");
        clear();
        focusList();
        header("click Well Name, no well selected", 0);
        focusList();
        key("End at once after a click", "End", shownTop);
        key("Home at once after it", "Home", [] { return 0; });
        clear();
        focusList();
        header("click Total Depth, no well selected", 3);
        focusList();
        key("Page Down at once after a click", "PageDown", [&] { return shownTop(); });
        // The steps a user makes most: a click on Spud Date or Field, then at once the middle of
        // the scroll bar, low in it and the end.
        const struct {
            const char* name;
            int column;
        } clicks[] = {{"Spud Date", 2}, {"Field", 4}};
        for (const auto& c : clicks) {
            const std::string name = c.name;
            clear();
            header(("click " + name + ", no well selected").c_str(), c.column);
            trough((name + ": at once 50 % of the scroll bar").c_str(), 0.5);
            trough((name + ": at once 80 % of the scroll bar").c_str(), 0.8);
            focusList();
            key((name + ": at once End").c_str(), "End", shownTop);
        }
        WaitForOrderKeys(dlg);
        trough("a jump, keys read", 0.3);
        focusList();
        key("Page Down, keys read", "PageDown", [&] { return shownTop(); });
        // Spud Date reverses the order; the second well then goes far down by Field.
        clear();
        header("click Spud Date, no well selected", 2);
        finder_input::AfxWxClickListRow(list, 1);
        AfxWxSettle(200);
        int selected = -1;
        // Its anchor: the window around the well, which the list shows, by its offset.
        finder.Step("click Field, a well selected far down", [&] { finder_input::AfxWxClickListHeader(list, 4); },
                    [&] { return finder.WindowQuery(selected = dlg.m_lcWells.GetNextItem(-1, LVNI_SELECTED), 50); });
        const int top = shownTop();
        std::printf("    (the selected well at row %d, the list showing from row %d)\n", selected, top);
        steps.peak = std::max(steps.peak, PeakMiB());
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    steps.peak = std::max(steps.peak, PeakMiB());
}

// The anchors' times, the finder closed (nothing of ours runs beside them).
void TimeAnchors(const Wells& wells, AnchorQueries& anchors, Steps& steps) {
    for (const auto& [name, anchor] : anchors) {
        steps[name].anchor.push_back(SessionSeconds(wells, anchor.query));
        steps[name].reads = anchor.reads;
    }
    anchors.clear();
}

bool StartUi(int argc, char** argv) {
    if (!AfxWxStartUi(argc, argv)) {
        std::fprintf(stderr, "no display\n");
        return false;
    }
    finder_input::AfxWxSetTroughClickWarps(TRUE);   // a click in the scroll bar's trough moves the thumb there
    ResetPeak();
    return true;
}

// A run's results as the alternating run passes them on: "step", the step's name and seconds;
// "answer", the step's name and the seconds the window took to answer during it; "anchor", the
// step's name, what its anchor reads and its query; "load", the load average at the run's start;
// "peak" and the MiB. Fields end at a tab.
void WriteResults(const char* path, const Steps& steps, const AnchorQueries& anchors) {
    std::ofstream out(path);
    for (const std::string& name : steps.names) {
        for (double seconds : steps.times.at(name).seconds)
            out << "step\t" << name << '\t' << AfxFormatC("%.6f", seconds) << '\n';
        for (double seconds : steps.times.at(name).answers)
            out << "answer\t" << name << '\t' << AfxFormatC("%.6f", seconds) << '\n';
    }
    for (const auto& [name, anchor] : anchors)
        out << "anchor\t" << name << '\t' << anchor.reads << '\t' << anchor.query << '\n';
    for (double load : steps.loads)
        out << "load\t" << AfxFormatC("%.2f", load) << '\n';
    out << "peak\t" << AfxFormatC("%.1f", steps.peak) << '\n';
}

bool ReadResults(const std::string& path, Steps& steps, AnchorQueries& anchors) {
    std::ifstream in(path);
    bool peak = false;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
        const std::string kind = line.substr(0, tab);
        if (kind == "peak" && tab != std::string::npos) {
            steps.peak = std::max(steps.peak, std::atof(line.c_str() + tab + 1));
            peak = true;
        } else if (kind == "load" && tab != std::string::npos) {
            steps.loads.push_back(std::atof(line.c_str() + tab + 1));
        } else if (second != std::string::npos && (kind == "step" || kind == "answer")) {
            Times& times = steps[line.substr(tab + 1, second - tab - 1)];
            (kind == "step" ? times.seconds : times.answers).push_back(std::atof(line.c_str() + second + 1));
        } else if (const size_t third = line.find('\t', second + 1); third != std::string::npos && kind == "anchor") {
            anchors.push_back({line.substr(tab + 1, second - tab - 1),
                               {line.substr(second + 1, third - second - 1), line.substr(third + 1)}});
        }
    }
    return peak;
}

// Runs one build's bench once on the wells of `wells` in a process of its own; its results into
// `steps`, its anchors' queries into `anchors`. FALSE when it failed.
bool RunProcess(const std::string& binary, const char* digits, const char* kind, const Wells& wells, Steps& steps,
                AnchorQueries& anchors) {
    const std::string results = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("finder_run") + ".txt";
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        setenv("XFER_BENCH_WELLS", wells.connect.GetString(), 1);
        setenv("XFER_BENCH_RESULTS", results.c_str(), 1);
        execl(binary.c_str(), binary.c_str(), digits, kind, "1", static_cast<char*>(nullptr));
        std::fprintf(stderr, "%s: cannot be run\n", binary.c_str());
        _exit(127);
    }
    int status = 0;
    const bool ran = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                     ReadResults(results, steps, anchors);
    std::remove(results.c_str());
    return ran;
}

// The first process to start the toolkit on a display also gets the graphics library's software
// renderer mapped into it (about 50 MiB resident, which every later process does without, as a
// program on a desktop does): a process of its own takes it first, so that the peak is the
// finder's, and so that both builds' runs meet the display alike.
void MeetDisplay(int argc, char** argv) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (AfxWxStartUi(argc, argv))
            AfxWxEndUi();
        _exit(0);
    }
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
}

std::string ThisBinary() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

void PrintCell(const std::vector<double>* seconds) {
    if (!seconds || seconds->empty()) {
        std::printf(" %29s", "-");
        return;
    }
    std::printf(" %7.3f s  (%6.3f-%6.3f s)", Median(*seconds), *std::min_element(seconds->begin(), seconds->end()),
                *std::max_element(seconds->begin(), seconds->end()));
}

// The longest the window took to answer during a step over the runs ("never" when it did not
// answer within a minute in one of them).
void PrintAnswer(const Times* t) {
    if (!t || t->answers.empty())
        std::printf(" %8s", "-");
    else if (std::find(t->answers.begin(), t->answers.end(), -1.0) != t->answers.end())
        std::printf(" %8s", "never");
    else
        std::printf(" %6.3f s", *std::max_element(t->answers.begin(), t->answers.end()));
}

void PrintRatio(double ours, double other) {
    if (other > 0.001)
        std::printf(" %7.2f", ours / other);
    else
        std::printf(" %7s", "-");
}

std::string LoadRange(const Steps& steps) {
    if (steps.loads.empty())
        return "-";
    return AfxFormatC("%.1f-%.1f", *std::min_element(steps.loads.begin(), steps.loads.end()),
                      *std::max_element(steps.loads.begin(), steps.loads.end()));
}

// Each step's median and range (-1 for a run that drew no real row), and the longest the window
// took to answer during it ("answers"), beside the other build's (when there is one) and this
// build's ratio to it, then its anchor and the ratio to that; the peaks and the load averages at
// the runs' starts.
void PrintTable(const Steps& ours, const char* anchorName, const Steps* other = nullptr, const char* otherName = "") {
    std::printf("\n%-44s %9s %19s %8s", "step", "median", "range", "answers");
    if (other)
        std::printf(" %9.9s %19s %8s %7s", otherName, "range", "answers", "ratio");
    std::printf(" %9s %7s  %s\n", anchorName, "ratio", "the anchor reads");
    std::vector<std::string> names = ours.names;
    for (const std::string& name : other ? other->names : names)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    for (const std::string& name : names) {
        const auto it = ours.times.find(name);
        const Times* t = it == ours.times.end() ? nullptr : &it->second;
        const double m = t ? Median(t->seconds) : 0;
        std::printf("%-44s", name.c_str());
        PrintCell(t ? &t->seconds : nullptr);
        PrintAnswer(t);
        if (other) {
            const auto theirs = other->times.find(name);
            const Times* o = theirs == other->times.end() ? nullptr : &theirs->second;
            PrintCell(o ? &o->seconds : nullptr);
            PrintAnswer(o);
            PrintRatio(m, o ? Median(o->seconds) : 0);
        }
        const double a = t ? Median(t->anchor) : 0;
        if (a > 0.001)
            std::printf(" %7.3f s", a);
        else
            std::printf(" %9s", "-");
        PrintRatio(m, a);
        std::printf("  %s\n", t ? t->reads.c_str() : "");
    }
    std::printf("peak resident memory %.1f MiB", ours.peak);
    if (other)
        std::printf(", %s %.1f MiB", otherName, other->peak);
    std::printf("; load average at the runs' starts %s", LoadRange(ours).c_str());
    if (other)
        std::printf(", %s %s", otherName, LoadRange(*other).c_str());
    std::printf("\n");
}

}  // namespace

static int Run(int argc, char** argv);

int main(int argc, char** argv) { return finder_bench::RunPrintingFailure(Run, argc, argv); }

static int Run(int argc, char** argv) {
    const int digits = argc > 1 ? std::atoi(argv[1]) : 6;
    const bool postgres = argc > 2 && std::string(argv[2]) == "postgresql";
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 6;
    const xfer_test::DatabaseKind kind = postgres ? xfer_test::DatabaseKind::PostgreSQL : xfer_test::DatabaseKind::SQLite;
    const char* anchorName = postgres ? "psql" : "sqlite3";

    // One run on wells already filled, for an alternating run: its results into a file.
    if (const char* kept = std::getenv("XFER_BENCH_WELLS")) {
        const char* results = std::getenv("XFER_BENCH_RESULTS");
        CDynaDatabase db;
        db.Open(nullptr, FALSE, FALSE, CString(kept));
        if (!results || !StartUi(argc, argv))
            return 1;
        Steps steps;
        AnchorQueries anchors;
        RunFinder(db, postgres, steps, anchors);
        WriteResults(results, steps, anchors);
        db.Close();
        AfxWxEndUi();
        return 0;
    }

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
    const char* kindName = postgres ? "PostgreSQL" : "SQLite";
    MeetDisplay(argc, argv);

    const char* baseline = std::getenv("XFER_BENCH_BASELINE_BIN");
    if (baseline && *baseline) {
        const char* named = std::getenv("XFER_BENCH_BASELINE");
        const std::string otherName = named && *named ? named : "baseline";
        const std::string self = ThisBinary();
        std::printf("finder in native windows over 10^%d wells on %s (filled in %.1f s), %d runs of this build and of %s, "
                    "alternated\n",
                    digits, kindName, fill, runs, otherName.c_str());
        const bool timed = AtEachLoadLevel([&](const std::string& condition) {
            Steps ours, theirs;
            for (int run = 0; run < runs; ++run) {
                for (const bool mine : {true, false}) {
                    std::printf("  run %d, %s, load average %s", run + 1, mine ? "this build" : otherName.c_str(), LoadAverage());
                    AnchorQueries anchors;
                    if (!RunProcess(mine ? self : std::string(baseline), argc > 1 ? argv[1] : "6",
                                    postgres ? "postgresql" : "sqlite", database, mine ? ours : theirs, anchors)) {
                        std::fprintf(stderr, "the run of %s failed\n", mine ? self.c_str() : baseline);
                        return false;
                    }
                    if (mine)
                        TimeAnchors(database, anchors, ours);
                }
            }
            std::printf("\n%s, %s:", kindName, condition.c_str());
            PrintTable(ours, anchorName, &theirs, otherName.c_str());
            std::printf("\n");
            return true;
        });
        return timed ? 0 : 1;
    }

    CDynaDatabase db;
    database.Open(db);
    if (!StartUi(argc, argv))
        return 1;
    std::printf("finder in native windows over 10^%d wells on %s (filled in %.1f s), %d runs\n", digits, kindName, fill, runs);
    AtEachLoadLevel([&](const std::string& condition) {
        Steps steps;
        for (int run = 0; run < runs; ++run) {
            std::printf("  run %d, load average %s", run + 1, LoadAverage());
            AnchorQueries anchors;
            RunFinder(db, postgres, steps, anchors);
            TimeAnchors(database, anchors, steps);
        }
        std::printf("\n%s, %s:", kindName, condition.c_str());
        PrintTable(steps, anchorName);
        std::printf("\n");
        return true;
    });
    db.Close();
    AfxWxEndUi();
    return 0;
}
