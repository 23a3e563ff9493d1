// Packing, verifying and unpacking export files through the engine, and the private temporary
// folder that holds the stream.
#include "transfer/ImportExport.h"

#include "tests/platform/crush/CrushForge.h"
#include "tests/transfer/ExportFileTestSupport.h"
#include "platform/core/File.h"
#include "platform/crush/Crush.h"
#include "platform/os/Path.h"
#include "platform/os/TempFolder.h"
#include "platform/ui/ScriptedUiDriver.h"
#include "transfer/FollowedStreamFile.h"
#include "transfer/ProgressDlg.h"

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

using namespace export_test;

namespace {

class ExportContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Create("exp-test."));
        m_dir = m_folder.GetPath().str();
        m_exp = m_dir + "/well.exp";
    }
    void TearDown() override { EXPECT_EQ(ui.Unused(), ""); }

    // A stream with every byte value and more than one container chunk.
    static std::string SampleStream()
    {
        std::string s;
        for (int i = 0; i < 150000; ++i)
            s += static_cast<char>((i * 7 + i / 256) & 0xFF);
        return s;
    }

    // The engine's temporary stream file as a native path.
    std::string StreamFile() { return AfxMapPath(engine.GetTempStreamPath()).str(); }

    // Packs `content` as the engine's stream under `password` into m_exp.
    void Pack(const std::string& content, const char* password)
    {
        WriteFile(StreamFile(), content);
        ASSERT_TRUE(engine.CompressExportFile(m_exp.c_str(), engine.GetTempStreamPath(), password));
    }

    // Unpacks `exp` quietly; the stream's content, or "<none>" when no stream file came out.
    std::string Unpack(const std::string& exp, const char* password, BOOL* result = nullptr,
                       CString* error = nullptr)
    {
        CString stream;
        BOOL ok = engine.ExpandExportFile(exp.c_str(), stream, password, TRUE, error);
        if (result)
            *result = ok;
        std::string path = StreamFile();
        if (ok) {
            EXPECT_EQ(stream, engine.GetTempStreamPath());
        }
        return Exists(path) ? ReadFile(path) : "<none>";
    }

    CScriptedUiDriver ui;
    CTempFolder m_folder;
    std::string m_dir;
    std::string m_exp;
    CImportExport engine;
};

TEST_F(ExportContainerTest, RoundTripUnderEachPassword) {
    const std::string content = SampleStream();
    for (const char* password : {"Secret-1", "", "p\xE4ss w\xF6rd \xA7"}) {
        SCOPED_TRACE(password);
        Pack(content, password);
        EXPECT_TRUE(engine.CheckPackedFile(m_exp.c_str()));
        BOOL ok = FALSE;
        EXPECT_TRUE(Unpack(m_exp, password, &ok) == content);
        EXPECT_TRUE(ok);
    }
    // Nothing but the export file is left in its folder (no temporary names of the container).
    EXPECT_EQ(Entries(m_dir), std::vector<std::string>{"well.exp"});
}

TEST_F(ExportContainerTest, WrongPasswordLeavesNoStreamFile) {
    Pack("VELMORANT stream bytes", "Secret-1");
    // A stream left by an earlier unpack must not survive as if it were this file's.
    ASSERT_EQ(Unpack(m_exp, "Secret-1"), "VELMORANT stream bytes");
    for (const char* wrong : {"secret-1", "SECRET-1", "", "Secret-1 "}) {
        SCOPED_TRACE(wrong);
        BOOL ok = FALSE;
        CString error = "untouched";
        EXPECT_EQ(Unpack(m_exp, wrong, &ok, &error), "<none>");
        // Not detected by the unpacking itself: the caller finds no stream to open.
        EXPECT_TRUE(ok);
        EXPECT_EQ(error, "untouched");
        CFile file;
        EXPECT_FALSE(file.Open(StreamFile().c_str(), CFile::modeRead));
    }
}

TEST_F(ExportContainerTest, AnyChangedOrMissingByteIsReportedWithoutThePassword) {
    Pack("a small stream for the damage test", "Secret-1");
    const std::string sound = ReadFile(m_exp);
    const std::string copy = m_dir + "/copy.exp";
    for (size_t i = 0; i < sound.size(); ++i) {
        SCOPED_TRACE("byte " + std::to_string(i));
        std::string damaged = sound;
        damaged[i] = static_cast<char>(damaged[i] ^ 0x20);
        WriteFile(copy, damaged);
        BOOL ok = TRUE;
        CString error;
        EXPECT_EQ(Unpack(copy, nullptr, &ok, &error), "<none>");
        EXPECT_FALSE(ok);
        // The first ten bytes tell a file of the container from any other.
        EXPECT_EQ(error, i < 10 ? "Invalid export file." : "Corrupted export file.");
    }
    for (size_t length = 10; length < sound.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length));
        WriteFile(copy, sound.substr(0, length));
        CString error;
        EXPECT_EQ(Unpack(copy, "Secret-1", nullptr, &error), "<none>");
        EXPECT_EQ(error, "Corrupted export file.");
    }
}

