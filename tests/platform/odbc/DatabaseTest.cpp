// CDatabase on real drivers: connecting and its failures, the options added per driver, the
// extension check, transactions, the data-source listing.
#include "SampleSets.h"
#include "tests/support/TestProxy.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/OdbcInternal.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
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
// The TCP sockets of the process, by descriptor and inode.
std::set<std::pair<int, ino_t>> TcpSockets()
{
    std::set<std::pair<int, ino_t>> sockets;
    for (int fd = 0; fd < 4096; ++fd) {
        struct stat st {};
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
            (address.ss_family == AF_INET || address.ss_family == AF_INET6))
            sockets.insert({fd, st.st_ino});
    }
    return sockets;
}

// What a connection's socket holds of the settings that find a dead path.
struct PathSettings {
    int keepalive, idle, interval, count, userTimeoutMs;
    bool operator==(const PathSettings&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PathSettings& p)
{
    return os << "keepalive " << p.keepalive << ", idle " << p.idle << ", interval " << p.interval << ", count "
              << p.count << ", user timeout " << p.userTimeoutMs;
}

PathSettings SettingsOf(int fd)
{
    PathSettings p{};
    socklen_t length = sizeof(int);
    getsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &p.keepalive, &length);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &p.idle, &length);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &p.interval, &length);
    getsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &p.count, &length);
    getsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &p.userTimeoutMs, &length);
    return p;
}

// A PostgreSQL connection over TCP carries keepalives and a user timeout, read here from its
// socket; each that the connect text sets itself is kept, and libpq's options are merged.
TEST_P(ConnectionTest, APathToTheServerIsWatchedByKeepalivesUnlessTheSourceSaysOtherwise)
{
    if (IsSQLite())
        return;   // no network
    const struct {
        const char* own;
        PathSettings expected;
    } cases[] = {
        {"", {1, 8, 4, 3, 20000}},
        {"KeepaliveTime=30;KeepaliveInterval=6;", {1, 30, 6, 3, 20000}},
        {"pqopt={tcp_user_timeout=7000 keepalives_idle=11};", {1, 11, 4, 3, 7000}},
        {"pqopt={keepalives_count=9 keepalives_interval=1};", {1, 8, 1, 9, 20000}},
        {"pqopt={keepalives_count = 5};", {1, 8, 4, 5, 20000}},
        {"pqopt={ tcp_user_timeout= '9000'  keepalives_idle =\t6 };", {1, 6, 4, 3, 9000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.own);
        const auto before = TcpSockets();
        CDatabase db;
        ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, Database().GetConnect() + c.own));
        std::vector<int> added;
        for (const auto& socket : TcpSockets())
            if (!before.count(socket))
                added.push_back(socket.first);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(SettingsOf(added[0]), c.expected);
        // The server's side of the connection holds the same bound.
        const PathSettings& e = c.expected;
        const std::string server = AfxFormatC("(name, setting) IN (('tcp_keepalives_idle', '%d'), "
                                              "('tcp_keepalives_interval', '%d'), ('tcp_keepalives_count', '%d'), "
                                              "('tcp_user_timeout', '%d'))",
                                              e.idle, e.interval, e.count, e.userTimeoutMs);
        EXPECT_EQ(xfer_test::CountRows(db, "pg_settings", server.c_str()), 4);
    }
}

