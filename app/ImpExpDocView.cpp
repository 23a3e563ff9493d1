// The document, view and frame classes; see ImpExpDocView.h.
#include "app/ImpExpDocView.h"

#include "app/resources/resource.h"

// Registers the runtime classes of the document, view and MDI frame, which only take part in
// frame-style command routing. The view routes the print commands to CView and prepares printing
// with the standard dialog; the frame sends a range of help buttons to the help handler and builds
// its tool bar and status bar from the tables below.
IMPLEMENT_DYNCREATE(CImpExpDoc, CDocument)
IMPLEMENT_DYNCREATE(CImpExpView, CView)
IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

namespace {

// The tool bar's buttons: Import..., Export..., a gap, About, context help.
const UINT kToolBarButtons[] = {ID_FILE_IMPORT, ID_FILE_EXPORT, ID_SEPARATOR, ID_APP_ABOUT, ID_CONTEXT_HELP};
// The status bar's panes: the message, then caps, num and scroll lock.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

} // namespace

BOOL CImpExpDoc::OnNewDocument()
{
    // A failure of the base class ends creation; nothing is added on success.
    if (!CDocument::OnNewDocument())
        return FALSE;
    return TRUE;
}

void CImpExpDoc::Serialize(CArchive&) {}

CImpExpView::CImpExpView()
{
    // Print and print preview are handled by CView's own handlers.
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint);
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview);
}

void CImpExpView::OnDraw(CDC*) {}

BOOL CImpExpView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CImpExpView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CImpExpView::OnEndPrinting(CDC*, CPrintInfo*) {}

CMainFrame::CMainFrame()
{
    // Every BN_CLICKED in the inclusive range ID_HELP_INDEX_CMD to ID_DEFAULT_HELP goes to the
    // frame's help command.
    MapCommandRange(BN_CLICKED, ID_HELP_INDEX_CMD, ID_DEFAULT_HELP, this, &CFrameWnd::OnHelpCommand);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 fails the window's creation; every step below keeps that rule.
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The tool bar is created, given the IDR_MAINFRAME bitmap and then its buttons, in that order;
    // any step that fails stops the rest.
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(kToolBarButtons, static_cast<int>(std::size(kToolBarButtons))))
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    return 0;
}
