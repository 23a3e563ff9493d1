// CDatabase: connecting (with the options each driver needs), statements, transactions,
// diagnostics as CDBException, and the data-source listing.
#include "platform/odbc/Database.h"

#include "platform/core/CLocale.h"
#include "platform/core/Codepage.h"
#include "platform/odbc/OdbcInternal.h"
#include "platform/odbc/Recordset.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <cstdlib>
#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>

#ifndef XFER_SQLITE_EXTENSION_PATH
#define XFER_SQLITE_EXTENSION_PATH ""
#endif

IMPLEMENT_DYNAMIC(CDBException, CException)
IMPLEMENT_DYNAMIC(CDatabase, CObject)
namespace {

// The session's encoding, set as the connection opens: the bytes of CString themselves where the
// database keeps the client's bytes as they come (SQL_ASCII, WIN1252), UTF-8 on every other
// database, which the layer converts at the edge as on SQLite (CSqlDialect::TextIsUtf8). A
// WIN1252 session is refused outright on most encodings (LATIN1, EUC_KR...), and the server's
// conversion from WIN1252 refuses the five bytes Windows-1252 leaves undefined, where the
// layer's gives each its control character (U+0081...): through UTF-8 every byte but NUL that
// the database's encoding holds is kept, and a character it does not hold is refused by the
// server (SQLSTATE 22P05) rather than changed. The server spends nothing on converting a UTF-8
// database's rows either; the client converts what is not ASCII.
const char kEncodingSetting[] =
    "SELECT set_config('client_encoding', CASE WHEN current_setting('server_encoding') IN ('SQL_ASCII', 'WIN1252') "
    "THEN 'WIN1252' ELSE 'UTF8' END, false)";
const char kBytesSetting[] = "SET client_encoding TO 'WIN1252'";
const char kUtf8Setting[] = "SET client_encoding TO 'UTF8'";
const char kClientEncodingProbe[] = "SHOW client_encoding";
const char kServerEncodingProbe[] = "SHOW server_encoding";
// Text literals take a backslash as an ordinary character, as the system's quoting and its check
// of delete statements assume; a database or role default of "off" is overridden per session.
const char kLiteralSetting[] = "SET standard_conforming_strings TO on";
const char kLiteralProbe[] = "SHOW standard_conforming_strings";
const char kExtensionProbe[] = "SELECT xfersql_version()";
// The planning rule (PlanForAnyValues): read once as the connection opens; while a batched
// insert is sent, its statement planned once for any values.
const char kPlanProbe[] = "SHOW plan_cache_mode";
const char kPlanSetting[] = "SET plan_cache_mode TO ";
const char kAnyValues[] = "force_generic_plan";
// The columns of every table and view a plain name reaches (FindColumnTypes), one line each:
// "table column type", the type a domain's base type (the one a result's columns are described
// with). Only names a plain name can give (lower case) and plain type names are listed: any other
// is looked up as not listed.
const char kColumnTypesQuery[] =
    "SELECT string_agg(c.relname || ' ' || a.attname || ' ' || b.typname, chr(10)) "
    "FROM pg_catalog.pg_class c "
    "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
    "JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
    "JOIN pg_catalog.pg_type b ON b.oid = CASE t.typtype WHEN 'd' THEN t.typbasetype ELSE t.oid END "
    "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND c.relnamespace <> 'pg_catalog'::regnamespace "
    "AND c.relname ~ '^[a-z_][a-z0-9_$]*$' AND a.attname ~ '^[a-z_][a-z0-9_$]*$' "
    "AND b.typname ~ '^[a-z0-9_]+$' AND pg_catalog.pg_table_is_visible(c.oid)";

std::string UpperAscii(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        c = AfxToUpper(c);
    return u;
}

// Connect-text attributes in their order; values keep their braces.
struct Attribute {
    std::string key;
    std::string value;
};

std::vector<Attribute> ParseConnect(std::string_view text)
{
    std::vector<Attribute> attrs;
    size_t i = 0;
    while (i < text.size()) {
        size_t eq = text.find('=', i);
        size_t semi = text.find(';', i);
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            i = semi == std::string_view::npos ? text.size() : semi + 1;   // a word without value
            continue;
        }
        Attribute a;
        a.key = std::string(text.substr(i, eq - i));
        size_t v = eq + 1;
        size_t end;
        if (v < text.size() && text[v] == '{') {
            // Inside braces "}}" stands for one "}"; the first single "}" closes the value.
            size_t close = text.find('}', v);
            while (close != std::string_view::npos && close + 1 < text.size() && text[close + 1] == '}')
                close = text.find('}', close + 2);
            end = close == std::string_view::npos ? text.size() : close + 1;
        } else {
            end = text.find(';', v);
            if (end == std::string_view::npos)
                end = text.size();
        }
        a.value = std::string(text.substr(v, end - v));
        attrs.push_back(std::move(a));
        i = end;
        if (i < text.size() && text[i] == ';')
            ++i;
    }
    return attrs;
}

std::string JoinConnect(const std::vector<Attribute>& attrs)
{
    std::string s;
    for (const Attribute& a : attrs)
        s += a.key + "=" + a.value + ";";
    return s;
}

Attribute* FindAttribute(std::vector<Attribute>& attrs, const char* key)
{
    for (Attribute& a : attrs)
        if (UpperAscii(a.key) == UpperAscii(key))
            return &a;
    return nullptr;
}

std::string Unbrace(const std::string& value)
{
    if (value.size() >= 2 && value.front() == '{' && value.back() == '}')
        return value.substr(1, value.size() - 2);
    return value;
}

