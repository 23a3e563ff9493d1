// Test databases. Each test gets a fresh, empty database of its own, removed after it:
//   - SQLite: a new file in XFER_TEST_SCRATCH (or /tmp), reached through the private DSN
//     XFER_TEST_SQLITE_DSN (ZQGEOLOGY_TEST_SQLITE) with Database= pointing at the file, or through
//     the driver's path when no DSN is set up;
//   - PostgreSQL (when scripts/test started it: XFER_TEST_PG_DSN, _UID, _PWD): a new schema in
//     the test database, first on the connection's search path, holding the functions of
//     AfxSqlFunctionDefinitions; dropped with everything in it afterwards (measured: a schema costs
//     a few milliseconds, CREATE and DROP DATABASE about a tenth of a second).
//   - PostgreSQL in another encoding than the test database's UTF8 (a case's `encoding`): a new
//     database of that encoding in the same cluster, dropped afterwards.
// Names carry the process id and a counter, so tests running in parallel never meet.
//
// DatabaseTest runs one test body on each database case:
//   INSTANTIATE_TEST_SUITE_P(Databases, MyTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
//                            xfer_test::DatabaseCaseName);
// DatabaseKindCases: SQLite as "MICROSOFT JET" and PostgreSQL as "SYBASE"; AllDatabaseCases adds
// PostgreSQL as "ORACLE"; EncodingCases adds to DatabaseKindCases a PostgreSQL database in
// SQL_ASCII, which keeps the client's bytes. PostgreSQL cases skip (GTEST_SKIP) when its
// variables are not set.
#pragma once

#include "platform/odbc/Database.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace xfer_test {

enum class DatabaseKind { SQLite, PostgreSQL };

struct DatabaseCase {
    DatabaseKind kind;
    const char* serverKind;   // "MICROSOFT JET", "SYBASE" or "ORACLE"
    const char* name;         // for test names: "SQLite_JET", "PostgreSQL_SYBASE", ...
    const char* encoding = nullptr;   // PostgreSQL: a database of its own in this encoding
};

std::vector<DatabaseCase> AllDatabaseCases();
std::vector<DatabaseCase> DatabaseKindCases();
std::vector<DatabaseCase> EncodingCases();
std::string DatabaseCaseName(const ::testing::TestParamInfo<DatabaseCase>& info);
void PrintTo(const DatabaseCase& c, std::ostream* os);

// TRUE when this kind can be reached here (PostgreSQL needs the variables of scripts/test).
bool IsAvailable(DatabaseKind kind);
// A folder for files of the tests (XFER_TEST_SCRATCH, or /tmp).
std::string ScratchFolder();
// A name no other test of any process uses at the same time ("<prefix>_<pid>_<n>").
std::string UniqueName(const char* prefix);

// The number of rows of a table matching the condition (empty: all), read through SQL on `db`.
long CountRows(CDatabase& db, const char* table, const char* condition = "");

class CTestDatabase {
public:
    // Creates the database (PostgreSQL: in `encoding` when given); raises CDBException when the
    // server refuses.
    explicit CTestDatabase(DatabaseKind kind, const char* encoding = nullptr);
    ~CTestDatabase();
    CTestDatabase(const CTestDatabase&) = delete;
    CTestDatabase& operator=(const CTestDatabase&) = delete;

    DatabaseKind GetKind() const { return m_kind; }
    // The connect text for CDatabase::Open(NULL, FALSE, FALSE, text): "ODBC;DSN=...;...".
    const CString& GetConnect() const { return m_connect; }
    // Opens `db` on this database.
    void Open(CDatabase& db) const;
    // Runs each statement on a connection of its own (the set-up connection).
    void Execute(std::initializer_list<const char*> statements);
    // The SQLite file; empty for PostgreSQL.
    const std::string& GetPath() const { return m_path; }

private:
    DatabaseKind m_kind;
    CString m_connect;
    std::string m_path;
    std::string m_schema;
    std::string m_ownDatabase;            // the database made for an encoding
    std::unique_ptr<CDatabase> m_server;  // the connection that drops it
    std::unique_ptr<CDatabase> m_admin;
};

// The fixture: a fresh database per test and a connection to it.
class DatabaseTest : public ::testing::TestWithParam<DatabaseCase> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The connection the fixture opens; a test folder may give it a derived class.
    virtual std::unique_ptr<CDatabase> MakeConnection();

    DatabaseKind Kind() const { return GetParam().kind; }
    bool IsSQLite() const { return Kind() == DatabaseKind::SQLite; }
    const char* ServerKind() const { return GetParam().serverKind; }
    CDatabase& Db() { return *m_db; }
    CTestDatabase& Database() { return *m_database; }
    // Runs CREATE TABLE (or any) statements on the test's connection.
    void Execute(std::initializer_list<const char*> statements);
    // The number of rows of a table matching the condition (empty: all), read through SQL.
    long CountRows(const char* table, const char* condition = "");

    std::unique_ptr<CTestDatabase> m_database;
    std::unique_ptr<CDatabase> m_db;
};

} // namespace xfer_test
