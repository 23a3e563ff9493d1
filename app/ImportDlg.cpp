// The Import dialog: the file list and its header reads, the password prompts, and the import run
// with its progress dialog.
#include "app/ImportDlg.h"

#include "app/ExportPasswordDlg.h"
#include "app/TransferSettings.h"
#include "app/resources/resource.h"
#include "db/SharedHelpers.h"
#include "transfer/ImportExport.h"
#include "transfer/ProgressDlg.h"

#include "platform/core/Exceptions.h"
#include "platform/core/File.h"
#include "platform/os/FileFind.h"
#include "platform/os/Files.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"

#include <algorithm>
#include <set>
#include <vector>

IMPLEMENT_DYNAMIC(CImportDlg, CDialog)

namespace {

const char kCaptionSuffix[] = ": Import V2018";
const char kNotOpen[] = "Not Open ";
const char kNeedPassword[] = "need password";
// The row status of a file whose header cannot be read for another reason than its password (not
// an export file, damaged, of a version this program does not read).
const char kInvalidFile[] = "invalid file";
const char kTerminated[] = "Import terminated by user. Data may be missing.";
const char kUnitConflict[] = "Metric/Imperial Unit Conflict";
const char kFormatNotRecognized[] = "File Format Not Recognized";
// Why a file of a run was not imported, when the engine gave no text of its own.
const char kStoppedByUser[] = "stopped by the user";
const char kNotReached[] = "not reached";
const char kNoPassword[] = "no password was given that opens it";
const char kDeclined[] = "the import of the entire well was declined";
const char kFailed[] = "the import failed";
const char kSystemMessage[] = "System Message";
const char kNoneHighlighted[] = "No files are highlighted.";
const char kHelpTopic[] = "::/Chapter One-File Menu.htm#o>OmbraSuite Help";
const char kJetServer[] = "MICROSOFT JET";

// The first line of an error text, without its closing full stop: a reason within a sentence.
CString ReasonLine(CString text) {
    const int end = text.Find('\n');
    if (end >= 0)
        text = text.Left(end);
    text.TrimRight();
    if (!text.IsEmpty() && text[text.GetLength() - 1] == '.')
        text = text.Left(text.GetLength() - 1);
    return text;
}

int LastSeparator(const CString& path) {
    int slash = path.ReverseFind('/');
    int back = path.ReverseFind('\\');
    return slash > back ? slash : back;
}

}  // namespace

CProgressDlg* CImportDlg::s_pImportProgress = nullptr;
int CImportDlg::s_nImportCancelState = 0;

CImportDlg::CImportDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    ON_BN_CLICKED(IDC_IMPORT_PICK_FILES, &CImportDlg::OnFiles);
    ON_BN_CLICKED(IDC_IMPORT_ALL, &CImportDlg::OnSelectAll);
    ON_BN_CLICKED(IDC_IMPORT_NONE, &CImportDlg::OnSelectNone);
    ON_BN_CLICKED(IDC_IMPORT_DELETE, &CImportDlg::OnDeleteFiles);
    ON_BN_CLICKED(IDC_IMPORT_START, &CImportDlg::OnStartImport);
    ON_LBN_SELCHANGE(IDC_IMPORT_FILES, &CImportDlg::OnFileListSelChange);
    ON_BN_CLICKED(IDC_IMPORT_GO_TO_EXPORT, &CImportDlg::OnGoToExport);
    ON_BN_CLICKED(IDC_IMPORT_EXCLUDE, &CImportDlg::OnExcludeFiles);
    ON_BN_CLICKED(IDC_IMPORT_TIME_OF_EXPORT, &CImportDlg::OnTimeOfExport);
    ON_BN_CLICKED(IDC_IMPORT_DIR_ONLY, &CImportDlg::OnDirOnly);
}

CImportDlg::~CImportDlg() {
    if (m_bInitialised)
        AfxWriteSetting("General", "Export Directory", m_strExportFolder);
}

void CImportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IMPORT_FILES, m_lbFiles);
    DDX_Control(pDX, IDC_IMPORT_HEADER, m_editHeader);
    DDX_Check(pDX, IDC_IMPORT_DIR_ONLY, m_bDirOnly);
}