std::string ProfileString(const char* section, const char* key, const char* file)
{
    char buffer[1024] = "";
    int n = SQLGetPrivateProfileString(section, key, "", buffer, sizeof buffer, file);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

enum class DriverKind { other, sqlite, postgres };

DriverKind ClassifyDriver(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = AfxToLower(c);
    if (lower.find("psqlodbc") != std::string::npos)
        return DriverKind::postgres;
    if (lower.find("sqlite3odbc") != std::string::npos)
        return DriverKind::sqlite;
    return DriverKind::other;
}

// The kind of a driver given by path or by name (then with its odbcinst.ini path).
DriverKind ClassifyDriverEntry(std::string driver)
{
    if (driver.empty())
        return DriverKind::other;
    if (driver.find('/') == std::string::npos)
        driver += " " + ProfileString(driver.c_str(), "Driver", "odbcinst.ini");
    return ClassifyDriver(driver);
}

// The driver a connect text will load: its DRIVER= value or the DSN's Driver= line.
DriverKind DriverOfConnect(std::vector<Attribute>& attrs)
{
    if (Attribute* d = FindAttribute(attrs, "DRIVER"))
        return ClassifyDriverEntry(Unbrace(d->value));
    if (Attribute* dsn = FindAttribute(attrs, "DSN"))
        return ClassifyDriverEntry(ProfileString(Unbrace(dsn->value).c_str(), "Driver", "odbc.ini"));
    return DriverKind::other;
}

// An attribute's value in the connect text, else in its data source's entry; empty when neither
// has it.
std::string SourceValue(std::vector<Attribute>& attrs, const char* key)
{
    if (Attribute* a = FindAttribute(attrs, key))
        return Unbrace(a->value);
    if (Attribute* dsn = FindAttribute(attrs, "DSN"))
        return ProfileString(Unbrace(dsn->value).c_str(), key, "odbc.ini");
    return std::string();
}

// PostgreSQL over TCP: a dead path is found by the system's keepalives while the connection
// waits for an answer (kKeepaliveIdle + kKeepaliveInterval * kKeepaliveCount seconds) and by
// the user timeout while what it sent stays unacknowledged (kUnacknowledgedMs), which a
// statement however long never meets. Each setting the connect text or the data source already
// has is kept, libpq's options (pqopt) merged with theirs, since the connect text's pqopt
// replaces the data source's. The session sets the same bound on the server's side of the
// connection (kPathSetting), so that the server too ends a session whose client is cut off,
// however long the session had nothing to send.
constexpr int kKeepaliveIdle = 8;
constexpr int kKeepaliveInterval = 4;
constexpr int kKeepaliveCount = 3;
constexpr int kUnacknowledgedMs = (kKeepaliveIdle + kKeepaliveInterval * kKeepaliveCount) * 1000;
// The server's settings of the bound, each set only where the server has it (tcp_user_timeout
// since PostgreSQL 12), in one statement: "<kPathSetting>('name', 'value'), ...) <kPathSettingEnd>".
const char kPathSetting[] = "SELECT count(set_config(name, value, false)) FROM (VALUES ";
const char kPathSettingEnd[] = "AS bound(name, value) WHERE name IN (SELECT name FROM pg_catalog.pg_settings)";

} // namespace

namespace odbc_internal {

std::vector<std::pair<std::string, std::string>> ParseLibpqOptions(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> options;
    const auto blank = [&text](size_t at) { return at < text.size() && std::isspace(static_cast<unsigned char>(text[at])); };
    size_t at = 0;
    for (;;) {
        while (blank(at))
            ++at;
        if (at >= text.size())
            return options;
        const size_t keyStart = at;
        while (at < text.size() && text[at] != '=' && !blank(at))
            ++at;
        std::string key(text.substr(keyStart, at - keyStart));
        while (blank(at))
            ++at;
        if (at >= text.size() || text[at] != '=')
            return options;   // a word without "=": libpq refuses the whole text
        ++at;
        while (blank(at))
            ++at;
        std::string value;
        if (at < text.size() && text[at] == '\'') {
            for (++at;; ++at) {
                if (at >= text.size())
                    return options;   // no closing quote: refused as a whole too
                if (text[at] == '\'')
                    break;
                if (text[at] == '\\' && at + 1 < text.size())
                    ++at;
                value += text[at];
            }
            ++at;
        } else {
            for (; at < text.size() && !blank(at); ++at) {
                if (text[at] == '\\' && at + 1 < text.size())
                    ++at;
                value += text[at];
            }
        }
        options.emplace_back(std::move(key), std::move(value));
    }
}

} // namespace odbc_internal

