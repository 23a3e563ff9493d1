// The document/view classes of the class library, at the depth the program carries them: a
// document, a view, a frame with its menu, tool bar and status bar. The program registers no
// document template and creates no frame, so none of these is ever shown; a frame built by hand
// (LoadFrame) exists in the model like any top-level window, without a native window of its own.
#pragma once

#include "platform/core/Archive.h"
#include "platform/ui/CWnd.h"

#include <vector>

class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)
public:
    // A new, empty document: TRUE.
    virtual BOOL OnNewDocument() { return TRUE; }
    void Serialize(CArchive&) override {}
};

struct CPrintInfo {
    UINT m_nFromPage = 1;
    UINT m_nToPage = 0xFFFF;
    BOOL m_bPreview = FALSE;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    virtual void OnDraw(CDC* pDC) = 0;
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
    virtual void OnBeginPrinting(CDC*, CPrintInfo*) {}
    virtual void OnEndPrinting(CDC*, CPrintInfo*) {}
    // The default preparation: TRUE (printing is never reached in this program).
    BOOL DoPreparePrinting(CPrintInfo* pInfo) { return pInfo != nullptr; }
    // The class library's Print and Print Preview commands: prepare, begin, draw, end.
    void OnFilePrint();
    void OnFilePrintPreview();
};

// The frame's standard bars.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800, AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT ID_SEPARATOR = 0;
constexpr DWORD CBRS_TOP = 0x1000, CBRS_BOTTOM = 0x2000, TBSTYLE_FLAT = 0x0800;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    // A child bar of the frame; FALSE without a frame window.
    BOOL CreateBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
};

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // The buttons' bitmap resource; FALSE when the bar does not exist.
    BOOL LoadBitmap(UINT nIDResource);
    // Button command ids in order, ID_SEPARATOR for a gap.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    const std::vector<UINT>& GetButtons() const { return m_buttons; }
    UINT GetBitmapId() const { return m_nBitmap; }

private:
    std::vector<UINT> m_buttons;
    UINT m_nBitmap = 0;
};

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    const std::vector<UINT>& GetIndicators() const { return m_indicators; }

private:
    std::vector<UINT> m_indicators;
};

struct CREATESTRUCT {
    DWORD style = 0;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    // Creates the frame (a top-level window titled with the application's title) and runs OnCreate;
    // FALSE, with no window left, when OnCreate returns -1.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    // The frame's own creation step: 0, or -1 to refuse.
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The class library's help commands (index, using help, context help, help, default help):
    // they go to the application's help.
    void OnHelpCommand(UINT nID);
};

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
};

// Menus as data: a popup ("&File") holds its items; an item with id 0 and no text is a separator.
struct CMenuItemTemplate {
    UINT id;
    const char* text;
};
struct CMenuPopupTemplate {
    const char* text;
    std::vector<CMenuItemTemplate> items;
};
struct CMenuTemplate {
    UINT id;
    std::vector<CMenuPopupTemplate> popups;
};
// Registers (or replaces) the menu of its id; the menu must outlive its use. NULL when unknown.
void AfxRegisterMenu(const CMenuTemplate* menu);
const CMenuTemplate* AfxFindMenu(UINT id);

// The standard commands the frame's menu and tool bar address.
constexpr UINT ID_FILE_NEW = 57600, ID_FILE_OPEN = 57601, ID_FILE_PRINT_SETUP = 57606, ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609, ID_APP_ABOUT = 57664, ID_APP_EXIT = 57665, ID_HELP_INDEX_CMD = 57666,
    ID_HELP_USING = 57668, ID_CONTEXT_HELP = 57669, ID_HELP = 57670, ID_DEFAULT_HELP = 57671,
    ID_VIEW_TOOLBAR = 59392, ID_VIEW_STATUS_BAR = 59393, ID_INDICATOR_CAPS = 59137, ID_INDICATOR_NUM = 59138,
    ID_INDICATOR_SCRL = 59139;
