// Helpers of the path-layer tests: a private scratch folder and small file makers.
#pragma once

#include "platform/os/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>

class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scratch.Create("os-test.")); }
    // A native path inside the scratch folder.
    std::string At(const std::string& relative) const { return m_scratch.GetPath().str() + "/" + relative; }
    void MakeFile(const std::string& relative, const std::string& content = "x") const
    {
        std::ofstream(At(relative), std::ios::binary) << content;
    }
    void MakeFolder(const std::string& relative) const { ASSERT_EQ(mkdir(At(relative).c_str(), 0777), 0); }
    static bool Exists(const std::string& native)
    {
        struct stat st;
        return lstat(native.c_str(), &st) == 0;
    }
    static std::string Content(const std::string& native)
    {
        std::ifstream in(native, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    CTempFolder m_scratch;
};