namespace {

// The value a libpq option text gives `key` (its last), empty when it sets none.
std::optional<std::string> OptionValue(const std::string& options, const char* key)
{
    std::optional<std::string> value;
    for (const auto& [name, v] : odbc_internal::ParseLibpqOptions(options))
        if (name == key)
            value = v;
    return value;
}

// A whole number of the connection's bound; fallback where it is not given.
long BoundValue(const std::string& given, long fallback)
{
    if (given.empty())
        return fallback;
    return std::strtol(given.c_str(), nullptr, 10);
}

// Completes libpq's options and the driver's keepalive settings, and gives the server's side of
// the bound as the statement the session runs (kPathSetting), with the values the client's
// connection ends up with. A value that is not positive (keepalives or the user timeout turned
// off, or the system's default) is left to the server's own default.
std::string AddKeepalives(std::vector<Attribute>& attrs)
{
    std::string options = SourceValue(attrs, "pqopt");
    const std::pair<const char*, std::string> ours[] = {
        {"keepalives_count", std::to_string(kKeepaliveCount)},
        {"tcp_user_timeout", std::to_string(kUnacknowledgedMs)},
    };
    for (const auto& [key, value] : ours) {
        if (OptionValue(options, key))
            continue;
        options += (options.empty() ? "" : " ") + std::string(key) + "=" + value;
    }
    if (Attribute* a = FindAttribute(attrs, "pqopt"))
        a->value = "{" + options + "}";
    else
        attrs.push_back({"pqopt", "{" + options + "}"});
    // The driver's own names for idle and interval, unless its options already set them (the
    // driver refuses both at once).
    const struct {
        const char* key;
        const char* option;
        const char* server;
        int seconds;
    } named[] = {{"KeepaliveTime", "keepalives_idle", "tcp_keepalives_idle", kKeepaliveIdle},
                 {"KeepaliveInterval", "keepalives_interval", "tcp_keepalives_interval", kKeepaliveInterval}};
    std::vector<std::pair<const char*, long>> server;
    const bool keepalives = BoundValue(OptionValue(options, "keepalives").value_or(""), 1) != 0;
    for (const auto& n : named) {
        const std::string own = SourceValue(attrs, n.key);
        const std::optional<std::string> option = OptionValue(options, n.option);
        if (own.empty() && !option)
            attrs.push_back({n.key, std::to_string(n.seconds)});
        if (keepalives)
            server.emplace_back(n.server, BoundValue(option ? *option : own, n.seconds));
    }
    if (keepalives)
        server.emplace_back("tcp_keepalives_count", BoundValue(*OptionValue(options, "keepalives_count"), 0));
    server.emplace_back("tcp_user_timeout", BoundValue(*OptionValue(options, "tcp_user_timeout"), 0));
    std::string values;
    for (const auto& [name, value] : server)
        if (value > 0)
            values += std::string(values.empty() ? "" : ", ") + "('" + name + "', '" + std::to_string(value) + "')";
    return values.empty() ? std::string() : kPathSetting + values + ") " + kPathSettingEnd;
}

// Adds what the driver needs (see Database.h).
// SQLite's "database is locked" (SQLITE_BUSY, 5) and "database table is locked" (SQLITE_LOCKED,
// 6) mean that another program holds the database: the text says so first, then the driver's.
// SQLite: how long the connection's statements wait from now on for another program's lock.
void SetLockWaitNow(CDatabase& database, DWORD ms)
{
    try {
        database.ExecuteSQL(("PRAGMA busy_timeout = " + std::to_string(ms)).c_str());
    } catch (CDBException&) {
        // The wait stays as it was.
    }
}

bool MetAnotherProgramsLock(const CDBException& e)
{
    return e.m_strStateNativeOrigin.Find("Native:5,") >= 0 || e.m_strStateNativeOrigin.Find("Native:6,") >= 0;
}

void NameTheLockHolder(CDBException& e, DWORD waitMs)
{
    if (!MetAnotherProgramsLock(e))
        return;
    CString seconds;
    if (waitMs % 1000 == 0)
        seconds.Format("%u second%s", static_cast<unsigned>(waitMs / 1000), waitMs == 1000 ? "" : "s");
    else
        seconds.Format("%g seconds", waitMs / 1000.0);
    CString text;
    text.Format(AFX_SQL_DATABASE_IN_USE, seconds.GetString());
    e.m_strError = text + "\n" + e.m_strError;
}

// The milliseconds a SQLite connection of this complete connect text waits for a lock: its
// Timeout, or the data source's (CompleteConnect adds one when neither has it).
DWORD LockWaitOf(const std::string& connect)
{
    std::vector<Attribute> attrs = ParseConnect(connect);
    const long ms = std::strtol(SourceValue(attrs, "Timeout").c_str(), nullptr, 10);
    return ms > 0 ? static_cast<DWORD>(ms) : 0;
}

std::string CompleteConnect(const std::string& connect, DriverKind kind, DWORD busyTimeout)
{
    std::vector<Attribute> attrs = ParseConnect(connect);
    if (kind == DriverKind::postgres) {
        // Both options are forced: a DSN that says 0 would corrupt binaries or buffer results.
        for (const char* key : {"ByteaAsLongVarBinary", "UseDeclareFetch"}) {
            if (Attribute* a = FindAttribute(attrs, key))
                a->value = "1";
            else
                attrs.push_back({key, "1"});
        }
        // Statement-level rollback on errors: a statement that fails inside a transaction undoes
        // itself only. The batched inserts' fallback to single rows and the look-ups' fallback
        // to the driver's statement go on in the same transaction after such a failure; a
        // data source set to roll back the whole transaction would silently drop the rows sent
        // before it.
        if (Attribute* a = FindAttribute(attrs, "Protocol"))
            a->value = "7.4-2";
        else
            attrs.push_back({"Protocol", "7.4-2"});
        const std::string pathSetting = AddKeepalives(attrs);
        Attribute* settings = FindAttribute(attrs, "ConnSettings");
        std::string value = settings ? Unbrace(settings->value) : std::string();
        // The connect text's ConnSettings replaces the data source's: keep those too.
        Attribute* dsn = FindAttribute(attrs, "DSN");
        if (settings == nullptr && dsn != nullptr)
            value = ProfileString(Unbrace(dsn->value).c_str(), "ConnSettings", "odbc.ini");
        // Ours are added at the end, so that nothing in the data source's settings undoes them
        // (CheckLiteralRules reads the literal rule back after connecting). The server's side of
        // the bound is this connection's: one set for another connection's is replaced.
        for (size_t at = value.find(kPathSetting); at != std::string::npos; at = value.find(kPathSetting)) {
            const size_t end = value.find(kPathSettingEnd, at);
            value.erase(at, end == std::string::npos ? std::string::npos : end + sizeof kPathSettingEnd - 1 - at);
        }
        for (const std::string& setting : {std::string(kEncodingSetting), std::string(kLiteralSetting), pathSetting}) {
            if (setting.empty() || value.find(setting) != std::string::npos)
                continue;
            if (!value.empty() && value.back() != ';')
                value += ";";
            value += setting;
        }
        if (settings)
            settings->value = "{" + value + "}";
        else
            attrs.push_back({"ConnSettings", "{" + value + "}"});
    } else if (kind == DriverKind::sqlite) {
        // SQLite has no log-in, and its driver reads attribute values up to the next ";" without
        // regard to braces: a user ID or password is dropped, so that nothing in it is read as
        // another attribute.
        attrs.erase(std::remove_if(attrs.begin(), attrs.end(),
                                   [](const Attribute& a) {
                                       std::string key = UpperAscii(a.key);
                                       return key == "UID" || key == "PWD";
                                   }),
                    attrs.end());
        // Without a Timeout of its own, the driver waits 100 seconds for each statement that meets
        // another program's lock: the wait is bounded to the connection's busy timeout instead.
        if (SourceValue(attrs, "Timeout").empty())
            attrs.push_back({"Timeout", std::to_string(busyTimeout * 1000)});
        if (Attribute* a = FindAttribute(attrs, "StepAPI"))
            a->value = "1";
        else
            attrs.push_back({"StepAPI", "1"});
        std::string ext = AfxGetSqliteExtensionPath().str();
        Attribute* load = FindAttribute(attrs, "LoadExt");
        if (load == nullptr)
            attrs.push_back({"LoadExt", ext});
        else if (load->value.find(ext) == std::string::npos)
            load->value = (load->value.empty() ? "" : load->value + ",") + ext;
    }
    return JoinConnect(attrs);
}

std::string StripPassword(const std::string& connect)
{
    std::vector<Attribute> attrs = ParseConnect(connect);
    attrs.erase(std::remove_if(attrs.begin(), attrs.end(),
                               [](const Attribute& a) {
                                   std::string k = UpperAscii(a.key);
                                   return k == "PWD" || k == "PASSWORD";
                               }),
                attrs.end());
    return JoinConnect(attrs);
}

std::string InfoText(SQLHDBC hdbc, SQLUSMALLINT info)
{
    char buffer[512] = "";
    SQLSMALLINT length = 0;
    SQLRETURN r = SQLGetInfo(hdbc, info, buffer, sizeof buffer, &length);
    return SQL_SUCCEEDED(r) ? std::string(buffer) : std::string();
}

int InfoShort(SQLHDBC hdbc, SQLUSMALLINT info, int fallback)
{
    SQLUSMALLINT value = 0;
    SQLRETURN r = SQLGetInfo(hdbc, info, &value, sizeof value, nullptr);
    return SQL_SUCCEEDED(r) ? value : fallback;
}

// Statement handles that a cancel is being sent on (CDatabase::Cancel), of every connection,
// and those of them whose statement ended and freed them meanwhile: a cancel request may wait on
// the network for long, and neither the statement's end nor its handle's free waits for it; the
// handle is freed once the last cancel on it returns.
struct CancelsInFlight {
    std::mutex mutex;
    std::vector<SQLHSTMT> cancelling;   // once per cancel
    std::vector<SQLHSTMT> freeAfter;
};

CancelsInFlight& Cancels()
{
    static CancelsInFlight cancels;
    return cancels;
}

} // namespace

