// The export driver: writes the inner stream (signature and header, body, end marker) to the
// temporary stream file, packs it into the export file and removes the stream.
#include "transfer/ImportExport.h"

#include "db/TableSection.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"
#include "transfer/StreamFileRemover.h"

BOOL CImportExport::Export()
{
    CString streamPath = GetTempStreamPath();
    CFile file;
    if (streamPath.IsEmpty() ||
        !file.Open(AfxMapPath(streamPath), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        AfxMessageBox(EXP_UNABLE_TO_OPEN, MB_ICONERROR);
        return FALSE;
    }
    CStreamFileRemover remover(streamPath);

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
