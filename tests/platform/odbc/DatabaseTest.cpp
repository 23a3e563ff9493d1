// CDatabase on real drivers: connecting and its failures, the options added per driver, the
// extension check, transactions, the data-source listing.
#include "SampleSets.h"
#include "tests/support/TestProxy.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/ServerWatch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace xfer_test;

namespace {

class ConnectionTest : public DatabaseTest {};

TEST_P(ConnectionTest, ReportsTheDbmsAndHidesThePassword)
{
    EXPECT_STREQ(Db().GetDBMSName(), IsSQLite() ? "SQLite" : "PostgreSQL");
    EXPECT_TRUE(Db().CanTransact());
    EXPECT_TRUE(Db().CanUpdate());
    CString connect = Db().GetConnect();
    EXPECT_EQ(connect.Find("ODBC;"), 0);
    EXPECT_LT(connect.Find("PWD="), 0) << connect.GetString();
    if (IsSQLite()) {
        EXPECT_GE(connect.Find("StepAPI=1"), 0) << connect.GetString();
        EXPECT_GE(connect.Find("LoadExt=/"), 0) << connect.GetString();
    } else {
        EXPECT_GE(connect.Find("UseDeclareFetch=1"), 0) << connect.GetString();
        EXPECT_GE(connect.Find("ByteaAsLongVarBinary=1"), 0) << connect.GetString();
        EXPECT_GE(connect.Find("set_config('client_encoding'"), 0) << connect.GetString();
    }
    EXPECT_FALSE(Db().GetDatabaseName().IsEmpty());
}

TEST_P(ConnectionTest, TransactionsCommitAndRollBack)
{
    Execute({SampleTableDDL(Kind())});
    ASSERT_TRUE(Db().BeginTrans());
    EXPECT_FALSE(Db().BeginTrans());   // one at a time
    Db().ExecuteSQL("INSERT INTO XT_SAMPLE (NAME) VALUES ('kept')");
    ASSERT_TRUE(Db().CommitTrans());
    ASSERT_TRUE(Db().BeginTrans());
    Db().ExecuteSQL("INSERT INTO XT_SAMPLE (NAME) VALUES ('undone')");
    Db().ExecuteSQL("DELETE FROM XT_SAMPLE WHERE NAME = 'kept'");
    ASSERT_TRUE(Db().Rollback());
    EXPECT_FALSE(Db().CommitTrans());  // none open
    EXPECT_EQ(CountRows("XT_SAMPLE", "NAME = 'kept'"), 1);
    EXPECT_EQ(CountRows("XT_SAMPLE", "NAME = 'undone'"), 0);
    // A failing statement inside a transaction does not lose the others.
    ASSERT_TRUE(Db().BeginTrans());
    Db().ExecuteSQL("INSERT INTO XT_SAMPLE (NAME) VALUES ('before')");
    EXPECT_THROW(Db().ExecuteSQL("INSERT INTO NO_SUCH_TABLE VALUES (1)"), CDBException);
    Db().ExecuteSQL("INSERT INTO XT_SAMPLE (NAME) VALUES ('after')");
    ASSERT_TRUE(Db().CommitTrans());
    EXPECT_EQ(CountRows("XT_SAMPLE", "NAME IN ('before', 'after')"), 2);
}

// The batched inserts and the look-ups go on in the transaction after one of their statements
// failed: a data source set to roll back the whole transaction on an error must not drop the rows
// sent before it.
TEST_P(ConnectionTest, AFailedStatementRollsBackOnlyItselfWhateverTheDataSourceSays)
{
    if (IsSQLite())
        GTEST_SKIP() << "the rollback level is a PostgreSQL driver option";
    Execute({SampleTableDDL(Kind())});
    CDatabase db;
    ASSERT_TRUE(db.OpenEx(Database().GetConnect() + ";Protocol=7.4-1", CDatabase::noOdbcDialog));
    EXPECT_GE(db.GetConnect().Find("Protocol=7.4-2"), 0) << db.GetConnect().GetString();
    ASSERT_TRUE(db.BeginTrans());
    db.ExecuteSQL("INSERT INTO XT_SAMPLE (NAME) VALUES ('before')");
    EXPECT_THROW(db.ExecuteSQL("INSERT INTO NO_SUCH_TABLE VALUES (1)"), CDBException);
    db.ExecuteSQL("INSERT INTO XT_SAMPLE (NAME) VALUES ('after')");
    ASSERT_TRUE(db.CommitTrans());
    EXPECT_EQ(CountRows("XT_SAMPLE", "NAME IN ('before', 'after')"), 2);
}

TEST_P(ConnectionTest, YearOfADateColumn)
{
    Execute({SampleTableDDL(Kind())});
    {
        CSampleSet set(&Db());
        set.m_strFilter = "1 = 2";
        set.Open();
        set.AddNew();
        set.m_date = MakeDate(2026, 12, 12, 8);
        set.Update();
    }
    class CYearSet : public CRecordset {
    public:
        explicit CYearSet(CDatabase* db) : CRecordset(db) {}
        CString GetDefaultSQL() override { return "XT_SAMPLE"; }
        void DoFieldExchange(CFieldExchange* pFX) override
        {
            RFX_Long(pFX, "Year(REPORT_DATE)", m_year);
            RFX_Date(pFX, "trunc(REPORT_DATE)", m_day);
        }
        LONG m_year = 0;
        TIMESTAMP_STRUCT m_day{};
    } set(&Db());
    set.Open();
    EXPECT_EQ(set.m_year, 2026);
    EXPECT_TRUE(SameDate(set.m_day, MakeDate(2026, 12, 12)));
}

// The memory map of a SQLite connection is set and given back as it was; other databases have
// none and are left alone.
TEST_P(ConnectionTest, ReadMapIsSetAndGivenBack)
{
    const LONGLONG before = Db().SetReadMap(1 << 20);
    if (!IsSQLite()) {
        EXPECT_EQ(before, -1);
        return;
    }
    ASSERT_GE(before, 0);
    EXPECT_EQ(Db().SetReadMap(before), 1 << 20);
    EXPECT_EQ(Db().SetReadMap(before), before);
}

// A second connection to the data source of an open one reaches the same data with the same
// session (PostgreSQL's search path of the test schema comes from the connect text), and both
// work at the same time from two threads.
TEST_P(ConnectionTest, ASecondConnectionToTheSameSourceWorksBesideTheFirst)
{
    Execute({SampleTableDDL(Kind()), "INSERT INTO XT_SAMPLE (NAME, SEQ) VALUES ('one', 1)"});
    CDatabase second;
    ASSERT_TRUE(second.OpenSameSource(Db()));
    EXPECT_EQ(second.GetDBMSName(), Db().GetDBMSName());
    EXPECT_EQ(second.GetDatabaseName(), Db().GetDatabaseName());
    second.ExecuteSQL("INSERT INTO XT_SAMPLE (NAME, SEQ) VALUES ('two', 2)");
    EXPECT_EQ(CountRows("XT_SAMPLE"), 2);
    auto count = [](CDatabase& db) {
        long total = 0;
        for (int i = 0; i < 20; ++i) {
            CSampleSet set(&db);
            set.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly);
            for (; !set.IsEOF(); set.MoveNext())
                ++total;
        }
        return total;
    };
    long besides = 0;
    std::thread thread([&] { besides = count(second); });
    const long here = count(Db());
    thread.join();
    EXPECT_EQ(here, 40);
    EXPECT_EQ(besides, 40);
    // The source closed, or the connection itself: nothing to open.
    EXPECT_FALSE(second.OpenSameSource(second));
    CDatabase closed;
    EXPECT_FALSE(second.OpenSameSource(closed));
    EXPECT_FALSE(second.IsOpen());
}