namespace odbc_internal {

void ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, bool utf8, CString& error,
                     CString& stateNativeOrigin)
{
    for (SQLSMALLINT record = 1;; ++record) {
        SQLCHAR state[8] = "";
        SQLINTEGER native = 0;
        SQLCHAR message[2048] = "";
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetDiagRec(handleType, handle, record, state, &native, message,
                                    sizeof message, &length);
        if (!SQL_SUCCEEDED(r))
            break;
        std::string text(reinterpret_cast<char*>(message));
        std::string origin;
        while (!text.empty() && text[0] == '[') {
            size_t close = text.find(']');
            if (close == std::string::npos)
                break;
            origin += text.substr(0, close + 1);
            text.erase(0, close + 1);
        }
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        // psqlODBC ends the server's message with ";" before a line of its own: a message that
        // ends in ";" itself is not given a second one.
        for (size_t at = text.find(";;\n"); at != std::string::npos; at = text.find(";;\n", at + 1))
            text.erase(at + 1, 1);
        if (utf8)
            text = Cp1252FromUtf8(text);
        if (!error.IsEmpty())
            error += "\n";
        error += CString(text);
        if (!stateNativeOrigin.IsEmpty())
            stateNativeOrigin += "\n";
        stateNativeOrigin += CString(AfxFormatC("State:%s,Native:%ld,Origin:%s", reinterpret_cast<char*>(state),
                                                static_cast<long>(native), origin.c_str()));
    }
}

void CStatement::Allocate(CDatabase& db)
{
    const SQLRETURN r = TryAllocate(db);
    if (!SQL_SUCCEEDED(r))
        db.ThrowDBException(r);
}

SQLRETURN CStatement::TryAllocate(CDatabase& db)
{
    Free();
    const SQLRETURN r = SQLAllocHandle(SQL_HANDLE_STMT, db.m_hdbc, &m_hstmt);
    if (!SQL_SUCCEEDED(r)) {
        m_hstmt = nullptr;
        return r;
    }
    if (db.GetQueryTimeout() != 0)
        SQLSetStmtAttr(m_hstmt, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(db.GetQueryTimeout())), 0);
    return r;
}

void CStatement::Free()
{
    if (m_hstmt == nullptr)
        return;
    const SQLHSTMT h = m_hstmt;
    m_hstmt = nullptr;
    {
        CancelsInFlight& c = Cancels();
        std::lock_guard lock(c.mutex);
        if (std::find(c.cancelling.begin(), c.cancelling.end(), h) != c.cancelling.end()) {
            c.freeAfter.push_back(h);   // freed by the cancel once it returns
            return;
        }
    }
    SQLFreeHandle(SQL_HANDLE_STMT, h);
}

} // namespace odbc_internal

using namespace odbc_internal;

void AfxThrowDBException(RETCODE retCode, CDatabase* database, HSTMT hstmt)
{
    CDBException e(retCode);
    bool utf8 = database != nullptr && database->GetDialect().TextIsUtf8();
    if (hstmt != nullptr)
        ReadDiagnostics(SQL_HANDLE_STMT, hstmt, utf8, e.m_strError, e.m_strStateNativeOrigin);
    else if (database != nullptr && database->m_hdbc != nullptr)
        ReadDiagnostics(SQL_HANDLE_DBC, database->m_hdbc, utf8, e.m_strError, e.m_strStateNativeOrigin);
    if (e.m_strError.IsEmpty())
        e.m_strError.Format("The database call failed (return code %d).", static_cast<int>(retCode));
    if (database != nullptr && database->GetDialect().GetDbms() == CSqlDialect::dbmsSQLite)
        NameTheLockHolder(e, database->GetLockWait());
    throw e;
}

void AfxThrowEnvironmentException(RETCODE retCode, HENV env)
{
    CDBException e(retCode);
    if (env != nullptr)
        ReadDiagnostics(SQL_HANDLE_ENV, env, false, e.m_strError, e.m_strStateNativeOrigin);
    if (e.m_strError.IsEmpty())
        e.m_strError = "The list of ODBC data sources could not be read.";
    throw e;
}

void AfxThrowDBException(RETCODE retCode, const char* text)
{
    CDBException e(retCode);
    e.m_strError = text;
    throw e;
}

HENV AfxGetODBCEnvironment()
{
    static HENV env = [] {
        HENV h = nullptr;
        if (AfxSqlAllocEnv(&h) != SQL_SUCCESS)
            AfxThrowMemoryException();
        return h;
    }();
    return env;
}

RETCODE AfxSqlAllocEnv(HENV* env)
{
    SQLHENV h = nullptr;
    SQLRETURN r = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h);
    if (!SQL_SUCCEEDED(r))
        return SQL_ERROR;
    SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    *env = h;
    return SQL_SUCCESS;
}

void AfxSqlFreeEnv(HENV env)
{
    if (env != nullptr)
        SQLFreeHandle(SQL_HANDLE_ENV, env);
}

