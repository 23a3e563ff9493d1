// Fuzz target of the container: any bytes as an export file go through the checks the engine
// makes (is it an archive, does its entry test sound) and through extraction with the password
// "pw". Besides the sanitizers' findings, two rules abort: a failed extraction that leaves a file
// behind, and a successful one that leaves none.
#include "platform/crush/Crush.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char kStream[] = "ombralog.dat";

std::string Folder()
{
    static std::string folder = [] {
        char pattern[] = "/tmp/fuzz-container.XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return folder;
}

// Removes the folder at exit; registered after the folder's name exists, so it runs before the
// name is destroyed.
void RemoveFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
}

int CountEntries(const std::string& folder)
{
    int count = 0;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(dir))
            count += e->d_name[0] != '.' ? 1 : 0;
        closedir(dir);
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = CrushStartup() == CRUSH_OK && !Folder().empty() && std::atexit(RemoveFolder) == 0;
    if (!started)
        std::abort();
    const std::string archive = Folder() + "/input.exp";
    const std::string dest = Folder() + "/dest";
    mkdir(dest.c_str(), 0700);
    if (FILE* f = std::fopen(archive.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }

    if (CrushIsArchive(archive.c_str()) == CRUSH_OK) {
        LONG handle = CrushOpenList(archive.c_str(), 1);
        if (handle > 0) {
            CRUSH_ENTRY entry = {};
            entry.hList = handle;
            for (SHORT found = CrushFirstEntry(&entry); found == CRUSH_OK; found = CrushNextEntry(&entry))
                if (CrushTestEntry(&entry) != CRUSH_OK)
                    break;
            CrushCloseHandle(handle);
        }
    }
    CrushSetPassword("pw");
    CrushOpenArchive(archive.c_str(), CRUSH_MODE_EXTRACT);
    SHORT status = CrushExtractFile(kStream, dest.c_str());
    CrushFinish();
    CrushFinish2();
    const int left = CountEntries(dest);
    if ((status == CRUSH_OK) != (left == 1))
        std::abort();
    unlink((dest + "/" + kStream).c_str());
    return 0;
}
