// Export all wells through the Export dialog, headless: a generated database of many wells, each
// with a log, cores, formation tops and a curve, exported one file per log into a folder, as a
// user's click on "Export all wells" does. bench/app/run compares it with pg_dump of the same
// tables.
//
//   all_wells_bench generate <connect> <wells>                the schema and the wells
//   all_wells_bench export   <connect> <server kind> <folder> Export all wells; prints
//                                                             "seconds files bytes peak-KiB"
#include "app/ExportDlg.h"
#include "app/resources/resource.h"
#include "recordsets/WellSets.h"
#include "tools/SchemaSql.h"

#include "db/Connection.h"
#include "platform/odbc/Database.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "all_wells_bench: %s\n", what.c_str());
    std::exit(1);
}

void Run(CDatabase& db, const CString& sql) { db.ExecuteSQL(sql); }

void Generate(CDatabase& db, long wells) {
    CreateSchema(db);
    db.BeginTrans();
    for (long w = 0; w < wells; ++w) {
        CString uwi, log;
        uwi.Format("100/%02ld-%02ld-%03ld-%02ldW4", w % 16 + 1, w % 36 + 1, w % 120 + 1, w / 1000 + 1);
        uwi.AppendFormat("/%ld", w);
        log.Format("LOG-%05ld", w);
        Run(db, "INSERT INTO ZQ_WELL (UWI, WELL_NAME, STORAGE_UNITS, HOLE_DIRECTION) VALUES ('" + uwi + "', 'Well " +
                    log + "', 'Metric', 'Vertical')");
        Run(db, "INSERT INTO ZQ_PROJECT (ID, PRIMARY_UWI, OBJ_TYPE) VALUES ('" + log + "', '" + uwi + "', 'VERT')");
        for (int i = 0; i < 5; ++i) {
            CString sql;
            sql.Format("INSERT INTO ZQ_WELL_CORE (UWI, ID, TOP_DEPTH, BASE_DEPTH) VALUES ('%s', 'C%d', %d, %d)",
                       uwi.GetString(), i, 1000 + 20 * i, 1018 + 20 * i);
            Run(db, sql);
        }
        for (int i = 1; i <= 20; ++i) {
            CString sql;
            sql.Format("INSERT INTO ZQ_FORMATION (UWI, ID, FORMATION, SAMPLE_TOP_MD) VALUES ('%s', %d, 'Formation %d', %d)",
                       uwi.GetString(), i, i, 500 + 37 * i);
            Run(db, sql);
        }
        if (w % 100 == 99) {
            db.CommitTrans();
            db.BeginTrans();
        }
    }
    db.CommitTrans();
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        Fail("usage: generate <connect> <wells> | export <connect> <server kind> <folder>");
    std::string verb = argv[1];
    CDynaDatabase db;
    if (!db.Open(nullptr, FALSE, FALSE, argv[2]))
        Fail("cannot connect");
    if (verb == "generate" && argc == 4) {
        Generate(db, std::atol(argv[3]));
        return 0;
    }
    if (verb != "export" || argc != 5)
        Fail("bad arguments");
    const std::string folder = argv[4];
    std::filesystem::create_directories(folder);

    CScriptedUiDriver ui;
    CExportDlg dlg;
    dlg.m_pDatabase = &db;
    dlg.m_strServerKind = argv[3];
    dlg.m_strDatabaseUnits = "M";
    ui.OnModal(IDD_EXPORT, [&](CDialog& d) {
        ui.AnswerBox(IDYES);                     // the warning
        ui.AnswerFolder(folder.c_str());
        ui.AnswerBox(IDOK);                      // "Finished exporting all wells to path ..."
        const auto start = std::chrono::steady_clock::now();
        d.UserClick(IDC_EXPORT_ALL_WELLS);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        long files = 0;
        unsigned long long bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++files;
            bytes += entry.file_size();
        }
        std::printf("%.2f %ld %llu %ld\n", seconds, files, bytes, PeakKiB());
        d.UserClick(IDCANCEL);
    });
    dlg.DoModal();
    if (!ui.Unused().IsEmpty())
        Fail(std::string("unexpected: ") + ui.Unused().GetString());
    return 0;
}
