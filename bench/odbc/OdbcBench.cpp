// Inserting and reading N rows (default 100,000) of a ten-column table through CRecordset, and
// through a raw ODBC loop doing the same work (prepared INSERT rebound per row in one
// transaction; SELECT with bound columns in blocks of 256 rows, values copied out). It uses the
// layer's private ODBC header for the raw loop, as the one program outside the layer that must
// call the driver directly.
//
//   bench_odbc [rows]
//   bench_odbc read <connect text> [runs]
// The second form reads every table of the connected database's current schema by a plain ODBC
// loop, in several ways (driver settings, row arrays, columns or the row's text): the floor an
// export's reading of the same tables can reach (see ReadFloor).
// SQLite runs in a file of XFER_TEST_SCRATCH (or /tmp); PostgreSQL runs when XFER_TEST_PG_DSN,
// _UID and _PWD are set (scripts/test's private server), in a schema of its own.
#include "platform/core/CLocale.h"
#include "platform/odbc/OdbcApi.h"
#include "platform/odbc/Recordset.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const char kColumns[] = "UWI VARCHAR(255), ID VARCHAR(255), TOP_DEPTH NUMERIC, BASE_DEPTH NUMERIC, "
                        "NAME VARCHAR(255), REMARK VARCHAR(255), RATIO DOUBLE PRECISION, SEQ INTEGER, "
                        "REPORT_DATE TIMESTAMP, CODE VARCHAR(255)";

class CBenchSet : public CRecordset {
public:
    CBenchSet(CDatabase* db, const char* table) : CRecordset(db), m_table(table) { m_nFields = 10; }
    CString GetDefaultSQL() override { return m_table; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "UWI", m_uwi);
        RFX_Text(pFX, "ID", m_id);
        RFX_Text(pFX, "TOP_DEPTH", m_top);
        RFX_Text(pFX, "BASE_DEPTH", m_base);
        RFX_Text(pFX, "NAME", m_name);
        RFX_Text(pFX, "REMARK", m_remark);
        RFX_Double(pFX, "RATIO", m_ratio);
        RFX_Long(pFX, "SEQ", m_seq);
        RFX_Date(pFX, "REPORT_DATE", m_date);
        RFX_Text(pFX, "CODE", m_code);
    }
    CString m_uwi, m_id, m_top, m_base, m_name, m_remark, m_code;
    double m_ratio = 0;
    LONG m_seq = 0;
    TIMESTAMP_STRUCT m_date{};
    CString m_table;
};

struct Row {
    std::string uwi, id, top, base, name, remark, code;
    double ratio;
    int seq;
    TIMESTAMP_STRUCT date;
};

Row MakeRow(int i)
{
    Row r;
    r.uwi = "100/01-02-003-04W5/00";
    r.id = "ID" + std::to_string(i % 1000);
    r.top = AfxFormatC("%d.%02d", i, i % 100);
    r.base = AfxFormatC("%d.50", i + 1);
    r.name = "Formation " + std::to_string(i);
    r.remark = "remark text for row " + std::to_string(i);
    r.code = "C" + std::to_string(i % 7);
    r.ratio = i * 0.001;
    r.seq = i;
    r.date = TIMESTAMP_STRUCT{2026, static_cast<uint16_t>(1 + i % 12), static_cast<uint16_t>(1 + i % 28), 0, 0, 0, 0};
    return r;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Check(SQLRETURN r, SQLHSTMT h, const char* what)
{
    if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA)
        return;
    SQLCHAR state[8], message[512];
    SQLINTEGER native;
    SQLSMALLINT length;
    SQLGetDiagRec(SQL_HANDLE_STMT, h, 1, state, &native, message, sizeof message, &length);
    std::fprintf(stderr, "%s: %s %s\n", what, state, message);
    std::exit(2);
}

void Begin(CDatabase& db) { db.BeginTrans(); }
void Commit(CDatabase& db) { db.CommitTrans(); }

double InsertThroughSet(CDatabase& db, const char* table, int rows)
{
    auto start = std::chrono::steady_clock::now();
    CBenchSet set(&db, table);
    set.m_strFilter = "1 = 2";
    set.Open();
    Begin(db);
    for (int i = 0; i < rows; ++i) {
        Row r = MakeRow(i);
        set.AddNew();
        set.m_uwi = r.uwi;
        set.m_id = r.id;
        set.m_top = r.top;
        set.m_base = r.base;
        set.m_name = r.name;
        set.m_remark = r.remark;
        set.m_ratio = r.ratio;
        set.m_seq = r.seq;
        set.m_date = r.date;
        set.m_code = r.code;
        set.Update();
    }
    Commit(db);
    return Seconds(start);
}