// SQLite: a statement that asks xfer_going(token) row by row fails once another connection of the
// process runs xfer_stop(token), while it runs or before; other tokens go on.
TEST_P(ConnectionTest, ASqliteStatementIsStoppedByItsTokenFromAnotherConnection)
{
    if (!IsSQLite())
        GTEST_SKIP() << "the stop is SQLite's";
    CDatabase second;
    ASSERT_TRUE(second.OpenSameSource(Db()));
    auto counting = [](long long token) {
        return CString(AfxFormatC("SELECT count(*) AS N FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                  "WHERE xfer_going(%lld) AND i < %d) SELECT i FROM n)",
                                  token, 200000000).c_str());
    };
    // The count of a query's rows (read to its end).
    class CCountSet : public CRecordset {
    public:
        explicit CCountSet(CDatabase* db) : CRecordset(db) {}
        void DoFieldExchange(CFieldExchange* pFX) override { RFX_Long(pFX, "N", m_n); }
        LONG m_n = 0;
    };
    auto run = [&](const CString& sql, CDatabase* db = nullptr) {
        CCountSet set(db ? db : &second);
        set.Open(CRecordset::snapshot, sql, CRecordset::readOnly);
        const long n = set.IsEOF() ? -1 : set.m_n;
        set.Close();
        return n;
    };
    const long long token = 7000000000LL + std::rand() % 1000000;
    CString error;
    std::thread thread([&] {
        try {
            run(counting(token));
        } catch (CDBException& e) {
            error = e.m_strError;
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto stopped = std::chrono::steady_clock::now();
    EXPECT_EQ(run(CString(AfxFormatC("SELECT xfer_stop(%lld) AS N", token).c_str()), &Db()), 1);
    thread.join();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(2));
    EXPECT_NE(error.Find("stopped"), -1) << error.GetString();
    // Stopped before it starts; another token runs to its end.
    EXPECT_THROW(run(counting(token)), CDBException);
    EXPECT_EQ(run("SELECT count(*) AS N FROM (WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                  "WHERE xfer_going(1) AND i < 1000) SELECT i FROM n)"),
              1000);
}

