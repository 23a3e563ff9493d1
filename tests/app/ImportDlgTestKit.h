// The Import dialog under test: an engine whose export files are a table (which password opens
// each, its time of export, what its import gives) and a log of every call the dialog made.
#pragma once

#include "app/ImportDlg.h"
#include "app/resources/resource.h"
#include "tests/app/AppTestKit.h"
#include "transfer/ImportExport.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app_test {

struct FakeFile {
    CString password;          // the password that opens it
    CString time = "2019/06/14 09:30";
    int importResult = 1;
    BOOL rejected = FALSE;     // header rejected (-4)
    int headerResult = 1;      // what a header read with the right password gives
    CString error = "";        // the engine's error text of a failed read or import
    BOOL damaged = FALSE;      // a -2 of the import is a damaged stream, not a missing signature
};

// The engine's error text of a password that does not open the file.
inline constexpr const char kWrongPassword[] = "Wrong password. Password may be case sensitive.";

struct Call {
    std::string path;
    std::string password;
    BOOL headerOnly;
    BOOL quiet;
    BOOL echo;
};

class CFakeEngine : public CImportExport {
public:
    CFakeEngine(std::map<std::string, FakeFile>& files, std::vector<Call>& calls) : m_files(files), m_calls(calls) {}

    int Import(BOOL headerOnly, BOOL quiet, CString* errorText) override {
        m_calls.push_back({m_strExportFile.GetString(), m_strPassword.GetString(), headerOnly, quiet, m_pHeaderEdit != nullptr});
        m_arrStoredTables.RemoveAll();
        m_arrViewsWritten.RemoveAll();
        m_strTableRolledBack.Empty();
        m_nTablePartRolledBack = 0;
        m_bDamagedStream = FALSE;
        auto it = m_files.find(m_strExportFile.GetString());
        if (it == m_files.end() || it->second.rejected)
            return -4;
        const FakeFile& file = it->second;
        // A container that cannot be read fails before its password is of any use.
        const int early = headerOnly ? file.headerResult : file.importResult;
        if ((early == 0 || early == -2) && errorText)
            *errorText = file.error;
        m_bDamagedStream = early == -2 && file.damaged;
        if (early == 0 || early == -2)
            return early;
        if (file.password != m_strPassword) {
            if (errorText)
                *errorText = kWrongPassword;
            return -1;
        }
        if (headerOnly) {
            if (file.headerResult != 1)
                return file.headerResult;
            m_strTimeOfExport = file.time;
            AppendLog("Time of Export: " + m_strTimeOfExport);
            return 1;
        }
        m_strSectionTag = EXP_TAG_HEADER;   // the tag after the signature: a header declined stops there
        if (m_onImport)
            m_onImport(*this);
        TestCancel();   // the engine lets the user act between steps
        if (file.importResult != 1 && errorText)
            *errorText = file.error;
        return file.importResult;
    }

    std::function<void(CImportExport&)> m_onImport;   // runs at each import of a file

private:
    std::map<std::string, FakeFile>& m_files;
    std::vector<Call>& m_calls;
};

class CTestImportDlg : public CImportDlg {
public:
    std::map<std::string, FakeFile> files;
    std::vector<Call> calls;
    std::function<void(CImportExport&)> onImport;

protected:
    std::unique_ptr<CImportExport> CreateEngine() override {
        auto engine = std::make_unique<CFakeEngine>(files, calls);
        engine->m_onImport = onImport;
        return engine;
    }
};

}  // namespace app_test