TEST_F(ExportContainerTest, ForeignFilesAreInvalid) {
    WriteFile(m_dir + "/text.exp", "VELMORANT EARTHWORKS LTD. plain text, not packed\r\n");
    WriteFile(m_dir + "/empty.exp", "");
    mkdir((m_dir + "/folder.exp").c_str(), 0700);
    for (const char* name : {"text.exp", "empty.exp", "folder.exp", "missing.exp"}) {
        SCOPED_TRACE(name);
        CString error;
        BOOL ok = TRUE;
        EXPECT_EQ(Unpack(m_dir + "/" + name, "x", &ok, &error), "<none>");
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "Invalid export file.");
        EXPECT_FALSE(engine.CheckPackedFile((m_dir + "/" + name).c_str()));
    }
    // Not quiet: the same text in a box with the error icon; no error text asked for.
    ui.ExpectBox("Invalid export file.");
    CString stream;
    EXPECT_FALSE(engine.ExpandExportFile((m_dir + "/text.exp").c_str(), stream, "x", FALSE, nullptr));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(ExportContainerTest, ArchiveWithoutEntryIsCorrupted) {
    CrushSetPassword("x");
    ASSERT_EQ(CrushOpenArchive(m_exp.c_str(), CRUSH_MODE_ADD), CRUSH_OK);
    ASSERT_EQ(CrushFinish(), CRUSH_OK);
    CrushFinish2();
    EXPECT_FALSE(engine.CheckPackedFile(m_exp.c_str()));
    CString error;
    EXPECT_EQ(Unpack(m_exp, "x", nullptr, &error), "<none>");
    EXPECT_EQ(error, "Corrupted export file.");
}

TEST_F(ExportContainerTest, UnpackingShowsItsStepInTheProgressDialog) {
    Pack("stream", "pw");
    CProgressDlg* dlg = new CProgressDlg(nullptr);
    dlg->m_bModeless = TRUE;
    ASSERT_TRUE(dlg->Create(nullptr));
    engine.m_pProgressDlg = dlg;
    EXPECT_EQ(Unpack(m_exp, "pw"), "stream");
    EXPECT_EQ(dlg->m_wndStatus.GetText(), "Expanding file...");
    dlg->OnOK();
}

TEST_F(ExportContainerTest, FailedPackingKeepsTheExistingFileAndSaysWhy) {
    Pack("the export of yesterday", "old");
    const std::string before = ReadFile(m_exp);
    struct Case {
        const char* name;
        std::string exportFile;
        std::string streamFile;
        std::string message;   // each names the file, and what stood in the way when the system tells
    } cases[] = {
        {"stream file missing", m_exp, m_dir + "/no-such-stream",
         "Failed to Create the export file. Disk may be full.\n" + m_exp},
        {"export path is a folder", m_dir + "/sub", StreamFile(),
         "Failed to remove compressed file.\n" + m_dir + "/sub: Is a directory"},
        {"export folder missing", m_dir + "/none/well.exp", StreamFile(),
         "Failed to generate compressed file.\n" + m_dir + "/none/well.exp: No such file or directory"},
        {"name too long for the file system", m_dir + "/" + std::string(300, 'w') + ".exp", StreamFile(),
         "Failed to Create the export file.\n" + m_dir + "/" + std::string(300, 'w') + ".exp: File name too long"},
    };
    mkdir((m_dir + "/sub").c_str(), 0700);
    WriteFile(StreamFile(), "the export of today");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.ExpectBox(c.message.c_str());
        EXPECT_FALSE(engine.CompressExportFile(c.exportFile.c_str(), c.streamFile.c_str(), "new"));
        EXPECT_EQ(c.message, engine.m_strFileError.GetString());
        EXPECT_EQ(ReadFile(m_exp), before);
    }
    for (const CScriptedUiDriver::Box& box : ui.Boxes())
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(Unpack(m_exp, "old"), "the export of yesterday");
}

