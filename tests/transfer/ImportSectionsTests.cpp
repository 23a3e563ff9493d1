// The import of table sections through the engine: the delete statement and every section of a
// split table are stored together or not at all, whether a section fails on a constraint, on a
// damaged stream, or the importing process is killed; a section of another table commits the
// group before it.
#include "transfer/ImportExport.h"

#include "db/TableSection.h"
#include "tests/db/TableSectionSupport.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

using namespace section_test;

const char kOldRows[] = "UWI = 'W1' AND NOTE = 'old'";

// A stream of one table split into sections of `sectionRows` rows ("new" rows of well W1, SEQ 1
// to rows), the first section with the well's delete statement, then optionally one section of
// ZQ_XFER_OTHER, then "[END]".
std::string SplitStream(int rows, int sectionRows, bool otherTable = false)
{
    CBytes bytes;
    for (int first = 1; first <= rows; first += sectionRows) {
        const int count = std::min(sectionRows, rows - first + 1);
        bytes.Header("ZQ_XFER_SAMPLE", first == 1 ? "DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1'" : "DELETE",
                     "INSERT", static_cast<unsigned>(count));
        for (int seq = first; seq < first + count; ++seq)
            bytes.Row("W1", std::to_string(seq), "1.5", "new");
    }
    if (otherTable)
        bytes.Header("ZQ_XFER_OTHER", "DELETE FROM ZQ_XFER_OTHER WHERE UWI = 'W1'", "INSERT", 1)
            .Row("W1", "1", "", "new");
    return bytes.Text("[END]").str();
}

// A sample set that runs `hook` after each record it stores, with the number of records stored
// through any set of this kind so far.
class CHookedSet : public CSectionSampleSet {
public:
    CHookedSet(CDatabase* db, const CString& table, std::function<void(long)> hook)
        : CSectionSampleSet(db, table), m_hook(std::move(hook))
    {
    }
    void PostInsertHook(CArchive& ar) override
    {
        CSectionSampleSet::PostInsertHook(ar);
        if (m_hook)
            m_hook(++s_nStored);
    }
    static long s_nStored;

private:
    std::function<void(long)> m_hook;
};
long CHookedSet::s_nStored = 0;

class ImportSectionsTest : public SectionTest {
protected:
    // The import driver's loop over the sections of the stream, as the engine's user runs it.
    BOOL Import(CDatabase& db, CStreamFile& stream, CString* error, std::function<void(long)> hook = {})
    {
        CImportExport engine;
        engine.m_pDatabase = &db;
        CHookedSet::s_nStored = 0;
        BOOL result = TRUE;
        stream.Load([&](CArchive& ar) {
            CString tag, name;
            ar >> tag;
            while (result && tag == "[TABLE]") {
                ar >> name;
                CHookedSet set(&db, name, hook);
                set.m_strServerKind = ServerKind();
                set.m_strFileVersion = "2016.0.2.0";
                set.m_strUWI = "W1";
                result = engine.ImportTableSection(set, ar, name, TRUE, error);
                if (result)
                    ar >> tag;
            }
            if (result)
                result = engine.CommitTableSections(TRUE, error);
        });
        return result;
    }

    void AddOldRows(int count)
    {
        CString sql;
        if (IsSQLite())
            sql.Format("INSERT INTO ZQ_XFER_SAMPLE (UWI, SEQ, NOTE) WITH RECURSIVE n(i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) SELECT 'W1', i, 'old' FROM n",
                       count);
        else
            sql.Format("INSERT INTO ZQ_XFER_SAMPLE (UWI, SEQ, NOTE) SELECT 'W1', i, 'old' "
                       "FROM generate_series(1, %d) AS i",
                       count);
        Db().ExecuteSQL(sql);
    }

    void KillImportAt(long killAt);
};

