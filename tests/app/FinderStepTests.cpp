// The finder's steps read off the window's thread: a newer step stops the statement of the one it
// supersedes and shows its own rows; with the connections beside held by a peer, each step ends
// within one bound and what is left to the peer stays bounded and goes with it.
#include "app/OpenLogListDlg.h"
#include "app/resources/resource.h"

#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"

#include "platform/core/CLocale.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/ui/WinApp.h"
#include "tests/app/AppTestKit.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestProxy.h"
#include "tools/SchemaSql.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using xfer_test::DatabaseTest;

// The threads of this process.
size_t ThreadCount() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

class FinderStepTest : public DatabaseTest {
protected:
    std::unique_ptr<CDatabase> MakeConnection() override { return std::make_unique<CDynaDatabase>(); }
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_ini = app_test::UseOwnSettings(app, "finderstep");
        COpenLogListDlg::SortFlag() = 1;
        CWellSet well(&Db());
        CProjectSet project(&Db());
        CreateTable(Db(), well);
        CreateTable(Db(), project);
        // 230 wells: UWI W000 to W229, named in the reverse order, two in three in the field Leduc.
        for (int i = 0; i < 230; ++i)
            Db().ExecuteSQL(CString(AfxFormatC("INSERT INTO ZQ_WELL (UWI, WELL_NAME, ASSIGNED_FIELD) VALUES "
                                               "('W%03d', 'name %03d', '%s')",
                                               i, 229 - i, i % 3 ? "Leduc" : "Swan")
                                        .c_str()));
    }
    void TearDown() override {
        if (m_pDlg && m_pDlg->GetSafeHwnd())
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
        CFinderThreadCount::WaitForNone();
        std::remove(m_ini.c_str());
        AfxSetAppName(nullptr);
        EXPECT_EQ(driver.Unused(), "");
        DatabaseTest::TearDown();
    }
    COpenLogListDlg& Open(CDatabase& db, BOOL orderKeys = TRUE) {
        m_pDlg = std::make_unique<COpenLogListDlg>();
        m_pDlg->m_pDatabase = static_cast<CDynaDatabase*>(&db);
        m_pDlg->m_bOrderKeys = orderKeys;
        m_pDlg->m_strServerKind = ServerKind();
        EXPECT_TRUE(m_pDlg->Create(IDD_OPEN_LOG_LIST, nullptr));
        m_pDlg->ShowWindow(SW_SHOW);
        m_pDlg->m_extraConnections.WaitOpened();
        return *m_pDlg;
    }
    // A condition that holds for every well and costs each well a long computation, which the
    // database interrupts at any point.
    const char* SlowCondition() {
        return IsSQLite() ? "(SELECT COUNT(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
                            "WHERE x < 200000 + length(UWI)) SELECT x FROM c)) > 0"
                          : "(SELECT COUNT(*) FROM generate_series(1, 2000000 + length(UWI))) > 0";
    }

    // Counts the steps begun in `begun`; once the first has run for a moment (its statements
    // under way), the search for 'name 007' is made from the window's messages.
    void SearchOnceTheFirstStepRuns(COpenLogListDlg& dlg, std::atomic<int>& begun) {
        dlg.m_step.m_workHook = [&begun] { ++begun; };
        auto newerAt = std::make_shared<std::chrono::steady_clock::time_point>();
        driver.OnEachPump([this, &dlg, &begun, newerAt] {
            static const auto settle = std::chrono::milliseconds(300);
            if (begun == 1 && *newerAt == std::chrono::steady_clock::time_point{})
                *newerAt = std::chrono::steady_clock::now() + settle;
            if (begun == 1 && std::chrono::steady_clock::now() >= *newerAt) {
                driver.OnEachPump(nullptr);
                dlg.ApplyFilter("WELL_NAME = 'name 007'");
            }
        });
    }

    CWinApp app{"Test"};
    std::string m_ini;
    CScriptedUiDriver driver;
    std::unique_ptr<COpenLogListDlg> m_pDlg;
};

// A search clicked while the list of a slow search is read: that read's statement is stopped by
// the database (its error tells so), and the list shows the newer search's well; the window kept
// answering meanwhile (the newer search ran from its messages).
TEST_P(FinderStepTest, ANewerStepStopsTheStatementOfTheOneItSupersedes) {
    COpenLogListDlg& dlg = Open(Db(), FALSE);
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 230);
    std::atomic<int> begun{0};
    SearchOnceTheFirstStepRuns(dlg, begun);
    dlg.ApplyFilter(SlowCondition());
    driver.OnEachPump(nullptr);
    EXPECT_EQ(begun, 2);
    EXPECT_FALSE(dlg.m_step.GetSupersededError().IsEmpty()) << "the slow search's statement ran to its end";
    ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 1);
    EXPECT_EQ(dlg.m_lcWells.GetItemText(0, 1).GetString(), std::string("W222"));
    EXPECT_EQ(dlg.m_strLastClause, "WELL_NAME = 'name 007'");
    EXPECT_TRUE(driver.Boxes().empty());
    // The connection serves the steps that follow.
    dlg.ApplyFilter("");
    EXPECT_EQ(dlg.m_lcWells.GetItemCount(), 230);
    EXPECT_EQ(dlg.m_lcWells.GetItemText(229, 1).GetString(), std::string("W229"));
}