double ReadThroughSet(CDatabase& db, const char* table, int rows)
{
    auto start = std::chrono::steady_clock::now();
    CBenchSet set(&db, table);
    set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    int n = 0;
    double sum = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++n)
        sum += set.m_seq + set.m_name.GetLength();
    if (n != rows)
        std::fprintf(stderr, "read %d rows through the set, expected %d\n", n, rows);
    return Seconds(start) + sum * 0;
}

double InsertRaw(CDatabase& db, const char* table, int rows)
{
    bool textDates = db.GetDialect().DatesAsText();
    auto start = std::chrono::steady_clock::now();
    SQLHSTMT h;
    SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &h);
    std::string sql = std::string("INSERT INTO ") + table +
                      " (UWI, ID, TOP_DEPTH, BASE_DEPTH, NAME, REMARK, RATIO, SEQ, REPORT_DATE, CODE) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    Check(SQLPrepare(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), h, "prepare");
    Begin(db);
    for (int i = 0; i < rows; ++i) {
        Row r = MakeRow(i);
        std::string date = textDates ? std::string(AfxFormatC("%04d-%02u-%02u 00:00:00", r.date.year, r.date.month, r.date.day)) : "";
        SQL_TIMESTAMP_STRUCT_RAW stamp;
        std::memcpy(&stamp, &r.date, sizeof stamp);
        std::string* texts[] = {&r.uwi, &r.id, &r.top, &r.base, &r.name, &r.remark};
        SQLLEN lengths[10];
        for (int c = 0; c < 6; ++c) {
            lengths[c] = static_cast<SQLLEN>(texts[c]->size());
            SQLBindParameter(h, static_cast<SQLUSMALLINT>(c + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                             texts[c]->size(), 0, texts[c]->data(), lengths[c], &lengths[c]);
        }
        SQLINTEGER seq = r.seq;
        lengths[6] = lengths[7] = 0;
        SQLBindParameter(h, 7, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &r.ratio, 0, &lengths[6]);
        SQLBindParameter(h, 8, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 10, 0, &seq, 0, &lengths[7]);
        if (textDates) {
            lengths[8] = static_cast<SQLLEN>(date.size());
            SQLBindParameter(h, 9, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, date.size(), 0, date.data(), lengths[8], &lengths[8]);
        } else {
            lengths[8] = 0;
            SQLBindParameter(h, 9, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 26, 6, &stamp, 0, &lengths[8]);
        }
        lengths[9] = static_cast<SQLLEN>(r.code.size());
        SQLBindParameter(h, 10, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, r.code.size(), 0, r.code.data(), lengths[9], &lengths[9]);
        Check(SQLExecute(h), h, "insert");
    }
    Commit(db);
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    return Seconds(start);
}

