// What the windowed tests of the dialogs that read wells share: a fresh database with the tables a
// test names, a settings file of the test's own for the application object, and a dialog run
// modally while the test works it on the screen.
#pragma once

#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "app/FinderConnections.h"
#include "db/Connection.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/wx/WxTesting.h"
#include "tests/support/TestDatabase.h"
#include "tools/SchemaSql.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace wx_test {

class CWxDatabaseFixture {
protected:
    explicit CWxDatabaseFixture(const char* appName) : m_app(appName) {}

    // Opens a fresh database of `kind` holding the tables of the record sets `TSets`, and gives
    // the application a settings file (named after `name`) holding `settings`.
    template <class... TSets>
    void OpenDatabase(xfer_test::DatabaseKind kind, const char* name, const char* settings = "[General]\n") {
        m_database = std::make_unique<xfer_test::CTestDatabase>(kind);
        m_database->Open(m_db);
        (MakeTable<TSets>(), ...);
        m_ini = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName(name) + ".ini";
        std::ofstream(m_ini) << settings;
        m_app.m_pszProfileName = m_ini.c_str();
    }
    // Closes the database and removes the settings file (whatever OpenDatabase got to), once
    // the threads a finder left to end on their own have ended.
    void CloseDatabase() {
        CFinderThreadCount::WaitForNone();
        m_db.Close();
        m_database.reset();
        if (!m_ini.empty())
            std::remove(m_ini.c_str());
        m_ini.clear();
    }

    // Runs the dialog modally; `act` runs once it is active on the screen and must leave it
    // ending, unless `cancelAfter` ends it with Cancel after `act`. A dialog still open after
    // `timeoutMs` (a synthesised event that never arrived) ends with -1 and fails the test.
    static INT_PTR RunShown(CDialog& dlg, const std::function<void()>& act, BOOL cancelAfter = FALSE,
                            int timeoutMs = 60000) {
        CWxTimeout timeout(timeoutMs, [&] { dlg.EndDialog(-1); });
        AfxWxCallAfter([&] {
            EXPECT_TRUE(AfxWxWaitUntilActive(dlg.m_hWnd, wx_test::kPatienceMs));
            act();
            if (cancelAfter)
                dlg.EndDialog(IDCANCEL);
        });
        const INT_PTR result = dlg.DoModal();
        EXPECT_FALSE(timeout.Fired()) << "a synthesised event never arrived";
        return result;
    }

    CWinApp m_app;
    std::unique_ptr<xfer_test::CTestDatabase> m_database;
    CDynaDatabase m_db;
    std::string m_ini;

private:
    template <class TSet>
    void MakeTable() {
        TSet set(&m_db);
        CreateTable(m_db, set);
    }
};

}  // namespace wx_test
