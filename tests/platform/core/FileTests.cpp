// CFile: open modes, positions and lengths, names, and the exceptions its failures raise.
#include "platform/core/File.h"

#include "tests/platform/core/CoreTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture for the file tests: each test gets its own scratch folder, which is removed when the
// fixture is destroyed, and a path inside it that does not exist when the test starts.
class FileTest : public ::testing::Test {
protected:
    // The file exception's cause, or -1 when nothing was raised.
    static int CauseOf(const std::function<void()>& action)
    {
        // Only CFileException is caught. Any other exception escapes and fails the test. A normal
        // return gives -1, which the tests compare against to mean that nothing was raised.
        try {
            action();
        } catch (CFileException& e) {
            return e.m_cause;
        }
        return -1;
    }

    TempFolder m_folder;
    // This initialiser runs after m_folder because members are built in declaration order.
    // Swapping the two fields would make it read an empty folder path.
    std::string m_path = m_folder.Path("data.bin");
};

TEST_F(FileTest, OpenFailuresReportCausePathAndErrno)
{
    CFile file;
    CFileException error;
    // With an error pointer, Open reports failure by returning false and filling the exception
    // instead of throwing.
    EXPECT_FALSE(file.Open(m_path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_lOsError, ENOENT);
    EXPECT_EQ(error.m_strFileName, m_path.c_str());
    EXPECT_FALSE(file.IsOpen());

    // Opening the folder itself for reading is expected to give accessDenied, not fileNotFound.
    EXPECT_FALSE(file.Open(m_folder.Path().c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);

    // The constructor form throws instead. The object ends inside the lambda, so nothing stays
    // open afterwards.
    EXPECT_EQ(CauseOf([&] { CFile missing(m_path.c_str(), CFile::modeRead); }), CFileException::fileNotFound);
    // A missing parent folder also counts as fileNotFound, even with modeCreate.
    EXPECT_EQ(CauseOf([&] { CFile inMissingFolder(m_folder.Path("no/such.bin").c_str(), CFile::modeCreate | CFile::modeWrite); }),
              CFileException::fileNotFound);
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate)
{
    WriteWholeFile(m_path, "old contents");
    {
        // With modeNoTruncate the 12 bytes of "old contents" stay and the position starts at 0.
        // Writing "NEW" therefore overwrites only the first three bytes.
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        EXPECT_EQ(file.GetLength(), 12u);
        EXPECT_EQ(file.GetPosition(), 0u);
        file.Write("NEW", 3);
    }
    EXPECT_EQ(ReadWholeFile(m_path), "NEW contents");
    {
        // Without modeNoTruncate, modeCreate empties the existing file.
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(ReadWholeFile(m_path), "");
    // modeNoTruncate also creates a missing file.
    std::string other = m_folder.Path("new.bin");
    CFile created(other.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
    EXPECT_EQ(created.GetLength(), 0u);
}

TEST_F(FileTest, ReadWriteSeekAndLength)
{
    CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 10u);
    // Seek returns the new position: 10 - 4 = 6.
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    char buffer[8] = {};
    // Only bytes 6 to 9 remain, so a request for 8 returns 4. The next read, at the end, returns
    // 0.
    EXPECT_EQ(file.Read(buffer, 8), 4u);   // fewer at the end
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    // The seek is relative to position 10 after the reads: 10 - 8 = 2.
    EXPECT_EQ(file.Seek(-8, CFile::current), 2u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 10u);
    // 10 - 11 would land before the start, which raises badSeek.
    EXPECT_EQ(CauseOf([&] { file.Seek(-11, CFile::end); }), CFileException::badSeek);

    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    // Growing from 4 to 6 bytes pads with zero bytes, as the check after Close shows.
    file.SetLength(6);
    file.Flush();
    file.Close();
    EXPECT_EQ(ReadWholeFile(m_path), std::string("0123\0\0", 6));
    file.Close();   // a second close does nothing
    // After Close, a write raises invalidFile.
    EXPECT_EQ(CauseOf([&] { file.Write("x", 1); }), CFileException::invalidFile);
}

TEST_F(FileTest, WritingAReadOnlyFileRaises)
{
    WriteWholeFile(m_path, "abc");
    CFile file(m_path.c_str(), CFile::modeRead);
    // Only checks that some file exception is raised; the cause is not pinned.
    EXPECT_NE(CauseOf([&] { file.Write("x", 1); }), -1);
}

TEST_F(FileTest, NamesOfTheOpenFile)
{
    WriteWholeFile(m_path, "x");
    CFile file(m_path.c_str(), CFile::modeRead);
    EXPECT_EQ(file.GetFilePath(), m_path.c_str());
    EXPECT_EQ(file.GetFileName(), "data.bin");
    // The title is the file name without its extension.
    EXPECT_EQ(file.GetFileTitle(), "data");

    // A relative name is kept as the full path the file was opened at.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The working directory is restored right after the relative open, so the later checks and
    // tests run from the original one.
    ASSERT_EQ(chdir(m_folder.Path().c_str()), 0);
    CFile relative("data.bin", CFile::modeRead);
    ASSERT_EQ(chdir(cwd), 0);
    // The stored path is the relative name resolved against the directory that was current at open
    // time.
    EXPECT_EQ(relative.GetFilePath(), m_path.c_str());
}

TEST_F(FileTest, ExclusiveShareKeepsOtherOpenersOut)
{
    WriteWholeFile(m_path, "x");
    // first holds the file with shareExclusive until it is closed further down.
    CFile first(m_path.c_str(), CFile::modeReadWrite | CFile::shareExclusive);
    CFile second;
    CFileException error;
    EXPECT_FALSE(second.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // A create that meets the lock fails without emptying the file it was kept out of.
    EXPECT_FALSE(second.Open(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // The lock is met before any truncation, so the content "x" is still there.
    EXPECT_EQ(ReadWholeFile(m_path), "x");
    first.Close();
    // Once first is closed, the same open succeeds.
    EXPECT_TRUE(second.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error));
}

TEST_F(FileTest, RemoveAndRename)
{
    std::string other = m_folder.Path("other.bin");
    // The file has not been written yet, so removing it raises fileNotFound.
    EXPECT_EQ(CauseOf([&] { CFile::Remove(m_path.c_str()); }), CFileException::fileNotFound);
    WriteWholeFile(m_path, "first");
    WriteWholeFile(other, "second");
    // Rename never replaces an existing file.
    EXPECT_NE(CauseOf([&] { CFile::Rename(m_path.c_str(), other.c_str()); }), -1);
    EXPECT_EQ(ReadWholeFile(other), "second");
    // other is removed so that the rename target no longer exists and the rename goes through.
    CFile::Remove(other.c_str());
    CFile::Rename(m_path.c_str(), other.c_str());
    EXPECT_EQ(ReadWholeFile(other), "first");
    // m_path no longer exists after the rename, so renaming it again raises fileNotFound.
    EXPECT_EQ(CauseOf([&] { CFile::Rename(m_path.c_str(), other.c_str()); }), CFileException::fileNotFound);
}

} // namespace
