// The error of a text that would not stay the same text between the program and a database.
#pragma once

#include "platform/odbc/Database.h"

// A text that would not stay the same text (SQLSTATE 22P05): a character read that has no
// Windows-1252 byte, bytes read that are not UTF-8, a NUL sent to PostgreSQL (which would cut the
// text there), a character the database's encoding lacks. m_strWhat says what the text holds
// ("the character U+03A9, which ..."), m_strPlace where it is, as far as the layers that saw it
// know (the record set: "column REMARK of table ZQ_WELL"; the transfer adds the well);
// m_strError is the sentence of both.
class CDBTextException : public CDBException {
    DECLARE_DYNAMIC(CDBTextException)
public:
    explicit CDBTextException(const CString& what);
    // Adds to the place (", " between parts) and says the sentence again.
    void AddPlace(const CString& place);

    CString m_strWhat;
    CString m_strPlace;
};
