// CDialog: building a dialog from its template, the modal and modeless life, the default
// commands and the data exchange entry point.
#include "platform/ui/CDialog.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WndState.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() = default;

BOOL CDialog::CreateFromTemplate(BOOL bModal) {
    // A dialog that already has a window is not built again, so a second Create or DoModal on a
    // live dialog fails.
    if (m_hWnd)
        return FALSE;
    const CDialogTemplate* tpl = AfxFindDialogTemplate(m_nIDTemplate);
    if (!tpl) {
        std::fprintf(stderr, "dialog template %u is not registered\n", m_nIDTemplate);
        return FALSE;
    }
    CSize base = AfxGetUiDriver()->GetDialogBaseUnits();
    // Converts dialog units to pixels: x by base.cx/4 and y by base.cy/8. With base 8×16, x 10 and
    // cx 50 give left 20 and right MulDiv(60,8,4) = 120. The right edge comes from x+cx, so
    // rounding errors do not add up.
    auto toPixels = [&](int x, int y, int cx, int cy) {
        return CRect(MulDiv(x, base.cx, 4), MulDiv(y, base.cy, 8), MulDiv(x + cx, base.cx, 4), MulDiv(y + cy, base.cy, 8));
    };
    // A modal dialog is visible from creation. A modeless one keeps the visibility its template
    // sets.
    DWORD style = tpl->style | (bModal ? static_cast<DWORD>(WS_VISIBLE) : 0);
    HWND h = AfxCreateTopLevel(UI_DIALOG, m_nIDTemplate, style, tpl->caption, toPixels(0, 0, tpl->cx, tpl->cy));
    if (m_pParentWnd && m_pParentWnd->m_hWnd) {
        HWND owner = m_pParentWnd->m_hWnd;
        // The owner is always a top-level window: a parent given as a control hands ownership to
        // the window that holds it.
        while (owner->parent)
            owner = owner->parent;
        h->owner = owner;
    }
    h->object = this;
    m_hWnd = h;
    for (const CDialogItemTemplate& item : tpl->items)
        AfxCreateControl(h, item.kind, item.id, item.style, item.text, toPixels(item.x, item.y, item.cx, item.cy));
    // Reset on every build, so an end left pending by an earlier run does not end this one.
    m_bModal = bModal;
    m_bEndPending = FALSE;
    m_nModalResult = -1;
    AfxGetUiDriver()->WindowCreated(h);
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    if (!CreateFromTemplate(TRUE))
        return -1;
    // Kept past the run, so that finish can tell whether the object was destroyed while it ran
    // (life->wnd is then null).
    std::shared_ptr<CWndLife> life = GetLife();
    // The owner takes no input while the dialog runs.
    HWND owner = m_hWnd->owner;
    // The owner is enabled again afterwards only when this code disabled it, and only if the owner
    // still exists then.
    BOOL disabledOwner = owner && owner->enabled;
    if (disabledOwner)
        owner->enabled = FALSE;
    auto finish = [&] {
        if (disabledOwner && AfxIsWindow(owner))
            owner->enabled = TRUE;
        if (life->wnd && m_hWnd)
            DestroyWindow();
    };
    INT_PTR result;
    try {
        result = AfxGetUiDriver()->RunModal(*this);
    } catch (...) {
        // The owner is restored and the window destroyed on every path out of the run; the
        // exception then goes on to the caller.
        finish();
        throw;
    }
    finish();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_nIDTemplate = nIDTemplate;
    m_pParentWnd = pParentWnd;
    if (!CreateFromTemplate(FALSE))
        return FALSE;
    RunInitDialog();
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_bEndPending = TRUE;
    m_nModalResult = nResult;
}

// The loop may end only once no handler of this dialog is running (depth 0), so the handler that
// called EndDialog returns first.
BOOL CDialog::IsModalLoopDone() const { return m_bEndPending && GetLife()->depth == 0; }

void CDialog::RunInitDialog() {
    std::shared_ptr<CWndLife> life = GetLife();
    BOOL result = TRUE;
    AfxCallHandler(this, [&] { result = OnInitDialog(); });
    // OnInitDialog may destroy the window or delete the object. Nothing more is done to it then.
    if (!life->wnd || !m_hWnd)
        return;
    m_bInitResult = result;
    // TRUE: the first enabled, visible tab stop takes the focus.
    if (result && !m_hWnd->focus) {
        for (const auto& child : m_hWnd->children) {
            if ((child->style & WS_TABSTOP) && child->enabled && child->visible) {
                FromHandle(child.get())->SetFocus();
                break;
            }
        }
    }
}

CDialog* CDialog::FindOpen(UINT nIDTemplate) {
    const auto& windows = AfxGetTopLevelWindows();
    // Searched from the newest top-level window back, so the most recently built dialog of that
    // template wins.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->kind == UI_DIALOG && (*it)->id == nIDTemplate)
            if (CDialog* dlg = dynamic_cast<CDialog*>((*it)->object))
                return dlg;
    return nullptr;
}

int CDialog::GetDefID() const {
    // The first button styled BS_DEFPUSHBUTTON in template order gives the id.
    if (m_hWnd)
        for (const auto& child : m_hWnd->children)
            if (child->kind == UI_BUTTON && (child->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                return static_cast<int>(child->id);
    return IDOK;
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Registered command handlers come first. Only a BN_CLICKED of IDOK or IDCANCEL that no
    // handler took falls to OnOK or OnCancel.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    if (HIWORD(wParam) != BN_CLICKED)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

// Going through OnCommand lets a handler registered for IDCANCEL's click answer the close box in
// place of OnCancel.
void CDialog::OnClose() { OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