std::unique_ptr<CImportExport> CImportDlg::CreateEngine() { return std::make_unique<CImportExport>(); }

BOOL CImportDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bInitialised = TRUE;
    SetWindowText(AfxGetAppName() + kCaptionSuffix);
    m_lbFiles.SetTabStops(34);
    CenterOnDesktop(this);

    CString home = AfxGetHomeDirectory();
    m_strExportFolder = AfxGetExportDirectory();
    // A folder on a floppy drive, as written (case counts), is not listed.
    if (m_strExportFolder.Left(3) == "A:\\" || m_strExportFolder.Left(3) == "B:\\")
        m_strExportFolder = home;

    CFileFind find;
    std::set<CFileIdentity> listed;   // a link beside its file is the one file
    for (BOOL more = find.FindFile(AfxJoinFolder(m_strExportFolder, "*.exp")); more;) {
        more = find.FindNextFile();
        if (find.IsDirectory() || find.IsSystem())
            continue;
        CString path = AfxJoinFolder(m_strExportFolder, find.GetFileName());
        CFileIdentity identity;
        if (AfxGetFileIdentity(path, identity) && !listed.insert(identity).second)
            continue;
        AddRow(CString(kNotOpen) + "\t" + path, path);
    }
    return TRUE;
}

// ------------------------------------------------------------------------------------------- rows

int CImportDlg::AddRow(const CString& text, const CString& path) {
    int row = m_lbFiles.AddString(text);
    if (row >= 0) {
        DWORD_PTR key = m_nNextRowKey++;
        m_paths[key] = path;
        m_lbFiles.SetItemData(row, key);
    }
    return row;
}

void CImportDlg::RemoveRow(int row) {
    m_paths.erase(m_lbFiles.GetItemData(row));
    m_lbFiles.DeleteString(static_cast<UINT>(row));
}

CString CImportDlg::RowPath(int row) const {
    auto it = m_paths.find(m_lbFiles.GetItemData(row));
    if (it != m_paths.end())
        return it->second;
    CString text;
    m_lbFiles.GetText(row, text);
    int tab = text.Find('\t');
    return tab < 0 ? text : text.Mid(tab + 1);
}

int CImportDlg::FindRow(const CString& path) const {
    CFileIdentity file;
    const BOOL reached = AfxGetFileIdentity(path, file);
    for (int row = 0; row < m_lbFiles.GetCount(); ++row) {
        const CString rowPath = RowPath(row);
        CFileIdentity identity;
        if (reached ? AfxGetFileIdentity(rowPath, identity) && identity == file : rowPath == path)
            return row;
    }
    return -1;
}

int CImportDlg::ReadHeader(CImportExport& engine, const CString& path, BOOL echo, BOOL quiet, CString* errorText) {
    engine.m_pDatabase = m_pDatabase;
    engine.m_strExportFile = path;
    engine.m_strPassword = m_strCurrentPassword;
    engine.m_pHeaderEdit = echo ? &m_editHeader : nullptr;
    int result = engine.Import(TRUE, quiet, errorText);
    if (result > 0)
        m_strCurrentPassword = engine.m_strPassword;   // the form that opened it (upper case)
    return result;
}

CString CImportDlg::HeaderStatus(const CImportExport& engine, int result, const char* needPassword) {
    return result > 0 ? engine.m_strTimeOfExport : CString(result == -1 ? needPassword : kInvalidFile);
}

BOOL CImportDlg::AskPassword(const CString& file) {
    CExportPasswordDlg prompt(this);
    prompt.m_strFileName = file;
    if (prompt.DoModal() != IDOK)
        return FALSE;
    m_strCurrentPassword = prompt.m_strPassword;
    return TRUE;
}

// ------------------------------------------------------------------------------ file-list texts

BOOL CImportDlg::GetSelectedFileList(CString& text, CFileDialog& dlg) {
    const std::vector<CString>& picked = dlg.GetPickedPaths();
    if (picked.empty())
        return FALSE;
    CString pathName = dlg.GetPathName();
    CString upper = pathName;
    upper.MakeUpper();
    if (upper.Find(".EXP") >= 0) {
        text = pathName;
        return TRUE;
    }
    text = pathName + "|";
    for (const CString& path : picked) {
        int sep = LastSeparator(path);
        if (sep < 0)
            return FALSE;
        text += path.Mid(sep + 1) + "|";
    }
    return TRUE;
}