// A stream that cannot be written says why, instead of passing for a wrong password: a full disk
// (a small file system mounted for the test, where mounting is allowed) and a write refused (here
// by a limit on the size of the process's files). No stream and no temporary file is left.
TEST_F(ExportContainerTest, StreamThatCannotBeWrittenGivesTheDiskMessage) {
    // Bytes that do not compress, so that the stream is larger than the room it gets.
    std::string content(600000, '\0');
    uint32_t x = 2463534242u;
    for (char& c : content) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    Pack(content, "pw");

    auto expand = [&](const char* text) {
        CImportExport other;
        const std::string folder = other.GetTempDirectory().str();
        ASSERT_FALSE(folder.empty());
        const std::string message = std::string(text) + " (" + folder + ").";
        ui.ExpectBox(message.c_str());
        CString stream, error;
        EXPECT_FALSE(other.ExpandExportFile(m_exp.c_str(), stream, "pw", FALSE, &error));
        EXPECT_EQ(error.str(), message);
        EXPECT_EQ(ui.Boxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(Entries(folder), std::vector<std::string>{});
    };

    const std::string small = m_dir + "/small";
    ASSERT_EQ(mkdir(small.c_str(), 0700), 0);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=256k,mode=0700") == 0) {
        const char* old = getenv("TMPDIR");
        const std::string saved = old ? old : "";
        setenv("TMPDIR", small.c_str(), 1);
        expand("Failed to expand the export file: the disk of the temporary folder is full");
        if (old)
            setenv("TMPDIR", saved.c_str(), 1);
        else
            unsetenv("TMPDIR");
        umount2(small.c_str(), MNT_DETACH);
    } else {
        std::cout << "No file system can be mounted here; the full disk is not tried.\n";
    }

    struct rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit limited = before;
    limited.rlim_cur = 64 * 1024;
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    expand("Failed to expand the export file: cannot write to the temporary folder");
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
}

// A file of some 65 KB that expands to 2 GiB: without a recorded size (format 1) the unpacking stops
// at 1024 times the file's size, with one (format 2) at the size it records. Either way the import
// is told the file is corrupted, nothing past the bound was written (a larger write would fail
// and say so), and no stream or temporary file is left.
TEST_F(ExportContainerTest, TwoGibibyteBombsAreCorruptedAndLeaveNothing) {
    const std::string frame = crush_forge::BombFrame(uint64_t(2) << 30);
    const std::string folder = engine.GetTempDirectory().str();
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        const std::string bomb = crush_forge::Forge(version, "ombralog.dat", 1 << 20, "", "pw", 1, 8, frame);
        ASSERT_LT(bomb.size(), 70000u);
        WriteFile(m_exp, bomb);
        const uint64_t bound = version == 1 ? bomb.size() * uint64_t(1024) : uint64_t(1) << 20;
        struct rlimit before;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        struct rlimit limited = before;
        limited.rlim_cur = static_cast<rlim_t>(bound);
        void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        BOOL ok = TRUE;
        CString error;
        const std::string stream = Unpack(m_exp, "pw", &ok, &error);
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, previous);
        EXPECT_EQ(stream, "<none>");
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, "Corrupted export file.");
        EXPECT_EQ(Entries(folder), std::vector<std::string>{});
    }
}

TEST(ExportTempFolderTest, EachEngineHasItsOwnPrivateFolderRemovedWithIt) {
    std::string first;
    {
        CImportExport a, b;
        first = a.GetTempDirectory().str();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(a.GetTempDirectory().str(), first);   // the same folder for the object's life
        EXPECT_NE(b.GetTempDirectory().str(), first);
        EXPECT_EQ(first.rfind(AfxGetTempPath().str(), 0), 0u);
        EXPECT_NE(first.back(), '/');
        struct stat st;
        ASSERT_EQ(stat(first.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(a.GetTempStreamPath(), a.GetTempDirectory() + "\\ombralog.dat");
        WriteFile(first + "/ombralog.dat", "left behind");
    }
    EXPECT_FALSE(Exists(first));
}

} // namespace

TEST_F(ExportContainerTest, AStreamPackedWhileItIsWrittenUnpacksAsWritten)
{
    struct Case {
        const char* what;
        bool rewriteBehind;
    } cases[] = {
        {"sections whose row counts are set after their rows", false},
        {"and then a byte rewritten behind what the packer had taken", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFollowedStreamFile file;
        ASSERT_TRUE(file.Open(StreamFile().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        CrushSetWorkingFolder(engine.GetTempDirectory());
        CrushSetPassword("pw");
        ASSERT_TRUE(file.Follow(engine.GetTempStreamPath()));
        // As the table-section writer writes: a count of 0, the rows, then the count set.
        std::string expected;
        const std::string rows = SampleStream();
        for (int section = 0; section < 40; ++section) {
            const ULONGLONG count = file.GetPosition();
            file.Write("\0\0", 2);
            file.Write(rows.data(), static_cast<UINT>(rows.size()));
            const ULONGLONG end = file.GetPosition();
            const char set[2] = {static_cast<char>(section), 1};
            file.Seek(static_cast<LONGLONG>(count), CFile::begin);
            file.Write(set, 2);
            file.Seek(static_cast<LONGLONG>(end), CFile::begin);
            expected += std::string(set, 2) + rows;
        }
        if (c.rewriteBehind) {
            file.Seek(10, CFile::begin);
            file.Write("#", 1);
            expected[10] = '#';
            file.SeekToEnd();
        }
        EXPECT_EQ(file.IsFollowed(), !c.rewriteBehind);
        file.Close();
        ASSERT_TRUE(engine.CompressExportFile(m_exp.c_str(), engine.GetTempStreamPath(), "pw"));
        EXPECT_TRUE(Unpack(m_exp, "pw") == expected);
    }
}
