// xfer_new_db: makes an empty database of one's own for the program (every table and index, the
// SQL functions, the ZQ_SYSTEM_SETUP row) and prints the odbc.ini entry through which the Connect
// dialog lists it.
//
//   xfer_new_db sqlite <new database file> [<name>]
//   xfer_new_db postgresql <data source> <user> [SYBASE|ORACLE] [<name>]
//
// sqlite makes the file (it must not exist yet). postgresql fills the existing, empty database
// that <data source> reaches, as <user>; the password is read from the variable
// XFER_DB_PASSWORD, else from the terminal or standard input (never from the command line). The
// entry printed is named ZQGEOLOGY_<name> (by default the file's or the data source's name) and
// its description carries the server kind: the Connect dialog lists only data sources whose name
// or description holds "ZQGEOLOGY" and takes "SYBASE" or "ORACLE" from that text (otherwise the
// database is taken as a local "MICROSOFT JET" one). Exit status 0 when the database was made.
#include "tools/NewDatabase.h"

#include "db/Connection.h"
#include "db/ConnectText.h"

#include "platform/core/Exceptions.h"
#include "platform/odbc/Database.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: xfer_new_db sqlite <new database file> [<name>]\n"
                         "       xfer_new_db postgresql <data source> <user> [SYBASE|ORACLE] [<name>]\n"
                         "(the PostgreSQL password from XFER_DB_PASSWORD, else typed)\n");
    return 2;
}

// The entry's name: letters and digits upper-cased, anything else "_".
CString EntryName(const std::string& name)
{
    std::string out = "ZQGEOLOGY_";
    for (char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
    return CString(out.c_str());
}

std::string BaseName(const std::string& path)
{
    std::string base = path.substr(path.rfind('/') + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

std::string ReadPassword()
{
    if (const char* given = std::getenv("XFER_DB_PASSWORD"))
        return given;
    termios saved{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fprintf(stderr, "password: ");
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string password;
    std::getline(std::cin, password);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    return password;
}

int MakeSqlite(const std::string& file, const std::string& name)
{
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) {
        std::fprintf(stderr, "%s exists already\n", file.c_str());
        return 1;
    }
    const CString driver = FindSqliteDriver();
    if (driver.IsEmpty()) {
        std::fprintf(stderr, "the SQLite ODBC driver (libsqliteodbc) is not installed\n");
        return 1;
    }
    char* absolute = nullptr;
    try {
        {
            CDynaDatabase db;
            OpenSqliteFile(db, file.c_str(), driver);
            CreateEmptyDatabase(db, "METRIC", name.c_str());
            db.Close();
        }
        absolute = realpath(file.c_str(), nullptr);
    } catch (CException& e) {
        std::fprintf(stderr, "the database could not be made: %s\n", e.GetMessageText().GetString());
        std::remove(file.c_str());
        return 1;
    }
    std::printf("[%s]\nDescription=ZQGEOLOGY %s (SQLite)\nDriver=%s\nDatabase=%s\n", EntryName(name).GetString(),
                name.c_str(), driver.GetString(), absolute ? absolute : file.c_str());
    std::free(absolute);
    return 0;
}

int MakePostgres(const std::string& dsn, const std::string& user, const std::string& kind, const std::string& name)
{
    if (!AfxIsSafeDataSourceName(dsn.c_str())) {
        std::fprintf(stderr, "the data source name cannot be used\n");
        return 1;
    }
    CString password = ReadPassword().c_str();
    try {
        CDynaDatabase db;
        CString connect = AfxBuildConnectText(user.c_str(), password);
        const BOOL opened = db.Open(dsn.c_str(), FALSE, FALSE, connect, FALSE);
        connect.Empty();
        password.Empty();
        if (!opened)
            AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL, "cannot connect");
        if (db.GetDialect().GetDbms() != CSqlDialect::dbmsPostgreSQL)
            AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL, "the data source does not reach a PostgreSQL database");
        CreateEmptyDatabase(db, "METRIC", name.c_str());
        db.Close();
    } catch (CException& e) {
        std::fprintf(stderr, "the database could not be made: %s\n", e.GetMessageText().GetString());
        return 1;
    }
    // The entry to add: the data source's own connection lines under a name and description the
    // Connect dialog lists (the connection adds the driver options it relies on).
    std::printf("[%s]\nDescription=ZQGEOLOGY %s (PostgreSQL, %s)\n", EntryName(name).GetString(), name.c_str(), kind.c_str());
    for (const char* key : {"Driver", "Servername", "Port", "Database"}) {
        const CString value = AfxGetDataSourceAttribute(dsn.c_str(), key);
        if (!value.IsEmpty())
            std::printf("%s=%s\n", key, value.GetString());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "sqlite" && (argc == 3 || argc == 4))
        return MakeSqlite(argv[2], argc == 4 ? argv[3] : BaseName(argv[2]));
    if (verb == "postgresql" && argc >= 4 && argc <= 6) {
        std::string kind = argc >= 5 ? argv[4] : "SYBASE";
        if (kind != "SYBASE" && kind != "ORACLE")
            return Usage();
        return MakePostgres(argv[2], argv[3], kind, argc == 6 ? argv[5] : argv[2]);
    }
    return Usage();
}
