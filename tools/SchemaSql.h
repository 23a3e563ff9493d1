// The database schema, generated from the table classes' own column descriptors (describe mode,
// no database): one CREATE TABLE per class registered as defining its table, its columns in
// binding order, no keys or uniqueness constraints (key filters are matching rules, not keys).
// Each table gets the indexes its lookups need, derived from its class:
//   - "XK_<table>" on the columns of the class's key filter, in the order the filter names them:
//     the update-mode import finds each record's row with that filter. The columns are found by
//     giving every member a value, building the filter and taking the column names it compares.
//   - "XU_<table>" on UWI when the table has a UWI column that the key index does not lead with:
//     delete statements and exports select a well's rows by UWI.
//   - "X<letter>_<table>" on the columns by which the record boxes, the well lists and the finder
//     sort and bound a whole table (the well table by name, the finder's fields, ...), so that a
//     first page does not sort the table (the list is in SchemaSql.cpp).
// Types per column kind:
//   text up to 255 VARCHAR(255), longer texts TEXT, decimal NUMERIC, date TIMESTAMP,
//   long binary BLOB (SQLite) or BYTEA (PostgreSQL), long and int INTEGER, double DOUBLE PRECISION.
// A decimal text column is bound as text and so becomes VARCHAR(255), which keeps its trailing
// zeros. Column names reserved on the DBMS (OFFSET on PostgreSQL) are quoted as the dialect
// adapter quotes them in its SELECT, INSERT and UPDATE lists. Columns that bind an expression and
// classes that name a join are no tables. On PostgreSQL the schema also holds the SQL functions
// the dialect adapter relies on.
#pragma once

#include "platform/core/CString.h"

#include <vector>

class CDatabase;
class CRecordset;
class CSqlDialect;

// The CREATE TABLE statement of one table class (without ";"); empty when the set names no
// plain table.
CString BuildCreateTable(CRecordset& set, const CSqlDialect& dialect);
// The columns of the set's key filter (see above); empty for a set that is no table class or
// whose filter compares no column. The set's members keep their values.
std::vector<CString> DeriveKeyColumns(CRecordset& set);
// The CREATE INDEX statements of one table class (see above).
std::vector<CString> BuildCreateIndexes(CRecordset& set, const CSqlDialect& dialect);
// Its CREATE TABLE followed by its CREATE INDEX statements; empty when it names no plain table.
std::vector<CString> BuildCreateStatements(CRecordset& set, const CSqlDialect& dialect);
// Every statement of the schema: the CREATE TABLE and CREATE INDEX statements of each registered
// table class in class-name order, then the SQL functions of the DBMS.
std::vector<CString> BuildSchemaStatements(const CSqlDialect& dialect);

// The same run on an open connection, in the dialect of the DBMS it reaches.
void CreateTable(CDatabase& database, CRecordset& set);
void CreateSchema(CDatabase& database);
