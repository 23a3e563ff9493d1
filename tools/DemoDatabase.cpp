// xfer_demo_db: creates the demo database, an embedded SQLite file with the full schema and one
// demo well, written through the record sets as the program itself writes rows.
//
//   xfer_demo_db <database file> [<SQLite ODBC driver library>]
//
// The file must not exist yet. Exit status 0 when the database was made.
#include "db/Connection.h"
#include "platform/core/Exceptions.h"
#include "platform/odbc/Database.h"
#include "recordsets/FormationSets.h"
#include "recordsets/SystemSets.h"
#include "recordsets/WellSets.h"
#include "tools/SchemaSql.h"

#include <cstdio>
#include <glob.h>
#include <string>
#include <sys/stat.h>

namespace {

const char kDemoUwi[] = "100/07-12-045-21W4/00";

std::string FindSqliteDriver()
{
    glob_t found{};
    std::string path;
    if (glob("/usr/lib/*/odbc/libsqlite3odbc.so", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = found.gl_pathv[0];
    globfree(&found);
    return path;
}

TIMESTAMP_STRUCT Date(int year, int month, int day)
{
    TIMESTAMP_STRUCT t{};
    t.year = static_cast<decltype(t.year)>(year);
    t.month = static_cast<decltype(t.month)>(month);
    t.day = static_cast<decltype(t.day)>(day);
    return t;
}

void AddSetup(CDatabase& db)
{
    CSystemSetupSet setup(&db);
    setup.Open(CRecordset::dynaset);
    setup.AddNew();
    setup.m_ZQDM_VERSION_NO = "2018";
    setup.m_MEASURE_UNITS = "METRIC";
    setup.m_INSTALL_SITE = "Demo";
    setup.m_INSTALL_STATUS = "DEMO";
    setup.m_INSTALL_DATE = Date(2018, 3, 5);
    setup.Update();
    setup.Close();
}

void AddWell(CDatabase& db)
{
    CWellSet well(&db);
    well.Open(CRecordset::dynaset);
    well.AddNew();
    well.m_UWI = kDemoUwi;
    well.m_WELL_NAME = "Velmorant 7-12";
    well.m_SHORT_NAME = "VEL 7-12";
    well.m_STORAGE_UNITS = "METRIC";
    well.m_OPERATOR = "Demo Operator";
    well.m_PROVINCE_STATE = "AB";
    well.m_COUNTRY = "CANADA";
    well.m_SURFACE_LATITUDE = "53.4512";
    well.m_SURFACE_LONGITUDE = "-113.0341";
    well.m_REF_ELEV = CDecimalString(712.4, 1);
    well.m_TVD_DEPTH = CDecimalString(1650.0, 1);
    well.m_SPUD_DATE = Date(2017, 11, 20);
    well.m_RIG_RELEASE_DATE = Date(2017, 12, 8);
    well.Update();
    well.Close();

    struct Top {
        const char* formation;
        double depth;
    };
    const Top tops[] = {{"Belly River", 612.5}, {"Colorado", 944.0}, {"Mannville", 1312.8}, {"Wabamun", 1588.2}};
    CFormationSet formations(&db);
    formations.Open(CRecordset::dynaset);
    int id = 1;
    for (const Top& top : tops) {
        formations.AddNew();
        formations.m_UWI = kDemoUwi;
        formations.m_ID = CDecimalString(id++, 0);
        formations.m_FORMATION = top.formation;
        formations.m_LOG_TOP_MD = CDecimalString(top.depth, 1);
        formations.m_LOG_TOP_TVD = CDecimalString(top.depth, 1);
        formations.Update();
    }
    formations.Close();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <database file> [<SQLite ODBC driver library>]\n", argv[0]);
        return 2;
    }
    std::string file = argv[1];
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) {
        std::fprintf(stderr, "%s exists already; the demo database is made only once\n", file.c_str());
        return 1;
    }
    std::string driver = argc > 2 ? argv[2] : FindSqliteDriver();
    if (driver.empty()) {
        std::fprintf(stderr, "the SQLite ODBC driver (libsqliteodbc) is not installed\n");
        return 1;
    }
    try {
        CDynaDatabase db;
        // The driver reads values up to the next ";" (no braces), so neither may hold one.
        if (file.find(';') != std::string::npos || driver.find(';') != std::string::npos)
            AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL, "a path with \";\" cannot be handed to the driver");
        std::string connect = "ODBC;DRIVER=" + driver + ";Database=" + file + ";";
        db.Open(nullptr, FALSE, FALSE, connect.c_str(), FALSE);
        for (const CString& statement : BuildSchemaStatements(db.GetDialect()))
            db.ExecuteSQL(statement);
        AddSetup(db);
        AddWell(db);
        db.Close();
    } catch (CException& e) {
        std::fprintf(stderr, "the demo database could not be made: %s\n", e.what());
        std::remove(file.c_str());
        return 1;
    }
    std::printf("demo database %s made\n", file.c_str());
    return 0;
}