RETCODE AfxSqlDataSources(HENV env, UWORD direction, char* dsn, SWORD dsnSize, char* description,
                          SWORD descriptionSize)
{
    SQLSMALLINT dsnLength = 0, descriptionLength = 0;
    return SQLDataSources(env, direction, reinterpret_cast<SQLCHAR*>(dsn), dsnSize, &dsnLength,
                          reinterpret_cast<SQLCHAR*>(description), descriptionSize, &descriptionLength);
}

CString AfxGetDataSourceDescription(const char* dsn)
{
    return AfxGetDataSourceAttribute(dsn, "Description");
}

CString AfxGetDataSourceAttribute(const char* dsn, const char* key)
{
    return CString(ProfileString(dsn, key, "odbc.ini"));
}

BOOL AfxDataSourceTakesLogIn(const char* dsn)
{
    return ClassifyDriverEntry(ProfileString(dsn, "Driver", "odbc.ini")) != DriverKind::sqlite;
}

CString AfxGetSqliteExtensionPath()
{
    const char* fromEnv = std::getenv("XFER_SQLITE_EXTENSION");
    if (fromEnv != nullptr && *fromEnv == '/' && access(fromEnv, R_OK) == 0)
        return CString(fromEnv);
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string dir(exe, static_cast<size_t>(n));
        dir.erase(dir.rfind('/') + 1);
        std::string candidate = dir + "libxfersql.so";
        if (access(candidate.c_str(), R_OK) == 0)
            return CString(candidate);
    }
    return CString(XFER_SQLITE_EXTENSION_PATH);
}

CDatabase::CDatabase() = default;

CDatabase::~CDatabase()
{
    try {
        Close();
    } catch (...) {
    }
}

BOOL CDatabase::Check(RETCODE retCode) const
{
    return retCode == SQL_SUCCESS || retCode == SQL_SUCCESS_WITH_INFO || retCode == SQL_NO_DATA;
}

void CDatabase::ThrowDBException(RETCODE retCode, HSTMT hstmt)
{
    AfxThrowDBException(retCode, this, hstmt);
}

BOOL CDatabase::Open(const char* dsn, BOOL exclusive, BOOL readOnly, const char* connect,
                     BOOL useCursorLib)
{
    (void)exclusive;
    std::string text = connect ? connect : "";
    if (UpperAscii(text.substr(0, 5)) == "ODBC;")
        text.erase(0, 5);
    else if (UpperAscii(text) == "ODBC")
        text.clear();
    if (dsn != nullptr && *dsn != '\0') {
        std::vector<Attribute> attrs = ParseConnect(text);
        if (FindAttribute(attrs, "DSN") == nullptr) {
            if (!text.empty() && text.back() != ';')
                text += ";";
            text += std::string("DSN=") + dsn + ";";
        }
    }
    m_bUseCursorLib = useCursorLib;
    return Connect(CString(text), readOnly);
}

BOOL CDatabase::OpenEx(const char* connect, DWORD options)
{
    return Open(nullptr, (options & openExclusive) != 0, (options & openReadOnly) != 0,
                connect, (options & useCursorLib) != 0);
}

BOOL CDatabase::Connect(const CString& connect, BOOL readOnly)
{
    Close();
    std::vector<Attribute> attrs = ParseConnect(connect.str());
    DriverKind kind = DriverOfConnect(attrs);
    if (Attribute* dsnAttr = FindAttribute(attrs, "DSN"))
        m_strDSN = CString(Unbrace(dsnAttr->value));
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string full = CompleteConnect(connect.str(), kind, m_dwBusyTimeout);
        m_dwLockWait = kind == DriverKind::sqlite ? LockWaitOf(full) : 0;
        SQLHDBC hdbc = nullptr;
        SQLRETURN r = SQLAllocHandle(SQL_HANDLE_DBC, AfxGetODBCEnvironment(), &hdbc);
        if (!SQL_SUCCEEDED(r))
            AfxThrowMemoryException();
        m_hdbc = hdbc;
        SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_dwLoginTimeout)), 0);
        if (readOnly)
            SQLSetConnectAttr(hdbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
        SQLCHAR out[4096] = "";
        SQLSMALLINT outLength = 0;
        r = SQLDriverConnect(hdbc, nullptr, reinterpret_cast<SQLCHAR*>(full.data()), SQL_NTS, out,
                             sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
        if (r == SQL_NO_DATA) {      // a log-in dialog was cancelled
            SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
            m_hdbc = nullptr;
            return FALSE;
        }
        if (!SQL_SUCCEEDED(r)) {
            CDBException e(r);
            ReadDiagnostics(SQL_HANDLE_DBC, hdbc, false, e.m_strError, e.m_strStateNativeOrigin);
            if (e.m_strError.IsEmpty())
                e.m_strError = "The connection to the data source failed.";
            SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
            m_hdbc = nullptr;
            throw e;
        }
        m_strConnect = CString(reinterpret_cast<char*>(out));
        DriverKind actual = ClassifyDriver(InfoText(hdbc, SQL_DRIVER_NAME));
        if (actual != kind && actual != DriverKind::other && attempt == 0) {
            // The driver was not recognisable from the connect text: connect again with its options.
            Disconnect();
            kind = actual;
            continue;
        }
        break;
    }
    m_bReadOnly = readOnly;
    ReadInfo();
    CheckDialect();
    if (m_dialect.GetDbms() == CSqlDialect::dbmsSQLite) {
        CheckExtension();
        SetLockWaitNow(*this, m_dwLockWait);   // SQLite's own wait, which BeginTrans sets and restores
    }
    m_planRule.clear();
    if (m_dialect.GetDbms() == CSqlDialect::dbmsPostgreSQL) {
        CheckLiteralRules();
        QueryValue(kPlanProbe, m_planRule);   // left empty where the server has no such setting
        // The session's encoding as kEncodingSetting chose it, set again: the driver may have
        // changed it after the connect text's settings (on SQL_ASCII).
        CheckSessionEncoding();
    }
    m_strOpenedWith = connect;
    return TRUE;
}