CString CImportDlg::GetFileFromList(const CString& text, int n) {
    int bar = text.Find('|');
    if (bar < 0)
        return n == 1 ? text : CString();
    CString folder = text.Left(bar);
    int start = bar + 1;
    for (int i = 1; i < n; ++i) {
        int next = text.Find('|', start);
        if (next < 0)
            return CString();
        start = next + 1;
    }
    int end = text.Find('|', start);
    if (end < 0 || end == start)
        return CString();
    CString part = text.Mid(start, end - start);
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\')
        folder += "\\";
    return folder + part;
}

// ---------------------------------------------------------------------------------- handlers

void CImportDlg::OnFiles() {
    CFileDialog dlg(TRUE, nullptr, "*.exp", OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, "Export files (*.exp) | *.exp ||",
                    this);
    dlg.m_ofn.lpstrTitle = "Import From";
    dlg.m_ofn.lpstrInitialDir = m_strExportFolder;
    if (dlg.DoModal() != IDOK)
        return;
    // The picked paths are taken whole: a name may hold "|" or "\".
    const std::vector<CString> picked = dlg.GetPickedPaths();
    if (picked.empty())
        return;
    const CString& first = picked.front();
    m_strExportFolder = first.Left(LastSeparator(first) + 1);

    std::unique_ptr<CImportExport> engine = CreateEngine();
    CString error;
    int result = ReadHeader(*engine, first, TRUE, TRUE, &error);
    for (BOOL typed = FALSE; result == -1; typed = TRUE) {
        // Only a wrong password is asked for again; a password typed here that does not open the
        // file either is said to be wrong first.
        if (typed && !error.IsEmpty())
            AfxMessageBox(error, MB_ICONERROR);
        if (!AskPassword(dlg.GetPathName()))
            break;
        result = ReadHeader(*engine, first, TRUE, TRUE, &error);
    }
    // The first file's row, read now, replaces the row the file had.
    if (result > 0 || result == 0 || result == -2) {
        int listed = FindRow(first);
        if (listed >= 0)
            RemoveRow(listed);
    }
    if (result > 0) {
        CString text = engine->m_strTimeOfExport + "\t" + first;
        text.MakeLower();
        int row = AddRow(text, first);
        m_lbFiles.SetSel(row, TRUE);
        m_lbFiles.SetCaretIndex(row, TRUE);
    } else if (result == 0 || result == -2) {
        // The read is quiet: why the file is no export file (or a damaged one) is said here, and
        // it is listed as the folder's listing shows it, not highlighted for import. A header
        // refused for its version has shown its own message; that file is given up.
        if (!error.IsEmpty())
            AfxMessageBox(error, MB_ICONERROR);
        CString text = HeaderStatus(*engine, result, kNeedPassword) + "\t" + first;
        text.MakeLower();
        m_lbFiles.SetCaretIndex(AddRow(text, first), TRUE);
    }
    engine.reset();
    // The other files are highlighted: on the row a file has, or on a new bare row.
    for (size_t n = 1; n < picked.size(); ++n) {
        int row = FindRow(picked[n]);
        if (row < 0)
            row = AddRow(picked[n], picked[n]);
        m_lbFiles.SetSel(row, TRUE);
    }
}

void CImportDlg::OnSelectAll() {
    m_editHeader.SetWindowText("");
    m_lbFiles.SetSel(-1, TRUE);
}

void CImportDlg::OnSelectNone() {
    m_editHeader.SetWindowText("");
    m_lbFiles.SetSel(-1, FALSE);
}

void CImportDlg::OnExcludeFiles() {
    for (int row = m_lbFiles.GetCount() - 1; row >= 0; --row)
        if (m_lbFiles.GetSel(row) > 0)
            RemoveRow(row);
    m_editHeader.SetWindowText("");
}