// A column click superseded by a search while the rows of its order are sorted by a key that
// costs each well long (on SQLite, without a well selected, the first rows of each range of the
// table's rows; with one, the scans around it: each on a connection of its own): the click's
// statements are stopped by the database (its error tells so), not waited for, and the list
// shows the search's well.
TEST_P(FinderStepTest, AStepSupersededWhileItsRowsAreSortedStopsItsStatements) {
    COpenLogListDlg& dlg = Open(Db(), FALSE);
    for (const BOOL wellSelected : {FALSE, TRUE}) {
        SCOPED_TRACE(wellSelected ? "a well selected" : "no well selected");
        dlg.ApplyFilter("");
        ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 230);
        if (wellSelected)
            dlg.UserListClick(IDC_OLL_WELLS, 10, 0);
        // The list's order holds the costly key, and so does the click's, after the column's key.
        dlg.m_arrOrder.insert(dlg.m_arrOrder.begin(), CFinderSortTerm{CString("(") + SlowCondition() + ")", 0, FALSE});
        std::atomic<int> begun{0};
        SearchOnceTheFirstStepRuns(dlg, begun);
        dlg.UserColumnClick(IDC_OLL_WELLS, 0);
        driver.OnEachPump(nullptr);
        dlg.m_step.m_workHook = nullptr;
        EXPECT_EQ(begun, 2);
        EXPECT_FALSE(dlg.m_step.GetSupersededError().IsEmpty()) << "the click's sort ran to its end";
        ASSERT_EQ(dlg.m_lcWells.GetItemCount(), 1);
        EXPECT_EQ(dlg.m_lcWells.GetItemText(0, 1).GetString(), std::string("W222"));
        EXPECT_TRUE(driver.Boxes().empty());
    }
}

// With every connection beside the dialog's held by a peer that never answers, ten steps (searches and clicks
// with a well selected, whose counts and rows before the well are read beside) each end within
// one bound of work beside, with the rows the dialog's connection alone reads; the connections
// and threads left to the peer stay bounded, and go once the finder has closed and the peer lets
// go.
TEST_P(FinderStepTest, StepsBesideAHeldPeerEndWithinOneBoundAndLeaveBoundedWork) {
    if (IsSQLite())
        return;   // no peer
    auto proxy = std::make_unique<xfer_test::CTestProxy>(xfer_test::PgHost(), xfer_test::PgPort());
    CDynaDatabase own;
    ASSERT_TRUE(own.Open(nullptr, FALSE, FALSE,
                         Database().GetConnect() + "Servername=127.0.0.1;Port=" + std::to_string(proxy->GetPort()).c_str() + ";"));
    const size_t threadsBefore = ThreadCount();
    COpenLogListDlg& dlg = Open(own);
    ASSERT_NE(dlg.m_extraConnections.Ready(0), nullptr);
    std::vector<double> seconds;
    size_t threadsMost = 0;
    size_t connectionsAfterTwo = 0;
    for (int step = 0; step < 10; ++step) {
        // The peer holds every connection beside the dialog's, those opened since too.
        for (size_t i = 1; i < proxy->GetConnectionCount(); ++i)
            proxy->Silence(i);
        const auto start = std::chrono::steady_clock::now();
        if (step % 2 == 0) {
            dlg.ApplyFilter(step % 4 == 0 ? "ASSIGNED_FIELD = 'Leduc'" : "ASSIGNED_FIELD = 'Swan'");
        } else {
            dlg.UserListClick(IDC_OLL_WELLS, 10, 0);
            dlg.UserColumnClick(IDC_OLL_WELLS, step % 3 == 0 ? 0 : 1);
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ASSERT_GT(dlg.m_lcWells.GetItemCount(), 0) << "step " << step;
        threadsMost = std::max(threadsMost, ThreadCount());
        if (step == 1)
            connectionsAfterTwo = proxy->GetConnectionCount();
    }
    EXPECT_TRUE(driver.Boxes().empty());
    // Each step within one bound of work beside (not two, one after the other), with room for a
    // loaded machine.
    for (const double s : seconds)
        EXPECT_LT(s, 1.5 * CFinderConnections::kBesideSeconds);
    // No more opened once the bound of those left is reached: those left then, and those open.
    EXPECT_LE(dlg.m_extraConnections.GetLeftCount(), CFinderConnections::kMaxLeft + CFinderConnections::kMaxConnections);
    // No new connection per step once the bound of work left is reached (an opening beside the
    // first steps at most), nor a thread.
    EXPECT_LE(proxy->GetConnectionCount(), connectionsAfterTwo + CFinderConnections::kMaxConnections);
    EXPECT_LE(threadsMost, threadsBefore + 16);
    const auto closeStart = std::chrono::steady_clock::now();
    dlg.DestroyWindow();
    EXPECT_LT(std::chrono::steady_clock::now() - closeStart, std::chrono::seconds(5));
    m_pDlg.reset();
    proxy.reset();   // the peer lets go: the work left to it fails, and its threads end
    CFinderThreadCount::WaitForNone();
    // A thread that has counted itself out may still be ending.
    for (const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         ThreadCount() > threadsBefore && std::chrono::steady_clock::now() < limit;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(ThreadCount(), threadsBefore + 2);
}

INSTANTIATE_TEST_SUITE_P(Databases, FinderStepTest, ::testing::ValuesIn(xfer_test::AllDatabaseCases()),
                         xfer_test::DatabaseCaseName);

}  // namespace
