// The export file: the container operations (packing, verification, unpacking), the private
// temporary folder of the stream, the writing of the signature, header and end marker, and the
// header's version test. The export and import drivers call these; table sections are written
// and read by the record sets.
#include "transfer/ImportExport.h"

#include "db/FileVersion.h"
#include "db/SharedHelpers.h"
#include "platform/core/Archive.h"
#include "platform/crush/Crush.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"
#include "transfer/ProgressDlg.h"

#include "platform/core/Exceptions.h"

#include <cstring>

namespace {

const char kFailedToRemove[] = "Failed to remove compressed file.";
const char kFailedToGenerate[] = "Failed to generate compressed file.";
const char kFailedToCreate[] = "Failed to Create the export file.";
const char kDiskMayBeFull[] = "Disk may be full.";
const char kInvalidFile[] = "Invalid export file.";
const char kCorruptedFile[] = "Corrupted export file.";
const char kExpandDiskFull[] = "Failed to expand the export file: the disk of the temporary folder is full";
const char kExpandCannotWrite[] = "Failed to expand the export file: cannot write to the temporary folder";

void ShowError(const CString& text)
{
    AfxMessageBox(text, MB_ICONERROR);
}

// A message about the export file that names the file and what stood in the way, when the system
// can tell (the guess that ends a message, "Disk may be full.", is left out then).
CString FileFailure(const char* text, const char* guess, const CString& exportFile)
{
    const CString cause = AfxWhyCannotCreate(exportFile);
    CString message = text;
    if (cause.IsEmpty() && guess)
        message += CString(" ") + guess;
    message += "\n" + AfxSystemPath(AfxMapPath(exportFile));
    if (!cause.IsEmpty())
        message += ": " + cause;
    return message;
}

// What stood in the way of a file, as the system tells it.
CString Cause(const CFileException& e)
{
    return e.m_lOsError > 0 ? CString(std::strerror(static_cast<int>(e.m_lOsError))) : e.GetMessageText();
}

const char* YesNo(BOOL value)
{
    return value ? "Yes" : "No";
}

} // namespace

// -------------------------------------------------------------------------------------------------
// Temporary folder.

CString CImportExport::GetTempDirectory()
{
    if (!m_tempFolder.IsCreated())
        m_tempFolder.Create();
    return m_tempFolder.GetPath();
}

CString CImportExport::GetTempStreamPath()
{
    CString folder = GetTempDirectory();
    if (folder.IsEmpty())
        return CString();
    return folder + "\\" + EXP_STREAM_NAME;
}

// -------------------------------------------------------------------------------------------------
// Container.

BOOL CImportExport::CompressExportFile(const CString& exportFile, const CString& streamFile,
                                       const CString& password)
{
    CrushSetWorkingFolder(GetTempDirectory());
    CrushSetPassword(password);
    // The container writes the new archive under a temporary name and gives it the export file's
    // name only when it is complete, replacing the old file then; so the old file is not deleted
    // first. Only a folder of that name could not be replaced.
    m_strFileError.Empty();
    auto fail = [&](const CString& text) {
        m_strFileError = text;
        ShowError(text);
        return FALSE;
    };
    if (AfxFolderExists(exportFile)) {
        CrushFinish2();
        return fail(FileFailure(kFailedToRemove, nullptr, exportFile));
    }
    if (CrushOpenArchive(exportFile, CRUSH_MODE_ADD) < 0) {
        CrushFinish2();
        return fail(FileFailure(kFailedToGenerate, nullptr, exportFile));
    }
    // Finishing after a failed add would replace the old file with an archive without entry.
    BOOL written = CrushAddFile(streamFile) == CRUSH_OK && CrushFinish() == CRUSH_OK;
    CrushFinish2();
    if (written && CrushIsArchive(exportFile) >= 0 && CheckPackedFile(exportFile))
        return TRUE;
    return fail(FileFailure(kFailedToCreate, kDiskMayBeFull, exportFile));
}

CString CImportExport::StreamFailure(const CFileException& e) const
{
    CString message = CString(kFailedToCreate) + "\n" + AfxSystemPath(AfxMapPath(m_strExportFile)) + ": " + Cause(e);
    if (!e.m_strFileName.IsEmpty())
        message += " (while writing " + e.m_strFileName + ")";
    return message;
}

BOOL CImportExport::CheckPackedFile(const CString& archivePath)
{
    CrushSetWorkingFolder(GetTempDirectory());
    LONG handle = CrushOpenList(archivePath, 1);
    if (handle < 0)
        return FALSE;
    CRUSH_ENTRY entry = {};
    entry.hList = handle;
    SHORT test = CRUSH_NO_ENTRY;
    for (SHORT found = CrushFirstEntry(&entry); found == CRUSH_OK; found = CrushNextEntry(&entry)) {
        test = CrushTestEntry(&entry);
        if (test != CRUSH_OK)
            break;
    }
    CrushCloseHandle(handle);
    return test == CRUSH_OK;
}

