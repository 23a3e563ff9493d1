// What the fuzz targets on a SQLite database share: a private scratch folder, removed at exit, and
// connections to databases in it through the real ODBC driver (XFER_FUZZ_SQLITE_DRIVER, set by
// scripts/test, else the Debian path).
#pragma once

#include "db/Connection.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_sqlite {

// The scratch folder, made from `pattern` such as "/tmp/fuzz-x.XXXXXX" and removed at exit.
inline std::string MakeFolder(const char* pattern)
{
    static std::string made;
    std::string name = pattern;
    if (!mkdtemp(name.data()))
        std::abort();
    made = name;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return name;
}

// A connection to the database file `path` (made when missing). `options` are further attributes
// of the connect text, such as the driver's pragmas.
inline CDynaDatabase* Connect(const std::string& path, const char* options = "")
{
    const char* driver = std::getenv("XFER_FUZZ_SQLITE_DRIVER");
    const std::string connect = std::string("ODBC;Driver=") +
                                (driver ? driver : "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so") +
                                ";Database=" + path + ";" + options;
    auto* db = new CDynaDatabase();
    db->Open(nullptr, FALSE, FALSE, connect.c_str());
    return db;
}

// The scratch folder (made once, from `pattern`) and the database "fuzz.db" in it, opened.
inline CDynaDatabase* Open(const char* pattern, std::string& folder)
{
    folder = MakeFolder(pattern);
    return Connect(folder + "/fuzz.db");
}

} // namespace fuzz_sqlite
