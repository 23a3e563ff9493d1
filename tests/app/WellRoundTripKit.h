// A well of every table, exported by the real engine and imported again: the fixture rows, the
// export, a direct import with the settings the Import dialog hands its engine, the row counts of
// every table, and the counts a whole import of that file must leave in an empty database.
#pragma once

#include "bench/transfer/GeneratedRows.h"
#include "bench/transfer/TableRowCounts.h"
#include "db/ExtRecordset.h"
#include "recordsets/Catalog.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"
#include "transfer/ImportExport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app_test {

inline constexpr const char kRoundTripPassword[] = "PW";

// The whole schema in one transaction: a commit per table costs seconds on SQLite.
inline void CreateWholeSchema(CDatabase& db) {
    db.BeginTrans();
    CreateSchema(db);
    db.CommitTrans();
}

// One row of well W1 (log L1) in every table that has the columns, in one transaction.
inline void FillWell(CDatabase& db) {
    db.BeginTrans();
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        if (set->GetDefaultSQL() == "ZQ_LINKS")
            continue;   // a link carries a file of the home folder, which the test has not
        std::vector<CColumnDescriptor> columns;
        set->GetColumnDescriptors(columns);
        CString names, values;
        for (const CColumnDescriptor& c : columns) {
            CString value;
            if (c.name == "UWI" || c.name == "PRIMARY_UWI")
                value = "'W1'";
            else if (c.name == "PRJ_ID" || c.name == "LOG_ID" || (c.name == "ID" && set->GetDefaultSQL() == "ZQ_PROJECT"))
                value = "'L1'";
            else if (c.name == "TOP_DEPTH")
                value = "150";
            else
                continue;
            names += (names.IsEmpty() ? "" : ", ") + db.GetDialect().QuoteIdentifier(c.name);
            values += (values.IsEmpty() ? "" : ", ") + value;
        }
        if (!names.IsEmpty()) {
            CString sql = "INSERT INTO " + set->GetDefaultSQL() + " (" + names + ") VALUES (" + values + ")";
            db.ExecuteSQL(sql);
        }
    }
    db.CommitTrans();
}

// `rows` more rows of well W1 in the table, every other column generated from the row number,
// in one transaction.
inline void AddGeneratedRows(CDatabase& db, const char* table, long rows) {
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        if (set->GetDefaultSQL() != table)
            continue;
        std::vector<CColumnDescriptor> columns;
        set->GetColumnDescriptors(columns);
        set->m_strFilter = "1 = 2";
        ASSERT_TRUE(set->Open(CRecordset::snapshot));
        db.BeginTrans();
        set->SetInsertBatch(TRUE);
        for (long n = 1; n <= rows; ++n) {
            set->AddNew();
            FillGeneratedRow(columns, n, {{"UWI", "W1"}, {"PRIMARY_UWI", "W1"}, {"LOG_ID", "L1"}});
            set->Update();
        }
        set->SetInsertBatch(FALSE);
        set->Close();
        db.CommitTrans();
        return;
    }
    FAIL() << "no table class for " << table;
}

// The entire well W1 with its log configuration (log L1), metric, under kRoundTripPassword.
inline BOOL ExportWell(CDatabase& db, const char* serverKind, const CString& file) {
    CImportExport engine;
    engine.m_pDatabase = &db;
    engine.m_strServerKind = serverKind;
    engine.m_strExportFile = file;
    engine.m_strPassword = kRoundTripPassword;
    engine.m_strUWI = "W1";
    engine.m_strLogID = "L1";
    engine.m_strStorageUnits = "M";
    engine.m_bEntireWell = TRUE;
    engine.m_bLogConfiguration = TRUE;
    return engine.Export();
}

// Imports the file straight through the engine with what the Import dialog hands its engine on
// a metric database of that server kind; the engine's result.
inline int ImportDirectly(CDatabase& db, const char* serverKind, const CString& file, const CString& home) {
    CImportExport engine;
    engine.m_pDatabase = &db;
    engine.m_strServerKind = serverKind;
    engine.m_strDatabaseUnits = "M";
    engine.m_strHomeDirectory = home;
    engine.m_nImportMethod = CString(serverKind) == SERVER_JET ? 2 : 1;
    engine.m_strExportFile = file;
    engine.m_strPassword = kRoundTripPassword;
    return engine.Import(FALSE, TRUE, nullptr);
}

// Rows per table.
inline std::map<std::string, long> Counts(CDatabase& db) { return CountTableRows(db); }

// What a whole import of ExportWell's file leaves in an empty database of that server kind: the
// rows of the source, except in the tables the file does not carry.
inline std::map<std::string, long> ExpectedAfterImport(const std::map<std::string, long>& source,
                                                       const char* serverKind) {
    static const char* const notCarried[] = {
        "ZQ_ANNOTATION",              // the older annotation table: read from old files only
        "ZQ_RTF_ANNOTATION",          // the annotation categories take rows by group and depth, which the row lacks
        "ZQ_RCH_FONTS",               // read from files only
        "ZQ_DIGITAL_CURVE_DATA",      // read from files only
        "ZQ_DIGITAL_CURVE_DIGIT",     // digits travel inside their curve's row; this row has no curve
        "ZQ_SAMPLE_DESC_FORMATION",   // no section of its own
        "ZQ_WELL_SYMBOL_STAGING",     // the well uses no symbol: nothing is staged, so no symbol is rebuilt
        "ZQ_WELL_SYMBOL",
        "ZQ_WELL_CHOICE_LIST",
        "ZQ_WELL_SYMBOL_REFERENCE",
    };
    std::map<std::string, long> expected = source;
    for (const char* table : notCarried)
        expected[table] = 0;
    // The well's extension rows travel in no file; the import adds them on "MICROSOFT JET" only.
    const long extension = CString(serverKind) == SERVER_JET ? 1 : 0;
    expected["ZQ_WELL_2"] = expected["ZQ_WELL_3"] = extension;
    return expected;
}

}  // namespace app_test
