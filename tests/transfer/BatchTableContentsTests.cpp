// The table contents shared by a batch of well exports (CKeyPresence): which filters it can
// answer, and that a well's export stream is byte for byte the same with it as without it, for a
// well with a row in every table, one with a row in every other table and one with nothing but
// its header.
#include "transfer/ImportExport.h"
#include "transfer/KeyPresence.h"

#include "recordsets/Catalog.h"

#include "db/ExtRecordset.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "tests/recordsets/TableClassTestKit.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

namespace {

TEST(KeyPresenceFilter, AnswersOnlyAKeyFollowedByNarrowingConditions)
{
    struct Case {
        const char* filter;
        bool parsed;
        const char* column;
        const char* value;
    } cases[] = {
        {"UWI = 'W1'", true, "UWI", "W1"},
        {"UWI = 'O''Brien 1'", true, "UWI", "O'Brien 1"},
        {"PRJ_ID = 'L/1'", true, "PRJ_ID", "L/1"},
        {"UWI = 'W1'  AND (TOP_DEPTH >= 10 AND TOP_DEPTH < 20)", true, "UWI", "W1"},
        {"UWI = 'W1' AND GROUP_ID <> 'lithtext' ", true, "UWI", "W1"},
        {"UWI = 'W1' AND GROUP_ID = 'a OR b'", true, "UWI", "W1"},
        {"UWI = 'W1' AND (A = 1 OR B = 2)", true, "UWI", "W1"},
        {"UWI = 'W1' ", true, "UWI", "W1"},
        {"UWI = 'W1' OR UWI = 'W2'", false, "", ""},
        {"UWI = 'W1' AND A = 1 OR B = 2", false, "", ""},
        {"UWI = 'W1' ANDX = 1", false, "", ""},
        {"UWI = 'W1", false, "", ""},
        {"UWI='W1'", false, "", ""},
        {"UWI = 12", false, "", ""},
        {"", false, "", ""},
        {"1 = 2", false, "", ""},
        {"UWI IN ('W1')", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        CString column, value;
        EXPECT_EQ(static_cast<bool>(CKeyPresence::ParseKeyFilter(c.filter, column, value)), c.parsed);
        if (c.parsed) {
            EXPECT_STREQ(column, c.column);
            EXPECT_STREQ(value, c.value);
        }
    }
}

class BatchTableContentsTest : public xfer_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_folder.Create("batch."));
        for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses())
            if (entry->m_bDefinesTable) {
                std::unique_ptr<CExtRecordset> set(entry->Create(&Db()));
                rs_test::CreateTable(Db(), *set);
            }
    }

    // A row of the table for the well (and its log "L-<uwi>"), every other column a value of its own.
    void InsertRow(const CString& table, const CString& uwi)
    {
        std::unique_ptr<CExtRecordset> set(CRecordsetCatalog::FindTable(table)->Create(&Db()));
        CString names, values;
        int i = 0;
        for (const CColumnDescriptor& column : rs_test::Columns(*set)) {
            CString literal;
            if (column.name == "UWI" || column.name == "PRIMARY_UWI")
                literal = "'" + uwi + "'";
            else if (column.name == "PRJ_ID" || column.name == "LOG_ID" ||
                     (column.name == "ID" && table == "ZQ_PROJECT"))
                literal = "'L-" + uwi + "'";
            else
                literal = rs_test::SqlLiteral(column, ++i);
            if (literal.IsEmpty())
                continue;
            names += (names.IsEmpty() ? "" : ", ") + rs_test::ColumnName(Db(), column);
            values += (values.IsEmpty() ? "" : ", ") + literal;
        }
        Db().ExecuteSQL("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")");
    }

    // The body of the well's Entire Well + Log Configuration export, as the stream holds it.
    std::string Body(const CString& uwi, CKeyPresence* presence)
    {
        CImportExport engine;
        engine.m_pDatabase = &Db();
        engine.m_strServerKind = ServerKind();
        engine.m_strUWI = uwi;
        engine.m_strLogID = "L-" + uwi;
        engine.m_bEntireWell = TRUE;
        engine.m_bLogConfiguration = TRUE;
        engine.m_pKeyPresence = presence;
        const std::string path = m_folder.GetPath().str() + "/body.dat";
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(engine.ExportData(ar));
            ar.Close();
        }
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    CTempFolder m_folder;
};

TEST_P(BatchTableContentsTest, WellStreamsAreTheSameWithTheBatchContents)
{
    CScriptedUiDriver ui;
    std::vector<CString> tables;
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses())
        if (entry->m_bDefinesTable) {
            std::unique_ptr<CExtRecordset> set(entry->Create(&Db()));
            // A link's record carries a file of the home directory, which the fixture has not.
            if (set->GetDefaultSQL() != "ZQ_LINKS")
                tables.push_back(set->GetDefaultSQL());
        }
    // FULL has a row in every table, HALF in every other one, BARE its header only.
    for (size_t n = 0; n < tables.size(); ++n) {
        InsertRow(tables[n], "FULL");
        if (n % 2 == 1 || tables[n] == "ZQ_WELL")
            InsertRow(tables[n], "HALF");
    }
    InsertRow("ZQ_WELL", "BARE");

    CKeyPresence presence(&Db());
    std::map<CString, std::string> streams;
    for (const char* uwi : {"FULL", "HALF", "BARE"}) {
        SCOPED_TRACE(uwi);
        streams[uwi] = Body(uwi, nullptr);
        EXPECT_EQ(Body(uwi, &presence), streams[uwi]);
    }
    EXPECT_LT(streams["BARE"].size(), streams["HALF"].size());
    EXPECT_LT(streams["HALF"].size(), streams["FULL"].size());
    EXPECT_FALSE(presence.MayHoldRows("ZQ_WELL_CORE", "UWI = 'BARE'"));
    EXPECT_TRUE(presence.MayHoldRows("ZQ_WELL_CORE", "UWI = 'full '"));
}

INSTANTIATE_TEST_SUITE_P(Databases, BatchTableContentsTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
