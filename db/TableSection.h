// Shared pieces of the table-section writer (TableSectionWriter.cpp) and reader
// (TableSectionReader.cpp), both members of CExtRecordset.
//
// A table section, as written (texts in the archive's string form, numbers little-endian):
//   "[TABLE]"            the tag
//   table name           the set's table (SectionTableName)
//   delete statement     insert mode: GetDeleteStatement; update mode: "DELETE"
//   mode                 "INSERT" or "UPDATE"
//   row count            16 bits, at most 65535
//   rows                 each as the table class's Serialize writes it; no lengths anywhere
// A table of more rows is written as consecutive sections of the same table, each with at most
// 65535 rows; the sections after the first carry "DELETE" (no statement) and the same mode, so
// the reader needs nothing special and no row is lost. The reader of such a table keeps the
// delete statement and all of its sections in one transaction (the import driver opens it, see
// CExtRecordset::ImportTable), so a failure in any of them leaves the table as it was.
// A table whose delete statement would list more rows than one statement may hold
// (GetDeleteStatements) goes out with sections of no rows ahead of its first, each carrying one
// of its statements; they belong to the same group.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CDBException;
class CExtRecordset;

#define TABLE_SECTION_TAG "[TABLE]"
#define TABLE_SECTION_MAX_ROWS 65535
// The buffer of the archive an export writes its stream through: a few large writes to the
// stream file rather than one for every 4 KiB of rows.
#define EXPORT_ARCHIVE_BUFFER (256 * 1024)
// The status line of a section whose rows are stored for good: said once its transaction has
// committed, by whoever commits it.
#define TABLE_SECTION_LOADED "Loaded successfully."

// The table name as a section carries it: an owner prefix up to and including the first "." is
// removed, and "ZQ_LITH_CARB_TEX" (any letter case) becomes "ZQ_LITH_CARB_TEXTURE".
CString SectionTableName(const CString& tableName);

// The text of an error of the set's table: a text that would not stay itself (CDBTextException)
// told with the set's well, or its log when it has no well; any other error as it is.
CString PlacedError(CDBException& e, const CExtRecordset& set);
