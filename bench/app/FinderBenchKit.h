// What the finder's benchmarks share: the table of 10^digits wells, the database's own client
// timing a query in a session of its own (the anchor of a step), and this process's time and
// memory.
#pragma once

#include "platform/core/CLocale.h"
#include "platform/odbc/Database.h"
#include "platform/odbc/SqlDialect.h"
#include "recordsets/WellSets.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace finder_bench {

inline double Seconds(const std::function<void()>& step) {
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void OpenDatabase(xfer_test::CTestDatabase& database, CDynaDatabase& db) {
    database.Open(db);
    CWellSet well(&db);
    CreateTable(db, well);
}

// 10^digits wells from a table of the ten digits joined with itself: UWIs in order, names in
// another order (the digits reversed), ten fields of a tenth of the wells each.
inline void Fill(CDynaDatabase& db, int digits) {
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
    // The table as PostgreSQL's autovacuum keeps one that has grown: its statistics, and its
    // rows marked visible (a vacuum meanwhile would take a share of every step's time).
    if (db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL)
        db.ExecuteSQL("VACUUM ANALYZE ZQ_WELL");
}

inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Where the wells are: the connect text of CDatabase::Open and, on SQLite, the file its own
// client opens (empty on PostgreSQL).
struct Wells {
    Wells(const xfer_test::CTestDatabase& database) : connect(database.GetConnect()), path(database.GetPath()) {}
    Wells(CString connectText, std::string file) : connect(std::move(connectText)), path(std::move(file)) {}
    CString connect;
    std::string path;
};

// The command running a query in the database's own client (psql without JIT, which the
// application's sessions do without for these queries too).
inline std::string ClientCommand(const Wells& database, const std::string& query) {
    if (!database.path.empty())
        return "sqlite3 " + ShellQuote(database.path) + " " + ShellQuote(query);
    // The schema of the test database, from its connect text.
    std::string connect = database.connect.GetString();
    size_t at = connect.find("search_path TO ");
    std::string schema = at == std::string::npos ? std::string("public")
                                                 : connect.substr(at + 15, connect.find('}', at) - at - 15);
    return "psql -X -q -At -v ON_ERROR_STOP=1 -c " + ShellQuote("SET search_path TO " + schema + "; SET jit = off") +
           " -c " + ShellQuote(query);
}

// The time the client itself gives for a query run in one session (sqlite3's ".timer", psql's
// "\\timing"): the database's own time for it, without the client's start, the output thrown away;
// for statements one after another, the sum of theirs.
// The finder's steps take this as their anchor: what the database needs for the same rows.
inline double SessionSeconds(const Wells& database, const std::string& query) {
    const bool sqlite = !database.path.empty();
    std::string command =
        sqlite ? "printf '%s;\\n' " + ShellQuote(query) + " | sqlite3 -cmd '.timer on' " + ShellQuote(database.path)
               : ClientCommand(database, "\\timing on") + " -c " + ShellQuote(query);
    std::FILE* out = popen(command.c_str(), "r");
    if (!out)
        return 0;
    char line[4096];
    double seconds = 0;
    bool timed = false;
    while (std::fgets(line, sizeof line, out)) {
        double value = 0;
        if (sqlite ? std::sscanf(line, "Run Time: real %lf", &value) == 1 : std::sscanf(line, "Time: %lf ms", &value) == 1) {
            seconds += sqlite ? value : value / 1000;
            timed = true;
        }
    }
    if (pclose(out) != 0 || !timed)
        std::fprintf(stderr, "failed: %s\n", command.c_str());
    return seconds;
}

// Peak resident memory since the last reset, in MiB, and its reset (Linux: clear_refs 5).
inline double PeakMiB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    long kib = 0;
    while (f && std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::atol(line + 6);
    if (f)
        std::fclose(f);
    return kib / 1024.0;
}

// The CPU time of this process (user and system), in seconds: on SQLite the database's work too.
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline void ResetPeak() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// A bench's main: `run`, a database error printed and the exit status 1 instead of an end by an
// exception.
inline int RunPrintingFailure(int (*run)(int, char**), int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (CException& e) {
        std::fprintf(stderr, "failed: %s\n", e.GetMessageText().GetString());
        return 1;
    }
}

}  // namespace finder_bench
