// An export whose connection is lost while it writes rows: the run reports the failure, and the
// export file written before stays byte for byte, with no stream or temporary file left.
#include "transfer/ImportExport.h"

#include "tests/db/TableSectionSupport.h"
#include "tests/transfer/ExportFileTestSupport.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/ScriptedUiDriver.h"

namespace {

using namespace section_test;

// The sample table as the body of the export; when m_nLoseAt is set, the connection's server
// process is ended before that row is written, as a stopped server would end it.
class CSampleExport : public CImportExport {
public:
    BOOL ExportData(CArchive& ar) override
    {
        class CLosingSet : public CSectionSampleSet {
        public:
            CLosingSet(CDatabase* db, long loseAt) : CSectionSampleSet(db), m_nLoseAt(loseAt) {}
            void Serialize(CArchive& ar) override
            {
                if (++m_nRow == m_nLoseAt) {
                    try {
                        m_pDatabase->ExecuteSQL("SELECT pg_terminate_backend(pg_backend_pid())");
                    } catch (CDBException&) {
                    }
                }
                CSectionSampleSet::Serialize(ar);
            }
            long m_nLoseAt;
            long m_nRow = 0;
        } set(m_pDatabase, m_nLoseAt);
        set.m_strServerKind = "SYBASE";
        return set.ExportTable(&ar, TRUE, nullptr);
    }
    long m_nLoseAt = 0;
};

class ExportFailureTest : public SectionTest {};

TEST_P(ExportFailureTest, ConnectionLostWhileWritingRowsKeepsTheOldFile)
{
    // More rows than the driver fetches at once, so that rows are still to come from the server.
    Db().ExecuteSQL("INSERT INTO ZQ_XFER_SAMPLE (UWI, SEQ, NOTE) SELECT 'W1', i, repeat('x', 200) "
                    "FROM generate_series(1, 3000) AS i");
    CTempFolder folder;
    ASSERT_TRUE(folder.Create("exp-fail."));
    const std::string exp = folder.GetPath().str() + "/W1.exp";

    auto run = [&](long loseAt) {
        CDynaDatabase db;
        Database().Open(db);
        CSampleExport engine;
        engine.m_pDatabase = &db;
        engine.m_strExportFile = exp.c_str();
        engine.m_strPassword = "pw";
        engine.m_nLoseAt = loseAt;
        return engine.Export();
    };
    ASSERT_TRUE(run(0));
    const std::string before = export_test::ReadFile(exp);
    ASSERT_GT(before.size(), 1000u);

    CScriptedUiDriver ui;
    ui.AnswerBox(IDOK);
    EXPECT_FALSE(run(1500));
    ASSERT_EQ(ui.Boxes().size(), 1u);   // the database's own text, shown by the writer
    EXPECT_EQ(export_test::ReadFile(exp), before);
    EXPECT_EQ(export_test::Entries(folder.GetPath().str()), std::vector<std::string>{"W1.exp"});
}

std::vector<xfer_test::DatabaseCase> ServerCases()
{
    return {{xfer_test::DatabaseKind::PostgreSQL, "SYBASE", "PostgreSQL_SYBASE"}};
}

INSTANTIATE_TEST_SUITE_P(Servers, ExportFailureTest, ::testing::ValuesIn(ServerCases()), xfer_test::DatabaseCaseName);

} // namespace
