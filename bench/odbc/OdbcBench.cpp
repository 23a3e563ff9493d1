// Inserting and reading N rows (default 100,000) of a ten-column table through CRecordset, and
// through a raw ODBC loop doing the same work (prepared INSERT rebound per row in one
// transaction; SELECT with bound columns in blocks of 256 rows, values copied out). It uses the
// layer's private ODBC header for the raw loop, as the one program outside the layer that must
// call the driver directly.
//
//   bench_odbc [rows]
// SQLite runs in a file of XFER_TEST_SCRATCH (or /tmp); PostgreSQL runs when XFER_TEST_PG_DSN,
// _UID and _PWD are set (scripts/test's private server), in a schema of its own.
#include "platform/core/CLocale.h"
#include "platform/odbc/OdbcApi.h"
#include "platform/odbc/Recordset.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

} // namespace

int main(int argc, char** argv)
{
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
