// Resolution of the settings file's place; see SettingsFile.h.
#include "app/SettingsFile.h"

#include "platform/os/Path.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

CString AfxGetProgramFolder()
{
    char path[4096];
    // readlink adds no terminating zero, so the length it returns bounds the string built next.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return CString("./");
    std::string exe(path, static_cast<size_t>(n));
    // Keeps everything up to and including the last '/': "/opt/zq/bin/app" gives "/opt/zq/bin/".
    return CString(exe.substr(0, exe.rfind('/') + 1).c_str());
}

CString AfxResolveSettingsFile(const CString& programFolder)
{
    if (const char* named = std::getenv(SETTINGS_FILE_ENV); named && *named)
        return CString(named);
    // AfxMapPath finds the file in any letter case.
    CString inProgram = AfxMapPath(programFolder + SETTINGS_FILE_NAME);
    struct stat st {};
    // An existing file is used even in a read-only folder; a missing one is placed there only when
    // the folder can be written.
    if (stat(inProgram, &st) == 0 || access(programFolder, W_OK) == 0)
        return inProgram;
    std::string config;
    // Only an absolute XDG_CONFIG_HOME is taken; otherwise HOME, or an empty text when HOME is
    // unset.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        config = xdg;
    else
        config = std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.config";
    // The result of mkdir is not checked, so an existing folder passes through.
    mkdir(config.c_str(), 0700);
    std::string folder = config + "/zqgeology";
    mkdir(folder.c_str(), 0700);
    return CString((folder + "/" SETTINGS_FILE_NAME).c_str());
}
