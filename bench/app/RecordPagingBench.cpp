// The Lookup dialog's well box over a table of 1,000,000 wells and the finder's field search over
// 100,000 wells, headless, on SQLite or PostgreSQL. Prints the time of the first page, a page
// down, a typed filter (Query), the last page and the first page again; on SQLite each against
// SQLite's own time for the box's query in the same run: the library stepping the same SELECT,
// with the table's columns in place of the packed row the record set reads, on the same file,
// every column of each row stepped read as text (to its first row for a page that starts the
// query, to its last row for the last page). Then the time of a finder search against the same
// query run through a bare record set. The table is made by the schema tool's statements, with
// the indexes the boxes' orders use.
//
//   record_paging_bench [digits] [finder-digits] [sqlite|postgresql]
// 10^digits wells (6 and 5 by default). The database is a fresh one of the test fixtures: a
// SQLite file (XFER_TEST_SCRATCH, or /tmp), or a schema in the PostgreSQL database of
// XFER_TEST_PG_DSN, _UID and _PWD.
#include "app/LookupTable.h"
#include "app/OpenLogListDlg.h"
#include "app/WellRecordBoxes.h"
#include "app/resources/resource.h"

#include "platform/core/CLocale.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <sqlite3.h>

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

void OpenDatabase(xfer_test::CTestDatabase& database, CDynaDatabase& db) {
    database.Open(db);
    CWellSet well(&db);
    CreateTable(db, well);
}

long CountWells(CDatabase& db) {
    CWellSet set(&db);
    set.Open(CRecordset::snapshot);
    long n = 0;
    for (; !set.IsEOF(); set.MoveNext())
        ++n;
    return n;
}

// 10^digits wells from a table of the ten digits joined with itself: UWIs in order, names in
// another order (the digits reversed), ten fields of a tenth of the wells each.
void Fill(CDynaDatabase& db, int digits) {
    db.ExecuteSQL("CREATE TABLE BENCH_DIGITS (V VARCHAR(1))");
    for (int d = 0; d < 10; ++d)
        db.ExecuteSQL(CString(AfxFormatC("INSERT INTO BENCH_DIGITS (V) VALUES ('%d')", d).c_str()));
    CString uwi = "'1'", name = "'Well '", from;
    for (int i = 0; i < digits; ++i) {
        uwi += AfxFormatC(" || d%d.V", i).c_str();
        name += AfxFormatC(" || d%d.V", digits - 1 - i).c_str();
        from += AfxFormatC("%sBENCH_DIGITS d%d", i ? ", " : "", i).c_str();
    }
    CString sql = "INSERT INTO ZQ_WELL (UWI, WELL_NAME, ASSIGNED_FIELD, DRILL_TOTAL_DEPTH) SELECT " + uwi + ", " + name +
                  ", 'Field ' || d0.V, 1500 FROM " + from;
    db.BeginTrans();
    db.ExecuteSQL(sql);
    db.CommitTrans();
    // The statistics PostgreSQL's autovacuum keeps for a table that has grown.
    if (db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL)
        db.ExecuteSQL("ANALYZE ZQ_WELL");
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

// SQLite's own time for a query on the file: to its first row and to its last, each row's
// columns read as text.
struct SqliteTimes {
    double first = 0;
    double all = 0;
};

SqliteTimes TimeInSqlite(const std::string& path, const CString& sql) {
    SqliteTimes times;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    auto start = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    const CString plain = PlainQuery(sql);
    if (path.empty())
        return times;   // PostgreSQL: no anchor
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, plain.GetString(), -1, &statement, nullptr) == SQLITE_OK) {
        start = std::chrono::steady_clock::now();
        bool first = true;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0, n = sqlite3_column_count(statement); c < n; ++c)
                sqlite3_column_text(statement, c);
            if (first)
                times.first = since();
            first = false;
        }
        times.all = since();
    } else {
        std::fprintf(stderr, "sqlite3: %s\n", sqlite3_errmsg(db));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return times;
}