// A connection is lost when it is closed, or when the server ended its session (PostgreSQL): the
// error of the statement that met the ended session says so, and so does every later one. A
// statement's own error leaves a connection usable, and so does another session's end.
TEST_P(ConnectionTest, ALostConnectionIsToldFromAStatementsOwnError)
{
    CDatabase second;
    ASSERT_TRUE(second.OpenSameSource(Db()));
    auto error = [](CDatabase& db, const char* sql) {
        try {
            db.ExecuteSQL(sql);
        } catch (CDBException& e) {
            return e;
        }
        ADD_FAILURE() << sql << " ran";
        return CDBException();
    };
    const CDBException missing = error(second, "SELECT * FROM NO_SUCH_TABLE");
    EXPECT_FALSE(second.IsLost(&missing)) << missing.m_strStateNativeOrigin.GetString();
    EXPECT_FALSE(second.IsLost());
    if (!IsSQLite()) {
        try {
            second.ExecuteSQL("SELECT pg_terminate_backend(pg_backend_pid())");
        } catch (CDBException&) {
            // the session ends as the statement runs
        }
        for (int i = 0; i < 2; ++i) {
            const CDBException lost = error(second, "SELECT 1");
            EXPECT_TRUE(second.IsLost(&lost)) << lost.m_strStateNativeOrigin.GetString();
        }
        EXPECT_TRUE(second.IsLost());
        Db().ExecuteSQL("SELECT 1");
        EXPECT_FALSE(Db().IsLost());
    }
    second.Close();
    EXPECT_TRUE(second.IsLost());
}

