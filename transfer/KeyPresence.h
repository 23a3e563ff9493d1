// CKeyPresence: which key values (UWIs, log ids) each table holds, read once per batch of exports.
// A batch that exports well after well hands every engine of the batch the same object; a table
// section whose filter begins with "<key column> = '<value>'" and holds nothing for that value
// is then written without querying the table. Most tables are empty for most wells, so a batch
// makes one query per table instead of one per table and well.
//
// The values of a table are read at the first question about it and kept for the batch: rows
// added to a table after that are not seen by the later wells of the batch. The answer errs only
// towards querying: value matching ignores letter case and trailing blanks (as a CHAR column or a
// case-blind collation could), and a filter of any other form, or a table that cannot be read,
// always needs its query.
#pragma once

#include "db/ExtRecordset.h"

#include "platform/core/CString.h"

#include <map>
#include <set>
#include <string>

class CDatabase;

class CKeyPresence : public CRowPresence {
public:
    explicit CKeyPresence(CDatabase* database) : m_pDatabase(database) {}
    CKeyPresence(const CKeyPresence&) = delete;
    CKeyPresence& operator=(const CKeyPresence&) = delete;

    // FALSE only when `filter` has the form "<column> = '<value>'", followed by nothing or by a
    // condition joined with AND, and `table` holds no row with that value in that column; so
    // FALSE means the query of the table with that filter gives no row.
    BOOL MayHoldRows(const CString& table, const CString& filter) override;

    // Splits a filter of the form above; FALSE for any other filter.
    static BOOL ParseKeyFilter(const CString& filter, CString& column, CString& value);

private:
    struct Values {
        bool readable = false;
        std::set<std::string> normalised;   // upper-cased, trailing blanks removed
    };
    const Values& Read(const CString& table, const CString& column);

    CDatabase* m_pDatabase;   // not owned
    std::map<std::string, Values> m_tables;   // "TABLE.COLUMN" upper-cased
};