// libpq's options are read as libpq reads them, so that a data source's own is found and kept.
TEST(LibpqOptionsTest, AreReadAsLibpqReadsThem)
{
    using Options = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* text;
        Options options;
    } cases[] = {
        {"keepalives_count=5", {{"keepalives_count", "5"}}},
        {"keepalives_count = 5", {{"keepalives_count", "5"}}},
        {" \ta=1\tb =2  c= 3 ", {{"a", "1"}, {"b", "2"}, {"c", "3"}}},
        {"options='-c geqo=off' a=1", {{"options", "-c geqo=off"}, {"a", "1"}}},
        {"a='it\\'s' b=x\\ y c=''", {{"a", "it's"}, {"b", "x y"}, {"c", ""}}},
        {"a=1 a=2", {{"a", "1"}, {"a", "2"}}},
        {"", {}},
        {"a=1 word b=2", {{"a", "1"}}},       // a word without "=": refused from there
        {"a=1 b='unclosed", {{"a", "1"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(odbc_internal::ParseLibpqOptions(c.text), c.options) << c.text;
}

// Cancel stops a running statement through the driver's cancel request, which needs no log-in:
// on a database at its limit of one connection too. The statement fails, the connection stays.
TEST_P(ConnectionTest, CancelStopsARunningStatementWithoutALogIn)
{
    if (IsSQLite())
        return;   // no server
    const CString name = AfxFormatC("xfer_cancel_%ld", static_cast<long>(getpid())).c_str();
    Db().ExecuteSQL("DROP DATABASE IF EXISTS " + name);
    Db().ExecuteSQL("CREATE DATABASE " + name + " CONNECTION LIMIT 1");
    {
        CDatabase db;
        ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, Database().GetConnect() + "Database=" + name + ";"));
        std::promise<CString> failed;
        std::thread statement([&] {
            try {
                db.ExecuteSQL("SELECT pg_sleep(120)");
                failed.set_value("");
            } catch (CDBException& e) {
                failed.set_value(e.m_strStateNativeOrigin);
            }
        });
        std::future<CString> error = failed.get_future();
        // Sent until it meets the statement running (a cancel before it starts finds none).
        for (int i = 0; i < 600 && error.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready; ++i)
            db.Cancel();
        statement.join();
        const CString states = error.get();
        EXPECT_GE(states.Find("State:57014"), 0) << states.GetString();   // query_canceled
        EXPECT_FALSE(db.IsLost());
        EXPECT_NO_THROW(db.ExecuteSQL("SELECT 1"));
    }
    Db().ExecuteSQL("DROP DATABASE " + name);
}

// A cancel whose request the network holds does not hold up the statement it was sent for: the
// statement the server answers returns at once, its connection usable, while the request waits.
TEST_P(ConnectionTest, AStatementAnsweredReturnsWhileItsCancelIsHeld)
{
    if (IsSQLite())
        return;   // no server
    std::optional<CTestProxy> proxy(std::in_place, PgHost(), PgPort());
    const CString connect = Database().GetConnect() + ("Servername=" + proxy->GetHost() + ";Port=" +
                                                       std::to_string(proxy->GetPort()) + ";").c_str();
    CDatabase db;
    ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, connect));
    const CString mark = UniqueName("xfer_held").c_str();
    auto statement = std::async(std::launch::async, [&db, mark] {
        db.ExecuteSQL("SELECT pg_sleep(2) /* " + mark + " */");
        return true;
    });
    for (int i = 0; i < 600 && xfer_test::CountRows(Db(), "pg_stat_activity",
                                                    ("state = 'active' AND pid <> pg_backend_pid() AND query LIKE '%" +
                                                     mark + " */%'").GetString()) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    proxy->HoldNew();   // the cancel request's own connection is accepted and never forwarded
    std::atomic<bool> cancelled{false};
    std::thread cancel([&] {
        db.Cancel();
        cancelled = true;
    });
    const bool answered = statement.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    EXPECT_TRUE(answered) << "the statement waits for its cancel";
    if (answered) {
        EXPECT_TRUE(statement.get());   // no error: the request never reached the server
        EXPECT_FALSE(cancelled) << "the cancel request was not held";
        EXPECT_NO_THROW(db.ExecuteSQL("SELECT 1"));
    }
    proxy.reset();   // lets the request go, with every connection through the proxy
    cancel.join();
}

// A session whose encoding reads back other than the one the connection set is refused and
// closed: its texts would be converted by rules the program does not know. The proxy makes the
// server's answer to SHOW client_encoding read "SJIS".
TEST_P(ConnectionTest, ASessionWhoseEncodingReadsBackOtherwiseIsRefused)
{
    if (IsSQLite())
        return;   // no session encoding
    // The answer's column, described by its name and 18 bytes (no table, no column number, type
    // text, length -1, no modifier, text format), then its one row of 4 bytes.
    const std::string described = std::string("client_encoding\0", 16) +
                                  std::string("\0\0\0\0\0\0\0\0\0\x19\xff\xff\xff\xff\xff\xff\0\0", 18);
    const std::string row("D\0\0\0\x0e\0\x01\0\0\0\x04", 11);
    CTestProxy::Options options;
    options.answerFrom = described + row + "UTF8";
    options.answerTo = described + row + "SJIS";
    CTestProxy proxy(PgHost(), PgPort(), options);
    const CString connect = Database().GetConnect() + ("Servername=" + proxy.GetHost() + ";Port=" +
                                                       std::to_string(proxy.GetPort()) + ";").c_str();
    CDatabase db;
    CString error;
    try {
        db.Open(nullptr, FALSE, FALSE, connect);
    } catch (CDBException& e) {
        error = e.m_strError;
    }
    EXPECT_NE(error.Find("The database's encoding UTF8 could not be read as UTF8 (the session reads \"SJIS\")"), -1)
        << error.GetString();
    EXPECT_FALSE(db.IsOpen());
}