// A server's message that ends in ";" is given as it stands, followed by the driver's own line.
TEST_P(ConnectionTest, AMessageEndingInASemicolonKeepsOnlyItsOwn)
{
    Execute({SampleTableDDL(Kind())});
    if (IsSQLite())
        Execute({"CREATE TRIGGER XT_STOP BEFORE INSERT ON XT_SAMPLE BEGIN SELECT RAISE(ABORT, 'stop here;'); END"});
    else
        Execute({"CREATE FUNCTION XT_STOP() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'stop here;'; END $$ "
                 "LANGUAGE plpgsql",
                 "CREATE TRIGGER XT_STOP BEFORE INSERT ON XT_SAMPLE FOR EACH ROW EXECUTE FUNCTION XT_STOP()"});
    try {
        Db().ExecuteSQL("INSERT INTO XT_SAMPLE (NAME) VALUES ('x')");
        ADD_FAILURE() << "the insert ran";
    } catch (CDBException& e) {
        EXPECT_GE(e.m_strError.Find("stop here;"), 0) << e.m_strError.GetString();
        EXPECT_LT(e.m_strError.Find(";;"), 0) << e.m_strError.GetString();
    }
}

// SQLite's database in memory, or its temporary one, belongs to its connection: a second one
// would not see its data.
// A server that stops answering (a proxy between that stops forwarding: one connection, the
// server behind it still up; then every connection) is found within the watch's bounds (short
// ones here) and its connection is lost; a server that answers slowly is waited for, however
// long it takes.
TEST_P(ConnectionTest, AServerThatStopsAnsweringIsFoundAndItsConnectionLost)
{
    if (IsSQLite())
        return;   // no server
    AfxSetServerSilenceBounds(1.0, 5);
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "every connection silent" : "one connection silent");
        CTestProxy proxy(PgHost(), PgPort());
        CDatabase db;
        db.SetLoginTimeout(15);
        ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE,
                            Database().GetConnect() + "Servername=127.0.0.1;Port=" + std::to_string(proxy.GetPort()).c_str() + ";"));
        db.ExecuteSQL("SELECT pg_sleep(2.5)");   // longer than the wait before the server is asked
        if (all)
            proxy.SilenceAll();
        else
            proxy.Silence(0);
        const auto start = std::chrono::steady_clock::now();
        try {
            db.ExecuteSQL("SELECT 1");
            ADD_FAILURE() << "a silent server answered";
        } catch (CDBException& e) {
            EXPECT_TRUE(db.IsLost(&e)) << e.m_strStateNativeOrigin.GetString();
        }
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(waited, 1.0 + 5 + 5) << waited;
    }
    AfxSetServerSilenceBounds(0, 0);
}

// A server that refuses the watch's own log-in (a database of the test's own at its limit of one
// connection) has answered: a request longer than the wait before the server is asked goes on to
// its end.
TEST_P(ConnectionTest, AServerThatRefusesTheWatchsQuestionCutsNothing)
{
    if (IsSQLite())
        return;   // no server
    const CString name = AfxFormatC("xfer_limit_%ld", static_cast<long>(getpid())).c_str();
    Db().ExecuteSQL("DROP DATABASE IF EXISTS " + name);
    Db().ExecuteSQL("CREATE DATABASE " + name + " CONNECTION LIMIT 1");
    AfxSetServerSilenceBounds(1.0, 5);
    {
        CDatabase db;
        ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, Database().GetConnect() + "Database=" + name + ";"));
        ASSERT_EQ(db.GetDatabaseName(), name);
        try {
            db.ExecuteSQL("SELECT pg_sleep(3)");
        } catch (CDBException& e) {
            ADD_FAILURE() << e.m_strError.GetString();
        }
    }
    AfxSetServerSilenceBounds(0, 0);
    Db().ExecuteSQL("DROP DATABASE " + name);
}

// The socket a watched connection's log-in added is found even where another thread closed a
// socket meanwhile, whose descriptor the new socket then takes again.
TEST(ServerLogInTest, TheSocketALogInAddedIsFoundWhereAnotherClosedMeanwhile)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    auto connected = [&] {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    const int other = connected();
    {
        odbc_internal::CServerLogIn logIn(0);
        close(other);
        const int added = connected();   // most likely `other`'s descriptor again
        EXPECT_EQ(logIn.NewSocket(), added);
        close(added);
    }
    close(listener);
}

