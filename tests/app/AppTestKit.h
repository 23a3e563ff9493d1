// What the dialog tests share: a scratch folder with a settings file that the application object
// names, and the scripted driver.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "platform/ui/WinApp.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app_test {

// Names the application "Test Title" and gives it a settings file of its own in the scratch
// folder (named after `name`, holding `contents`); the file's path, for the test to remove.
inline std::string UseOwnSettings(CWinApp& app, const char* name, const std::string& contents = "[General]\n") {
    AfxSetAppName("Test Title");
    const std::string ini = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName(name) + ".ini";
    std::ofstream(ini) << contents;
    app.m_pszProfileName = ini.c_str();
    return ini;
}

class CScratch {
public:
    CScratch() : m_path(xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("appdlg")) {
        std::filesystem::create_directories(m_path);
    }
    ~CScratch() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;

    const std::string& Path() const { return m_path; }
    CString File(const std::string& name) const { return CString((m_path + "/" + name).c_str()); }
    void Write(const std::string& name, const std::string& bytes = "x") const {
        std::filesystem::create_directories(std::filesystem::path(m_path + "/" + name).parent_path());
        std::ofstream(m_path + "/" + name, std::ios::binary | std::ios::trunc) << bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_path + "/" + name); }

private:
    std::string m_path;
};

// The application object of a test: its settings file lies in the scratch folder.
class CTestApp {
public:
    explicit CTestApp(const CScratch& scratch, const std::string& settings = "") {
        std::string ini = scratch.Path() + "/ZQGEOLOGY32.INI";
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << settings;
        m_app.m_pszProfileName = ini.c_str();
        AfxSetAppName("Ombra*Log Data Transfer");
    }
    CWinApp& App() { return m_app; }

private:
    CWinApp m_app;
};

inline CString ListText(CWnd& dlg, int id, int row) {
    CString text;
    static_cast<CListBox*>(dlg.GetDlgItem(id))->GetText(row, text);
    return text;
}

inline std::vector<std::string> ListRows(CListBox& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        rows.push_back(text.GetString());
    }
    return rows;
}

inline std::vector<std::string> ListRows(CWnd& dlg, int id) {
    return ListRows(*static_cast<CListBox*>(dlg.GetDlgItem(id)));
}

}  // namespace app_test
