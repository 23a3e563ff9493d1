// A SQLite database that another program holds locked, reached through a connect text without a
// Timeout of its own: the run waits no longer than the connection's busy timeout, shows in the
// progress dialog what it waits for, and says that another program is using the database.
#include "transfer/ImportExport.h"

#include "tests/db/TableSectionSupport.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "transfer/ProgressDlg.h"

#include <chrono>

namespace {

using namespace section_test;

const char kInUse[] = "Another program is using the database: it did not become free within 2 seconds.\n";

class LockedDatabaseTest : public SectionTest {
protected:
    // The test database's connect text without its Timeout; the test data source has one of its
    // own, so its driver is named instead.
    CString ConnectWithoutTimeout()
    {
        CString connect = Database().GetConnect();
        connect.Replace("Timeout=5000;", "");
        const int dsn = connect.Find("DSN=");
        if (dsn >= 0)
            connect = connect.Left(dsn) + "Driver=SQLite3" + connect.Mid(connect.Find(';', dsn));
        EXPECT_EQ(connect.Find("Timeout"), -1) << connect.GetString();
        return connect;
    }
};

TEST_P(LockedDatabaseTest, HeldLockGivesTheMessageWithinTheBoundedWait)
{
    // The other program: a connection in the middle of a write.
    CDatabase holder;
    Database().Open(holder);
    holder.ExecuteSQL("BEGIN IMMEDIATE");
    holder.ExecuteSQL("INSERT INTO ZQ_XFER_SAMPLE (UWI, SEQ, NOTE) VALUES ('W9', 1, 'held')");

    CDynaDatabase db;
    db.SetBusyTimeout(2);
    ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, ConnectWithoutTimeout()));
    CScriptedUiDriver ui;
    CProgressDlg* dlg = new CProgressDlg(nullptr);
    dlg->m_bModeless = TRUE;
    ASSERT_TRUE(dlg->Create(nullptr));
    CImportExport engine;
    engine.m_pDatabase = &db;
    engine.m_pProgressDlg = dlg;
    engine.SetStatusText("Importing W1...");

    CStreamFile stream;
    stream.SetBytes(CBytes().Text("DELETE FROM ZQ_XFER_SAMPLE WHERE UWI = 'W1'").Text("INSERT").U16(1)
                        .Row("W1", "1", "", "new").str());
    auto import = [&](CString& error) {
        BOOL result = FALSE;
        stream.Load([&](CArchive& ar) {
            CSectionSampleSet set(&db);
            set.m_strServerKind = ServerKind();
            set.m_strFileVersion = "2016.0.2.0";
            set.m_strUWI = "W1";
            result = engine.ImportTableSection(set, ar, "ZQ_XFER_SAMPLE", FALSE, &error);
        });
        return result;
    };

    ui.AnswerBox(IDOK);
    CString error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(import(error));
    // Bounded once by the 2 seconds: not the driver's own 100, nor twice the 2.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
    EXPECT_EQ(error.Left(static_cast<int>(sizeof kInUse) - 1), kInUse) << error.GetString();
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, error);
    EXPECT_EQ(dlg->m_wndStatus.GetText(), EXP_WAITING_FOR_DATABASE);
    EXPECT_FALSE(db.IsInTransaction());

    // Once the other program lets go, the same run goes on, and the status is the run's again.
    holder.ExecuteSQL("ROLLBACK");
    engine.SetStatusText("Importing W1...");
    ASSERT_TRUE(import(error)) << error.GetString();
    ASSERT_TRUE(engine.CommitTableSections(TRUE, &error)) << error.GetString();
    EXPECT_EQ(dlg->m_wndStatus.GetText(), "Importing W1...");
    EXPECT_EQ(CountRows("ZQ_XFER_SAMPLE", "NOTE = 'new'"), 1);

    // A program that holds the whole database stops even the reading of a table by a connection
    // opened meanwhile (the checks after connecting read tables), with the same words.
    holder.ExecuteSQL("BEGIN EXCLUSIVE");
    holder.ExecuteSQL("INSERT INTO ZQ_XFER_SAMPLE (UWI, SEQ, NOTE) VALUES ('W9', 2, 'held')");
    CDatabase late;
    late.SetBusyTimeout(2);
    ASSERT_TRUE(late.Open(nullptr, FALSE, FALSE, ConnectWithoutTimeout()));
    try {
        CSectionSampleSet set(&late);
        set.Open(CRecordset::snapshot);
        ADD_FAILURE() << "the table was read";
    } catch (CDBException& e) {
        EXPECT_EQ(e.m_strError.Left(static_cast<int>(sizeof kInUse) - 1), kInUse) << e.m_strError.GetString();
    }
    holder.ExecuteSQL("ROLLBACK");
    dlg->OnOK();
}

TEST_P(LockedDatabaseTest, EachWaitIsTheConnectionsOwnAndTheMessageSaysHowLong)
{
    struct Case {
        const char* what;
        const char* timeout;   // the connect text's own, or none
        DWORD busyTimeout;
        const char* said;
        int waitMs;
    } cases[] = {
        {"the connection's busy timeout", nullptr, 1, "1 second", 1000},
        {"the connect text's Timeout", "Timeout=1500;", 20, "1.5 seconds", 1500},
    };
    CDatabase holder;
    Database().Open(holder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        holder.ExecuteSQL("BEGIN IMMEDIATE");
        holder.ExecuteSQL("INSERT INTO ZQ_XFER_SAMPLE (UWI, SEQ, NOTE) VALUES ('W9', 3, 'held')");
        CString connect = ConnectWithoutTimeout();
        if (c.timeout)
            connect += c.timeout;
        CDatabase db;
        db.SetBusyTimeout(c.busyTimeout);
        ASSERT_TRUE(db.Open(nullptr, FALSE, FALSE, connect));
        EXPECT_EQ(static_cast<DWORD>(c.waitMs), db.GetLockWait());
        const auto start = std::chrono::steady_clock::now();
        try {
            db.BeginTrans();
            ADD_FAILURE() << "the transaction began";
        } catch (CDBException& e) {
            const CString first = CString("Another program is using the database: it did not become free within ") +
                                  c.said + ".\n";
            EXPECT_EQ(e.m_strError.Left(first.GetLength()), first) << e.m_strError.GetString();
        }
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // The wait at the start of the transaction is the configured one, once.
        EXPECT_GE(waited.count(), c.waitMs * 8 / 10);
        EXPECT_LT(waited.count(), c.waitMs * 3 / 2 + 300);
        EXPECT_FALSE(db.IsInTransaction());
        holder.ExecuteSQL("ROLLBACK");
    }
}

std::vector<xfer_test::DatabaseCase> FileCases()
{
    return {{xfer_test::DatabaseKind::SQLite, "MICROSOFT JET", "SQLite_JET"}};
}

INSTANTIATE_TEST_SUITE_P(Files, LockedDatabaseTest, ::testing::ValuesIn(FileCases()), xfer_test::DatabaseCaseName);

} // namespace