TEST_P(ImportSectionsTest, SplitTableIsReplacedWholeAndTheNextTableCommitsIt)
{
    CreateSampleTable(Db(), "ZQ_XFER_OTHER");
    AddOldRows(5);
    AddRow(Db(), {"W2", "1", "", "other well", std::nullopt, std::nullopt});
    AddRow(Db(), {"W1", "1", "", "old", std::nullopt, std::nullopt}, "ZQ_XFER_OTHER");
    CStreamFile stream;
    stream.SetBytes(SplitStream(250, 100, true));
    CString error;
    ASSERT_TRUE(Import(Db(), stream, &error)) << error.GetString();
    EXPECT_FALSE(Db().IsInTransaction());
    EXPECT_EQ(CountRows("ZQ_XFER_SAMPLE", "UWI = 'W1' AND NOTE = 'new'"), 250);
    EXPECT_EQ(CountRows("ZQ_XFER_SAMPLE"), 251);
    EXPECT_EQ(ReadRows(Db(), "", "ZQ_XFER_OTHER"), std::vector<std::string>{"W1|1||new|NULL|NULL"});

    // The other table fails: the split table before it stays imported, the other as it was.
    AddRow(Db(), {"W1", "5", "", "old", std::nullopt, std::nullopt}, "ZQ_XFER_OTHER");
    Db().ExecuteSQL("DELETE FROM ZQ_XFER_SAMPLE");
    AddOldRows(5);
    const std::string whole = SplitStream(250, 100, true);
    stream.SetBytes(whole.substr(0, whole.size() - 12));
    EXPECT_THROW(Import(Db(), stream, &error), CArchiveException);
    EXPECT_FALSE(Db().IsInTransaction());
    EXPECT_EQ(CountRows("ZQ_XFER_SAMPLE", "NOTE = 'new'"), 250);
    EXPECT_EQ(CountRows("ZQ_XFER_SAMPLE"), 250);
    EXPECT_EQ(ReadRows(Db(), "", "ZQ_XFER_OTHER"),
              (std::vector<std::string>{"W1|1||new|NULL|NULL", "W1|5||old|NULL|NULL"}));
}

// A failure in the first or a later section of a split table, on a constraint or a damaged
// stream: the table keeps its old rows, the well's included, and no transaction is left open.
TEST_P(ImportSectionsTest, FailureInAnySectionLeavesTheTableAsItWas)
{
    Db().ExecuteSQL("CREATE UNIQUE INDEX ZQ_XFER_SAMPLE_KEY ON ZQ_XFER_SAMPLE (UWI, SEQ)");
    AddOldRows(5);
    AddRow(Db(), {"W2", "1", "", "other well", std::nullopt, std::nullopt});
    const std::vector<std::string> before = ReadRows(Db());
    ASSERT_EQ(before.size(), 6u);
    const std::string whole = SplitStream(400, 100);
    // Section 1 and section 3 of the same stream, each with a row repeating a key before it.
    std::string repeatedKeyFirst = whole, repeatedKeyThird = whole;
    const std::string row50 = CBytes().Row("W1", "50", "1.5", "new").str();
    const std::string row250 = CBytes().Row("W1", "250", "1.5", "new").str();
    repeatedKeyFirst.replace(repeatedKeyFirst.find(row50), row50.size(), CBytes().Row("W1", "49", "1.5", "new").str());
    repeatedKeyThird.replace(repeatedKeyThird.find(row250), row250.size(), CBytes().Row("W1", "2", "1.5", "new").str());
    struct Case {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"constraint in section 1", repeatedKeyFirst, false},
        {"constraint in section 3", repeatedKeyThird, false},
        {"stream ends in section 1", whole.substr(0, whole.size() / 8), true},
        {"stream ends in section 3", whole.substr(0, whole.size() * 5 / 8), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CStreamFile stream;
        stream.SetBytes(c.bytes);
        CString error;
        if (c.damaged) {
            EXPECT_THROW(Import(Db(), stream, &error), CArchiveException);
        } else {
            EXPECT_FALSE(Import(Db(), stream, &error));
            EXPECT_FALSE(error.IsEmpty());
        }
        EXPECT_FALSE(Db().IsInTransaction());
        EXPECT_EQ(ReadRows(Db()), before);
    }
}

// An import process killed in the first or the third section of a 200,000-row table: the old
// rows stay whole. The killed child's half-done transaction is undone by the database itself
// (the server drops it; SQLite rolls its journal back at the next read).
void ImportSectionsTest::KillImportAt(long killAt)
{
    const int kRows = 200000;
    AddOldRows(kRows);
    CStreamFile stream;
    stream.SetBytes(SplitStream(kRows, TABLE_SECTION_MAX_ROWS));
    ASSERT_EQ(CountRows("ZQ_XFER_SAMPLE", kOldRows), kRows);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child imports on a connection of its own and is killed once `killAt` records are
        // stored; any other ending is an exit code the parent reports.
        int code = 3;
        try {
            CDynaDatabase db;
            Database().Open(db);
            CString error;
            Import(db, stream, &error, [killAt](long stored) {
                if (stored == killAt)
                    raise(SIGKILL);
            });
            code = 4;
        } catch (...) {
            code = 5;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with code " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(CountRows("ZQ_XFER_SAMPLE", kOldRows), kRows);
    EXPECT_EQ(CountRows("ZQ_XFER_SAMPLE"), kRows);
}

TEST_P(ImportSectionsTest, ImportKilledInTheFirstSectionLeavesTheOldRowsWhole)
{
    KillImportAt(1000);
}

TEST_P(ImportSectionsTest, ImportKilledInTheThirdSectionLeavesTheOldRowsWhole)
{
    KillImportAt(2L * TABLE_SECTION_MAX_ROWS + 1000);
}

INSTANTIATE_TEST_SUITE_P(Databases, ImportSectionsTest, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