// A statement that waits long on another session's lock is healthy work: nothing cuts it, on a
// database whose sessions' activity the server does not track and on one at its limit of
// connections (the cases run side by side).
TEST(HealthyWorkTest, AStatementWaitingLongOnALockFinishesExactly)
{
    if (!IsAvailable(DatabaseKind::PostgreSQL))
        GTEST_SKIP() << "PostgreSQL is not started here; run scripts/test";
    CTestDatabase server(DatabaseKind::PostgreSQL);
    CDatabase admin;
    server.Open(admin);
    const struct {
        const char* name;
        const char* setting;
    } cases[] = {{"untracked", "ALTER DATABASE %s SET track_activities = off"},
                 {"limited", "ALTER DATABASE %s CONNECTION LIMIT 2"}};
    static constexpr int kWaitSeconds = 45;
    std::vector<std::thread> runs;
    std::vector<std::string> names;
    for (const auto& c : cases) {
        const std::string name = UniqueName((std::string("xfer_") + c.name).c_str());
        names.push_back(name);
        admin.ExecuteSQL(("DROP DATABASE IF EXISTS " + name).c_str());
        admin.ExecuteSQL(("CREATE DATABASE " + name).c_str());
        // Settings of a database are the superuser's: set over the server's own socket.
        const char* socketDir = std::getenv("XFER_TEST_PG_SOCKET_DIR");
        ASSERT_NE(socketDir, nullptr);
        const std::string psql = std::string("psql -X -q -v ON_ERROR_STOP=1 -h '") + socketDir + "' -p " +
                                 std::to_string(PgPort()) + " -U postgres -d postgres -c \"" +
                                 AfxFormatC(c.setting, name.c_str()) + "\"";
        ASSERT_EQ(std::system(psql.c_str()), 0);
        runs.emplace_back([&server, name, label = std::string(c.name)] {
            SCOPED_TRACE(label);
            // The new database has no schema of the test's: its tables are named in public.
            const CString connect = server.GetConnect() + ("Database=" + name + ";").c_str();
            CDatabase holder, waiter;
            try {
                ASSERT_TRUE(holder.Open(nullptr, FALSE, FALSE, connect));
                ASSERT_TRUE(waiter.Open(nullptr, FALSE, FALSE, connect));   // the limit reached
                holder.ExecuteSQL("CREATE TABLE public.XT_HELD (N INTEGER)");
                holder.ExecuteSQL("INSERT INTO public.XT_HELD (N) VALUES (1)");
                ASSERT_TRUE(holder.BeginTrans());
                holder.ExecuteSQL("LOCK TABLE public.XT_HELD IN ACCESS EXCLUSIVE MODE");
                if (label == "untracked") {
                    EXPECT_EQ(CountRows(waiter, "pg_settings", "name = 'track_activities' AND setting = 'off'"), 1);
                } else {
                    CDatabase third;
                    EXPECT_THROW(third.Open(nullptr, FALSE, FALSE, connect), CDBException);
                }
            } catch (CDBException& e) {
                FAIL() << e.m_strError.GetString();
            }
            std::thread release([&] {
                std::this_thread::sleep_for(std::chrono::seconds(kWaitSeconds));
                try {
                    holder.ExecuteSQL("UPDATE public.XT_HELD SET N = 2");
                    holder.CommitTrans();
                } catch (CDBException& e) {
                    ADD_FAILURE() << e.m_strError.GetString();
                }
            });
            const auto start = std::chrono::steady_clock::now();
            try {
                waiter.ExecuteSQL("UPDATE public.XT_HELD SET N = N * 10");
                EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(kWaitSeconds - 1));
                EXPECT_EQ(CountRows(waiter, "public.XT_HELD", "N = 20"), 1);
            } catch (CDBException& e) {
                ADD_FAILURE() << e.m_strError.GetString();
            }
            release.join();
        });
    }
    for (std::thread& run : runs)
        run.join();
    for (const std::string& name : names)
        admin.ExecuteSQL(("DROP DATABASE " + name).c_str());
}

