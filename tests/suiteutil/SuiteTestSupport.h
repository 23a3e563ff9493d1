// Helpers of the suite utility tests: a private folder per test, whole-file reads and writes, and
// an application object with a private settings file.
#pragma once

#include "platform/core/Profile.h"
#include "platform/ui/WinApp.h"
#include "tests/support/TestDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace suite_test {

// A folder of its own under the test scratch folder, removed with its content afterwards.
class ScopedFolder {
public:
    ScopedFolder()
    {
        std::string templ = xfer_test::ScratchFolder() + "/suiteutil.XXXXXX";
        if (!mkdtemp(templ.data()))
            throw std::runtime_error("cannot create a test folder");
        m_path = templ;
    }
    ~ScopedFolder() { std::filesystem::remove_all(m_path); }
    ScopedFolder(const ScopedFolder&) = delete;
    ScopedFolder& operator=(const ScopedFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + "/" + name; }
    // The names of the folder's entries, sorted.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The application object for a test, its settings file in the given folder.
class ScopedApp {
public:
    explicit ScopedApp(const ScopedFolder& folder) : m_app("Suite test")
    {
        m_app.m_pszProfileName = folder.File("settings.ini").c_str();
    }
    CWinApp& App() { return m_app; }
    const CString& SettingsFile() const { return m_app.m_pszProfileName; }

private:
    CWinApp m_app;
};

} // namespace suite_test
