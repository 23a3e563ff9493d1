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
#include "platform/ui/Controls.h"
#include "platform/ui/UiDriver.h"
#include "transfer/ProgressDlg.h"
#include "transfer/StreamFileRemover.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace {

const char kWrongPassword[] = "Wrong password. Password may be case sensitive.";
const char kNotRecognized[] = "File format not recognized.";
const char kUnitConflict[] = "Import failed due to imcompatible database units.";
const char kInvalidFile[] = "Invalid export file.";
const char kDamaged[] = "Export file is damaged or incomplete.";
const char kUnknownTable[] = "Unknown table in export file: ";
// The stream is read through a buffer of this many bytes: with a small one, reading a large well
// is one system call for every few fields.
const int kImportArchiveBuffer = 256 * 1024;
const char kSymbolsFailed[] = "The well's symbols could not be rebuilt.";
// The cancel test inside a long table section runs at most this often.
constexpr auto kCancelTestInterval = std::chrono::milliseconds(100);

// The stream file of an import: every read (an archive buffer, or a long field read whole)
// tells how far the stream has been read.
class CImportStreamFile : public CFile {
public:
    UINT Read(void* buffer, UINT count) override
    {
        const UINT read = CFile::Read(buffer, count);
        if (m_onRead)
            m_onRead(CFile::GetPosition());
        return read;
    }
    std::function<void(ULONGLONG)> m_onRead;
};

// The texts of a failure: copied to the caller's error text, shown unless quiet.
void Report(const CString& text, BOOL quiet, CString* errorText)
{
    if (errorText)
        *errorText = text;
    if (!quiet)
        AfxMessageBox(text, MB_ICONERROR);
}

} // namespace

int CImportExport::Import(BOOL headerOnly, BOOL quiet, CString* errorText)
{
    // The overrides of the well read belong to one file only.
    m_strWellUWIOverride.Empty();
    m_strWellNameOverride.Empty();
    m_bDamagedStream = FALSE;
    m_heldDrawings.clear();
    m_strHeaderRefusal.Empty();
    m_arrStoredTables.RemoveAll();
    m_arrViewsWritten.RemoveAll();
    m_strTableRolledBack.Empty();
    m_nTablePartRolledBack = 0;
    m_arrGroupsBegun.RemoveAll();
    if (!headerOnly && m_pProgressDlg)
        m_pProgressDlg->SetPercent(0);

    // A pipe, device or folder is refused before anything opens it: opening could block.
    if (!AfxIsRegularFile(m_strExportFile)) {
        Report(kInvalidFile, quiet, errorText);
        return 0;
    }
    CString streamPath;
    if (!ExpandExportFile(m_strExportFile, streamPath, m_strPassword, quiet, errorText))
        return 0;
    CStreamFileRemover remover(streamPath);

    // Under a wrong password the container leaves no stream file. The export upper-cases every
    // password: the one typed in another case is tried in upper case before the file is refused.
    CImportStreamFile file;
    BOOL opened = file.Open(AfxMapPath(streamPath), CFile::modeRead | CFile::typeBinary);
    const CString upper = AfxUpperCp1252(m_strPassword);
    if (!opened && upper != m_strPassword) {
        if (!ExpandExportFile(m_strExportFile, streamPath, upper, quiet, errorText))
            return 0;
        opened = file.Open(AfxMapPath(streamPath), CFile::modeRead | CFile::typeBinary);
        if (opened)
            m_strPassword = upper;
    }
    // The caller asks for the password: nothing is shown here.
    if (!opened) {
        if (errorText)
            *errorText = kWrongPassword;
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
        if (!SerializeHeader(ar, headerOnly, quiet)) {
            if (errorText && !m_strHeaderRefusal.IsEmpty())
                *errorText = m_strHeaderRefusal;
            return -4;
        }
        if (headerOnly)
            return 1;
        // From here on a run follows its reads: the bar and the cancel test inside long sections.
        if (m_pProgressDlg || m_pCancelState) {
            const ULONGLONG length = file.GetLength();
            m_lastCancelTest = std::chrono::steady_clock::now();
            file.m_onRead = [this, length](ULONGLONG position) { FollowStreamRead(position, length); };
        }
        // Dictionary, category and symbol files suit every database.
        if (m_strStorageUnits.CompareNoCase(m_strDatabaseUnits) != 0 && m_strStorageUnits.CompareNoCase("G") != 0 &&
            m_strStorageUnits.CompareNoCase("S") != 0) {
            if (!quiet)
                AfxMessageBox(kUnitConflict, MB_ICONERROR);
            return -3;
        }
        // The file's well and log are what every key of it is checked against: the server must
        // store them as they are read.
        for (const auto& [key, what] : {std::pair{&m_strUWI, "well "}, std::pair{&m_strLogID, "log "}}) {
            const CString refused = m_pDatabase ? CWellPin::KeyStoredOtherwise(*m_pDatabase, *key) : CString();
            if (!refused.IsEmpty()) {
                Report("The file was not imported: its header names the " + CString(what) + refused +
                           ".\nNothing of the file was stored.",
                       quiet, errorText);
                return -4;
            }
        }
        if (ImportTableSections(ar, quiet, errorText))
            return 1;
        return m_bDamagedStream ? -2 : -4;
    } catch (CArchiveException&) {
        // The stream ends early or holds what no writer writes: nothing of the open table stays.
        AbandonTableSections();
        m_bDamagedStream = TRUE;
        Report(kDamaged, quiet, errorText);
        return -2;
    } catch (CFileException&) {
        AbandonTableSections();
        m_bDamagedStream = TRUE;
        Report(kDamaged, quiet, errorText);
        return -2;
    } catch (...) {
        // The user's cancel and anything else reach the caller; the open table is rolled back.
        AbandonTableSections();
        throw;
    }
}

