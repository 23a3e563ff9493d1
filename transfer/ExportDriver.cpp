// The export driver: writes the inner stream (signature and header, body, end marker) to the
// temporary stream file, packs it into the export file and removes the stream.
#include "transfer/ImportExport.h"

#include "db/TableSection.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/crush/Crush.h"
#include "platform/odbc/Database.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"
#include "transfer/FollowedStreamFile.h"
#include "transfer/StreamFileRemover.h"

namespace {

// While an export reads a SQLite database, the connection reads the database file through a
// memory map: a page then costs neither a read call nor a copy into the connection's page cache,
// which a walk over a whole well's tables otherwise spends much of its time on. The map is only
// read; the connection goes back to the size it had before afterwards. Any other database, or
// a connection that refuses the setting, reads as before.
class CMappedReads {
public:
    explicit CMappedReads(CDatabase* database)
        : m_pDatabase(database), m_nBefore(database ? database->SetReadMap(kMapBytes) : -1)
    {
    }
    ~CMappedReads()
    {
        if (m_nBefore >= 0)
            m_pDatabase->SetReadMap(m_nBefore);
    }
    CMappedReads(const CMappedReads&) = delete;
    CMappedReads& operator=(const CMappedReads&) = delete;

private:
    static constexpr LONGLONG kMapBytes = 1LL << 30;   // the first GiB of the file

    CDatabase* m_pDatabase;
    LONGLONG m_nBefore;
};

// While an export reads a PostgreSQL database, the connection keeps the column types of its
// tables, read from the server's catalogue in one query: each table read is then described
// without a round trip of its own. They are forgotten afterwards, so that a later run sees the
// tables as they are then.
class CKeptColumnTypes {
public:
    explicit CKeptColumnTypes(CDatabase* database) : m_pDatabase(database)
    {
        if (m_pDatabase)
            m_pDatabase->KeepColumnTypes(true);
    }
    ~CKeptColumnTypes()
    {
        if (m_pDatabase)
            m_pDatabase->KeepColumnTypes(false);
    }
    CKeptColumnTypes(const CKeptColumnTypes&) = delete;
    CKeptColumnTypes& operator=(const CKeptColumnTypes&) = delete;

private:
    CDatabase* m_pDatabase;
};

} // namespace

BOOL CImportExport::Export()
{
    m_strFileError.Empty();
    CString streamPath = GetTempStreamPath();
    CFollowedStreamFile file;
    if (streamPath.IsEmpty() ||
        !file.Open(AfxMapPath(streamPath), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        AfxMessageBox(EXP_UNABLE_TO_OPEN, MB_ICONERROR);
        return FALSE;
    }
    CStreamFileRemover remover(streamPath);
    // The stream is compressed while it is written, and the key derived meanwhile; packing then
    // only finishes the work (or, should the following have failed, packs the stream whole).
    CrushSetWorkingFolder(GetTempDirectory());
    CrushSetPassword(m_strPassword);
    file.Follow(streamPath);

    CMappedReads mappedReads(m_pDatabase);
    CKeptColumnTypes keptColumnTypes(m_pDatabase);
    BOOL bodyWritten = FALSE;
    {
        CArchive ar(&file, CArchive::store, EXPORT_ARCHIVE_BUFFER);
        // A cancel request or any other exception leaves without packing: the export file is
        // not touched.
        try {
            SerializeHeader(ar, FALSE, FALSE);
            bodyWritten = ExportData(ar);
            SerializeEnd(ar);
            ar.Close();
            file.Close();
        } catch (CFileException& e) {
            // The stream could not be written (its disk is full): a failure of the export file,
            // named with its cause, like one of the packing.
            ar.Abort();
            file.Abort();
            m_strFileError = StreamFailure(e);
            AfxMessageBox(m_strFileError, MB_ICONERROR);
            return FALSE;
        } catch (...) {
            ar.Abort();
            file.Abort();
            throw;
        }
    }
    // A body that failed (it has shown its own message) is not packed: its stream may lack rows
    // its sections promise, and importing it would delete what it cannot replace. The existing
    // export file stays as it was.
    if (!bodyWritten)
        return FALSE;
    return CompressExportFile(m_strExportFile, streamPath, m_strPassword);
}