// A path to the server cut beyond the client (packets dropped at the far end of a virtual link,
// the client's system told nothing) is found within the stated bound of 30 seconds, as the
// driver's connection error, which IsLost counts as lost: for a statement whose request is
// already acknowledged (running on the server as the path is cut) and for one sent into the cut.
class DeadPathTest : public DatabaseTest {};

TEST_P(DeadPathTest, ACutPathIsFoundLostWithinTheBound)
{
    if (IsSQLite())
        return;   // no network
    CNetworkCut path;
    if (!path.IsReady())
        GTEST_SKIP() << path.Reason();
    CTestProxy::Options across;
    across.path = &path;
    CTestProxy proxy(PgHost(), PgPort(), across);
    const CString connect = Database().GetConnect() + ("Servername=" + proxy.GetHost() + ";Port=" +
                                                       std::to_string(proxy.GetPort()) + ";").c_str();
    CDatabase acknowledged, sent;
    ASSERT_TRUE(acknowledged.Open(nullptr, FALSE, FALSE, connect));
    ASSERT_TRUE(sent.Open(nullptr, FALSE, FALSE, connect));
    const CString mark = UniqueName("xfer_cut").c_str();
    struct Outcome {
        CDBException error;
        bool raised = false;
        double seconds = 0;
    };
    std::atomic<bool> cut{false};
    std::chrono::steady_clock::time_point cutAt;
    auto run = [&](CDatabase& db, const CString& sql) {
        return std::async(std::launch::async, [&db, sql, &cut, &cutAt] {
            Outcome outcome;
            try {
                db.ExecuteSQL(sql);
            } catch (CDBException& e) {
                outcome.error = e;
                outcome.raised = true;
            }
            if (cut)
                outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - cutAt).count();
            return outcome;
        });
    };
    // Longer than the bound, shorter than a test should take when it fails.
    auto running = run(acknowledged, "SELECT pg_sleep(50) /* " + mark + " */");
    for (int i = 0; i < 600 && xfer_test::CountRows(Db(), "pg_stat_activity", ("state = 'active' AND pid <> pg_backend_pid() AND query LIKE '%" + mark + " */%'").GetString()) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cutAt = std::chrono::steady_clock::now();
    cut = true;
    path.Cut();
    auto intoTheCut = run(sent, "SELECT 1");
    for (auto* outcome : {&running, &intoTheCut}) {
        const bool found = outcome->wait_for(std::chrono::seconds(45)) == std::future_status::ready;
        EXPECT_TRUE(found) << "still waiting 45 s after the cut";
        if (!found)
            path.Heal();   // the statements then end, for the test to end
    }
    const struct {
        const char* name;
        CDatabase& db;
        Outcome outcome;
    } results[] = {{"acknowledged", acknowledged, running.get()}, {"sent into the cut", sent, intoTheCut.get()}};
    for (const auto& r : results) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.outcome.raised);
        EXPECT_TRUE(r.db.IsLost(&r.outcome.error)) << r.outcome.error.m_strError.GetString();
        EXPECT_LT(r.outcome.seconds, 30.0) << r.outcome.seconds << " s after the cut";
    }
}