void CImportExport::FollowStreamRead(ULONGLONG position, ULONGLONG length)
{
    if (m_pProgressDlg && length > 0) {
        const int percent = static_cast<int>(std::min(position, length) * 100 / length);
        if (percent != m_pProgressDlg->m_wndStatus.GetPercent())
            m_pProgressDlg->SetPercent(percent);
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastCancelTest >= kCancelTestInterval) {
        m_lastCancelTest = now;
        TestCancel();
    }
}

BOOL CImportExport::ImportTableSections(CArchive& ar, BOOL quiet, CString* errorText)
{
    SerializeEnd(ar);
    CString viewsNotWritten;
    const BOOL viewsWritten = ImportSurveyViews(ar, quiet, &viewsNotWritten);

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
                m_bDamagedStream = TRUE;
                Report(kUnknownTable + name, quiet, errorText);
                return FALSE;
            }
            HandOverForImport(*set);
            // The staged symbols' drawings wait for the rebuild's commit.
            if (auto* staging = dynamic_cast<CWellSymbolStagingSet*>(set.get()))
                staging->m_pHeldDrawings = &m_heldDrawings;
            // The table before is stored for good, and said so, while the bar still names it.
            if (!CommitGroupBefore(name, quiet, errorText))
                return FALSE;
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
            m_bDamagedStream = TRUE;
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
    // A file that names no well rebuilds no symbols: those of an empty UWI are no file's own.
    if (stagingSeen && !m_strUWI.IsEmpty() && !ImportWellSymbols(m_strUWI)) {
        if (errorText && errorText->IsEmpty())
            *errorText = kSymbolsFailed;
        return FALSE;
    }
    // Every table is stored, but the file is imported only in part: its text says which views
    // were not written.
    if (!viewsWritten) {
        if (errorText)
            *errorText = viewsNotWritten;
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
            Report(failure, quiet, nullptr);
            if (failure.Right(1) != ".")
                failure += ".";
            if (errorText)
                *errorText += (errorText->IsEmpty() ? "" : " ") + failure;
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
    ContainedOpen opened = ContainedOpen::outside;
    if (m_strHomeDirectory.IsEmpty()) {
        failure = "Failed to open " + path + ": no home directory is set.";
        opened = ContainedOpen::failed;
    } else {
        // The well's folder, named by its UWI exactly (every table compares UWIs so), and the
        // file must stay inside the survey-views folder.
        CStringArray components;
        if (WellViewsFolders(m_strUWI, components)) {
            components.Add(name);
            opened = AfxCreateFolder(folder) ? AfxOpenContainedFile(folder, components, file, native, true)
                                             : ContainedOpen::failed;
        } else {
            failure = "The survey view " + path + " was not written: the well " + PinKeyText(m_strUWI) +
                      " names no folder of its own (its UWI is empty, or a separator stands at its start or end "
                      "or beside another).";
        }
        if (opened == ContainedOpen::otherCase)
            failure = "The survey view " + path + " was not written: a folder of another letter case, another "
                      "well's, stands for the well " + PinKeyText(m_strUWI) + ".";
        else if (failure.IsEmpty() && (opened == ContainedOpen::outside || opened == ContainedOpen::notRegular))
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
    m_arrViewsWritten.Add(name);
    return TRUE;
}
