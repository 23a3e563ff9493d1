// The Lookup dialog's well box and the "Open Well" finder over one table of 10^digits wells
// (1,000,000 by default), headless, on SQLite or PostgreSQL.
// The box: the time of the first page, page moves, a typed filter (Query), the last page and the
// first page again, the pages that start a query against the same query run by the database's own
// client (sqlite3 on the file, psql in the schema) to its first page, the last page against the
// client reading the query to its last row.
// The finder: opening, searches, Clear Query, column clicks (one with a well selected) and jumps
// of the list (at once after a click, and once the order's keys are read; after a search too),
// each with the rows the list then shows read: its time, against the time the client gives for
// the finder's query for that window run in one of its sessions (the database's own time for
// those rows: the floor of the step), this process's CPU time (on SQLite the database's work as
// well) and the peak memory since the finder started. The table is made by the schema tool's
// statements, with the indexes the boxes' orders use.
//
//   record_paging_bench [digits] [sqlite|postgresql]
// The database is a fresh one of the test fixtures: a SQLite file (XFER_TEST_SCRATCH, or /tmp),
// or a schema in the PostgreSQL database of XFER_TEST_PG_DSN, _UID and _PWD (psql reaches it
// through the PG* variables).
#include "app/LookupTable.h"
#include "app/OpenLogListDlg.h"
#include "app/WellRecordBoxes.h"
#include "bench/app/FinderBenchKit.h"
#include "app/resources/resource.h"

#include "platform/core/CLocale.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace finder_bench;

long CountWells(CDatabase& db) {
    CWellSet set(&db);
    set.Open(CRecordset::snapshot);
    long n = 0;
    for (; !set.IsEOF(); set.MoveNext())
        ++n;
    return n;
}

// The query with the table's columns in place of the packed row: "xfer_row(A, B)" becomes
// "A, B".
CString PlainQuery(const CString& sql) {
    std::string text = sql.str();
    const std::string packed = "xfer_row(";
    size_t at = text.find(packed);
    if (at == std::string::npos)
        return sql;
    size_t depth = 1, end = at + packed.size();
    for (; end < text.size() && depth > 0; ++end) {
        if (text[end] == '(')
            ++depth;
        else if (text[end] == ')')
            --depth;
    }
    if (depth != 0)
        return sql;
    return CString((text.substr(0, at) + text.substr(at + packed.size(), end - 1 - at - packed.size()) + text.substr(end)).c_str());
}

// The anchor of a box's query: the same SELECT (the table's columns in place of the packed row)
// run by the database's own client, sqlite3 on the file or psql in the schema, to the first page
// (LIMIT the page's rows) and to its last row, the output thrown away. Each time includes starting
// the client, so that no anchor is a fraction of a millisecond.
struct ClientTimes {
    double first = 0;
    double all = 0;
};

double TimeCommand(const std::string& command) {
    double seconds = Seconds([&] {
        if (std::system((command + " >/dev/null").c_str()) != 0)
            std::fprintf(stderr, "failed: %s\n", command.c_str());
    });
    return seconds;
}

ClientTimes TimeInClient(const xfer_test::CTestDatabase& database, const CString& sql, int pageRows) {
    const std::string plain = PlainQuery(sql).GetString();
    const std::string page = plain + " LIMIT " + std::to_string(pageRows);
    ClientTimes times;
    times.first = TimeCommand(ClientCommand(database, page));
    times.all = TimeCommand(ClientCommand(database, plain));
    return times;
}

// A step's time against the client's; a ratio only against an anchor of a millisecond or more.
void Report(const char* step, double seconds, const char* client, const char* anchor, double anchorSeconds) {
    if (anchorSeconds < 0.001) {
        std::printf("  %-26s %8.3f s\n", step, seconds);
        return;
    }
    std::printf("  %-26s %8.3f s   %s %-10s %8.3f s   ratio %5.2f\n", step, seconds, client, anchor, anchorSeconds,
                seconds / anchorSeconds);
}

