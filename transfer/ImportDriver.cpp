// The import driver: unpacking, the signature, the header and the units test, then the body: the
// survey-view blocks and the table sections, each read through the class the catalogue names,
// and the rebuild of the well's symbols when the file carried them.
#include "transfer/ImportExport.h"

#include "db/ArchiveFields.h"
#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"
#include "db/WellPin.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/os/ContainedFile.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"
#include "transfer/StreamFileRemover.h"

#include <memory>
#include <string_view>

namespace {

const char kWrongPassword[] = "Wrong password. Password may be case sensitive.";
const char kWrongPasswordBox[] = "Unable to open file. May have been password protected. Try password in upper case "
                                 "first. If fails, password is case sensitive.";
const char kNotRecognized[] = "File format not recognized.";
const char kUnitConflict[] = "Import failed due to imcompatible database units.";
const char kInvalidFile[] = "Invalid export file.";
const char kDamaged[] = "Export file is damaged or incomplete.";
const char kUnknownTable[] = "Unknown table in export file: ";
// The stream is read through a buffer of this many bytes: with a small one, reading a large well
// is one system call for every few fields.
const int kImportArchiveBuffer = 256 * 1024;
const char kSymbolsFailed[] = "The well's symbols could not be rebuilt.";

// The texts of a failure: copied to the caller's error text, shown unless quiet.
void Report(const CString& text, BOOL quiet, CString* errorText)
{
    if (errorText)
        *errorText = text;
    if (!quiet)
        AfxMessageBox(text, MB_ICONERROR);
}

// The folders below the survey-views folder that a UWI names: its pieces between "\" and "/".
// Empty pieces are dropped; a piece such as ".." stays and is refused by the containment check.
void UwiComponents(const CString& uwi, CStringArray& components)
{
    CString rest = uwi;
    rest.Replace('/', '\\');
    while (!rest.IsEmpty()) {
        const int separator = rest.Find('\\');
        const CString piece = separator < 0 ? rest : rest.Left(separator);
        rest = separator < 0 ? CString() : rest.Mid(separator + 1);
        if (!piece.IsEmpty())
            components.Add(piece);
    }
}

} // namespace

int CImportExport::Import(BOOL headerOnly, BOOL quiet, CString* errorText)
{
    // The overrides of the well read belong to one file only.
    m_strWellUWIOverride.Empty();
    m_strWellNameOverride.Empty();
    m_bFormatFailure = FALSE;
    m_heldDrawings.clear();

    // A pipe, device or folder is refused before anything opens it: opening could block.
    if (!AfxIsRegularFile(m_strExportFile)) {
        Report(kInvalidFile, quiet, errorText);
        return 0;
    }
    CString streamPath;
    if (!ExpandExportFile(m_strExportFile, streamPath, m_strPassword, quiet, errorText))
        return 0;
    CStreamFileRemover remover(streamPath);

    // Under a wrong password the container leaves no stream file.
    CFile file;
    if (!file.Open(AfxMapPath(streamPath), CFile::modeRead | CFile::typeBinary)) {
        if (errorText)
            *errorText = kWrongPassword;
        if (!quiet)
            AfxMessageBox(kWrongPasswordBox, MB_ICONERROR);
        return -1;
    }
    char head[sizeof(EXP_SIGNATURE) - 1 + 4];
    const UINT headLength = file.Read(head, sizeof head);
    file.SeekToBegin();
    if (std::string_view(head, headLength).find(EXP_SIGNATURE) == std::string_view::npos) {
        Report(kNotRecognized, quiet, errorText);
        return -2;
    }

    CArchive ar(&file, CArchive::load, kImportArchiveBuffer);
    try {
        if (!SerializeHeader(ar, headerOnly, quiet))
            return -4;
        if (headerOnly)
            return 1;
        // Dictionary, category and symbol files suit every database.
        if (m_strStorageUnits.CompareNoCase(m_strDatabaseUnits) != 0 && m_strStorageUnits.CompareNoCase("G") != 0 &&
            m_strStorageUnits.CompareNoCase("S") != 0) {
            if (!quiet)
                AfxMessageBox(kUnitConflict, MB_ICONERROR);
            return -3;
        }
        if (ImportTableSections(ar, quiet, errorText))
            return 1;
        return m_bFormatFailure ? -2 : -4;
    } catch (CArchiveException&) {
        // The stream ends early or holds what no writer writes: nothing of the open table stays.
        AbandonTableSections();
        Report(kDamaged, quiet, errorText);
        return -2;
    } catch (CFileException&) {
        AbandonTableSections();
        Report(kDamaged, quiet, errorText);
        return -2;
    } catch (...) {
        // The user's cancel and anything else reach the caller; the open table is rolled back.
        AbandonTableSections();
        throw;
    }
}

