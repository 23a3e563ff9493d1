// The schema generator: the exact statement of a table class per DBMS, and the tool's output run
// on a fresh SQLite and PostgreSQL database, on which every registered class opens with all its
// bound columns.
#include "tools/SchemaSql.h"

#include "recordsets/Catalog.h"

#include "platform/odbc/SqlDialect.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// A class with one column of every kind the table classes bind, including the name that is a
// reserved word on PostgreSQL and an expression column, which no table has.
class CKindsSet : public CExtRecordset {
public:
    CKindsSet() : CExtRecordset(nullptr) { InitColumns(); }
    CString GetDefaultSQL() override { return "ZQ_KINDS"; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_ExtText(pFX, "UWI", m_UWI);
        RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
        RFX_ExtText(pFX, "DISPLAY_X", m_DISPLAY_X, 1000);
        RFX_ExtDecimal(pFX, "DEPTH", m_DEPTH, 2);
        RFX_ExtText(pFX, "SEQ_NO", m_SEQ_NO.m_strText);
        RFX_ExtDate(pFX, "SPUD_DATE", m_SPUD_DATE);
        RFX_ExtLongBinary(pFX, "DIGITS", m_DIGITS, 0x7fffffff);
        RFX_ExtDecimal(pFX, "OFFSET", m_OFFSET, 0);
        RFX_ExtText(pFX, "MAX(ID)", m_MAX_ID);
    }
    CString m_UWI, m_REMARK, m_DISPLAY_X, m_MAX_ID;
    CDecimalString m_DEPTH, m_SEQ_NO, m_OFFSET;
    TIMESTAMP_STRUCT m_SPUD_DATE{};
    CLongBinary m_DIGITS;
};

TEST(SchemaSqlTest, StatementPerDbms)
{
    CKindsSet set;
    EXPECT_EQ(BuildCreateTable(set, CSqlDialect("SQLite")),
              "CREATE TABLE ZQ_KINDS (\n    UWI VARCHAR(255),\n    REMARK TEXT,\n    DISPLAY_X TEXT,\n"
              "    DEPTH NUMERIC,\n    SEQ_NO VARCHAR(255),\n    SPUD_DATE TIMESTAMP,\n    DIGITS BLOB,\n"
              "    OFFSET NUMERIC\n)");
    EXPECT_EQ(BuildCreateTable(set, CSqlDialect("PostgreSQL")),
              "CREATE TABLE ZQ_KINDS (\n    UWI VARCHAR(255),\n    REMARK TEXT,\n    DISPLAY_X TEXT,\n"
              "    DEPTH NUMERIC,\n    SEQ_NO VARCHAR(255),\n    SPUD_DATE TIMESTAMP,\n    DIGITS BYTEA,\n"
              "    \"offset\" NUMERIC\n)");
}