void Report(const char* step, double seconds, const char* anchor, double anchorSeconds) {
    if (anchorSeconds <= 0) {
        std::printf("  %-26s %8.3f s\n", step, seconds);
        return;
    }
    std::printf("  %-26s %8.3f s   SQLite %-10s %8.3f s   ratio %5.2f\n", step, seconds, anchor, anchorSeconds,
                anchorSeconds > 0 ? seconds / anchorSeconds : 0.0);
}

}  // namespace

static int Run(int argc, char** argv);

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (CException& e) {
        std::fprintf(stderr, "failed: %s\n", e.GetMessageText().GetString());
        return 1;
    }
}


static int Run(int argc, char** argv) {
    int digits = argc > 1 ? std::atoi(argv[1]) : 6;
    int finderDigits = argc > 2 ? std::atoi(argv[2]) : 5;
    const bool postgres = argc > 3 && std::string(argv[3]) == "postgresql";
    const xfer_test::DatabaseKind kind = postgres ? xfer_test::DatabaseKind::PostgreSQL : xfer_test::DatabaseKind::SQLite;
    if (postgres && !xfer_test::IsAvailable(kind)) {
        std::fprintf(stderr, "PostgreSQL: XFER_TEST_PG_DSN, _UID and _PWD are not set\n");
        return 1;
    }
    CScriptedUiDriver driver;

    {
        xfer_test::CTestDatabase database(kind);
        CDynaDatabase db;
        OpenDatabase(database, db);
        double fill = Seconds([&] { Fill(db, digits); });
        std::printf("record combo box over %ld wells on %s (filled in %.2f s)\n", CountWells(db),
                    postgres ? "PostgreSQL" : "SQLite", fill);
        CRecWellBox box;
        box.m_set.m_pDatabase = &db;
        box.m_set.m_strServerKind = postgres ? "SYBASE" : "MICROSOFT JET";
        CLookupTable dlg;
        dlg.m_pComboBox = &box;
        double first = Seconds([&] { dlg.Create(IDD_LOOKUP_TABLE, nullptr); });
        dlg.ShowWindow(SW_SHOW);
        const SqliteTimes all = TimeInSqlite(database.GetPath(), box.m_set.GetSQL());
        Report(AfxFormatC("first page (%d rows)", box.m_nPageSize).c_str(), first, "first row", all.first);
        std::printf("  page down                  %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        std::printf("  page down again            %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        std::printf("  line up                    %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_LINEUP); }));
        std::printf("  page up                    %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEUP); }));
        dlg.UserType(IDC_LOOKUP_COMBO, "Well 05");
        double typed = Seconds([&] { dlg.UserClick(IDC_LOOKUP_QUERY); });
        const SqliteTimes filtered = TimeInSqlite(database.GetPath(), box.m_set.GetSQL());
        Report("typed filter (Query)", typed, "first row", filtered.first);
        std::printf("  page down after the query  %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEDOWN); }));
        Report("last page", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_BOTTOM); }), "last row", filtered.all);
        std::printf("  page up from the last page %8.3f s\n", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_PAGEUP); }));
        Report("first page again", Seconds([&] { dlg.UserScroll(IDC_LOOKUP_SCROLL, SB_TOP); }), "first row", filtered.first);
        dlg.DestroyWindow();
        box.m_set.Close();
        db.Close();
    }
    {
        xfer_test::CTestDatabase database(kind);
        CDynaDatabase db;
        OpenDatabase(database, db);
        Fill(db, finderDigits);
        long finderWells = CountWells(db);
        const char* filter = "ASSIGNED_FIELD = 'Field 7'";   // a tenth of the wells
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
        dlg.m_strServerKind = postgres ? "SYBASE" : "MICROSOFT JET";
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
    }
    return 0;
}