BOOL CDatabase::IsLost(const CDBException* e) const
{
    if (!IsOpen())
        return TRUE;
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (SQL_SUCCEEDED(SQLGetConnectAttr(m_hdbc, SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr)) &&
        dead == SQL_CD_TRUE)
        return TRUE;
    if (e == nullptr)
        return FALSE;
    // One line "State:<SQLSTATE>,Native:...,Origin:..." per diagnostic record.
    std::string_view records(e->m_strStateNativeOrigin.str());
    while (!records.empty()) {
        const size_t end = std::min(records.find('\n'), records.size());
        const std::string_view line = records.substr(0, end);
        records.remove_prefix(std::min(end + 1, records.size()));
        if (line.substr(0, 6) != "State:")
            continue;
        const std::string_view state = line.substr(6, 5);
        if (state.substr(0, 2) == "08" || (state.substr(0, 4) == "57P0" && state.size() == 5 && state[4] >= '1' && state[4] <= '5'))
            return TRUE;
    }
    return FALSE;
}

BOOL CDatabase::OpenSameSource(const CDatabase& source)
{
    if (&source == this)
        return FALSE;
    return OpenSameSource(source.GetSource());
}

CDatabaseSource CDatabase::GetSource() const
{
    CDatabaseSource source;
    if (!IsOpen())
        return source;
    source.m_strOpenedWith = m_strOpenedWith;
    source.m_strDBMSName = m_strDBMSName;
    source.m_strDatabaseName = GetDatabaseName();
    source.m_nDbms = m_dialect.GetDbms();
    source.m_dwLoginTimeout = m_dwLoginTimeout;
    source.m_dwBusyTimeout = m_dwBusyTimeout;
    source.m_dwQueryTimeout = m_dwQueryTimeout;
    source.m_bUseCursorLib = m_bUseCursorLib;
    source.m_bReadOnly = m_bReadOnly;
    return source;
}

BOOL CDatabase::OpenSameSource(const CDatabaseSource& source)
{
    Close();
    if (!source.IsValid())
        return FALSE;
    if (source.m_nDbms == CSqlDialect::dbmsSQLite) {
        // A database in memory, or the temporary one of an empty name, is the connection's own.
        std::vector<Attribute> attrs = ParseConnect(source.m_strOpenedWith.str());
        std::string file;
        if (Attribute* database = FindAttribute(attrs, "Database"))
            file = Unbrace(database->value);
        else if (Attribute* dsn = FindAttribute(attrs, "DSN"))
            file = ProfileString(Unbrace(dsn->value).c_str(), "Database", "odbc.ini");
        if (file.empty() || file == ":memory:" || file.find("mode=memory") != std::string::npos)
            return FALSE;
    }
    m_dwLoginTimeout = source.m_dwLoginTimeout;
    m_dwBusyTimeout = source.m_dwBusyTimeout;
    m_dwQueryTimeout = source.m_dwQueryTimeout;
    m_bUseCursorLib = source.m_bUseCursorLib;
    try {
        Connect(source.m_strOpenedWith, source.m_bReadOnly);
    } catch (CException&) {
        Close();
        return FALSE;
    }
    if (m_strDBMSName != source.m_strDBMSName || GetDatabaseName() != source.m_strDatabaseName) {
        Close();
        return FALSE;
    }
    return TRUE;
}

// Nothing to do where the rule is already that one, or where there is no such setting (SQLite,
// PostgreSQL before 12: the connection opened without reading one).
void CDatabase::PlanForAnyValues(bool on)
{
    if (m_planRule.empty() || m_planRule == kAnyValues)
        return;
    const std::string sql = kPlanSetting + (on ? std::string(kAnyValues) : m_planRule);
    CStatement st;
    const SQLRETURN r = ExecuteDirect(sql.c_str(), st);
    if (!SQL_SUCCEEDED(r))
        ThrowDBException(r, st.Get());
}

void CDatabase::CheckDialect()
{
    CString message = AfxSqlCheckDbms(m_strDBMSName);
    if (message.IsEmpty())
        return;
    Disconnect();
    m_strDBMSName.Empty();
    m_dialect = CSqlDialect();
    AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL, message);
}

bool CDatabase::QueryValue(const char* sql, std::string& value)
{
    SettleReadAhead();
    CStatement st;
    SQLRETURN r = ExecuteDirect(sql, st);
    if (!st)
        ThrowDBException(r);   // no handle: the connection itself failed
    if (SQL_SUCCEEDED(r))
        r = SQLFetch(st.Get());
    char buffer[64] = "";
    SQLLEN length = 0;
    if (SQL_SUCCEEDED(r))
        r = SQLGetData(st.Get(), 1, SQL_C_CHAR, buffer, sizeof buffer, &length);
    if (!SQL_SUCCEEDED(r) || length == SQL_NULL_DATA)
        return false;
    value = buffer;
    return true;
}

size_t CDatabase::FindByteStoredOtherwise(std::string_view text) const
{
    return text.find('\0');
}

void CDatabase::KeepColumnTypes(bool keep)
{
    m_bKeepColumnTypes = keep && m_dialect.GetDbms() == CSqlDialect::dbmsPostgreSQL;
    m_bColumnTypesRead = false;
    m_columnTypes.clear();
}

const CDatabase::ColumnTypes* CDatabase::FindColumnTypes(const std::string& table)
{
    if (!m_bKeepColumnTypes || m_hdbc == nullptr)
        return nullptr;
    if (!m_bColumnTypesRead) {
        m_bColumnTypesRead = true;
        SettleReadAhead();
        CStatement st;
        SQLRETURN r = ExecuteDirect(kColumnTypesQuery, st);
        if (SQL_SUCCEEDED(r))
            r = SQLFetch(st.Get());
        // The list in pieces: its length is known only once read.
        std::string list;
        std::vector<char> piece(16 * 1024);
        while (SQL_SUCCEEDED(r)) {
            SQLLEN length = 0;
            r = SQLGetData(st.Get(), 1, SQL_C_CHAR, piece.data(), static_cast<SQLLEN>(piece.size()), &length);
            if (!SQL_SUCCEEDED(r) || length == SQL_NULL_DATA)
                break;
            const size_t got = length == SQL_NO_TOTAL || static_cast<size_t>(length) >= piece.size()
                                   ? piece.size() - 1 : static_cast<size_t>(length);
            list.append(piece.data(), got);
            if (r == SQL_SUCCESS)
                break;
        }
        if (r != SQL_SUCCESS && r != SQL_NO_DATA)
            list.clear();   // not read whole: every table is looked up as not listed
        for (size_t at = 0; at < list.size();) {
            size_t end = list.find('\n', at);
            if (end == std::string::npos)
                end = list.size();
            const std::string line = list.substr(at, end - at);
            at = end + 1;
            const size_t first = line.find(' ');
            const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
            if (second == std::string::npos || line.find(' ', second + 1) != std::string::npos)
                continue;
            m_columnTypes[line.substr(0, first)][line.substr(first + 1, second - first - 1)] = line.substr(second + 1);
        }
    }
    const auto found = m_columnTypes.find(table);
    return found == m_columnTypes.end() ? nullptr : &found->second;
}