TEST(DatabaseOpenTest, NoSecondConnectionToASqliteDatabaseOfItsOwn)
{
    CTestDatabase database(DatabaseKind::SQLite);
    for (const char* file : {":memory:", ""}) {
        CString connect = database.GetConnect();
        const int at = connect.Find("Database=");
        ASSERT_GE(at, 0);
        connect = connect.Left(at) + "Database=" + file + ";";
        CDatabase db;
        ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, connect)) << file;
        CDatabase second;
        EXPECT_FALSE(second.OpenSameSource(db)) << file;
        EXPECT_FALSE(second.IsOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, ConnectionTest, ::testing::ValuesIn(DatabaseKindCases()), DatabaseCaseName);

TEST(DatabaseOpenTest, FailuresRaiseTheDriversText)
{
    CDatabase db;
    try {
        db.Open(nullptr, FALSE, FALSE, "ODBC;DSN=XT_NO_SUCH_DSN;");
        FAIL() << "connected";
    } catch (CDBException& e) {
        EXPECT_GE(e.m_strStateNativeOrigin.Find("State:IM002"), 0) << e.m_strStateNativeOrigin.GetString();
        EXPECT_FALSE(e.m_strError.IsEmpty());
    }
    EXPECT_FALSE(db.IsOpen());
    if (IsAvailable(DatabaseKind::PostgreSQL)) {
        CString connect = CString("ODBC;UID=") + std::getenv("XFER_TEST_PG_UID") + ";PWD=wrong;";
        try {
            db.Open(std::getenv("XFER_TEST_PG_DSN"), FALSE, FALSE, connect);
            FAIL() << "connected with a wrong password";
        } catch (CDBException& e) {
            EXPECT_GE(e.m_strError.Find("password authentication failed"), 0) << e.m_strError.GetString();
        }
    }
}

TEST(DatabaseOpenTest, ASqliteExtensionThatDoesNotLoadIsAnError)
{
    std::string bogus = ScratchFolder() + "/" + UniqueName("not_an_extension") + ".so";
    std::FILE* f = std::fopen(bogus.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not a shared library", f);
    std::fclose(f);
    setenv("XFER_SQLITE_EXTENSION", bogus.c_str(), 1);
    CTestDatabase database(DatabaseKind::SQLite);
    CDatabase db;
    try {
        database.Open(db);
        ADD_FAILURE() << "opened without its functions";
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_nRetCode, AFX_SQL_ERROR_CONNECT_FAIL);
        EXPECT_GE(e.m_strError.Find(bogus.c_str()), 0) << e.m_strError.GetString();
    }
    unsetenv("XFER_SQLITE_EXTENSION");
    std::remove(bogus.c_str());
    EXPECT_FALSE(db.IsOpen());
}

TEST(DataSourceListTest, ListsThePrivateDataSourceWithItsDescription)
{
    const char* dsn = std::getenv("XFER_TEST_SQLITE_DSN");
    if (dsn == nullptr)
        GTEST_SKIP() << "no private data sources here; run scripts/test";
    HENV env = nullptr;
    ASSERT_EQ(AfxSqlAllocEnv(&env), SQL_SUCCESS);
    bool found = false;
    char name[32], description[255];
    for (UWORD direction = SQL_FETCH_FIRST;
         AfxSqlDataSources(env, direction, name, sizeof name, description, sizeof description) != SQL_NO_DATA;
         direction = SQL_FETCH_NEXT) {
        if (CString(name) == dsn) {
            found = true;
            EXPECT_STREQ(description, "SQLite3");   // the data source's driver
        }
    }
    AfxSqlFreeEnv(env);
    EXPECT_TRUE(found);
    EXPECT_STREQ(AfxGetDataSourceDescription(dsn), "ZQGEOLOGY test database (SQLite)");
}

} // namespace
