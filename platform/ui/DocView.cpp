// The document/view classes of the model; see DocView.h.
#include "platform/ui/DocView.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"

#include <map>

// Runtime class information for the classes of DocView.h, each one naming its base class.
IMPLEMENT_DYNAMIC(CDocument, CObject)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)

namespace {

// Works like the template registry: pointers kept by id, in a map built on first use.
std::map<UINT, const CMenuTemplate*>& Menus()
{
    static std::map<UINT, const CMenuTemplate*> menus;
    return menus;
}

} // namespace

void AfxRegisterMenu(const CMenuTemplate* menu)
{
    Menus()[menu->id] = menu;
}

const CMenuTemplate* AfxFindMenu(UINT id)
{
    auto it = Menus().find(id);
    return it == Menus().end() ? nullptr : it->second;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    if (!OnPreparePrinting(&info))
        return;
    // Preparation can refuse by returning FALSE; otherwise begin and end run one after the other
    // with a null device context.
    OnBeginPrinting(nullptr, &info);
    OnEndPrinting(nullptr, &info);
}

void CView::OnFilePrintPreview()
{
    CPrintInfo info;
    // Preview runs the same steps; the flag lets an override of the preparing step tell preview
    // from print.
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    OnBeginPrinting(nullptr, &info);
    OnEndPrinting(nullptr, &info);
}

BOOL CControlBar::CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // Refuses a bar that already has a window and a parent without one; the bar is a custom child
    // with an empty rectangle.
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    HWND h = AfxCreateControl(pParentWnd->m_hWnd, UI_CUSTOM, nID, dwStyle, "", CRect());
    return Attach(h);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(pParentWnd, dwStyle, nID);
}

// The control style is accepted but not used; both creation calls end in CreateBar.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID)
{
    return CreateBar(pParentWnd, dwStyle, nID);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    if (!m_hWnd)
        return FALSE;
    m_nBitmap = nIDResource;
    return TRUE;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (!m_hWnd || nIDCount < 0)
        return FALSE;
    m_buttons.assign(lpIDArray, lpIDArray + nIDCount);
    return TRUE;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateBar(pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    if (!m_hWnd || nIDCount < 0)
        return FALSE;
    m_indicators.assign(lpIDArray, lpIDArray + nIDCount);
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle)
{
    // Refuses when the frame already has a window; the new one is 640 by 480 and takes its title
    // from AfxGetAppName.
    if (m_hWnd)
        return FALSE;
    HWND h = AfxCreateTopLevel(UI_CUSTOM, nIDResource, dwDefaultStyle, AfxGetAppName(), CRect(0, 0, 640, 480));
    Attach(h);
    CREATESTRUCT cs;
    cs.style = dwDefaultStyle;
    // OnCreate sees only the style; when it returns -1 the window just attached is destroyed and
    // FALSE is returned.
    if (OnCreate(&cs) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT)
{
    return 0;
}

// The command id is ignored: every help command asks for HELP_INDEX on the application's help
// file, which WinHelp turns into the manual's start page; nothing happens when there is no
// application object.
void CFrameWnd::OnHelpCommand(UINT)
{
    if (CWinApp* app = AfxGetApp())
        WinHelp(m_hWnd, app->m_pszHelpFilePath, HELP_INDEX, 0);
}