void CDatabase::StoreWrite()
{
    if (m_bInTransaction || !m_ownCursors.transaction)
        return;
    std::lock_guard<std::mutex> lock(m_ownCursors.mutex);
    if (m_ownCursors.transaction)
        EndCursorsTransaction("COMMIT");
}

void CDatabase::EndCursorsTransaction(const char* how)
{
    m_ownCursors.transaction = false;
    CStatement st;
    ExecuteDirect(how, st);
}

RETCODE CDatabase::ExecuteDirect(const char* sql, CStatement& st)
{
    const SQLRETURN r = st.TryAllocate(*this);
    if (!SQL_SUCCEEDED(r))
        return r;
    return SQLExecDirect(st.Get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS);
}

void CDatabase::CheckSessionEncoding()
{
    std::string encoding, client;
    QueryValue(kServerEncodingProbe, encoding);
    const bool keepsBytes = encoding == "WIN1252" || encoding == "SQL_ASCII";
    {
        // Freed here: a refusal below closes the connection its handle belongs to.
        CStatement st;
        ExecuteDirect(keepsBytes ? kBytesSetting : kUtf8Setting, st);
    }
    QueryValue(kClientEncodingProbe, client);
    if (client == (keepsBytes ? "WIN1252" : "UTF8")) {
        m_dialect.SetTextUtf8(!keepsBytes);
        return;
    }
    // Texts would otherwise be converted by rules the program does not know.
    Close();
    AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL,
                        CString(("The database's encoding " + (encoding.empty() ? std::string("(unknown)") : encoding) +
                                 " could not be read as " + (keepsBytes ? "WIN1252" : "UTF8") +
                                 " (the session reads \"" + client + "\"). The connection was closed.")
                                    .c_str()));
}

void CDatabase::CheckLiteralRules()
{
    std::string value;
    QueryValue(kLiteralProbe, value);
    if (value == "on")
        return;
    Close();
    AfxThrowDBException(AFX_SQL_ERROR_CONNECT_FAIL,
                        CString("The database reads a backslash in a text literal as an escape "
                                "(standard_conforming_strings is \"" + value + "\"), and the connection "
                                "could not change that. It was closed: a text from an export file "
                                "could otherwise change what a statement does."));
}

void CDatabase::ReadInfo()
{
    m_strDBMSName = CString(InfoText(m_hdbc, SQL_DBMS_NAME));
    m_dialect = CSqlDialect(m_strDBMSName);
    m_strDatabaseName = CString(InfoText(m_hdbc, SQL_DATABASE_NAME));
    m_bTransactions = InfoShort(m_hdbc, SQL_TXN_CAPABLE, SQL_TC_NONE) != SQL_TC_NONE;
    m_nCommitBehavior = InfoShort(m_hdbc, SQL_CURSOR_COMMIT_BEHAVIOR, SQL_CB_PRESERVE);
    m_nRollbackBehavior = InfoShort(m_hdbc, SQL_CURSOR_ROLLBACK_BEHAVIOR, SQL_CB_PRESERVE);
    if (InfoText(m_hdbc, SQL_DATA_SOURCE_READ_ONLY) == "Y")
        m_bReadOnly = TRUE;
}

void CDatabase::CheckExtension()
{
    CStatement st;
    st.Allocate(*this);
    SQLRETURN r = SQLExecDirect(st.Get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(kExtensionProbe)), SQL_NTS);
    if (SQL_SUCCEEDED(r))
        return;
    CDBException e(AFX_SQL_ERROR_CONNECT_FAIL);
    CString driverText;
    ReadDiagnostics(SQL_HANDLE_STMT, st.Get(), true, driverText, e.m_strStateNativeOrigin);
    e.m_strError = "The SQL functions for SQLite (" + AfxGetSqliteExtensionPath() +
                   ") did not load: " + driverText;
    // The probe is the connection's first statement: another program's lock stops it first.
    CDBException busy(e);
    busy.m_strError = driverText;
    NameTheLockHolder(busy, m_dwLockWait);
    if (busy.m_strError != driverText)
        e.m_strError = busy.m_strError;
    st.Free();
    Disconnect();
    throw e;
}

LONGLONG CDatabase::SetReadMap(LONGLONG bytes)
{
    if (!IsOpen() || m_dialect.GetDbms() != CSqlDialect::dbmsSQLite)
        return -1;
    std::string before;
    if (!QueryValue("PRAGMA mmap_size", before))
        return -1;
    const std::string set = "PRAGMA mmap_size = " + std::to_string(bytes);
    std::string after;
    if (!QueryValue(set.c_str(), after))
        return -1;
    return std::strtoll(before.c_str(), nullptr, 10);
}

void CDatabase::Disconnect()
{
    if (m_hdbc == nullptr)
        return;
    SQLDisconnect(m_hdbc);
    SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
    m_hdbc = nullptr;
    KeepColumnTypes(false);
    std::lock_guard<std::mutex> lock(m_ownCursors.mutex);
    m_ownCursors.open = 0;
    m_ownCursors.transaction = false;
}

void CDatabase::Close()
{
    if (m_hdbc == nullptr)
        return;
    DiscardInserts();
    std::vector<CRecordset*> sets = m_recordsets;
    for (CRecordset* set : sets)
        set->Close();
    m_recordsets.clear();
    if (m_bInTransaction) {
        try {
            Rollback();
        } catch (CDBException&) {
        }
    }
    Disconnect();
    m_strDBMSName.Empty();
    m_strDatabaseName.Empty();
    m_strConnect.Empty();
    m_strOpenedWith.Empty();
    m_dialect = CSqlDialect();
    m_bInTransaction = FALSE;
    m_bTransactions = FALSE;
}

CString CDatabase::GetConnect() const
{
    if (!IsOpen())
        return CString();
    return "ODBC;" + CString(StripPassword(m_strConnect.str()));
}

CString CDatabase::GetDatabaseName() const
{
    return m_strDatabaseName.IsEmpty() ? m_strDSN : m_strDatabaseName;
}

