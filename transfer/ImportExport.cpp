// The engine object itself: construction and destruction with the start and stop of the
// compression library, the status text and cancel test that every long step uses, the header
// echo line, the survey-view presence test and the one-statement transaction.
#include "transfer/ImportExport.h"

#include "platform/crush/Crush.h"
#include "platform/odbc/Database.h"
#include "platform/os/ContainedFile.h"
#include "platform/os/FileFind.h"
#include "platform/os/Path.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"
#include "transfer/ProgressDlg.h"

// Builds and tears down the engine object, pairing one compression-library startup with one
// shutdown for each object, and gives the long steps their shared services. Status text and the
// record line go to the progress dialog only when one is attached. The cancel test, the header
// echo and the survey-view folder lookup also live here. A single SQL statement can be run in a
// transaction of its own.
IMPLEMENT_DYNCREATE(CImportExport, CObject)

CImportExport::CImportExport()
    : m_bSurveyViews(FALSE),
      m_pDatabase(nullptr),
      m_bLogConfiguration(FALSE),
      m_bEntireWell(FALSE),
      m_bMorningReport(FALSE),
      m_bSystemSymbolsOnly(FALSE),
      m_bGeologyDictionary(FALSE),
      m_bGenericCategoriesOnly(FALSE),
      m_bTodaysInterval(FALSE),
      m_dTodayTop(0.0),
      m_dTodayBase(0.0),
      m_bAllIntervalCategories(FALSE),
      m_bAllRecordCategories(FALSE),
      m_pHeaderEdit(nullptr),
      m_timeExport(0),
      m_pCancelState(nullptr),
      m_nImportMethod(-1),
      m_pProgressDlg(nullptr),
      m_pKeyPresence(nullptr),
      m_bAskEntireWell(TRUE)
{
    CrushStartup();
}

CImportExport::~CImportExport()
{
    // Rolled back before shutdown, so a group of sections left open by a failed or cancelled
    // import never outlives the object uncommitted.
    AbandonTableSections();
    CrushShutdown();
}

void CImportExport::SetStatusText(const CString& text)
{
    if (m_pProgressDlg)
        m_pProgressDlg->SetStatusText(text);
}

CWnd* CImportExport::GetRecordLine() const
{
    return m_pProgressDlg ? &m_pProgressDlg->m_wndRecord : nullptr;
}

void CImportExport::TestCancel()
{
    // Messages are pumped first, so a Cancel click waiting in the queue has set the state before
    // it is read.
    AfxPumpMessages();
    if (m_pCancelState && *m_pCancelState == EXP_CANCEL_REQUESTED)
        AfxThrowUserException();
}

void CImportExport::AppendLog(const CString& line)
{
    if (!m_pHeaderEdit)
        return;
    CString text;
    // The whole text is read and written back, so each appended line costs the length of
    // everything echoed so far.
    m_pHeaderEdit->GetWindowText(text);
    m_pHeaderEdit->SetWindowText(text + line + "\r\n");
}

BOOL CImportExport::HasSurveyViews()
{
    CString home;
    if (CWinApp* app = AfxGetApp())
        home = app->GetProfileString("General", "Home Directory", "");
    CContainedFolder folder;
    // An empty home or an unusable UWI gives failed, hence FALSE; outside counts as present so
    // that the export itself reports the refusal.
    const ContainedOpen opened = OpenWellViewsFolder(home, folder);
    // A folder refused is told by the export.
    return opened == ContainedOpen::outside || (opened == ContainedOpen::opened && !folder.List("*.bmp").empty());
}

BOOL CImportExport::WellViewsFolders(const CString& uwi, CStringArray& components)
{
    CString rest = uwi;
    // Both separators split alike: "A/B\C" gives A, B and C. "A//B" adds A, then meets an empty
    // piece and gives FALSE, with A left in components.
    rest.Replace('/', '\\');
    for (;;) {
        const int separator = rest.Find('\\');
        const CString piece = separator < 0 ? rest : rest.Left(separator);
        if (piece.IsEmpty())
            return FALSE;
        components.Add(piece);
        if (separator < 0)
            return TRUE;
        rest = rest.Mid(separator + 1);
    }
}

ContainedOpen CImportExport::OpenWellViewsFolder(const CString& home, CContainedFolder& folder) const
{
    CStringArray components;
    if (home.IsEmpty() || !WellViewsFolders(m_strUWI, components))
        return ContainedOpen::failed;
    return folder.OpenExact(home + "\\SurveyViews", components);
}

BOOL CImportExport::ExecuteInTransaction(CString statement)
{
    try {
        // A transaction already open is refused, because committing here would also commit its
        // earlier work.
        if (m_pDatabase->IsInTransaction() || !m_pDatabase->BeginTrans()) {
            MessageBox(nullptr, "The statement was not run: a transaction of its own could not be begun.", nullptr,
                       MB_OK);
            return FALSE;
        }
        m_pDatabase->ExecuteSQL(statement);
        m_pDatabase->CommitTrans();
    } catch (CDBException& e) {
        m_pDatabase->Rollback();
        MessageBox(nullptr, e.m_strError, nullptr, MB_OK);
        return FALSE;
    }
    return TRUE;
}