// A PostgreSQL server of its own, in the far end's namespace of a path the test cuts, so that
// the server's peer across the path is the program itself (no proxy between).
class CServerAcrossPath {
public:
    explicit CServerAcrossPath(const CNetworkCut& path) : m_path(path)
    {
        FILE* bin = popen("ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1", "r");
        char line[512] = "";
        if (bin == nullptr || fgets(line, sizeof line, bin) == nullptr) {
            if (bin)
                pclose(bin);
            return;
        }
        pclose(bin);
        m_bin = std::string(line, std::strcspn(line, "\n"));
        m_dir = ScratchFolder() + "/" + UniqueName("pgcut");
        const std::string data = m_dir + "/data";
        m_ready = Run("mkdir -p '" + m_dir + "' && chown postgres '" + m_dir + "'") &&
                  Run("runuser -u postgres -- '" + m_bin + "/initdb' -D '" + data +
                      "' -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync") &&
                  Append(data + "/pg_hba.conf", "host all all 0.0.0.0/0 trust\n") &&
                  Run("ip netns exec " + path.Namespace() + " runuser -u postgres -- '" + m_bin + "/pg_ctl' -D '" +
                      data + "' -w -t 60 -l '" + m_dir + "/log' -o \"-c listen_addresses=" + path.FarAddress() +
                      " -p 5432 -k '" + m_dir + "' -c fsync=off\" start");
    }
    ~CServerAcrossPath()
    {
        if (!m_dir.empty()) {
            Run("runuser -u postgres -- '" + m_bin + "/pg_ctl' -D '" + m_dir + "/data' -m immediate -w stop");
            Run("rm -rf '" + m_dir + "'");
        }
    }
    bool IsReady() const { return m_ready; }
    // Connect text attributes that reach it across the path, or through its own socket.
    std::string AcrossPath() const { return "Servername=" + m_path.FarAddress() + ";Port=5432;Database=postgres;UID=postgres;"; }
    std::string Local() const { return "Servername=" + m_dir + ";Port=5432;Database=postgres;UID=postgres;"; }

private:
    static bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }
    static bool Append(const std::string& file, const char* text)
    {
        std::FILE* f = std::fopen(file.c_str(), "a");
        const bool written = f != nullptr && std::fputs(text, f) >= 0;
        return (f == nullptr || std::fclose(f) == 0) && written;
    }

    const CNetworkCut& m_path;
    std::string m_bin, m_dir;
    bool m_ready = false;
};

