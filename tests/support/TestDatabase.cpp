// Fresh test databases on SQLite and PostgreSQL, and the parameterised fixture.
#include "TestDatabase.h"

#include "platform/odbc/Recordset.h"
#include "platform/odbc/SqlDialect.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// The drivers keep a few bytes they never free (psqlODBC per connection, the SQLite driver when an
// extension fails to load); they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer reads this newline-separated list at start-up; each "leak:" entry silences
    // leak reports whose stack passes through a module matching that name.
    return "leak:psqlodbcw.so\nleak:psqlodbca.so\nleak:libsqlite3odbc\nleak:libsqlite3.so\n";
}

namespace xfer_test {

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and one set to nothing both come back empty, so callers test only empty().
    return value ? std::string(value) : std::string();
}

std::string SqliteDriverPath()
{
    // Takes the first readable copy of the driver among the usual install folders; otherwise the
    // bare file name is handed on as it stands.
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                             "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                             "/usr/lib/odbc/libsqlite3odbc.so"})
        if (access(path, R_OK) == 0)
            return path;
    return "libsqlite3odbc.so";
}

std::string PgBaseConnect()
{
    // Ends with ";" so callers append further keys directly; a missing variable leaves its value
    // empty.
    return "DSN=" + Env("XFER_TEST_PG_DSN") + ";UID=" + Env("XFER_TEST_PG_UID") + ";PWD=" +
           Env("XFER_TEST_PG_PWD") + ";";
}

// A one-column set for counting.
class CCountSet : public CRecordset {
public:
    CCountSet(CDatabase* db, CString sql) : CRecordset(db), m_sql(std::move(sql)) {}
    CString GetDefaultSQL() override { return m_sql; }
    // Binds the set's only column into m_count.
    void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, "COUNT(*)", m_count); }
    LONG m_count = 0;
    CString m_sql;
};

} // namespace

std::vector<DatabaseCase> AllDatabaseCases()
{
    // Case names become gtest parameter names, so each must be distinct and made only of letters,
    // digits and underscores.
    return {{DatabaseKind::SQLite, "MICROSOFT JET", "SQLite_JET"},
            {DatabaseKind::PostgreSQL, "SYBASE", "PostgreSQL_SYBASE"},
            {DatabaseKind::PostgreSQL, "ORACLE", "PostgreSQL_ORACLE"}};
}

std::vector<DatabaseCase> DatabaseKindCases()
{
    return {{DatabaseKind::SQLite, "MICROSOFT JET", "SQLite_JET"},
            {DatabaseKind::PostgreSQL, "SYBASE", "PostgreSQL_SYBASE"}};
}

std::vector<DatabaseCase> EncodingCases()
{
    std::vector<DatabaseCase> cases = DatabaseKindCases();
    cases.push_back({DatabaseKind::PostgreSQL, "SYBASE", "PostgreSQL_SQL_ASCII", "SQL_ASCII"});
    return cases;
}

std::string DatabaseCaseName(const ::testing::TestParamInfo<DatabaseCase>& info)
{
    return info.param.name;
}

void PrintTo(const DatabaseCase& c, std::ostream* os)
{
    *os << c.name;
}

bool IsAvailable(DatabaseKind kind)
{
    if (kind == DatabaseKind::SQLite)
        return true;
    // The password variable may stay empty; only the DSN and user are required.
    return !Env("XFER_TEST_PG_DSN").empty() && !Env("XFER_TEST_PG_UID").empty();
}

std::string ScratchFolder()
{
    std::string scratch = Env("XFER_TEST_SCRATCH");
    return scratch.empty() ? std::string("/tmp") : scratch;
}

