// Fuzz target of the SQLite extension's xfer_rows: any bytes as a batch are read row by row and
// value by value, and stored through INSERT ... SELECT, on SQLite itself with the extension's own
// source built in. Whatever breaks the layout must fail the statement; the sanitizers catch a
// read outside the batch.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int sqlite3_xfersql_init(sqlite3* db, char** error, const sqlite3_api_routines* api);

namespace {

struct Session {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* clear = nullptr;

    Session()
    {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(sqlite3_xfersql_init));
        if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
            sqlite3_exec(db, "CREATE TABLE T (A, B INTEGER, C TEXT)", nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "SELECT v0, v1, v2 FROM xfer_rows(?)", -1, &select, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "INSERT INTO T SELECT v2, v0, v1 FROM xfer_rows(?)", -1, &insert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, "DELETE FROM T", -1, &clear, nullptr) != SQLITE_OK)
            std::abort();
    }
};

void Run(sqlite3_stmt* statement, const uint8_t* data, size_t size)
{
    sqlite3_bind_blob(statement, 1, data, static_cast<int>(size), SQLITE_STATIC);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(statement); ++c) {
            const unsigned char* text = sqlite3_column_text(statement, c);
            int bytes = sqlite3_column_bytes(statement, c);
            volatile unsigned sum = 0;
            for (int i = 0; text != nullptr && i < bytes; ++i)
                sum = sum + text[i];
        }
    }
    sqlite3_reset(statement);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Session session;
    Run(session.select, data, size);
    Run(session.insert, data, size);
    Run(session.clear, nullptr, 0);
    return 0;
}
