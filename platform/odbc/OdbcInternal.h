// Private to platform/odbc: helpers shared by the connection and the record sets (diagnostics,
// text conversion at the edge, statement handles).
#pragma once

#include "platform/odbc/Database.h"
#include "platform/odbc/OdbcApi.h"
#include "platform/odbc/TextException.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace odbc_internal {

// The diagnostic records of a handle as CDBException texts.
void ReadDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, bool utf8, CString& error,
                     CString& stateNativeOrigin);
// Texts at the edge (DriverText.cpp). The text as the driver takes it: UTF-8 where the
// connection's texts are (CSqlDialect::TextIsUtf8), the bytes themselves elsewhere.
std::string ToDriverText(const CDatabase& db, const char* text);
std::string ToDriverText(const CDatabase& db, std::string_view text);
// The same into `out`, reusing its buffer.
void ToDriverText(const CDatabase& db, std::string_view text, std::string& out);
// "the character U+20AC, which <holder> cannot hold": what CDBTextException tells of a character.
CString CharacterNotHeld(std::uint32_t character, const char* holder);
// The character the server refused (SQLSTATE 22P05: its encoding has no equivalent), read from
// its message: its bytes as sent, the character, and what cannot hold it ("the database's
// encoding LATIN1"). FALSE for any other error.
bool ReadRefusedCharacter(const CDBException& e, std::string& bytes, std::uint32_t& character, CString& holder);
// "column NAME of table T" (the table left out when empty): where a text that would not stay
// itself lies.
CString ColumnPlace(const CString& column, const CString& table);
// The server's refusal of a character (ReadRefusedCharacter) of an SQL text the program made
// (a filter, a key's look-up, a delete statement; Windows-1252): raised again as
// CDBTextException naming the character and the column compared with the literal that holds it,
// of `table` (or, when empty, of the table the statement names after FROM, INTO or UPDATE).
// Any other error, or one whose character no literal holds, is left to its caller.
void NameRefusedLiteral(const CDBException& e, std::string_view sql, const CString& table, bool backslashEscapes);
// What CDBTextException tells of a NUL inside a text, sent or read: the text would not come back
// whole (PostgreSQL stores it cut there, SQLite's driver reads it cut there).
CString NulNotHeld();
// A text the driver returned, as CString bytes (Windows-1252); raises a CDBTextException for a
// character Windows-1252 lacks or bytes that are not UTF-8.
CString FromDriverText(const CDatabase& db, const char* text, size_t length);
// The same into `value`, into its own buffer: a walk over many rows then allocates nothing for
// texts no longer than the row before's. With `shownOnly` (a read for the screen alone), what
// Windows-1252 cannot hold is read as '?' and *shownOnly set instead of raising. The text is
// whole, its last bytes its end, unless `cut`: the driver cut it there to its buffer (a character
// begun before the cut is left out with the rest).
void FromDriverText(const CDatabase& db, const char* text, size_t length, CString& value,
                    bool* shownOnly = nullptr, bool cut = false);
// The same for a text read into `value` as the driver gave it, converted where it lies.
void FromDriverTextInPlace(const CDatabase& db, CString& value, bool* shownOnly = nullptr, bool cut = false);

// A libpq option text ("key=value key = 'a value'") as libpq reads it: blanks around "=", a value
// in single quotes, a backslash taking the next character as it is; in order, a key given twice
// listed twice. Where libpq would refuse the text, the options before the fault.
std::vector<std::pair<std::string, std::string>> ParseLibpqOptions(std::string_view text);

// Marks `hstmt` as the statement running on `db` while it lives (CDatabase::Cancel).
class CRunning {
public:
    CRunning(CDatabase& db, SQLHSTMT hstmt) : m_db(db) { m_db.SetRunning(hstmt); }
    ~CRunning() { m_db.SetRunning(nullptr); }
    CRunning(const CRunning&) = delete;
    CRunning& operator=(const CRunning&) = delete;

private:
    CDatabase& m_db;
};

// A statement handle owned by its holder; freed with it.
class CStatement {
public:
    CStatement() = default;
    ~CStatement() { Free(); }
    CStatement(const CStatement&) = delete;
    CStatement& operator=(const CStatement&) = delete;
    // Allocates on the connection (raising CDBException when that fails) and sets its timeout.
    void Allocate(CDatabase& db);
    // The same, returning the allocation's code where that fails (the handle then empty).
    SQLRETURN TryAllocate(CDatabase& db);
    void Free();
    SQLHSTMT Get() const { return m_hstmt; }
    explicit operator bool() const { return m_hstmt != nullptr; }

private:
    SQLHSTMT m_hstmt = nullptr;
};

} // namespace odbc_internal