double ReadRaw(CDatabase& db, const char* table, int rows)
{
    bool textDates = db.GetDialect().DatesAsText();
    auto start = std::chrono::steady_clock::now();
    SQLHSTMT h;
    SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &h);
    const SQLULEN block = 256;
    SQLULEN fetched = 0;
    SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(block), 0);
    SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    std::string sql = std::string("SELECT UWI, ID, TOP_DEPTH, BASE_DEPTH, NAME, REMARK, RATIO, SEQ, REPORT_DATE, CODE FROM ") + table;
    Check(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), h, "select");
    const int textColumns[] = {1, 2, 3, 4, 5, 6, 10};
    std::vector<std::vector<char>> texts(7, std::vector<char>(block * 256));
    std::vector<std::vector<SQLLEN>> indicators(10, std::vector<SQLLEN>(block));
    std::vector<double> ratios(block);
    std::vector<SQLINTEGER> seqs(block);
    std::vector<char> dates(block * 64);
    for (int c = 0; c < 7; ++c)
        SQLBindCol(h, static_cast<SQLUSMALLINT>(textColumns[c]), SQL_C_CHAR, texts[c].data(), 256, indicators[c].data());
    SQLBindCol(h, 7, SQL_C_DOUBLE, ratios.data(), 0, indicators[7].data());
    SQLBindCol(h, 8, SQL_C_SLONG, seqs.data(), 0, indicators[8].data());
    if (textDates)
        SQLBindCol(h, 9, SQL_C_CHAR, dates.data(), 64, indicators[9].data());
    else
        SQLBindCol(h, 9, SQL_C_TYPE_TIMESTAMP, dates.data(), sizeof(SQL_TIMESTAMP_STRUCT_RAW), indicators[9].data());
    int n = 0;
    std::string values[7];
    double sum = 0;
    for (;;) {
        SQLRETURN r = SQLFetch(h);
        if (r == SQL_NO_DATA)
            break;
        Check(r, h, "fetch");
        for (SQLULEN row = 0; row < fetched; ++row, ++n) {
            for (int c = 0; c < 7; ++c)
                values[c].assign(texts[c].data() + row * 256, static_cast<size_t>(indicators[c][row] < 0 ? 0 : indicators[c][row]));
            sum += seqs[row] + values[4].size();
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    if (n != rows)
        std::fprintf(stderr, "read %d rows raw, expected %d\n", n, rows);
    return Seconds(start) + sum * 0;
}

void Run(const char* label, CDatabase& db, int rows)
{
    db.ExecuteSQL(CString("CREATE TABLE BENCH_SET (") + kColumns + ")");
    db.ExecuteSQL(CString("CREATE TABLE BENCH_RAW (") + kColumns + ")");
    // The raw loop runs first: a long transaction leaves the server slower for a while after it.
    double rawInsert = InsertRaw(db, "BENCH_RAW", rows);
    double setInsert = InsertThroughSet(db, "BENCH_SET", rows);
    double setRead = ReadThroughSet(db, "BENCH_SET", rows);
    double rawRead = ReadRaw(db, "BENCH_RAW", rows);
    std::printf("%-11s insert: record set %9.0f rows/s, raw %9.0f rows/s, ratio %.2f\n", label,
                rows / setInsert, rows / rawInsert, setInsert / rawInsert);
    std::printf("%-11s read:   record set %9.0f rows/s, raw %9.0f rows/s, ratio %.2f\n", label,
                rows / setRead, rows / rawRead, setRead / rawRead);
}

// ---------------------------------------------------------------------------------------------
// The floor of reading rows through the driver (bench_odbc read): every table of the database's
// current schema read whole by a plain ODBC loop, under each of several driver settings and
// ways of binding, each in a child process of its own so that its CPU time and peak memory are
// its own. Nothing is done with the values but touching their lengths: what is left is the
// driver's and the server's work.

struct ReadWay {
    const char* name;
    const char* settings;   // added to the connect text
    bool rowText;           // one column, the row's text (SELECT t::text), in place of the columns
    SQLULEN arrayRows;      // SQL_ATTR_ROW_ARRAY_SIZE
};

const ReadWay kReadWays[] = {
    {"columns, rows one by one, Fetch=100", "UseDeclareFetch=1;Fetch=100", false, 1},
    {"columns, arrays of 256, Fetch=100", "UseDeclareFetch=1;Fetch=100", false, 256},
    {"columns, arrays of 256, Fetch=256", "UseDeclareFetch=1;Fetch=256", false, 256},
    {"columns, arrays of 1000, Fetch=1000", "UseDeclareFetch=1;Fetch=1000", false, 1000},
    {"columns, arrays of 1000, Fetch=4000", "UseDeclareFetch=1;Fetch=4000", false, 1000},
    {"columns, arrays of 1000, Fetch=10000", "UseDeclareFetch=1;Fetch=10000", false, 1000},
    {"columns, arrays of 1000, Fetch=1000, no server prepare", "UseDeclareFetch=1;Fetch=1000;UseServerSidePrepare=0", false, 1000},
    {"columns, arrays of 1000, whole result (UseDeclareFetch=0)", "UseDeclareFetch=0", false, 1000},
    {"row text, arrays of 256, Fetch=100", "UseDeclareFetch=1;Fetch=100", true, 256},
    {"row text, arrays of 256, Fetch=256", "UseDeclareFetch=1;Fetch=256", true, 256},
    {"row text, arrays of 1000, Fetch=1000", "UseDeclareFetch=1;Fetch=1000", true, 1000},
    {"row text, arrays of 1000, Fetch=4000", "UseDeclareFetch=1;Fetch=4000", true, 1000},
    {"row text, arrays of 1000, whole result (UseDeclareFetch=0)", "UseDeclareFetch=0", true, 1000},
};

void CheckHandle(SQLRETURN r, SQLSMALLINT type, SQLHANDLE h, const char* what)
{
    if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA)
        return;
    SQLCHAR state[8] = {}, message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(type, h, 1, state, &native, message, sizeof message, &length);
    std::fprintf(stderr, "%s: %s %s\n", what, state, message);
    std::exit(2);
}

