// CImportDlg: the Import dialog (template 109). It lists export files, shows each file's time of
// export once its header has been read, echoes the header of the row under the caret and imports
// the highlighted files through the transfer engine, asking for the file password again whenever
// a file does not open with the current one (nor with it in upper case); a password typed for a
// file that does not open it either is said to be wrong before it is asked for again. A file that
// is no export file or is damaged, and a run whose body fails, are reported as such and never
// asked for a password. It ends with 1039 ("Go to Export") or IDCANCEL.
//
// Rows: status + tab + path, or the bare path. Rows built after a header read are shown in lower
// case; the exact path of every row is kept apart from its text, so that reading, importing and
// deleting always reach the file that was listed, whatever its letter case. A file has one row,
// however it was reached: listed from the export folder or picked with Files....
#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/FileDialog.h"

#include <map>
#include <memory>
#include <vector>

class CDatabase;
class CImportExport;
class CProgressDlg;

class CImportDlg : public CDialog {
    DECLARE_DYNAMIC(CImportDlg)
public:
    enum { IDD = 109 };
    // The dialog's own result that makes the loop show the Export dialog.
    enum { IDC_GO_TO_EXPORT = 1039 };

    explicit CImportDlg(CWnd* pParent = nullptr);
    // Writes m_strExportFolder back to "General"/"Export Directory" once the dialog has run.
    ~CImportDlg() override;

    CListBox m_lbFiles;               // 1035
    CEdit m_editHeader;               // 1034
    int m_bDirOnly = TRUE;            // 1050, hidden; nothing uses it
    CDatabase* m_pDatabase = nullptr; // not owned
    CString m_strCurrentPassword;     // tried on every file; replaced by each password entered
    CString m_strExportFolder;
    // What the application object holds: its server kind and storage-units letter.
    CString m_strServerKind;
    CString m_strDatabaseUnits;

    BOOL OnInitDialog() override;
    void OnFiles();
    void OnSelectAll();
    void OnSelectNone();
    void OnDeleteFiles();
    void OnStartImport();
    void OnFileListSelChange();
    void OnGoToExport();
    void OnExcludeFiles();
    void OnTimeOfExport();
    void OnDirOnly() {}
    void OnPaint() override;
    BOOL OnHelpInfo(HELPINFO* pHelpInfo) override;

    // The file-list text of a pick: the full path of one file, or the folder followed by "|"
    // and each picked name followed by "|". FALSE when nothing was picked or a picked path has
    // no separator (the text built so far stays).
    BOOL GetSelectedFileList(CString& text, CFileDialog& dlg);
    // File n (from 1) of such a text; empty when there is none.
    static CString GetFileFromList(const CString& text, int n);

    // The run state shared by every Import dialog: the running import's progress dialog (or
    // NULL) and the cancel state handed to the engine (0 normal, 2 cancel requested).
    static CProgressDlg* s_pImportProgress;
    static int s_nImportCancelState;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The engine of one handler; a test gives its own.
    virtual std::unique_ptr<CImportExport> CreateEngine();
    // The password prompt for `file`: TRUE with the entered password in m_strCurrentPassword.
    BOOL AskPassword(const CString& file);

private:
    // Adds a row (the list sorts it) that stands for the file at `path`; its index.
    int AddRow(const CString& text, const CString& path);
    void RemoveRow(int row);
    // The exact path of a row's file.
    CString RowPath(int row) const;
    // TRUE when a row is highlighted; otherwise tells the user that none is.
    BOOL AnyRowHighlighted();
    // The row that stands for the file at `path`, compared as the file system identifies files
    // (another text, a link or a folder given twice still name the one file); by exact path when
    // the file cannot be reached. -1 when no row does.
    int FindRow(const CString& path) const;
    // Reads the header of `path` with the current password: the engine's result (above 0: read,
    // and the current password is the form that opened the file).
    int ReadHeader(CImportExport& engine, const CString& path, BOOL echo, BOOL quiet, CString* errorText = nullptr);
    // A row's status after a header read: the time of export, `needPassword` for a wrong
    // password, else "invalid file" (the file is no export file, damaged or refused).
    static CString HeaderStatus(const CImportExport& engine, int result, const char* needPassword);
    // What the import of one file left in the database, and why it was not imported whole.
    struct FileOutcome {
        BOOL imported = FALSE;
        CString why;                   // the reason, one line: the engine's text or the run's
        std::vector<CString> stored;   // the tables changed for good, in order
        std::vector<CString> views;    // the survey views written, by name
        CString leftAsItWas;           // the table rolled back at the failure or the cancel
        int leftPart = 0;              // which of that table's places in the file (1: its first)
        BOOL restNotRead = FALSE;      // the tables after it were not read
    };
    // The final message of a run that did not import every file: the heading, then one line for
    // each file, whatever ended the run: imported; not imported and why; or partly imported, why,
    // which tables it stored, which one (failed, or being read at the cancel, the file at
    // `cancelledAt`) was left as it was, and whether the rest was not read; and the survey views
    // a file not imported whole wrote. Files without an outcome were not reached. A table of which one place of a file was stored and a later one
    // left is named with its parts, and a closing note says what the table then holds.
    static CString RunAccountText(const CString& heading, const std::vector<CString>& paths,
                                  const std::vector<FileOutcome>& outcomes, size_t cancelledAt);

    std::map<DWORD_PTR, CString> m_paths;   // row item data -> exact path
    DWORD_PTR m_nNextRowKey = 1;
    BOOL m_bInitialised = FALSE;
};

// Runs the Import dialog modally on the connection, with the application's server kind and
// storage-units letter; the dialog's result (1039 or IDCANCEL).
INT_PTR RunImportDialog(CDatabase* pDatabase, const CString& serverKind, const CString& databaseUnits);