BOOL CImportDlg::AnyRowHighlighted() {
    if (m_lbFiles.GetSelCount() > 0)
        return TRUE;
    MessageBox(kNoneHighlighted, kSystemMessage, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CImportDlg::OnDeleteFiles() {
    if (!AnyRowHighlighted())
        return;
    if (MessageBox("Do you really want to PERMANENTLY DELETE the highlighted files from your disk?", kSystemMessage,
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    for (int row = m_lbFiles.GetCount() - 1; row >= 0; --row) {
        if (m_lbFiles.GetSel(row) <= 0)
            continue;
        // A file that cannot be deleted raises the file error, which is reported; the rows left stay.
        CFile::Remove(AfxMapPath(RowPath(row)));
        RemoveRow(row);
    }
    m_editHeader.SetWindowText("");
}

void CImportDlg::OnFileListSelChange() {
    m_editHeader.SetWindowText("");
    int caret = m_lbFiles.GetCaretIndex();
    if (caret < 0 || m_lbFiles.GetSel(caret) <= 0)
        return;
    CWaitCursor wait;
    CString path = RowPath(caret);
    std::unique_ptr<CImportExport> engine = CreateEngine();
    for (BOOL typed = FALSE;; typed = TRUE) {
        // Not quiet: the engine says why a file does not open; only a wrong password is asked for.
        CString error;
        int result = ReadHeader(*engine, path, TRUE, FALSE, &error);
        CString text = HeaderStatus(*engine, result, kNeedPassword) + "\t" + path;
        text.MakeLower();
        BOOL selected = m_lbFiles.GetSel(caret) > 0;
        RemoveRow(caret);
        caret = AddRow(text, path);
        m_lbFiles.SetSel(caret, selected);
        m_lbFiles.SetCaretIndex(caret, TRUE);
        if (result != -1)
            return;
        // A password typed here that does not open the file either is said to be wrong.
        if (typed && !error.IsEmpty())
            AfxMessageBox(error, MB_ICONERROR);
        if (!AskPassword(path))
            return;
    }
}

void CImportDlg::OnTimeOfExport() {
    m_lbFiles.SetRedraw(FALSE);
    CWaitCursor wait;
    std::unique_ptr<CImportExport> engine = CreateEngine();
    std::vector<std::pair<CString, CString>> rows;   // new text, path
    for (int row = m_lbFiles.GetCount() - 1; row >= 0; --row) {
        if (m_lbFiles.GetSel(row) <= 0)
            continue;
        CString path = RowPath(row);
        int result = ReadHeader(*engine, path, FALSE, TRUE);
        CString text = HeaderStatus(*engine, result, "Need Password") + "\t" + path;
        text.MakeLower();
        rows.emplace_back(text, path);
        RemoveRow(row);
    }
    for (const auto& [text, path] : rows)
        m_lbFiles.SetSel(AddRow(text, path), TRUE);
    m_lbFiles.SetRedraw(TRUE);
}

void CImportDlg::OnGoToExport() { EndDialog(IDC_GO_TO_EXPORT); }

void CImportDlg::OnStartImport() {
    if (!AnyRowHighlighted())
        return;
    if (MessageBox("Do you really want to IMPORT the highlighted files?", kSystemMessage,
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (s_pImportProgress)
        return;
    std::vector<int> rows;
    for (int row = 0; row < m_lbFiles.GetCount(); ++row)
        if (m_lbFiles.GetSel(row) > 0)
            rows.push_back(row);
    if (rows.empty())
        return;
    std::vector<CString> paths;
    for (int row : rows)
        paths.push_back(RowPath(row));

    std::unique_ptr<CImportExport> engine = CreateEngine();
    engine->m_pDatabase = m_pDatabase;
    engine->m_strServerKind = m_strServerKind;
    engine->m_strDatabaseUnits = m_strDatabaseUnits;
    engine->m_strHomeDirectory = AfxGetHomeDirectory();
    engine->m_pCancelState = &s_nImportCancelState;
    engine->m_bSeveralFiles = paths.size() >= 2;
    engine->m_nImportMethod = m_strServerKind == kJetServer ? AfxGetSettingInt("General", "Import Method", 2) : 1;

    auto* progress = new CProgressDlg(this);
    progress->m_bModeless = TRUE;
    progress->m_strCaption = "Importing...";
    progress->m_pCancelState = &s_nImportCancelState;
    s_pImportProgress = progress;
    progress->Create(this);
    engine->m_pProgressDlg = progress;
    // The clean-up runs on every way out, after the final message.
    struct CleanUp {
        CProgressDlg*& progress;
        ~CleanUp() {
            if (progress && AfxIsWindow(progress->m_hWnd))
                progress->OnOK();
            s_nImportCancelState = 0;
            progress = nullptr;
        }
    } cleanUp{s_pImportProgress};

    CString errorText;
    BOOL allImported = TRUE;
    BOOL cancelled = FALSE;
    size_t i = 0;
    BOOL typed = FALSE;   // a password was typed for the file at i
    std::vector<FileOutcome> outcomes;   // one for each file taken, in order
    // What the engine's last import of a file left: replaces what an earlier try of it left.
    auto note = [&](BOOL imported, const CString& why) {
        if (outcomes.size() <= i)
            outcomes.resize(i + 1);
        FileOutcome& outcome = outcomes[i];
        outcome.imported = imported;
        outcome.why = ReasonLine(why);
        outcome.stored.clear();
        for (INT_PTR n = 0; n < engine->m_arrStoredTables.GetSize(); ++n)
            outcome.stored.push_back(engine->m_arrStoredTables[n]);
        outcome.views.clear();
        for (INT_PTR n = 0; n < engine->m_arrViewsWritten.GetSize(); ++n)
            outcome.views.push_back(engine->m_arrViewsWritten[n]);
        outcome.leftAsItWas = engine->m_strTableRolledBack;
        outcome.leftPart = engine->m_nTablePartRolledBack;
        // A failure at the end marker (the last commit) left nothing of the file unread.
        outcome.restNotRead = !imported && !engine->m_bDamagedStream && engine->m_strSectionTag != EXP_TAG_END;
    };
    try {
        while (i < paths.size()) {
            const CString& path = paths[i];
            engine->m_strExportFile = path;
            engine->m_strPassword = m_strCurrentPassword;
            if (AfxIsWindow(progress->m_hWnd))
                progress->SetDlgItemText(IDC_PROGRESS_SUBJECT, path);
            CString fileError;
            int result = 0;
            try {
                result = engine->Import(FALSE, FALSE, &fileError);
            } catch (CUserException&) {
                note(FALSE, kStoppedByUser);
                throw;
            }
            CString why = fileError;   // why this file was not imported
            if (result == 1) {
                m_strCurrentPassword = engine->m_strPassword;   // the form that opened it
            } else if (result == -3) {
                errorText = why = kUnitConflict;
                allImported = FALSE;
            } else if (result == -2) {
                // A damaged or cut file ends with the engine's own text.
                errorText = why = engine->m_bDamagedStream && !fileError.IsEmpty() ? fileError
                                                                                   : CString(kFormatNotRecognized);
                allImported = FALSE;
            } else if (result == -1) {
                // The password does not open the file (as typed nor in upper case): it is asked
                // for; one typed for this file that failed too is said to be wrong first.
                if (typed && !fileError.IsEmpty())
                    AfxMessageBox(fileError, MB_ICONERROR);
                typed = AskPassword(path);
                if (typed)
                    continue;   // the same file again with the new password
                why = kNoPassword;
                allImported = FALSE;
            } else {
                // 0: the container was refused or could not be unpacked; -4: the header was
                // refused or the body failed, having shown its error. No password changes that.
                // A header the user declined (the entire-well question) leaves no text.
                if (!fileError.IsEmpty())
                    errorText = fileError;
                else
                    why = engine->m_strSectionTag == EXP_TAG_HEADER ? kDeclined : kFailed;
                allImported = FALSE;
            }
            note(result == 1, why);
            typed = FALSE;
            ++i;
        }
    } catch (CUserException&) {
        s_nImportCancelState = EXP_CANCEL_REQUESTED;
        allImported = FALSE;
        cancelled = TRUE;
    }

    CString message;
    if (allImported)
        message = "Data has been imported successfully.";
    else if (cancelled)
        message = RunAccountText(errorText.IsEmpty() ? CString(kTerminated) : kTerminated + CString("\n\n") + errorText,
                                 paths, outcomes, i);
    else
        message = RunAccountText(errorText.IsEmpty() ? CString(kTerminated) : errorText, paths, outcomes, paths.size());
    // A failure shows the error icon; a run the user stopped, a warning.
    const UINT icon = allImported                           ? MB_ICONINFORMATION
                      : !cancelled && !errorText.IsEmpty() ? MB_ICONERROR
                                                            : MB_ICONEXCLAMATION;
    MessageBox(message, kSystemMessage, MB_OK | icon);
}

CString CImportDlg::RunAccountText(const CString& heading, const std::vector<CString>& paths,
                                   const std::vector<FileOutcome>& outcomes, size_t cancelledAt) {
    CString text = heading + "\n";
    CString notes;   // the closing notes on tables stored in part
    for (size_t n = 0; n < paths.size(); ++n) {
        const CString& path = paths[n];
        if (n >= outcomes.size()) {
            text += "\nNot imported: " + path + ": " + kNotReached + ".";
            continue;
        }
        const FileOutcome& outcome = outcomes[n];
        if (outcome.imported) {
            text += "\nImported: " + path;
            continue;
        }
        CString views;   // "; survey views written: a.bmp, b.bmp"
        for (size_t v = 0; v < outcome.views.size(); ++v)
            views += (v == 0 ? "; survey views written: " : ", ") + outcome.views[v];
        const size_t stored = outcome.stored.size();
        if (stored == 0 && outcome.leftAsItWas.IsEmpty()) {
            text += "\nNot imported: " + path + ": " + outcome.why + views + ".";
            continue;
        }
        // A table left at a later place of the file than the one stored: its parts are named.
        const BOOL inParts = outcome.leftPart > 1 &&
                             std::find(outcome.stored.begin(), outcome.stored.end(), outcome.leftAsItWas) !=
                                 outcome.stored.end();
        CString storedParts, leftPart;   // "part 1" or "parts 1-2"; "part 3"
        if (inParts) {
            if (outcome.leftPart == 2)
                storedParts = "part 1";
            else
                storedParts.Format("parts 1-%d", outcome.leftPart - 1);
            leftPart.Format(" (part %d)", outcome.leftPart);
        }
        CString line = (stored > 0 ? "\nPartly imported: " : "\nNot imported: ") + path + ": " + outcome.why + "; ";
        if (stored > 0) {
            CString count;
            count.Format("%d table%s stored: ", static_cast<int>(stored), stored == 1 ? "" : "s");
            line += count;
            for (size_t t = 0; t < stored; ++t)
                line += (t == 0 ? "" : ", ") + outcome.stored[t] +
                        (inParts && outcome.stored[t] == outcome.leftAsItWas ? " (" + storedParts + ")" : CString());
        } else {
            line += "nothing stored";
        }
        if (!outcome.leftAsItWas.IsEmpty())
            line += "; " + outcome.leftAsItWas + leftPart +
                    (n == cancelledAt ? ", being read, was left as it was" : " failed and was left as it was");
        if (outcome.restNotRead)
            line += "; the rest of the file was not read";
        text += line + views + ".";
        if (inParts)
            notes += "\n\n" + outcome.leftAsItWas + " stands at more than one place of " + path +
                     ", each place stored on its own: the table now holds " + storedParts +
                     " as in the file and the rest as it was. Once the cause is removed, importing the file again "
                     "makes the table as in the file.";
    }
    return text + notes;
}

void CImportDlg::OnPaint() { CDialog::OnPaint(); }

BOOL CImportDlg::OnHelpInfo(HELPINFO*) {
    AfxShowHelpTopic(this, kHelpTopic);
    return TRUE;
}

INT_PTR RunImportDialog(CDatabase* pDatabase, const CString& serverKind, const CString& databaseUnits) {
    CImportDlg dlg;
    dlg.m_pDatabase = pDatabase;
    dlg.m_strServerKind = serverKind;
    dlg.m_strDatabaseUnits = databaseUnits;
    return dlg.DoModal();
}
