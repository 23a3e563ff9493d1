// Home folders for the tests of records that carry files: a private folder standing for the
// suite's home directory, named in the settings of an application object, with helpers to put
// files in it and read them back by their paths below it.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/WinApp.h"
#include "tests/platform/core/CoreTestSupport.h"

#include <filesystem>
#include <string>

namespace rs_test {

class HomeFolder {
public:
    // The folder as the system names it, and a path below it in the system's form ("\").
    CString System(const char* below = nullptr) const
    {
        CString path(m_dir.Path().c_str());
        if (below)
            path += CString("\\") + below;
        return path;
    }
    std::string Native(const std::string& below) const { return m_dir.Path() + "/" + below; }
    void Put(const std::string& below, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(Native(below)).parent_path());
        WriteWholeFile(Native(below), bytes);
    }
    std::string Read(const std::string& below) const { return ReadWholeFile(Native(below)); }
    bool Has(const std::string& below) const { return std::filesystem::exists(Native(below)); }

private:
    TempFolder m_dir;
};

// An application object whose settings name `home` as the home directory (empty: no entry).
class SettingsWithHome {
public:
    explicit SettingsWithHome(const CString& home) : m_app("test")
    {
        std::string settings = m_dir.Path("settings.ini");
        WriteWholeFile(settings, home.IsEmpty() ? std::string("[General]\r\n")
                                                : "[General]\r\nHome Directory=" + home.str() + "\r\n");
        m_app.m_pszProfileName = settings.c_str();
    }

private:
    TempFolder m_dir;
    CWinApp m_app;
};

} // namespace rs_test