// The key columns come from each class's own key filter, also where the class builds it only for
// non-empty members, and in the filter's order; the members keep their values. The indexes follow.
TEST(SchemaSqlTest, IndexesFollowTheKeyFiltersOfTheClasses)
{
    struct Case {
        const char* className;
        std::vector<std::string> keys;
        std::vector<std::string> indexes;
    };
    const Case cases[] = {
        // The key index, then that of the order of the well box and the well lists.
        {"CWellSet",
         {"UWI"},
         {"CREATE INDEX XK_ZQ_WELL ON ZQ_WELL (UWI)", "CREATE INDEX XN_ZQ_WELL ON ZQ_WELL (WELL_NAME, UWI)"}},
        {"CSurveyCoordsSet", {"UWI"}, {"CREATE INDEX XK_ZQ_SURVEY_COORDS ON ZQ_SURVEY_COORDS (UWI)"}},
        {"CBusinessAssociateSet",
         {"ID"},
         {"CREATE INDEX XK_ZQ_BUSINESS_ASSOCIATE ON ZQ_BUSINESS_ASSOCIATE (ID)",
          "CREATE INDEX XN_ZQ_BUSINESS_ASSOCIATE ON ZQ_BUSINESS_ASSOCIATE (NAME)"}},
        {"CDLSNTSSet",
         {"n_node_id", "source", "n_loc_qual", "loc_obs_no"},
         {"CREATE INDEX XK_node_dls_nts ON node_dls_nts (n_node_id, source, n_loc_qual, loc_obs_no)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const CRecordsetClass* cls = CRecordsetCatalog::FindClass(c.className);
        ASSERT_NE(cls, nullptr);
        std::unique_ptr<CExtRecordset> set(cls->Create(nullptr));
        std::vector<std::string> keys;
        for (const CString& key : DeriveKeyColumns(*set))
            keys.push_back(key.str());
        EXPECT_EQ(keys, c.keys);
        std::vector<std::string> indexes;
        for (const CString& index : BuildCreateIndexes(*set, CSqlDialect("SQLite")))
            indexes.push_back(index.str());
        EXPECT_EQ(indexes, c.indexes);
    }
    // A class without a key filter: the UWI index only (delete statements select by UWI); its
    // members and key filter keep their values.
    CKindsSet kinds;
    kinds.m_UWI = "W1";
    kinds.m_strKeyFilter = "kept";
    EXPECT_TRUE(DeriveKeyColumns(kinds).empty());
    EXPECT_EQ(kinds.m_UWI, "W1");
    EXPECT_EQ(kinds.m_strKeyFilter, "kept");
    std::vector<CString> statements = BuildCreateStatements(kinds, CSqlDialect("PostgreSQL"));
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[1], "CREATE INDEX XU_ZQ_KINDS ON ZQ_KINDS (UWI)");
}

// The statements the tool prints for the DBMS ("sqlite" or "postgresql").
std::vector<std::string> ToolStatements(const char* dbms)
{
    std::string command = std::string(XFER_SCHEMA_TOOL) + " " + dbms;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    EXPECT_EQ(pipe ? pclose(pipe) : -1, 0);
    std::vector<std::string> statements;
    for (size_t start = 0, end; (end = output.find(";\n", start)) != std::string::npos; start = end + 2) {
        std::string statement = output.substr(start, end - start);
        statement.erase(0, statement.find_first_not_of('\n'));
        statements.push_back(statement);
    }
    return statements;
}

using SchemaToolTest = xfer_test::DatabaseTest;

TEST_P(SchemaToolTest, OutputCreatesADatabaseOnWhichEveryClassOpens)
{
    std::vector<std::string> statements = ToolStatements(IsSQLite() ? "sqlite" : "postgresql");
    ASSERT_FALSE(statements.empty());
    size_t tables = 0;
    for (const std::string& statement : statements) {
        tables += statement.rfind("CREATE TABLE ", 0) == 0;
        Db().ExecuteSQL(statement.c_str());
    }
    size_t definers = 0;
    for (const CRecordsetClass* cls : CRecordsetCatalog::GetClasses()) {
        SCOPED_TRACE(cls->m_lpszClassName);
        definers += cls->m_bDefinesTable;
        std::unique_ptr<CExtRecordset> set(cls->Create(&Db()));
        std::vector<CColumnDescriptor> columns;
        set->GetColumnDescriptors(columns);
        EXPECT_EQ(columns.size(), set->m_nFields);
        EXPECT_TRUE(set->Open(CRecordset::snapshot));
        set->Close();
    }
    EXPECT_EQ(tables, definers);
    // The tool and the library give the same schema.
    std::vector<CString> library = BuildSchemaStatements(Db().GetDialect());
    ASSERT_EQ(library.size(), statements.size());
    for (size_t i = 0; i < library.size(); ++i)
        EXPECT_EQ(library[i].str(), statements[i]);
}

INSTANTIATE_TEST_SUITE_P(Databases, SchemaToolTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