void CDatabase::ExecuteSQL(const char* sql, const std::vector<CString>* dateColumns)
{
    if (!IsOpen())
        AfxThrowDBException(AFX_SQL_ERROR, "The database is not open.");
    FlushInserts();
    // The statement may change a table: the column types kept are read again when next asked for.
    m_bColumnTypesRead = false;
    m_columnTypes.clear();
    CStatement st;
    st.Allocate(*this);
    std::string text = ToDriverText(*this, m_dialect.Rewrite(sql, nullptr, dateColumns).str());
    SQLRETURN r;
    {
        CRunning running(*this, st.Get());
        r = SQLExecDirect(st.Get(), reinterpret_cast<SQLCHAR*>(text.data()), static_cast<SQLINTEGER>(text.size()));
        while (Check(r) && r != SQL_NO_DATA && SQL_SUCCEEDED(r = SQLMoreResults(st.Get()))) {
        }
    }
    if (!Check(r)) {
        try {
            ThrowDBException(r, st.Get());
        } catch (CDBException& e) {
            NameRefusedLiteral(e, sql, CString(), m_dialect.BackslashEscapes());
            throw;
        }
    }
    StoreWrite();
}

void CDatabase::SetRunning(HSTMT hstmt)
{
    std::lock_guard lock(m_runningMutex);
    m_hRunning = hstmt;
}

// The request is sent with no lock held: the statement ends, and its handle is freed, whatever
// the request is doing meanwhile (see CancelsInFlight).
void CDatabase::Cancel()
{
    SQLHSTMT h = nullptr;
    CancelsInFlight& c = Cancels();
    {
        std::lock_guard lock(m_runningMutex);
        if (m_hRunning == nullptr)
            return;
        h = m_hRunning;
        std::lock_guard inFlight(c.mutex);
        c.cancelling.push_back(h);
    }
    SQLCancel(h);
    bool free = false;
    {
        std::lock_guard inFlight(c.mutex);
        c.cancelling.erase(std::find(c.cancelling.begin(), c.cancelling.end(), h));
        const auto freed = std::find(c.freeAfter.begin(), c.freeAfter.end(), h);
        if (freed != c.freeAfter.end() && std::find(c.cancelling.begin(), c.cancelling.end(), h) == c.cancelling.end()) {
            c.freeAfter.erase(freed);
            free = true;
        }
    }
    if (free)
        SQLFreeHandle(SQL_HANDLE_STMT, h);
}

BOOL CDatabase::BeginTrans()
{
    if (!CanTransact() || m_bInTransaction)
        return FALSE;
    SettleReadAhead();
    if (m_dialect.GetDbms() == CSqlDialect::dbmsSQLite) {
        // The write lock is taken now: a wait for another program's lock happens here, at the
        // start, and not in the middle of the transaction's work. The driver runs a statement
        // that met the lock a second time, waiting the whole time again; so the lock is asked
        // for without a wait, every 20 ms, until the lock wait is over.
        SetLockWaitNow(*this, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_dwLockWait);
        for (;;) {
            try {
                ExecuteSQL("BEGIN IMMEDIATE");
                break;
            } catch (CDBException& e) {
                const auto now = std::chrono::steady_clock::now();
                if (!MetAnotherProgramsLock(e) || now >= deadline) {
                    SetLockWaitNow(*this, m_dwLockWait);
                    throw;
                }
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    deadline - now, std::chrono::milliseconds(20)));
            }
        }
        SetLockWaitNow(*this, m_dwLockWait);
    } else {
        // The driver commits a transaction open (the sets' cursors', on PostgreSQL) first.
        std::lock_guard<std::mutex> lock(m_ownCursors.mutex);
        SQLRETURN r = SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT,
                                        reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        if (!Check(r))
            ThrowDBException(r);
        m_ownCursors.transaction = false;
    }
    m_bInTransaction = TRUE;
    return TRUE;
}

void CDatabase::EndTransaction(bool commit)
{
    if (m_dialect.GetDbms() == CSqlDialect::dbmsSQLite) {
        try {
            ExecuteSQL(commit ? "COMMIT" : "ROLLBACK");
        } catch (CDBException& e) {
            // SQLite may already have rolled the transaction back after a severe error.
            if (commit || e.m_strError.Find("no transaction is active") < 0)
                throw;
        }
    } else {
        SQLRETURN r = SQLEndTran(SQL_HANDLE_DBC, m_hdbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
        if (!Check(r))
            ThrowDBException(r);
        SQLSetConnectAttr(m_hdbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    m_bInTransaction = FALSE;
    int behavior = commit ? m_nCommitBehavior : m_nRollbackBehavior;
    if (behavior != SQL_CB_PRESERVE)
        ++m_nCursorGeneration;
    if (behavior == SQL_CB_DELETE)
        ++m_nStatementGeneration;
}

BOOL CDatabase::CommitTrans()
{
    if (!CanTransact() || !m_bInTransaction)
        return FALSE;
    FlushInserts();
    EndTransaction(true);
    return TRUE;
}

BOOL CDatabase::Rollback()
{
    DiscardInserts();
    if (!CanTransact() || !m_bInTransaction)
        return FALSE;
    EndTransaction(false);
    return TRUE;
}

void CDatabase::RegisterRecordset(CRecordset* set)
{
    if (std::find(m_recordsets.begin(), m_recordsets.end(), set) == m_recordsets.end())
        m_recordsets.push_back(set);
}

void CDatabase::FlushInserts()
{
    SettleReadAhead();
    std::vector<CRecordset*> sets = m_recordsets;
    for (CRecordset* set : sets)
        set->FlushInserts();
}

void CDatabase::WaitForSentInserts()
{
    SettleReadAhead();
    for (CRecordset* set : m_recordsets)
        set->WaitForSentInserts();
}

void CDatabase::DiscardInserts()
{
    SettleReadAhead();
    for (CRecordset* set : m_recordsets)
        set->DiscardInserts();
}

void CDatabase::SettleReadAhead(const CRecordset* except)
{
    if (m_pReadingAhead == nullptr || m_pReadingAhead == except)
        return;
    m_pReadingAhead->WaitForReadAhead();
}

void CDatabase::UnregisterRecordset(CRecordset* set)
{
    if (m_pReadingAhead == set)
        SettleReadAhead();
    m_recordsets.erase(std::remove(m_recordsets.begin(), m_recordsets.end(), set), m_recordsets.end());
}