std::string UniqueName(const char* prefix)
{
    static std::atomic<int> counter{0};
    // The pid keeps processes apart and the atomic counter keeps threads of one process apart,
    // e.g. "xfer_test_4242_3".
    return std::string(prefix) + "_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

CTestDatabase::CTestDatabase(DatabaseKind kind, const char* encoding) : m_kind(kind)
{
    if (kind == DatabaseKind::SQLite) {
        m_path = ScratchFolder() + "/" + UniqueName("xfer_test") + ".db";
        // Removes any file left under this name by an earlier process with the same pid, so the
        // database starts empty.
        std::remove(m_path.c_str());
        std::string dsn = Env("XFER_TEST_SQLITE_DSN");
        // A configured DSN wins over loading the driver by path.
        std::string connect = dsn.empty() ? "Driver=" + SqliteDriverPath() + ";" : "DSN=" + dsn + ";";
        m_connect = CString("ODBC;" + connect + "Database=" + m_path + ";Timeout=5000;");
        return;
    }
    if (encoding != nullptr) {
        m_ownDatabase = UniqueName("xfer_enc");
        m_server = std::make_unique<CDatabase>();
        // The new database is created from a connection to the server's default database; m_server
        // stays open so the destructor can drop it later.
        m_server->Open(nullptr, FALSE, FALSE, CString("ODBC;" + PgBaseConnect()));
        m_server->ExecuteSQL(CString("CREATE DATABASE " + m_ownDatabase + " ENCODING '" + encoding +
                                     "' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0"));
        m_connect = CString("ODBC;" + PgBaseConnect() + "Database=" + m_ownDatabase + ";");
        // m_admin connects to the new database itself, so the function definitions are created
        // there.
        Open(*(m_admin = std::make_unique<CDatabase>()));
        for (const CString& statement : AfxSqlFunctionDefinitions(m_admin->GetDBMSName()))
            m_admin->ExecuteSQL(statement);
        return;
    }
    m_schema = UniqueName("t");
    m_admin = std::make_unique<CDatabase>();
    m_admin->Open(nullptr, FALSE, FALSE, CString("ODBC;" + PgBaseConnect()));
    m_admin->ExecuteSQL(CString("CREATE SCHEMA " + m_schema));
    // Puts the schema first on m_admin's path so the function definitions below are created inside
    // it; ConnSettings repeats the same SET for every later connection.
    m_admin->ExecuteSQL(CString("SET search_path TO " + m_schema));
    for (const CString& statement : AfxSqlFunctionDefinitions(m_admin->GetDBMSName()))
        m_admin->ExecuteSQL(statement);
    m_connect = CString("ODBC;" + PgBaseConnect() + "ConnSettings={SET search_path TO " + m_schema + "};");
}

CTestDatabase::~CTestDatabase()
{
    if (m_kind == DatabaseKind::SQLite) {
        std::remove(m_path.c_str());
        // The rollback journal is removed too, in case an interrupted transaction left one behind.
        std::remove((m_path + "-journal").c_str());
        return;
    }
    try {
        if (m_server) {
            // Closes the admin connection first, because it is attached to the database being
            // dropped; WITH (FORCE) ends any other sessions still attached.
            m_admin.reset();
            m_server->ExecuteSQL(CString("DROP DATABASE " + m_ownDatabase + " WITH (FORCE)"));
        } else {
            m_admin->ExecuteSQL(CString("DROP SCHEMA " + m_schema + " CASCADE"));
        }
    } catch (CDBException&) {
    }
}

void CTestDatabase::Open(CDatabase& db) const
{
    db.Open(nullptr, FALSE, FALSE, m_connect);
}

void CTestDatabase::Execute(std::initializer_list<const char*> statements)
{
    // SQLite cases have no admin connection until the first Execute; it is opened then and reused
    // afterwards.
    if (!m_admin) {
        m_admin = std::make_unique<CDatabase>();
        Open(*m_admin);
    }
    for (const char* statement : statements)
        m_admin->ExecuteSQL(statement);
}

void DatabaseTest::SetUp()
{
    if (!IsAvailable(Kind()))
        GTEST_SKIP() << "PostgreSQL is not set up here (XFER_TEST_PG_DSN); run scripts/test";
    // May throw CDBException while creating the database, before any connection exists.
    m_database = std::make_unique<CTestDatabase>(Kind(), GetParam().encoding);
    m_db = MakeConnection();
    m_database->Open(*m_db);
}

void DatabaseTest::TearDown()
{
    if (m_db)
        m_db->Close();
    // The test's connection is released before m_database, so it is gone before the file, schema
    // or database is removed.
    m_db.reset();
    m_database.reset();
}

std::unique_ptr<CDatabase> DatabaseTest::MakeConnection()
{
    return std::make_unique<CDatabase>();
}

void DatabaseTest::Execute(std::initializer_list<const char*> statements)
{
    for (const char* statement : statements)
        m_db->ExecuteSQL(statement);
}

long CountRows(CDatabase& db, const char* table, const char* condition)
{
    CString sql = CString("SELECT COUNT(*) FROM ") + table;
    // A null or empty condition counts every row; ("t", "id > 3") gives "SELECT COUNT(*) FROM t
    // WHERE id > 3".
    if (condition != nullptr && *condition != '\0')
        sql += CString(" WHERE ") + condition;
    CCountSet set(&db, sql);
    // Opening fetches the first row, so m_count already holds the count when Open returns.
    set.Open(CRecordset::forwardOnly, sql, CRecordset::readOnly);
    return set.m_count;
}

long DatabaseTest::CountRows(const char* table, const char* condition)
{
    return xfer_test::CountRows(*m_db, table, condition);
}

} // namespace xfer_test