// After a path is cut and restored, the server keeps no session of the cut connections: not one
// idle at the cut, nor one waiting between the fetches of a cursor, which had sent everything and
// waited for the client. The bound is the connections' own, short, set in their connect text.
TEST_P(DeadPathTest, TheServerEndsItsSideOfACutConnection)
{
    if (IsSQLite())
        return;   // no network
    CNetworkCut path;
    if (!path.IsReady())
        GTEST_SKIP() << path.Reason();
    CServerAcrossPath server(path);
    ASSERT_TRUE(server.IsReady());
    const CString base = Database().GetConnect();
    CDatabase admin;
    ASSERT_TRUE(admin.Open(nullptr, FALSE, FALSE, base + server.Local().c_str()));
    const CString connect = base + (server.AcrossPath() +
                                    "KeepaliveTime=1;KeepaliveInterval=1;pqopt={keepalives_count=2 tcp_user_timeout=3000};")
                                       .c_str();
    CDatabase idle, cursor;
    ASSERT_TRUE(idle.Open(nullptr, FALSE, FALSE, connect));
    ASSERT_TRUE(cursor.Open(nullptr, FALSE, FALSE, connect));
    cursor.ExecuteSQL("CREATE TABLE public.XT_MANY AS SELECT g AS N FROM generate_series(1, 20000) AS g");
    CRecordset rows(&cursor);
    ASSERT_TRUE(rows.Open(CRecordset::forwardOnly, "SELECT N FROM public.XT_MANY ORDER BY N", CRecordset::readOnly));
    ASSERT_FALSE(rows.IsEOF());
    const char* const remote = "backend_type = 'client backend' AND client_addr IS NOT NULL";
    ASSERT_EQ(xfer_test::CountRows(admin, "pg_stat_activity", remote), 2);
    path.Cut();
    std::this_thread::sleep_for(std::chrono::seconds(8));   // twice the bound
    path.Heal();
    long left = -1;
    for (int i = 0; i < 600 && (left = xfer_test::CountRows(admin, "pg_stat_activity", remote)) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(left, 0) << "sessions of cut connections left on the server 60 s after the path came back";
    rows.Close();
}

// A wide table's rows as an export reads them (packed into one text per row).
class CWideSet : public CRecordset {
public:
    static constexpr int kTexts = 16;
    explicit CWideSet(CDatabase* db) : CRecordset(db) { m_nFields = 1 + kTexts; }
    CString GetDefaultSQL() override { return "XT_WIDE"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Long(pFX, "SEQ", m_seq);
        for (int i = 0; i < kTexts; ++i)
            RFX_Text(pFX, ("T" + std::to_string(i)).c_str(), m_texts[i], 255);
    }
    LONG m_seq = 0;
    CString m_texts[kTexts];
};

// A path cut while record sets read through a wide table, each cut at a point of its own: the
// proxy across the path gives each connection a different number of bytes of what the server
// sends and then holds it, which stops the walk inside its first block, inside a later block
// while its rows arrive, or at a block's edge; then the path is cut. Every walk ends with an
// error that tells a lost connection, the process kept: read ahead or by the walk itself, in
// auto-commit or inside a transaction. The bound is the connections' own, short, set in their
// connect text.
TEST_P(DeadPathTest, ACutWhileReadingAWideTableIsALostConnectionAtEveryPoint)
{
    if (IsSQLite())
        return;   // no network
    CNetworkCut path;
    if (!path.IsReady())
        GTEST_SKIP() << path.Reason();
    std::string columns;
    for (int i = 0; i < CWideSet::kTexts; ++i)
        columns += ", repeat(chr(97 + " + std::to_string(i) + "), 20 + (g * " + std::to_string(i + 3) +
                   ") % 60) AS T" + std::to_string(i);
    Execute({("CREATE TABLE XT_WIDE AS SELECT g AS SEQ" + columns + " FROM generate_series(1, 20000) AS g").c_str()});
    CTestProxy::Options options;
    options.path = &path;
    CTestProxy proxy(PgHost(), PgPort(), options);
    const CString connect =
        Database().GetConnect() +
        ("Servername=" + proxy.GetHost() + ";Port=" + std::to_string(proxy.GetPort()) +
         ";KeepaliveTime=1;KeepaliveInterval=1;pqopt={keepalives_count=2 tcp_user_timeout=3000};")
            .c_str();
    static constexpr int kPoints = 24;
    struct Walk {
        CDatabase db;
        size_t connection = 0;
        size_t bytes = 0;   // given to the walk before its connection is held
        bool ahead = false, inTransaction = false;
        long read = 0;
        bool raised = false, lost = false;
        CString error;
    };
    std::vector<std::unique_ptr<Walk>> walks;
    for (int i = 0; i < kPoints; ++i) {
        auto walk = std::make_unique<Walk>();
        ASSERT_TRUE(walk->db.Open(nullptr, FALSE, FALSE, connect));
        walk->connection = proxy.GetConnectionCount() - 1;
        // A row is some 900 bytes: the first points fall in the first block, the others spread
        // over the next thousands of rows, a few on a block's edge.
        walk->bytes = i < 4 ? 2000 + static_cast<size_t>(i) * 30000
                            : 100000 + static_cast<size_t>(i - 4) * 263000 + static_cast<size_t>(i % 5) * 17000;
        walk->ahead = i % 4 != 3;
        walk->inTransaction = i % 2 == 1;
        if (walk->inTransaction) {
            ASSERT_TRUE(walk->db.BeginTrans());
        }
        proxy.HoldAfter(walk->connection, walk->bytes);
        walks.push_back(std::move(walk));
    }
    std::vector<std::thread> threads;
    for (auto& w : walks) {
        threads.emplace_back([&walk = *w] {
            try {
                CWideSet set(&walk.db);
                set.m_strSort = "SEQ";
                set.SetReadAhead(walk.ahead);
                if (!set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly))
                    return;
                for (; !set.IsEOF(); set.MoveNext())
                    ++walk.read;
            } catch (CDBException& e) {
                walk.raised = true;
                walk.lost = walk.db.IsLost(&e) != FALSE;
                walk.error = e.m_strError + " / " + e.m_strStateNativeOrigin;
            }
        });
    }
    auto allHeld = [&] {
        for (const auto& w : walks)
            if (!proxy.IsHeld(w->connection))
                return false;
        return true;
    };
    for (int i = 0; i < 1200 && !allHeld(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(allHeld());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));   // the last bytes given are read
    path.Cut();
    for (std::thread& t : threads)
        t.join();
    for (const auto& w : walks) {
        SCOPED_TRACE("held after " + std::to_string(w->bytes) + " bytes" + (w->ahead ? ", read ahead" : "") +
                     (w->inTransaction ? ", in a transaction" : ""));
        EXPECT_TRUE(w->raised) << w->read << " rows read";
        EXPECT_TRUE(w->lost) << w->error.GetString();
        EXPECT_LT(w->read, 20000);
        w->db.Close();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, DeadPathTest, ::testing::ValuesIn(AllDatabaseCases()), DatabaseCaseName);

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
