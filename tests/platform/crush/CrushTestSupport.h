// Helpers of the container tests: a started library, a private folder, and the engine's own call
// sequences for packing, verifying and unpacking.
#pragma once

#include "platform/crush/Crush.h"
#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

inline const char* const kStream = "ombralog.dat";

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The names in a folder, sorted, without "." and "..".
inline std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (struct dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n != "." && n != "..")
                names.push_back(n);
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The engine's verification: list the archive and test every entry; no entry is a failure.
inline bool CheckPacked(const std::string& archive)
{
    LONG handle = CrushOpenList(archive.c_str(), 1);
    if (handle < 0)
        return false;
    CRUSH_ENTRY entry = {};
    entry.hList = handle;
    SHORT test = -1;
    for (SHORT found = CrushFirstEntry(&entry); found == CRUSH_OK; found = CrushNextEntry(&entry)) {
        test = CrushTestEntry(&entry);
        if (test != CRUSH_OK)
            break;
    }
    CrushCloseHandle(handle);
    return test == CRUSH_OK;
}

class CrushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CrushStartup(), CRUSH_OK);
        ASSERT_TRUE(m_folder.Create("crush-test."));
        m_work = At("work");
        m_dest = At("dest");
        ASSERT_EQ(mkdir(m_work.c_str(), 0700), 0);
        ASSERT_EQ(mkdir(m_dest.c_str(), 0700), 0);
    }
    void TearDown() override { CrushShutdown(); }

    std::string At(const std::string& name) const { return m_folder.GetPath().str() + "/" + name; }

    // The engine's packing: working folder, password, open for adding, add, finish twice; then the
    // archive test and the verification. TRUE only when every step succeeded.
    bool Pack(const std::string& archive, const std::string& stream, const char* password)
    {
        CrushSetWorkingFolder(m_work.c_str());
        CrushSetPassword(password);
        if (CrushOpenArchive(archive.c_str(), CRUSH_MODE_ADD) < 0)
            return false;
        SHORT added = CrushAddFile(stream.c_str());
        SHORT finished = CrushFinish();
        CrushFinish2();
        return added == CRUSH_OK && finished == CRUSH_OK && CrushIsArchive(archive.c_str()) == CRUSH_OK &&
               CheckPacked(archive);
    }

    // The engine's unpacking after its checks: password, open for extracting, extract the stream
    // into `folder`, finish twice. The extraction's status.
    SHORT Unpack(const std::string& archive, const std::string& folder, const char* password)
    {
        CrushSetWorkingFolder(folder.c_str());
        CrushSetPassword(password);
        CrushOpenArchive(archive.c_str(), CRUSH_MODE_EXTRACT);
        SHORT status = CrushExtractFile(kStream, folder.c_str());
        CrushFinish();
        CrushFinish2();
        return status;
    }

    // Packs `content` as the stream file of the work folder into `archive`.
    void PackContent(const std::string& archive, const std::string& content, const char* password)
    {
        WriteBytes(m_work + "/" + kStream, content);
        ASSERT_TRUE(Pack(archive, m_work + "/" + kStream, password));
    }

    CTempFolder m_folder;
    std::string m_work, m_dest;
};

// Text of many short lines, as the export stream mostly holds, with a seed to vary it.
inline std::string TextBytes(size_t size, unsigned seed = 1)
{
    std::string out;
    out.reserve(size + 64);
    unsigned x = seed;
    while (out.size() < size) {
        x = x * 1103515245u + 12345u;
        out += "ZQ_DIGITAL_CURVE " + std::to_string(x % 100000) + ".25 GR " + std::to_string((x >> 8) % 997) + "\r\n";
    }
    out.resize(size);
    return out;
}
