// xfer_schema sqlite|postgresql: prints the statements that create the suite's schema on that
// DBMS, each ended by ";" on its own line end, for the demo database and for tools such as
// sqlite3 or psql.
#include "tools/SchemaSql.h"

#include "platform/odbc/SqlDialect.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const char* dbms = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "sqlite") == 0)
        dbms = "SQLite";
    else if (argc == 2 && std::strcmp(argv[1], "postgresql") == 0)
        dbms = "PostgreSQL";
    if (!dbms) {
        std::fprintf(stderr, "usage: xfer_schema sqlite|postgresql\n");
        return 2;
    }
    for (const CString& statement : BuildSchemaStatements(CSqlDialect(dbms)))
        std::printf("%s;\n\n", statement.GetString());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
