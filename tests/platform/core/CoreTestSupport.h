// Helpers for the platform-core tests (and the value-type tests of db): a private scratch folder,
// file contents as bytes, and a locale whose decimal point is "," to prove that numbers and
// dates ignore the process locale.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// A folder of its own for each test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("XFER_TEST_SCRATCH");
        if (!base || !*base)
            base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/xfer-core-XXXXXX";
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string Path(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// glibc keeps a copy of its locale search path whenever LOCPATH is set and never frees it; the
// leak checker is told to look away while locales are loaded.
class LocaleLoading {
public:
#if defined(__SANITIZE_ADDRESS__)
    LocaleLoading() { __lsan_disable(); }
    ~LocaleLoading() { __lsan_enable(); }
#else
    LocaleLoading() {}
    ~LocaleLoading() {}
#endif
};

namespace core_test_detail {

inline bool HasCommaDecimalPoint(const char* name)
{
    LocaleLoading loading;
    locale_t handle = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (!handle)
        return false;
    bool comma = std::string(nl_langinfo_l(RADIXCHAR, handle)) == ",";
    freelocale(handle);
    return comma;
}

} // namespace core_test_detail

// The name of a locale with "," as decimal point and German month names: an installed one, or
// one compiled for this process into a private folder (LOCPATH). Empty when neither is possible.
inline std::string CommaLocale()
{
    static const std::string name = [] {
        for (const char* candidate : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "de_DE@euro"}) {
            if (core_test_detail::HasCommaDecimalPoint(candidate))
                return std::string(candidate);
        }
        static TempFolder folder;
        if (folder.Path().empty())
            return std::string();
        std::string source = folder.Path("source");
        std::ofstream(source) << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                                 "LC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
                                 "LC_NUMERIC\ncopy \"de_DE\"\nEND LC_NUMERIC\n"
                                 "LC_TIME\ncopy \"de_DE\"\nEND LC_TIME\n"
                                 "LC_MONETARY\ncopy \"POSIX\"\nEND LC_MONETARY\n"
                                 "LC_MESSAGES\ncopy \"POSIX\"\nEND LC_MESSAGES\n";
        std::string command = "localedef -c -i '" + source + "' -f UTF-8 '" + folder.Path("xx_DE.UTF-8") +
                              "' >/dev/null 2>&1";
        (void)std::system(command.c_str());
        setenv("LOCPATH", folder.Path().c_str(), 1);
        return core_test_detail::HasCommaDecimalPoint("xx_DE.UTF-8") ? std::string("xx_DE.UTF-8") : std::string();
    }();
    return name;
}

// Sets the process locale (all categories) for its lifetime, as a toolkit does at start-up.
class ProcessLocale {
public:
    explicit ProcessLocale(const std::string& name)
    {
        LocaleLoading loading;
        m_previous = std::setlocale(LC_ALL, nullptr);
        m_active = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~ProcessLocale()
    {
        LocaleLoading loading;
        std::setlocale(LC_ALL, m_previous.c_str());
    }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;
    bool Active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};