BOOL CImportExport::ExpandExportFile(const CString& exportFile, CString& streamFile, const CString& password,
                                     BOOL quiet, CString* errorText)
{
    auto fail = [&](const CString& text) {
        if (errorText)
            *errorText = text;
        if (!quiet)
            ShowError(text);
        return FALSE;
    };
    // A stream left by an earlier run must never be read as this file's.
    CString stream = GetTempStreamPath();
    if (!stream.IsEmpty())
        AfxDeleteFile(stream);

    if (CrushIsArchive(exportFile) < 0)
        return fail(kInvalidFile);
    // The damage test (CheckPackedFile) is not run as a pass of its own: the extraction makes it
    // in the one pass over the file that unpacks it, and reports damage as its status (below).
    if (stream.IsEmpty())
        return fail(EXP_UNABLE_TO_OPEN);
    CString folder = GetTempDirectory();
    CrushSetWorkingFolder(folder);
    streamFile = stream;
    SetStatusText("Expanding file...");

    CrushSetPassword(password);
    const SHORT opened = CrushOpenArchive(exportFile, CRUSH_MODE_EXTRACT);
    const SHORT status = opened == CRUSH_OK ? CrushExtractFile(EXP_STREAM_NAME, folder) : opened;
    CrushFinish();
    CrushFinish2();
    if (opened != CRUSH_OK)
        return fail(kInvalidFile);   // the file went, or changed, since it was checked
    switch (status) {
    case CRUSH_OK:
    case CRUSH_E_AUTH:
        // Under a wrong password the entry does not authenticate and no stream file is written;
        // the caller finds none and asks for the password again.
        return TRUE;
    case CRUSH_E_DISK_FULL:
    case CRUSH_E_SPACE:
        // Full, or too small for what the file says it holds: nothing is left behind.
        return fail(CString(kExpandDiskFull) + " (" + folder + ").");
    case CRUSH_E_WRITE:
    case CRUSH_E_OPEN:
        return fail(CString(kExpandCannotWrite) + " (" + folder + ").");
    default:
        return fail(kCorruptedFile);
    }
}

// -------------------------------------------------------------------------------------------------
// Signature, header and end marker.

BOOL CImportExport::SerializeHeader(CArchive& ar, BOOL headerOnly, BOOL quiet)
{
    if (ar.IsStoring())
        return StoreHeader(ar);
    return LoadHeader(ar, headerOnly, quiet);
}

BOOL CImportExport::StoreHeader(CArchive& ar)
{
    ar << CString(EXP_SIGNATURE);
    ar << CString(EXP_TAG_HEADER);
    ar << CString("Time of Export: ") << CTime::GetCurrentTime();
    ar << CString("Product: ") << CString(EXP_PRODUCT);
    ar << CString("Version: ") << CString(EXP_VERSION);
    ar << CString("Description: ") << (m_strDescription.IsEmpty() ? m_strDefaultDescription : m_strDescription);
    ar << CString("Log: ") << m_strLogID;
    ar << CString("Well Name: ") << m_strWellName;
    ar << CString("UWI: ") << m_strUWI;
    ar << CString("App Ver: ") << GetModuleFileVersion();
    ar << CString("Storage Units: ") << StorageUnitsText();
    ar << CString(EXP_TAG_OPTIONS);
    ar << CString("Log Configuration: ") << CString(YesNo(m_bLogConfiguration));
    ar << CString("Entire Well: ") << CString(YesNo(m_bEntireWell));
    ar << CString("Today's Interval: ") << CString(YesNo(m_bTodaysInterval)) << m_dTodayTop << m_dTodayBase;
    ar << CString("Morning Report: ") << MorningReportText();
    ar << CString("Interval: ") << BuildBetweenClause("");
    ar << CString("Interval Data:") << static_cast<WORD>(m_arrIntervalData.GetSize());
    for (INT_PTR i = 0; i < m_arrIntervalData.GetSize(); ++i)
        ar << m_arrIntervalData[i];
    ar << CString("Record Data:") << static_cast<WORD>(m_arrRecordData.GetSize());
    for (INT_PTR i = 0; i < m_arrRecordData.GetSize(); ++i)
        ar << m_arrRecordData[i];
    return TRUE;
}

CString CImportExport::StorageUnitsText() const
{
    if (m_strStorageUnits == EXP_UNITS_GEOLOGY_DICTIONARY || m_strStorageUnits == EXP_UNITS_SYSTEM_SYMBOLS ||
        m_strStorageUnits == EXP_UNITS_GENERIC_CATEGORIES)
        return m_strStorageUnits;
    CString units = m_strStorageUnits;
    units.MakeLower();
    return units == "i" || units == "imperial" ? "Imperial" : "Metric";
}

CString CImportExport::MorningReportText() const
{
    if (m_strMorningFrom.IsEmpty())
        return CString();
    if (m_strMorningTo.IsEmpty() || m_strMorningTo == m_strMorningFrom)
        return m_strMorningFrom;
    return m_strMorningFrom + " - " + m_strMorningTo;
}

BOOL CImportExport::SerializeEnd(CArchive& ar)
{
    if (ar.IsStoring())
        ar << CString(EXP_TAG_END);
    else
        ar >> m_strSectionTag;
    return TRUE;
}

// -------------------------------------------------------------------------------------------------
// Versions.

void CImportExport::ParseVersion(int& major, int& minor, int& release, int& build, const char* version)
{
    ParseVersionText(version ? version : m_strVersion.GetString(), &major, &minor, &release, &build);
}

BOOL CImportExport::CompareVersion(const CString& literal, const CString& op)
{
    return CompareHeaderVersionText(m_strVersion, literal, op);
}