// The tables of the connection's current schema that hold rows.
std::vector<std::string> TablesOf(SQLHDBC dbc)
{
    SQLHSTMT h;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h);
    std::string sql = "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                      "AND table_type = 'BASE TABLE' ORDER BY table_name";
    CheckHandle(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), SQL_HANDLE_STMT, h, "tables");
    std::vector<std::string> tables;
    char name[256];
    SQLLEN length = 0;
    SQLBindCol(h, 1, SQL_C_CHAR, name, sizeof name, &length);
    while (SQL_SUCCEEDED(SQLFetch(h)))
        tables.emplace_back(name, static_cast<size_t>(length));
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    return tables;
}

// Reads the table whole in one of the ways; the rows read.
long ReadTable(SQLHDBC dbc, const std::string& table, const ReadWay& way, long& bytes)
{
    SQLHSTMT h;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h);
    std::string sql = way.rowText ? "SELECT t::text FROM " + table + " t" : "SELECT * FROM " + table;
    SQLSetStmtAttr(h, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(way.arrayRows), 0);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(h, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    CheckHandle(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS), SQL_HANDLE_STMT, h, sql.c_str());
    SQLSMALLINT columns = 0;
    SQLNumResultCols(h, &columns);
    // Each column as text, as wide as its longest value may be (long texts and row texts up to
    // 4 KiB: the generated rows' longest is under that).
    std::vector<std::vector<char>> values(static_cast<size_t>(columns));
    std::vector<std::vector<SQLLEN>> lengths(static_cast<size_t>(columns), std::vector<SQLLEN>(way.arrayRows));
    std::vector<SQLLEN> widths(static_cast<size_t>(columns));
    for (SQLUSMALLINT c = 1; c <= columns; ++c) {
        SQLCHAR name[256];
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(h, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
        SQLLEN width = size == 0 || size > 4095 ? 4096 : static_cast<SQLLEN>(size) + 1;
        if (type == SQL_TYPE_TIMESTAMP || type == SQL_NUMERIC || type == SQL_DECIMAL || type == SQL_DOUBLE ||
            type == SQL_INTEGER || type == SQL_SMALLINT || type == SQL_REAL || type == SQL_FLOAT)
            width = 48;
        widths[c - 1] = width;
        values[c - 1].resize(static_cast<size_t>(width) * way.arrayRows);
        SQLBindCol(h, c, SQL_C_CHAR, values[c - 1].data(), width, lengths[c - 1].data());
    }
    long rows = 0;
    for (;;) {
        SQLRETURN r = SQLFetch(h);
        if (r == SQL_NO_DATA)
            break;
        CheckHandle(r, SQL_HANDLE_STMT, h, "fetch");
        for (SQLULEN row = 0; row < fetched; ++row, ++rows)
            for (size_t c = 0; c < values.size(); ++c)
                bytes += lengths[c][row] > 0 ? lengths[c][row] : 0;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    return rows;
}

// The CPU time the connection's server process has spent so far, in clock ticks, when the server
// runs on this machine (its /proc entry is readable); -1 otherwise.
long BackendTicks(SQLHDBC dbc)
{
    SQLHSTMT h;
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h);
    std::string sql = "SELECT pg_backend_pid()";
    SQLINTEGER pid = 0;
    SQLLEN length = 0;
    long ticks = -1;
    if (SQL_SUCCEEDED(SQLExecDirect(h, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS)) &&
        SQL_SUCCEEDED(SQLFetch(h)) && SQL_SUCCEEDED(SQLGetData(h, 1, SQL_C_SLONG, &pid, 0, &length))) {
        if (FILE* stat = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r")) {
            char line[1024] = {};
            const char* end = std::fgets(line, sizeof line, stat) ? std::strrchr(line, ')') : nullptr;
            long user = 0, system = 0;
            // After the command's ")": state and fields 4 to 13, then utime and stime.
            if (end && std::sscanf(end + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &user, &system) == 2)
                ticks = user + system;
            std::fclose(stat);
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    return ticks;
}

// One way in a child process: prints nothing, exits with 0; the rows and bytes go up a pipe.
void ReadAllTables(const std::string& connect, const ReadWay& way, int out)
{
    SQLHENV env;
    SQLHDBC dbc;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string text = connect + (connect.empty() || connect.back() == ';' ? "" : ";") + way.settings + ";";
    CheckHandle(SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS, nullptr, 0, nullptr,
                                 SQL_DRIVER_NOPROMPT),
                SQL_HANDLE_DBC, dbc, "connect");
    long rows = 0, bytes = 0;
    for (const std::string& table : TablesOf(dbc))
        rows += ReadTable(dbc, table, way, bytes);
    const long serverTicks = BackendTicks(dbc);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    long figures[3] = {rows, bytes, serverTicks};
    if (write(out, figures, sizeof figures) != static_cast<ssize_t>(sizeof figures))
        std::exit(3);
}

// bench_odbc read <connect text> [runs]: each way `runs` times (default 3), the median run's
// figures (by wall time): wall and CPU seconds of the reading process, the CPU seconds of its
// server process (PostgreSQL on this machine; -1 when not known), rows per second and peak memory.
int ReadFloor(const std::string& connect, int runs)
{
    std::printf("%-58s %9s %8s %8s %8s %10s %9s\n", "way of reading", "rows", "wall s", "cpu s", "server s", "rows/s",
                "peak MiB");
    for (const ReadWay& way : kReadWays) {
        std::vector<std::array<double, 4>> results;   // wall, cpu, peak KiB, server cpu
        long rows = 0;
        for (int run = 0; run < runs; ++run) {
            int pipeEnds[2];
            if (pipe(pipeEnds) != 0)
                return 1;
            auto start = std::chrono::steady_clock::now();
            pid_t child = fork();
            if (child == 0) {
                close(pipeEnds[0]);
                ReadAllTables(connect, way, pipeEnds[1]);
                _exit(0);
            }
            close(pipeEnds[1]);
            long figures[3] = {0, 0, -1};
            ssize_t got = read(pipeEnds[0], figures, sizeof figures);
            close(pipeEnds[0]);
            int status = 0;
            rusage usage{};
            wait4(child, &status, 0, &usage);
            double wall = Seconds(start);
            if (got != static_cast<ssize_t>(sizeof figures) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::printf("%-58s failed\n", way.name);
                break;
            }
            rows = figures[0];
            double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
            const double server = figures[2] < 0 ? -1 : static_cast<double>(figures[2]) / static_cast<double>(sysconf(_SC_CLK_TCK));
            results.push_back({wall, cpu, static_cast<double>(usage.ru_maxrss), server});
        }
        if (results.empty())
            continue;
        std::sort(results.begin(), results.end());
        const std::array<double, 4>& m = results[results.size() / 2];
        std::printf("%-58s %9ld %8.2f %8.2f %8.2f %10.0f %9.0f\n", way.name, rows, m[0], m[1], m[3], rows / m[0],
                    m[2] / 1024);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], "read") == 0)
        return ReadFloor(argv[2], argc > 3 ? std::atoi(argv[3]) : 3);
    int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const char* scratchEnv = std::getenv("XFER_TEST_SCRATCH");
    std::string scratch = scratchEnv ? scratchEnv : "/tmp";
    std::string file = scratch + "/bench_odbc_" + std::to_string(getpid()) + ".db";
    std::remove(file.c_str());
    try {
        {
            CDatabase db;
            db.Open(nullptr, FALSE, FALSE,
                    CString("ODBC;Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=" + file + ";"));
            Run("SQLite", db, rows);
        }
        std::remove(file.c_str());
        const char* dsn = std::getenv("XFER_TEST_PG_DSN");
        if (dsn != nullptr) {
            std::string base = std::string("ODBC;DSN=") + dsn + ";UID=" + std::getenv("XFER_TEST_PG_UID") +
                               ";PWD=" + std::getenv("XFER_TEST_PG_PWD") + ";";
            std::string schema = "bench_" + std::to_string(getpid());
            CDatabase admin;
            admin.Open(nullptr, FALSE, FALSE, CString(base));
            admin.ExecuteSQL(CString("CREATE SCHEMA " + schema));
            {
                CDatabase db;
                db.Open(nullptr, FALSE, FALSE, CString(base + "ConnSettings={SET search_path TO " + schema + "};"));
                Run("PostgreSQL", db, rows);
            }
            admin.ExecuteSQL(CString("DROP SCHEMA " + schema + " CASCADE"));
        } else {
            std::printf("PostgreSQL: not set up (XFER_TEST_PG_DSN), skipped\n");
        }
    } catch (CDBException& e) {
        std::fprintf(stderr, "database error: %s\n%s\n", e.m_strError.GetString(), e.m_strStateNativeOrigin.GetString());
        std::remove(file.c_str());
        return 1;
    }
    return 0;
}
