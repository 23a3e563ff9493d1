// The document, view and frame classes of the program. Start-up registers no document template
// and creates no main window, so none of them is ever created while the program runs; they stay
// for the frame's resources (menu 2, tool bar 2, document string 3).
#pragma once

#include "platform/ui/DocView.h"

class CImpExpDoc : public CDocument {
    DECLARE_DYNCREATE(CImpExpDoc)
public:
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
};

class CImpExpView : public CView {
    DECLARE_DYNCREATE(CImpExpView)
public:
    CImpExpView();
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
};

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
public:
    CMainFrame();
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
};
