// The Lookup dialog's well box over a table of N wells (default 1,000,000) and the finder's
// field search over M wells (default 100,000), on SQLite, headless. Prints the time of the first
// page, a page down, a typed filter (Query), the last page and the first page again; then the
// time of a finder search against the same query run through a bare record set.
//
//   record_paging_bench [wells] [finder-wells]
// The database is a file of XFER_TEST_SCRATCH (or /tmp), reached through the SQLite ODBC driver
// (XFER_BENCH_SQLITE_DRIVER, default the Debian path).
#include "app/LookupTable.h"
#include "app/OpenLogListDlg.h"
#include "app/WellRecordBoxes.h"
#include "app/resources/resource.h"

#include "platform/ui/ScriptedUiDriver.h"
#include "tools/SchemaSql.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

double Seconds(const std::function<void()>& step) {
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string OpenDatabase(CDynaDatabase& db, const char* name) {
    const char* scratch = std::getenv("XFER_TEST_SCRATCH");
    std::string path = std::string(scratch ? scratch : "/tmp") + "/" + name + std::to_string(getpid()) + ".db";
    std::remove(path.c_str());
    const char* driver = std::getenv("XFER_BENCH_SQLITE_DRIVER");
    std::string connect = std::string("ODBC;Driver=") +
                          (driver ? driver : "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so") + ";Database=" + path + ";";
    db.Open(nullptr, FALSE, FALSE, connect.c_str());
    CWellSet well(&db);
    CreateTable(db, well);
    return path;
}

void Fill(CDynaDatabase& db, long wells) {
    std::string sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(wells) +
                      ") INSERT INTO ZQ_WELL (UWI, WELL_NAME, ASSIGNED_FIELD, DRILL_TOTAL_DEPTH) SELECT printf('1%015d', i), "
                      "printf('Well %07d', (i * 7919) % " + std::to_string(wells) + "), printf('Field %d', i % 50), i % 4000 FROM n";
    db.ExecuteSQL(sql.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    long wells = argc > 1 ? std::atol(argv[1]) : 1000000;
    long finderWells = argc > 2 ? std::atol(argv[2]) : 100000;
    CScriptedUiDriver driver;

    {
        CDynaDatabase db;
        std::string path = OpenDatabase(db, "paging");
        double fill = Seconds([&] { Fill(db, wells); });
        std::printf("record combo box over %ld wells (filled in %.2f s)\n", wells, fill);
        CRecWellBox box;
        box.m_set.m_pDatabase = &db;
        CLookupTable dlg;
        dlg.m_pComboBox = &box;
        double first = Seconds([&] { dlg.Create(IDD_LOOKUP_TABLE, nullptr); });
        dlg.ShowWindow(SW_SHOW);
        std::printf("  first page (%d rows)      %8.3f s\n", box.m_nPageSize, first);
        std::printf("  page down                 %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        std::printf("  page down again           %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        std::printf("  line up                   %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_LINEUP); }));
        dlg.UserType(IDC_LOOKUP_COMBO, "Well 05");
        std::printf("  typed filter (Query)      %8.3f s\n", Seconds([&] { dlg.UserClick(IDC_LOOKUP_QUERY); }));
        std::printf("  page down after the query %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        std::printf("  last page                 %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_BOTTOM); }));
        std::printf("  first page again          %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_TOP); }));
        dlg.DestroyWindow();
        box.m_set.Close();
        db.Close();
        std::remove(path.c_str());
    }
    {
        CDynaDatabase db;
        std::string path = OpenDatabase(db, "finder");
        Fill(db, finderWells);
        const char* filter = "ASSIGNED_FIELD = 'Field 7'";
        double bare = Seconds([&] {
            CWellSet set(&db);
            set.m_strFilter = filter;
            set.m_strSort = "ASSIGNED_FIELD";
            set.Open(CRecordset::snapshot);
            long n = 0;
            for (; !set.IsEOF(); set.MoveNext())
                ++n;
            set.Close();
        });
        COpenLogListDlg dlg;
        dlg.m_pDatabase = &db;
        dlg.m_strServerKind = "MICROSOFT JET";
        double open = Seconds([&] { dlg.Create(IDD_OPEN_LOG_LIST, nullptr); });
        dlg.ShowWindow(SW_SHOW);
        dlg.UserSelect(IDC_OLL_FIELD, 4);
        dlg.UserSelect(IDC_OLL_OPERATOR, 0);
        dlg.UserType(IDC_OLL_SEARCH, "Field 7");
        double search = Seconds([&] { dlg.UserClick(IDC_OLL_DO_SEARCH); });
        std::printf("finder over %ld wells: opening (all wells listed) %.3f s; search %s: %.3f s "
                    "(%d wells) against the bare query %.3f s\n",
                    finderWells, open, filter, search, dlg.m_lcWells.GetItemCount(), bare);
        dlg.DestroyWindow();
        db.Close();
        std::remove(path.c_str());
    }
    return 0;
}