BOOL CImportExport::ImportTableSections(CArchive& ar, BOOL quiet, CString* errorText)
{
    SerializeEnd(ar);
    ImportSurveyViews(ar, quiet, errorText);

    m_arrPercentFills.RemoveAll();
    // The file changes rows of its own well and the logs of it only (db/WellPin.h).
    const CWellPinScope pinned(m_pDatabase);
    BOOL stagingSeen = FALSE;
    try {
        while (m_strSectionTag == EXP_TAG_TABLE) {
            TestCancel();
            CString name;
            ar >> name;
            if (name.CompareNoCase("ZQ_WELL_SYMBOL_STAGING") == 0)
                stagingSeen = TRUE;
            std::unique_ptr<CExtRecordset> set(CreateRecordset(name));
            if (!set) {
                // Its rows cannot be read without their class, nor stepped over.
                AbandonTableSections();
                m_bFormatFailure = TRUE;
                Report(kUnknownTable + name, quiet, errorText);
                return FALSE;
            }
            HandOverForImport(*set);
            // The staged symbols' drawings wait for the rebuild's commit.
            if (auto* staging = dynamic_cast<CWellSymbolStagingSet*>(set.get()))
                staging->m_pHeldDrawings = &m_heldDrawings;
            SetStatusText(name);
            if (!ImportTableSection(*set, ar, name, quiet, errorText))
                return FALSE;
            if (!ApplyImportFixUps(*set, name, quiet, errorText))
                return FALSE;
            set.reset();
            SerializeEnd(ar);
        }
        // Only the end marker ends a whole file.
        if (m_strSectionTag != EXP_TAG_END) {
            AbandonTableSections();
            m_bFormatFailure = TRUE;
            Report(kDamaged, quiet, errorText);
            return FALSE;
        }
        if (!CommitTableSections(quiet, errorText))
            return FALSE;
        // Old percent fills that no later log configuration took (files write it before them).
        if (m_arrPercentFills.GetSize() > 0 && !InsertOldPercentFills(quiet, errorText))
            return FALSE;
    } catch (CDBException& e) {
        AbandonTableSections();
        Report(e.m_strError, quiet, errorText);
        return FALSE;
    }
    if (stagingSeen && !ImportWellSymbols(m_strUWI)) {
        if (errorText && errorText->IsEmpty())
            *errorText = kSymbolsFailed;
        return FALSE;
    }
    return TRUE;
}

BOOL CImportExport::ImportSurveyViews(CArchive& ar, BOOL quiet, CString* errorText)
{
    BOOL written = TRUE;
    while (m_strSectionTag == EXP_TAG_VIEWS) {
        TestCancel();
        CString name;
        ar >> name;
        SetStatusText(name);
        // The view's bytes are copied from the stream in pieces, never held whole; a view longer
        // than what is left of the stream makes it damaged before anything of it is written.
        const DWORD length = ar.ReadCount();
        if (length > ArchiveRemainingBytes(ar))
            AfxThrowArchiveException(CArchiveException::endOfFile);
        // A view that cannot be written is reported and skipped; the rest of the file goes on.
        CString failure;
        if (!WriteSurveyView(ar, name, length, failure)) {
            written = FALSE;
            Report(failure, quiet, errorText);
        }
        SerializeEnd(ar);
    }
    return written;
}

BOOL CImportExport::WriteSurveyView(CArchive& ar, const CString& name, DWORD length, CString& failure)
{
    const CString folder = m_strHomeDirectory + "\\SurveyViews";
    const CString path = folder + "\\" + m_strUWI + "\\" + name;
    CFile file;
    CString native;
    ContainedOpen opened = ContainedOpen::outside;   // a UWI that names no folder
    if (m_strHomeDirectory.IsEmpty()) {
        failure = "Failed to open " + path + ": no home directory is set.";
        opened = ContainedOpen::failed;
    } else {
        // The well's folder and the file must stay inside the survey-views folder.
        CStringArray components;
        UwiComponents(m_strUWI, components);
        components.Add(name);
        if (components.GetSize() >= 2)
            opened = AfxCreateFolder(folder) ? AfxOpenContainedFile(folder, components, file, native)
                                             : ContainedOpen::failed;
        if (opened == ContainedOpen::outside || opened == ContainedOpen::notRegular)
            failure = "The survey view " + path + " was not written: its name does not stay inside the folder " +
                      folder + ".";
        else if (opened == ContainedOpen::failed)
            failure = "Failed to open " + path;
    }
    if (opened != ContainedOpen::opened && opened != ContainedOpen::created) {
        ArchiveCopyBytes(ar, nullptr, length);   // stepped over
        return FALSE;
    }
    // A view that is not written whole leaves no new file behind.
    auto discard = [&] {
        file.Abort();
        if (opened == ContainedOpen::created)
            AfxDeleteFile(AfxSystemPath(native.GetString()));
    };
    const CArchive::Mark start = ar.GetMark();
    try {
        ArchiveCopyBytes(ar, &file, length);
        // An older, longer file of that name keeps nothing of its tail.
        file.SetLength(length);
        file.Close();
    } catch (CFileException&) {
        discard();
        failure = "Failed to open " + path;
        // The view is stepped over from its start, wherever the writing stopped.
        ar.ReturnTo(start);
        ArchiveCopyBytes(ar, nullptr, length);
        return FALSE;
    } catch (...) {
        discard();
        throw;
    }
    return TRUE;
}