// The rows the finder's list shows after a step (the display asks for them).
void ShowRows(COpenLogListDlg& dlg, int first) {
    for (int row = first; row < std::min(first + 20, dlg.m_lcWells.GetItemCount()); ++row)
        for (int column = 0; column < 9; ++column)
            dlg.m_lcWells.GetItemText(row, column);
}

}  // namespace

static int Run(int argc, char** argv);

int main(int argc, char** argv) { return finder_bench::RunPrintingFailure(Run, argc, argv); }


static int Run(int argc, char** argv) {
    int digits = argc > 1 ? std::atoi(argv[1]) : 6;
    const bool postgres = argc > 2 && std::string(argv[2]) == "postgresql";
    const xfer_test::DatabaseKind kind = postgres ? xfer_test::DatabaseKind::PostgreSQL : xfer_test::DatabaseKind::SQLite;
    if (postgres && !xfer_test::IsAvailable(kind)) {
        std::fprintf(stderr, "PostgreSQL: XFER_TEST_PG_DSN, _UID and _PWD are not set\n");
        return 1;
    }
    const char* client = postgres ? "psql" : "sqlite3";
    CScriptedUiDriver driver;

    xfer_test::CTestDatabase database(kind);
    CDynaDatabase db;
    OpenDatabase(database, db);
    double fill = Seconds([&] { Fill(db, digits); });
    const long wells = CountWells(db);
    std::printf("record combo box over %ld wells on %s (filled in %.2f s)\n", wells, postgres ? "PostgreSQL" : "SQLite",
                fill);
    {
        CRecWellBox box;
        box.m_set.m_pDatabase = &db;
        box.m_set.m_strServerKind = postgres ? "SYBASE" : "MICROSOFT JET";
        CLookupTable dlg;
        dlg.m_pComboBox = &box;
        double first = Seconds([&] { dlg.Create(IDD_LOOKUP_TABLE, nullptr); });
        dlg.ShowWindow(SW_SHOW);
        const ClientTimes all = TimeInClient(database, box.m_set.GetSQL(), box.m_nPageSize);
        Report(AfxFormatC("first page (%d rows)", box.m_nPageSize).c_str(), first, client, "first page", all.first);
        std::printf("  page down                  %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        std::printf("  page down again            %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        std::printf("  line up                    %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_LINEUP); }));
        std::printf("  page up                    %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEUP); }));
        dlg.UserType(IDC_LOOKUP_COMBO, "Well 05");
        double typed = Seconds([&] { dlg.UserClick(IDC_LOOKUP_QUERY); });
        const ClientTimes filtered = TimeInClient(database, box.m_set.GetSQL(), box.m_nPageSize);
        Report("typed filter (Query)", typed, client, "first page", filtered.first);
        std::printf("  page down after the query  %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        Report("last page", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_BOTTOM); }), client, "last row",
               filtered.all);
        std::printf("  page up from the last page %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEUP); }));
        Report("first page again", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_TOP); }), client, "first page",
               filtered.first);
        dlg.DestroyWindow();
        box.m_set.Close();
    }
    {
        // The finder over the same wells: each step with the rows the list then shows, against
        // the client timing, in a session of its own, the query the finder would run for that
        // window by the list's order
        // (the first rows of a load or a click; a jump's window with LIMIT and OFFSET, as before
        // the order's keys were kept). "keys of the order read" waits for the keys after the step
        // before it (without a jump meanwhile), against the client reading the whole order.
        ResetPeak();
        COpenLogListDlg dlg;
        dlg.m_pDatabase = &db;
        dlg.m_strServerKind = postgres ? "SYBASE" : "MICROSOFT JET";
        std::printf("finder over %ld wells, peak memory of each step since the finder started\n", wells);
        auto select = [&](const CString& tail) {
            return std::string("SELECT UWI FROM ZQ_WELL") +
                   (dlg.m_strWellFilter.IsEmpty() ? std::string() : " WHERE " + dlg.m_strWellFilter.str()) + tail.str();
        };
        // The window query of the rows from `shown` on (the window starts a quarter before them).
        auto windowQuery = [&](int shown) {
            const int count = dlg.m_lcWells.GetItemCount();
            const int first = shown == 0 ? 0 : std::max(0, shown - 25);
            const int end = std::min(first + 100, count);
            const bool reversed = first > count / 2;
            return select(" ORDER BY " + dlg.OrderText(dlg.m_arrOrder, reversed) +
                          AfxFormatC(" LIMIT %d OFFSET %d", end - first, reversed ? count - end : first).c_str());
        };
        auto step = [&](const char* name, const std::function<void()>& action, int shown = 0,
                        const std::function<std::string()>& anchor = nullptr) {
            const double cpu = CpuSeconds();
            double seconds = Seconds([&] {
                action();
                ShowRows(dlg, shown);
            });
            const double used = CpuSeconds() - cpu;
            const std::string query = anchor ? anchor() : windowQuery(shown);
            const double client = SessionSeconds(database, query);
            std::printf("  %-44s %7.3f s  %s %7.3f s  ratio %5.2f  (CPU %6.3f s)  %7d wells  peak %6.1f MiB\n", name,
                        seconds, postgres ? "psql   " : "sqlite3", client, client >= 0.001 ? seconds / client : 0.0, used,
                        dlg.m_lcWells.GetItemCount(), PeakMiB());
        };
        auto wholeOrder = [&] { return select(" ORDER BY " + dlg.OrderText(dlg.m_arrOrder)); };
        auto keysRead = [&] { step("keys of the order read", [&] { dlg.WaitForOrderKeys(); }, 0, wholeOrder); };
        auto rows = [&] { return dlg.m_lcWells.GetItemCount(); };
        step("opening (all wells by name)", [&] {
            dlg.Create(IDD_OPEN_LOG_LIST, nullptr);
            dlg.ShowWindow(SW_SHOW);
        });
        dlg.UserSelect(IDC_OLL_FIELD, 4);
        dlg.UserSelect(IDC_OLL_OPERATOR, 0);
        dlg.UserType(IDC_OLL_SEARCH, "Field 7");
        step("search FIELD = 'Field 7'", [&] { dlg.UserClick(IDC_OLL_DO_SEARCH); });
        dlg.UserSelect(IDC_OLL_OPERATOR, 5);
        dlg.UserType(IDC_OLL_SEARCH, "Well 12");
        dlg.UserSelect(IDC_OLL_FIELD, 1);
        step("search WELL_NAME LIKE '%Well 12%'", [&] { dlg.UserClick(IDC_OLL_DO_SEARCH); });
        step("Clear Query", [&] { dlg.UserClick(IDC_OLL_CLEAR_QUERY); });
        keysRead();
        step("jump to the middle, by name", [] {}, rows() / 2);
        step("column click Well Name", [&] { dlg.UserColumnClick(IDC_OLL_WELLS, 0); });
        step("column click Total Depth (all equal)", [&] { dlg.UserColumnClick(IDC_OLL_WELLS, 3); });
        step("column click Spud Date (all empty)", [&] { dlg.UserColumnClick(IDC_OLL_WELLS, 2); });
        dlg.UserListClick(IDC_OLL_WELLS, 3, 0);
        step("column click Field, a well selected", [&] { dlg.UserColumnClick(IDC_OLL_WELLS, 4); });
        step("jump to the middle at once", [] {}, rows() / 2);
        keysRead();
        step("jump to the middle", [] {}, rows() / 2 + 5000);
        step("Page Down past the rows read", [] {}, rows() / 2 + 5100);
        step("a click low in the scrollbar", [] {}, rows() * 4 / 5);
        step("End (the last rows)", [] {}, std::max(rows() - 20, 0));
        step("Home (the first rows)", [] {}, 0);
        dlg.UserSelect(IDC_OLL_FIELD, 4);
        dlg.UserSelect(IDC_OLL_OPERATOR, 0);
        dlg.UserType(IDC_OLL_SEARCH, "Field 3");
        step("search FIELD = 'Field 3'", [&] { dlg.UserClick(IDC_OLL_DO_SEARCH); });
        keysRead();
        step("jump to the middle of the search", [] {}, rows() / 2);
        step("End of the search", [] {}, std::max(rows() - 20, 0));
        dlg.DestroyWindow();
    }
    db.Close();
    return 0;
}
