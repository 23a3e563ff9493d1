// The window model: window states and their lifetime, CWnd's operations, the dispatcher of
// handlers, focus, painting and the user actions a driver reports. The controls' own operations
// are in Controls.cpp, dialogs in CDialog.cpp.
#include "platform/ui/CWnd.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/WndState.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

IMPLEMENT_DYNAMIC(CWnd, CObject)

namespace {

// Holds every window state that exists. AfxIsWindow asks this set, so a handle whose state was
// already freed is answered without being read.
std::unordered_set<const CWndState*>& LiveStates() {
    static std::unordered_set<const CWndState*> live;
    return live;
}

// Owns the top-level states. Controls are owned by their parent's children vector, so freeing a
// top-level state frees its whole tree.
std::vector<std::unique_ptr<CWndState>>& OwnedTopLevel() {
    static std::vector<std::unique_ptr<CWndState>> owned;
    return owned;
}

// Top-level windows in creation order. The back is the newest, which GetFocus and
// CDialog::FindOpen rely on.
std::vector<HWND>& TopLevelList() {
    static std::vector<HWND> list;
    return list;
}

HWND TopOf(HWND h) {
    while (h->parent)
        h = h->parent;
    return h;
}

BOOL IsInside(HWND node, HWND root) {
    for (HWND h = node; h; h = h->parent)
        if (h == root)
            return TRUE;
    return FALSE;
}

// Searches direct children only and returns the first with that id. A null parent finds nothing.
HWND FindChild(HWND parent, int id) {
    if (!parent)
        return nullptr;
    for (const auto& child : parent->children)
        if (static_cast<int>(child->id) == id)
            return child.get();
    return nullptr;
}

// Pre-order: a window's object comes before its children's. DestroyState uses this order for
// OnDestroy and the reverse for PostNcDestroy.
void CollectObjects(HWND h, std::vector<CWnd*>& out) {
    if (h->object)
        out.push_back(h->object);
    for (const auto& child : h->children)
        CollectObjects(child.get(), out);
}

// A window is shown only when it and each of its ancestors are visible.
BOOL IsShown(HWND h) {
    for (; h; h = h->parent)
        if (!h->visible)
            return FALSE;
    return TRUE;
}

// A control the user can reach: it and its top-level window are enabled, and it is shown.
BOOL IsUsable(HWND h) { return h->enabled && TopOf(h)->enabled && IsShown(h); }

// Edits and combo boxes always report focus changes. List boxes report them only with LBS_NOTIFY
// and buttons only with BS_NOTIFY. Other kinds report nothing.
void NotifyFocus(HWND h, BOOL gained) {
    UINT code;
    switch (h->kind) {
    case UI_EDIT: code = gained ? EN_SETFOCUS : EN_KILLFOCUS; break;
    case UI_COMBOBOX: code = gained ? CBN_SETFOCUS : CBN_KILLFOCUS; break;
    case UI_LISTBOX:
        if (!(h->style & LBS_NOTIFY))
            return;
        code = gained ? LBN_SETFOCUS : LBN_KILLFOCUS;
        break;
    case UI_BUTTON:
        if (!(h->style & BS_NOTIFY))
            return;
        code = gained ? BN_SETFOCUS : BN_KILLFOCUS;
        break;
    default: return;
    }
    AfxNotifyParent(h, code);
}

// Gives `target` the focus of its top-level window: the old control hears of the loss first.
HWND MoveFocusTo(HWND target) {
    // A top-level window is never its own focus. The new focus is stored before the loss is
    // reported, and the gain is reported only if no handler moved the focus or destroyed a window
    // meanwhile. Returns the control that held the focus before.
    HWND top = TopOf(target);
    HWND old = top->focus;
    if (old == target || top == target)
        return old;
    top->focus = target;
    if (old && AfxIsWindow(old))
        NotifyFocus(old, FALSE);
    if (AfxIsWindow(target) && AfxIsWindow(top) && top->focus == target)
        NotifyFocus(target, TRUE);
    return old;
}

HWND RequireChild(const CWnd* wnd, int id) {
    // Misuse by a script (a missing window or control) throws CUiScriptFailure. AfxCallHandler
    // lets that through instead of showing it to the user.
    if (!wnd->m_hWnd)
        throw CUiScriptFailure("a user action on a window that does not exist");
    HWND child = FindChild(wnd->m_hWnd, id);
    if (!child) {
        CString what;
        what.Format("window %u has no control %d", wnd->m_hWnd->id, id);
        throw CUiScriptFailure(what);
    }
    return child;
}

[[noreturn]] void WrongKind(HWND h, const char* action) {
    CString what;
    what.Format("control %u cannot take %s", h->id, action);
    throw CUiScriptFailure(what);
}

// The radio buttons of h's group: siblings from the last WS_GROUP at or before h up to the next one.
std::vector<HWND> RadioGroupOf(HWND h) {
    // h must have a parent and be among its children. With siblings [A radio WS_GROUP, B radio, C
    // static, D radio WS_GROUP] and h = B, first goes back to A and the scan stops at D, giving
    // {A, B}. C is skipped but does not end the group.
    std::vector<HWND> group;
    const auto& siblings = h->parent->children;
    size_t at = 0;
    while (siblings[at].get() != h)
        ++at;
    size_t first = at;
    while (first > 0 && !(siblings[first]->style & WS_GROUP))
        --first;
    for (size_t i = first; i < siblings.size(); ++i) {
        if (i > first && (siblings[i]->style & WS_GROUP))
            break;
        DWORD type = siblings[i]->style & BS_TYPEMASK;
        if (siblings[i]->kind == UI_BUTTON && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON))
            group.push_back(siblings[i].get());
    }
    return group;
}

CSurface* EnsureBacking(HWND h) {
    // The surface is made again only when the client size changes. An empty client area still gets
    // a 1×1 surface.
    CRect client = AfxGetUiDriver()->GetClientRect(h);
    int width = std::max(client.Width(), 1);
    int height = std::max(client.Height(), 1);
    if (!h->backing || h->backing->GetWidth() != width || h->backing->GetHeight() != height)
        h->backing = std::make_unique<CSurface>(width, height);
    return h->backing.get();
}

void DestroyState(HWND h, BOOL notify) {
    // The driver hears of the destruction first. OnDestroy then runs for each attached object,
    // parent before children, and a handler that destroyed the window itself ends the work here.
    AfxGetUiDriver()->WindowDestroyed(h);
    if (notify) {
        std::vector<CWnd*> objects;
        CollectObjects(h, objects);
        for (CWnd* obj : objects)
            AfxCallHandler(obj, [obj] { obj->OnDestroy(); });
        if (!AfxIsWindow(h))
            return;
    }
    std::vector<CWnd*> objects;
    CollectObjects(h, objects);
    // Objects are unlinked before the states are freed, so no object keeps a handle to freed
    // state.
    for (CWnd* obj : objects) {
        obj->m_hWnd->object = nullptr;
        obj->m_hWnd = nullptr;
    }
    HWND top = TopOf(h);
    if (top != h && top->focus && IsInside(top->focus, h))
        top->focus = nullptr;
    // Top-level windows owned by the dying tree survive; they only lose their owner.
    for (HWND t : TopLevelList())
        if (t->owner && IsInside(t->owner, h))
            t->owner = nullptr;
    if (h->parent) {
        auto& siblings = h->parent->children;
        // Erasing the unique_ptr frees this state and, through its children vector, every state
        // below it. Each destructor takes its state out of LiveStates.
        siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                    [h](const std::unique_ptr<CWndState>& s) { return s.get() == h; }));
    } else {
        auto& list = TopLevelList();
        list.erase(std::find(list.begin(), list.end(), h));
        auto& owned = OwnedTopLevel();
        owned.erase(std::find_if(owned.begin(), owned.end(),
                                 [h](const std::unique_ptr<CWndState>& s) { return s.get() == h; }));
    }
    // PostNcDestroy runs children first, after the objects have been unlinked and the states
    // freed, so a handler there may delete its own object.
    if (notify)
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            CWnd* obj = *it;
            AfxCallHandler(obj, [obj] { obj->PostNcDestroy(); });
        }
}

CWnd* MakeWrapper(UINT kind) {
    switch (kind) {
    case UI_STATIC: return new CStatic;
    case UI_BUTTON: return new CButton;
    case UI_EDIT: return new CEdit;
    case UI_LISTBOX: return new CListBox;
    case UI_COMBOBOX: return new CComboBox;
    case UI_SCROLLBAR: return new CScrollBar;
    case UI_LISTVIEW: return new CListCtrl;
    default: return new CWnd;
    }
}

}  // namespace

// ---------------------------------------------------------------- states

CWndState::~CWndState() {
    // The wrapper is told its state is going, so the wrapper never points to freed state.
    if (wrapper)
        wrapper->m_hWnd = nullptr;
    LiveStates().erase(this);
}

const std::vector<HWND>& AfxGetTopLevelWindows() { return TopLevelList(); }

BOOL AfxIsWindow(HWND hWnd) { return hWnd && LiveStates().count(hWnd) != 0; }

// Visibility and enabling come from WS_VISIBLE and WS_DISABLED. The state is registered as live,
// owned and listed as the newest top-level window.
HWND AfxCreateTopLevel(UINT kind, UINT nID, DWORD dwStyle, LPCTSTR text, const CRect& rect) {
    auto state = std::make_unique<CWndState>();
    HWND h = state.get();
    h->kind = kind;
    h->id = nID;
    h->style = dwStyle;
    h->text = text;
    h->rect = rect;
    h->visible = (dwStyle & WS_VISIBLE) != 0;
    h->enabled = (dwStyle & WS_DISABLED) == 0;
    LiveStates().insert(h);
    OwnedTopLevel().push_back(std::move(state));
    TopLevelList().push_back(h);
    return h;
}

HWND AfxCreateControl(HWND hParent, UINT kind, UINT nID, DWORD dwStyle, LPCTSTR text, const CRect& rect) {
    auto state = std::make_unique<CWndState>();
    HWND h = state.get();
    h->kind = kind;
    h->id = nID;
    h->style = dwStyle;
    h->text = text;
    h->rect = rect;
    h->parent = hParent;
    h->visible = (dwStyle & WS_VISIBLE) != 0;
    h->enabled = (dwStyle & WS_DISABLED) == 0;
    // Template text obeys the same case styles as text set later. List boxes, and combo boxes that
    // are drop-down lists, start with no text because their text is their selection.
    if (kind == UI_EDIT)
        h->text = (dwStyle & ES_UPPERCASE) ? AfxUpperCp1252(h->text)
                  : (dwStyle & ES_LOWERCASE) ? AfxLowerCp1252(h->text) : h->text;
    if (kind == UI_LISTBOX || kind == UI_COMBOBOX)
        h->text = (kind == UI_COMBOBOX && (dwStyle & CBS_TYPEMASK) != CBS_DROPDOWNLIST) ? h->text : CString();
    LiveStates().insert(h);
    hParent->children.push_back(std::move(state));
    return h;
}

// ---------------------------------------------------------------- dispatcher

BOOL AfxCallHandler(CWnd* target, const std::function<void()>& handler) {
    // Runs one handler of target: CUiScriptFailure is rethrown, CUserException gives FALSE
    // silently, and any other CException or std::exception is shown in a message box and gives
    // FALSE. TRUE means the handler returned normally.
    std::shared_ptr<CWndLife> life = target ? target->GetLife() : nullptr;
    struct Depth {
        std::shared_ptr<CWndLife> life;
        // depth counts the handlers of this object that are running. The destructor lowers it even
        // when the handler throws; IsModalLoopDone and UserKey read it.
        explicit Depth(std::shared_ptr<CWndLife> l) : life(std::move(l)) { if (life) ++life->depth; }
        ~Depth() { if (life) --life->depth; }
    } depth(life);
    CString text;
    try {
        handler();
        return TRUE;
    } catch (CUiScriptFailure&) {
        throw;
    } catch (CUserException&) {
        return FALSE;
    } catch (CException& e) {
        text = e.GetMessageText();
    } catch (std::exception& e) {
        text = e.what();
    }
    if (text.IsEmpty())
        text = "No error message is available.";
    // The message box is owned by the target's window only if the object still exists and still
    // has one.
    HWND owner = (life && life->wnd) ? life->wnd->m_hWnd : nullptr;
    ::MessageBox(owner, text, AfxGetAppName(), MB_OK);
    return FALSE;
}

void AfxNotifyParent(HWND hControl, UINT nCode) {
    // The child object gets the notification first (OnChildNotify). If it does not take it, the
    // parent's OnCommand gets the control id with the code in its high word, but only while the
    // parent object and the control still exist.
    if (!AfxIsWindow(hControl) || !hControl->parent)
        return;
    CWnd* parent = hControl->parent->object;
    CWnd* child = hControl->object;
    if (!parent && !child)
        return;
    std::shared_ptr<CWndLife> parentLife = parent ? parent->GetLife() : nullptr;
    // Copied before any handler runs, because a handler may destroy the control.
    UINT id = hControl->id;
    AfxCallHandler(parent ? parent : child, [&] {
        if (child && child->OnChildNotify(nCode))
            return;
        if (parentLife && parentLife->wnd && AfxIsWindow(hControl))
            parentLife->wnd->OnCommand(MAKEWPARAM(id, nCode), reinterpret_cast<LPARAM>(hControl));
    });
}

void AfxPaintWindow(HWND hWnd) {
    if (!AfxIsWindow(hWnd) || !hWnd->invalid)
        return;
    // Cleared before painting, so an Invalidate from inside a handler asks for another paint.
    hWnd->invalid = FALSE;
    ++hWnd->changes;
    CWnd* obj = hWnd->object;
    if (!obj)
        return;
    if (hWnd->erase) {
        hWnd->erase = FALSE;
        CPaintDC dc(obj);
        AfxCallHandler(obj, [&] { obj->OnEraseBkgnd(&dc); });
    }
    // The erase handler may detach or destroy the object, so OnPaint runs only while it is still
    // attached to this window.
    if (obj->m_hWnd == hWnd)
        AfxCallHandler(obj, [obj] { obj->OnPaint(); });
}

CPaintDC::CPaintDC(CWnd* pWnd) {
    // With no window, nothing is attached.
    if (pWnd && pWnd->m_hWnd)
        Attach(EnsureBacking(pWnd->m_hWnd));
}

// ---------------------------------------------------------------- CWnd

CWnd::CWnd() : m_life(std::make_shared<CWndLife>()) { m_life->wnd = this; }

CWnd::~CWnd() {
    // Clearing wnd lets any holder of the life see the deletion. A top-level window dies with its
    // object, without OnDestroy or PostNcDestroy; a control's state stays and only loses its
    // object.
    m_life->wnd = nullptr;
    if (m_hWnd && m_hWnd->object == this) {
        if (!m_hWnd->parent) {
            DestroyState(m_hWnd, FALSE);
        } else {
            m_hWnd->object = nullptr;
        }
    }
    m_hWnd = nullptr;
}

// A dead or null handle gives null. Otherwise the attached object, or else a wrapper of the
// window's kind made once and returned again on later calls.
CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!AfxIsWindow(hWnd))
        return nullptr;
    if (hWnd->object)
        return hWnd->object;
    if (!hWnd->wrapper) {
        hWnd->wrapper.reset(MakeWrapper(hWnd->kind));
        hWnd->wrapper->m_hWnd = hWnd;
    }
    return hWnd->wrapper.get();
}

BOOL CWnd::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Fails when this object already has a window or the parent has none. The control is
    // invalidated with erase so that its first paint erases its background too.
    if (m_hWnd || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    HWND h = AfxCreateControl(pParentWnd->m_hWnd, UI_CUSTOM, nID, dwStyle, lpszWindowName, CRect(rect));
    h->object = this;
    m_hWnd = h;
    AfxGetUiDriver()->WindowCreated(h);
    Invalidate(TRUE);
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    DestroyState(m_hWnd, TRUE);
    return TRUE;
}

BOOL CWnd::Attach(HWND hWnd) {
    // Fails when this object already has a window, the handle is dead, or another object is
    // attached to it.
    if (m_hWnd || !AfxIsWindow(hWnd) || hWnd->object)
        return FALSE;
    hWnd->object = this;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h && h->object == this)
        h->object = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent || !pParent->m_hWnd)
        return FALSE;
    return SubclassWindow(FindChild(pParent->m_hWnd, static_cast<int>(nID)));
}

BOOL CWnd::SubclassWindow(HWND hWnd) { return Attach(hWnd); }

void CWnd::SetWindowText(LPCTSTR lpszString) {
    if (!m_hWnd)
        return;
    HWND h = m_hWnd;
    CString text(lpszString);
    if (h->kind == UI_EDIT)
        text = (h->style & ES_UPPERCASE) ? AfxUpperCp1252(text) : (h->style & ES_LOWERCASE) ? AfxLowerCp1252(text) : text;
    if (h->kind == UI_COMBOBOX && (h->style & CBS_TYPEMASK) == CBS_DROPDOWNLIST)
        return;   // the list's text is its selected item
    if (h->kind == UI_LISTBOX)
        return;
    h->text = text;
    ++h->changes;
    if (h->kind == UI_EDIT) {
        // Setting the text puts the caret at the start. Only single-line edits send EN_CHANGE.
        h->selStart = h->selEnd = 0;
        if (!(h->style & ES_MULTILINE))
            AfxNotifyParent(h, EN_CHANGE);
    }
}

void CWnd::GetWindowText(CString& rString) const { rString = m_hWnd ? m_hWnd->text : CString(); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    if (nMaxCount <= 0)
        return 0;
    CString text;
    GetWindowText(text);
    // Copies at most nMaxCount-1 characters and ends them with a terminator: "Hello" into a buffer
    // of 4 gives "Hel" and returns 3.
    int n = std::min(text.GetLength(), nMaxCount - 1);
    std::memcpy(lpszStringBuf, text.GetString(), static_cast<size_t>(n));
    lpszStringBuf[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const { return m_hWnd ? m_hWnd->text.GetLength() : 0; }

CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(FindChild(m_hWnd, nID)); }

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    CWnd* item = GetDlgItem(nID);
    rString = item ? item->m_hWnd->text : CString();
    return rString.GetLength();
}

int CWnd::GetDlgCtrlID() const { return m_hWnd ? static_cast<int>(m_hWnd->id) : 0; }

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    if (HWND h = FindChild(m_hWnd, nIDButton)) {
        // Any value is stored as given, including values beyond 0, 1 and 2.
        h->check = static_cast<int>(nCheck);
        ++h->changes;
    }
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    HWND h = FindChild(m_hWnd, nIDButton);
    return h ? static_cast<UINT>(h->check) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    if (!m_hWnd)
        return;
    for (const auto& child : m_hWnd->children) {
        int id = static_cast<int>(child->id);
        // Every button whose id lies in the range is set, not only radio buttons.
        if (child->kind == UI_BUTTON && id >= nIDFirstButton && id <= nIDLastButton) {
            child->check = id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED;
            ++child->changes;
        }
    }
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_hWnd)
        return FALSE;
    // Returns the previous state, TRUE when the window was disabled before.
    BOOL wasDisabled = !m_hWnd->enabled;
    m_hWnd->enabled = bEnable ? TRUE : FALSE;
    ++m_hWnd->changes;
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && m_hWnd->enabled; }

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_hWnd)
        return FALSE;
    BOOL wasVisible = m_hWnd->visible;
    // Any command other than SW_HIDE shows the window.
    m_hWnd->visible = nCmdShow != SW_HIDE;
    ++m_hWnd->changes;
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_hWnd && IsShown(m_hWnd); }

DWORD CWnd::GetStyle() const { return m_hWnd ? m_hWnd->style : 0; }

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    if (!m_hWnd)
        return FALSE;
    // Returns FALSE when removing and adding leave the style unchanged; then nothing is marked
    // changed.
    DWORD style = (m_hWnd->style & ~dwRemove) | dwAdd;
    if (style == m_hWnd->style)
        return FALSE;
    m_hWnd->style = style;
    ++m_hWnd->changes;
    return TRUE;
}

CWnd* CWnd::GetParent() const {
    if (!m_hWnd)
        return nullptr;
    // A top-level window's parent is its owner.
    return FromHandle(m_hWnd->parent ? m_hWnd->parent : m_hWnd->owner);
}

CWnd* CWnd::SetFocus() {
    if (!m_hWnd)
        return nullptr;
    HWND top = TopOf(m_hWnd);
    // A top-level window cannot hold the focus: the focus is left alone and its current holder
    // returned.
    if (top == m_hWnd)
        return FromHandle(top->focus);
    return FromHandle(MoveFocusTo(m_hWnd));
}

CWnd* CWnd::GetFocus() {
    const auto& list = TopLevelList();
    // The focus is that of the newest top-level window. Null when no window exists.
    return list.empty() ? nullptr : FromHandle(list.back()->focus);
}

// The client rectangle comes from the driver; with no window it is empty.
void CWnd::GetClientRect(LPRECT lpRect) const {
    *lpRect = m_hWnd ? static_cast<RECT>(AfxGetUiDriver()->GetClientRect(m_hWnd)) : static_cast<RECT>(CRect());
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    if (!m_hWnd) {
        *lpRect = CRect();
        return;
    }
    CRect r = m_hWnd->rect;
    // Adds each ancestor's offset: a child at (10,20) in a dialog at (100,50) gives (110,70).
    for (HWND p = m_hWnd->parent; p; p = p->parent)
        r.OffsetRect(p->rect.left, p->rect.top);
    *lpRect = r;
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    CRect own;
    GetWindowRect(&own);
    CRect r(*lpRect);
    r.OffsetRect(-own.left, -own.top);
    *lpRect = r;
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    CRect own;
    GetWindowRect(&own);
    CRect r(*lpRect);
    r.OffsetRect(own.left, own.top);
    *lpRect = r;
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    if (!m_hWnd)
        return;
    m_hWnd->rect = CRect(x, y, x + nWidth, y + nHeight);
    ++m_hWnd->changes;
    if (bRepaint)
        Invalidate(TRUE);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    if (!m_hWnd)
        return;
    CRect area = AfxGetUiDriver()->GetScreenRect();
    CRect reference = area;
    // Centers over pAlternateOwner, else the parent or owner, else the screen. Reference 0..800
    // and width 200 give left = 0 + (800-200)/2 = 300.
    CWnd* over = pAlternateOwner ? pAlternateOwner : GetParent();
    if (over && over->m_hWnd)
        over->GetWindowRect(&reference);
    CRect own;
    GetWindowRect(&own);
    int left = reference.left + (reference.Width() - own.Width()) / 2;
    int top = reference.top + (reference.Height() - own.Height()) / 2;
    if (!m_hWnd->parent) {
        // A top-level window is kept on the screen. One wider than the screen is placed at its
        // left edge.
        left = std::max(area.left, std::min(left, static_cast<int>(area.right) - own.Width()));
        top = std::max(area.top, std::min(top, static_cast<int>(area.bottom) - own.Height()));
    } else {
        CRect parent;
        FromHandle(m_hWnd->parent)->GetWindowRect(&parent);
        // A child's position is made relative to its parent, because MoveWindow takes parent
        // coordinates.
        left -= parent.left;
        top -= parent.top;
    }
    MoveWindow(left, top, own.Width(), own.Height(), FALSE);
}

void CWnd::MapDialogRect(LPRECT lpRect) const {
    CSize base = AfxGetUiDriver()->GetDialogBaseUnits();
    // Uses the same dialog-unit scale as dialog templates: x by base.cx/4 and y by base.cy/8.
    lpRect->left = MulDiv(lpRect->left, base.cx, 4);
    lpRect->right = MulDiv(lpRect->right, base.cx, 4);
    lpRect->top = MulDiv(lpRect->top, base.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, base.cy, 8);
}

void CWnd::Invalidate(BOOL bErase) {
    if (!m_hWnd)
        return;
    // Only marks the window; painting happens when the driver calls AfxPaintWindow. An erase
    // request stays until the paint clears it.
    m_hWnd->invalid = TRUE;
    if (bErase)
        m_hWnd->erase = TRUE;
}

// The rectangle is ignored and the whole window invalidated.
void CWnd::InvalidateRect(LPCRECT, BOOL bErase) { Invalidate(bErase); }

void CWnd::UpdateWindow() {
    // The driver is asked to paint only a window that needs it, has redrawing on, and is shown.
    if (m_hWnd && m_hWnd->invalid && m_hWnd->redraw && IsShown(m_hWnd))
        AfxGetUiDriver()->UpdateWindow(m_hWnd);
}

void CWnd::SetRedraw(BOOL bRedraw) {
    if (m_hWnd)
        m_hWnd->redraw = bRedraw ? TRUE : FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd)
        return 0;
    HWND h = m_hWnd;
    // These use FromHandle, so an attached list or combo object, or else its wrapper, answers the
    // messages below.
    CListBox* list = h->kind == UI_LISTBOX ? static_cast<CListBox*>(FromHandle(h)) : nullptr;
    CComboBox* combo = h->kind == UI_COMBOBOX ? static_cast<CComboBox*>(FromHandle(h)) : nullptr;
    int index = static_cast<int>(wParam);
    switch (message) {
    case WM_SETTEXT: SetWindowText(reinterpret_cast<LPCTSTR>(lParam)); return TRUE;
    // wParam is the buffer size, in characters with the terminator counted.
    case WM_GETTEXT: return GetWindowText(reinterpret_cast<LPTSTR>(lParam), index);
    case WM_GETTEXTLENGTH: return GetWindowTextLength();
    case WM_SETREDRAW: SetRedraw(static_cast<BOOL>(wParam)); return 0;
    // Handlers run through the dispatcher, so their exceptions are reported as for a user's
    // action.
    case WM_CLOSE: AfxCallHandler(this, [this] { OnClose(); }); return 0;
    case WM_COMMAND: {
        BOOL done = FALSE;
        AfxCallHandler(this, [&] { done = OnCommand(wParam, lParam); });
        return done;
    }
    case BM_GETCHECK: return h->check;
    case BM_SETCHECK: h->check = index; ++h->changes; return 0;
    case BM_CLICK: {
        // Acts as the user's click through the parent object. Nothing happens when the parent has
        // no object.
        if (h->parent && h->parent->object)
            h->parent->object->UserClick(static_cast<int>(h->id));
        return 0;
    }
    // EM_LIMITTEXT is stored for any window kind. Only typing by UserType obeys it.
    case EM_LIMITTEXT: h->limit = index; return 0;
    case EM_SETSEL:
        if (h->kind == UI_EDIT)
            static_cast<CEdit*>(FromHandle(h))->SetSel(index, static_cast<int>(lParam));
        return 0;
    case EM_REPLACESEL:
        if (h->kind == UI_EDIT)
            static_cast<CEdit*>(FromHandle(h))->ReplaceSel(reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    case EM_SETREADONLY:
        if (h->kind == UI_EDIT)
            return static_cast<CEdit*>(FromHandle(h))->SetReadOnly(static_cast<BOOL>(wParam));
        return 0;
    default: break;
    }
    // Messages not handled above go to the list box or combo box that owns them. Any other message
    // returns 0.
    if (list) {
        switch (message) {
        case LB_ADDSTRING: return list->AddString(reinterpret_cast<LPCTSTR>(lParam));
        case LB_INSERTSTRING: return list->InsertString(index, reinterpret_cast<LPCTSTR>(lParam));
        case LB_DELETESTRING: return list->DeleteString(static_cast<UINT>(wParam));
        case LB_RESETCONTENT: list->ResetContent(); return 0;
        case LB_GETCOUNT: return list->GetCount();
        case LB_GETCURSEL: return list->GetCurSel();
        case LB_SETCURSEL: return list->SetCurSel(index);
        case LB_GETSEL: return list->GetSel(index);
        case LB_SETSEL: return list->SetSel(static_cast<int>(lParam), static_cast<BOOL>(wParam));
        case LB_GETSELCOUNT: return list->GetSelCount();
        case LB_GETTOPINDEX: return list->GetTopIndex();
        case LB_SETTOPINDEX: return list->SetTopIndex(index);
        case LB_GETCARETINDEX: return list->GetCaretIndex();
        case LB_SETCARETINDEX: return list->SetCaretIndex(index);
        default: break;
        }
    }
    if (combo) {
        switch (message) {
        case CB_ADDSTRING: return combo->AddString(reinterpret_cast<LPCTSTR>(lParam));
        case CB_DELETESTRING: return combo->DeleteString(static_cast<UINT>(wParam));
        case CB_RESETCONTENT: combo->ResetContent(); return 0;
        case CB_GETCOUNT: return combo->GetCount();
        case CB_GETCURSEL: return combo->GetCurSel();
        case CB_SETCURSEL: return combo->SetCurSel(index);
        default: break;
        }
    }
    return 0;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

// Splits the command into id (low word) and code (high word) and looks up the registered handlers.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return RunCommandHandler(LOWORD(wParam), HIWORD(wParam)); }

BOOL CWnd::OnChildNotify(UINT) { return FALSE; }
void CWnd::OnPaint() {}
BOOL CWnd::OnEraseBkgnd(CDC*) { return FALSE; }
void CWnd::OnDestroy() {}
void CWnd::PostNcDestroy() {}
BOOL CWnd::OnHelpInfo(HELPINFO*) { return FALSE; }
void CWnd::OnSysCommand(UINT, LPARAM) {}
void CWnd::OnClose() { DestroyWindow(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {}
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {}

void CWnd::AddCommandHandler(UINT nCode, UINT nFirstID, UINT nLastID, std::function<void(UINT)> handler) {
    m_commands.push_back(CommandEntry{nCode, nFirstID, nLastID, std::move(handler)});
}

BOOL CWnd::RunCommandHandler(UINT nID, UINT nCode) {
    // Searched from the newest registration back, so a later handler for the same code and id
    // wins.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it) {
        if (it->code == nCode && nID >= it->first && nID <= it->last) {
            // The entry is copied before the call because the handler may add entries, and the
            // vector may move.
            auto handler = it->handler;   // the handler may change the table
            handler(nID);
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------- user actions

BOOL CWnd::UserClick(int nID) {
    // A group box, or a button the user cannot reach, gives FALSE with nothing done. The focus
    // moves first, and its handlers may destroy the button.
    HWND c = RequireChild(this, nID);
    if (c->kind != UI_BUTTON)
        WrongKind(c, "a click");
    DWORD type = c->style & BS_TYPEMASK;
    if (!IsUsable(c) || type == BS_GROUPBOX)
        return FALSE;
    MoveFocusTo(c);
    if (!AfxIsWindow(c))
        return TRUE;
    // Auto check boxes toggle. Auto three-state boxes cycle 0 → 1 → 2 → 0. An auto radio button
    // checks itself and clears the rest of its group; other button types keep their check.
    if (type == BS_AUTOCHECKBOX)
        c->check = c->check ? BST_UNCHECKED : BST_CHECKED;
    else if (type == BS_AUTO3STATE)
        c->check = (c->check + 1) % 3;
    else if (type == BS_AUTORADIOBUTTON)
        for (HWND radio : RadioGroupOf(c)) {
            radio->check = radio == c ? BST_CHECKED : BST_UNCHECKED;
            ++radio->changes;
        }
    ++c->changes;
    AfxNotifyParent(c, BN_CLICKED);
    return TRUE;
}

BOOL CWnd::UserType(int nID, const CString& text) {
    // Typing replaces the whole text, not the selection. The text is case-folded as the style
    // asks, then cut to the limit; a limit of 0 or less sets no cut.
    HWND c = RequireChild(this, nID);
    if (c->kind == UI_EDIT) {
        if (!IsUsable(c) || (c->style & ES_READONLY))
            return FALSE;
    } else if (c->kind == UI_COMBOBOX) {
        if (!IsUsable(c) || (c->style & CBS_TYPEMASK) == CBS_DROPDOWNLIST)
            return FALSE;
    } else {
        WrongKind(c, "typing");
    }
    MoveFocusTo(c);
    if (!AfxIsWindow(c))
        return TRUE;
    CString typed = text;
    if (c->kind == UI_EDIT)
        typed = (c->style & ES_UPPERCASE) ? AfxUpperCp1252(typed) : (c->style & ES_LOWERCASE) ? AfxLowerCp1252(typed) : typed;
    if (c->limit > 0 && typed.GetLength() > c->limit)
        typed = typed.Left(c->limit);
    c->text = typed;
    // The caret and selection go to the end of the typed text.
    c->selStart = c->selEnd = typed.GetLength();
    // A combo's list selects the item the typed text names whole (ignoring case), or none.
    if (c->kind == UI_COMBOBOX)
        c->curSel = static_cast<CComboBox*>(FromHandle(c))->FindStringExact(-1, typed);
    ++c->changes;
    AfxNotifyParent(c, c->kind == UI_EDIT ? EN_CHANGE : CBN_EDITCHANGE);
    return TRUE;
}

namespace {

// TRUE for lists that keep a selected flag per row; single-selection lists use curSel instead.
BOOL IsMultipleList(HWND c) { return (c->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// Selects the rows from `from` to `to` (either order) of a multiple-selection list; TRUE when one
// of them was not selected before.
BOOL SelectRows(HWND c, int from, int to) {
    BOOL changed = FALSE;
    // Inclusive in both orders: from 5 to 2 selects rows 2 to 5. Rows are only ever selected here,
    // never cleared.
    for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
        CListItem& item = c->items[static_cast<size_t>(i)];
        changed = changed || !item.selected;
        item.selected = TRUE;
    }
    return changed;
}

// The rows a page key moves: those the list shows whole, less one; at least one.
int ListBoxPageStep(HWND c) {
    CUiDriver* driver = AfxGetUiDriver();
    // A client height of 100 with rows of 16 shows 6 whole rows, so a page moves 5. No driver or
    // no row height gives 1.
    int row = driver ? driver->GetItemHeight(c) : 0;
    int shown = row > 0 ? driver->GetClientRect(c).Height() / row : 0;
    return std::max(1, shown - 1);
}

HWND RequireListBox(const CWnd* wnd, int nID, const char* action) {
    HWND c = RequireChild(wnd, nID);
    if (c->kind != UI_LISTBOX)
        WrongKind(c, action);
    return c;
}

}  // namespace

BOOL CWnd::UserSelect(int nID, int nIndex, UINT nFlags) {
    HWND c = RequireChild(this, nID);
    if (c->kind != UI_LISTBOX && c->kind != UI_COMBOBOX)
        WrongKind(c, "a selection");
    // The index is checked before usability, so a bad index throws even on a disabled control.
    if (nIndex < 0 || nIndex >= static_cast<int>(c->items.size())) {
        CString what;
        what.Format("control %u has no item %d", c->id, nIndex);
        throw CUiScriptFailure(what);
    }
    if (!IsUsable(c))
        return FALSE;
    MoveFocusTo(c);
    if (!AfxIsWindow(c))
        return TRUE;
    if (c->kind == UI_LISTBOX) {
        // A shift-click in a multiple-selection list selects from the caret to the clicked row. A
        // plain click toggles the clicked row. An extended list keeps only the clicked row. A
        // single list moves curSel.
        if ((c->style & LBS_MULTIPLESEL) && (nFlags & MK_SHIFT) && c->caret >= 0 &&
            c->caret < static_cast<int>(c->items.size())) {
            SelectRows(c, c->caret, nIndex);
        } else if (c->style & LBS_MULTIPLESEL) {
            c->items[nIndex].selected = !c->items[nIndex].selected;
        } else if (c->style & LBS_EXTENDEDSEL) {
            for (auto& item : c->items)
                item.selected = FALSE;
            c->items[nIndex].selected = TRUE;
        } else {
            c->curSel = nIndex;
        }
        c->caret = nIndex;
        ++c->changes;
        if (c->style & LBS_NOTIFY)
            AfxNotifyParent(c, LBN_SELCHANGE);
        return TRUE;
    }
    // A combo selection copies the item's text into the edit. CBN_SELENDOK follows CBN_SELCHANGE
    // only if that handler left the combo alive.
    c->curSel = nIndex;
    c->text = c->items[nIndex].text;
    ++c->changes;
    AfxNotifyParent(c, CBN_SELCHANGE);
    if (AfxIsWindow(c))
        AfxNotifyParent(c, CBN_SELENDOK);
    return TRUE;
}

BOOL CWnd::UserDblClk(int nID, int nIndex) {
    HWND c = RequireChild(this, nID);
    // Double-clicks are taken by list boxes and by combo boxes of the simple style, whose list is
    // always shown.
    BOOL simpleCombo = c->kind == UI_COMBOBOX && (c->style & CBS_TYPEMASK) == CBS_SIMPLE;
    if (c->kind != UI_LISTBOX && !simpleCombo)
        WrongKind(c, "a double-click");
    if (nIndex < 0 || nIndex >= static_cast<int>(c->items.size())) {
        CString what;
        what.Format("control %u has no item %d", c->id, nIndex);
        throw CUiScriptFailure(what);
    }
    if (!IsUsable(c))
        return FALSE;
    MoveFocusTo(c);
    if (!AfxIsWindow(c))
        return TRUE;
    if (simpleCombo) {
        c->curSel = nIndex;
        c->text = c->items[nIndex].text;
        ++c->changes;
        AfxNotifyParent(c, CBN_DBLCLK);
        return TRUE;
    }
    // A multiple or extended list keeps its selection: only the caret moves.
    if (!(c->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)))
        c->curSel = nIndex;
    c->caret = nIndex;
    ++c->changes;
    if (c->style & LBS_NOTIFY)
        AfxNotifyParent(c, LBN_DBLCLK);
    return TRUE;
}

BOOL CWnd::UserListBoxKey(int nID, UINT nVirtKey, UINT nFlags) {
    HWND c = RequireListBox(this, nID, "a list-box key");
    // Other keys give FALSE without moving the focus.
    if (nVirtKey != VK_UP && nVirtKey != VK_DOWN && nVirtKey != VK_HOME && nVirtKey != VK_END &&
        nVirtKey != VK_PRIOR && nVirtKey != VK_NEXT && nVirtKey != VK_SPACE)
        return FALSE;
    if (!IsUsable(c))
        return FALSE;
    MoveFocusTo(c);
    const int count = AfxIsWindow(c) ? static_cast<int>(c->items.size()) : 0;
    if (count == 0)
        return TRUE;
    const BOOL multiple = IsMultipleList(c);
    // The current row is the caret in a multiple list and the selection in a single one. Without a
    // current row, each moving key except End goes to row 0.
    const int at = multiple ? c->caret : c->curSel;
    const BOOL atRow = at >= 0 && at < count;
    if (nVirtKey == VK_SPACE) {
        if (!multiple || !atRow)
            return TRUE;
        // Space toggles the current row of a multiple list only. In a single list it does nothing.
        c->items[static_cast<size_t>(at)].selected = !c->items[static_cast<size_t>(at)].selected;
        ++c->changes;
        if (c->style & LBS_NOTIFY)
            AfxNotifyParent(c, LBN_SELCHANGE);
        return TRUE;
    }
    int next = 0;
    switch (nVirtKey) {
    case VK_UP: next = atRow ? at - 1 : 0; break;
    case VK_DOWN: next = atRow ? at + 1 : 0; break;
    case VK_HOME: next = 0; break;
    case VK_END: next = count - 1; break;
    case VK_PRIOR: next = atRow ? at - ListBoxPageStep(c) : 0; break;
    default: next = atRow ? at + ListBoxPageStep(c) : 0; break;   // VK_NEXT
    }
    // Clamped to the rows: with 6 rows, the caret at 3 and a page step of 5, next = 8 becomes 5.
    next = std::clamp(next, 0, count - 1);
    BOOL changed = FALSE;
    if (!multiple) {
        changed = next != at;
        c->curSel = next;
    } else if (nFlags & MK_SHIFT) {
        // In a multiple list only shift selects, from the old row to the new one. Without shift
        // just the caret moves.
        changed = SelectRows(c, atRow ? at : next, next);
    }
    // When nothing moved or changed, there is no change count and no notification.
    if (c->caret == next && !changed)
        return TRUE;
    c->caret = next;
    ++c->changes;
    if (changed && (c->style & LBS_NOTIFY))
        AfxNotifyParent(c, LBN_SELCHANGE);
    return TRUE;
}

BOOL CWnd::UserListBoxChar(int nID, char ch) {
    HWND c = RequireListBox(this, nID, "a typed character");
    if (!IsUsable(c))
        return FALSE;
    MoveFocusTo(c);
    const int count = AfxIsWindow(c) ? static_cast<int>(c->items.size()) : 0;
    const BOOL multiple = IsMultipleList(c);
    const int at = multiple ? c->caret : c->curSel;
    const CString typed = AfxUpperCp1252(CString(ch, 1));
    for (int step = 1; step <= count; ++step) {
        // Searches from the row after the current one, wrapping: with 4 rows and the current row
        // at 2, rows 3, 0, 1, 2 are tried. With no current row the search starts at 0. With no
        // rows nothing is tried.
        const int row = ((at < 0 ? -1 : at) + step) % count;
        if (AfxUpperCp1252(c->items[static_cast<size_t>(row)].text.Left(1)) != typed)
            continue;
        // Landing on the current row again changes nothing.
        if (row == at)
            return TRUE;
        c->caret = row;
        if (!multiple)
            c->curSel = row;
        ++c->changes;
        // A multiple list moves only its caret and sends no notification.
        if (!multiple && (c->style & LBS_NOTIFY))
            AfxNotifyParent(c, LBN_SELCHANGE);
        return TRUE;
    }
    return TRUE;
}

BOOL CWnd::UserScroll(int nID, UINT nSBCode, int nPos) {
    HWND c = RequireChild(this, nID);
    if (c->kind != UI_SCROLLBAR)
        WrongKind(c, "scrolling");
    if (!IsUsable(c))
        return FALSE;
    // The focus does not move. The scroll goes to this window's OnVScroll or OnHScroll, by the
    // bar's SBS_VERT style, with the bar object passed along.
    auto* bar = static_cast<CScrollBar*>(FromHandle(c));
    BOOL vertical = (c->style & SBS_VERT) != 0;
    AfxCallHandler(this, [&] {
        if (vertical)
            OnVScroll(nSBCode, static_cast<UINT>(nPos), bar);
        else
            OnHScroll(nSBCode, static_cast<UINT>(nPos), bar);
    });
    return TRUE;
}

namespace {

HWND RequireListView(const CWnd* wnd, int nID) {
    HWND c = RequireChild(wnd, nID);
    if (c->kind != UI_LISTVIEW)
        WrongKind(c, "a list-view action");
    return c;
}

void NotifyListView(CWnd* parent, HWND c, UINT code, int item, int subItem) {
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = c;
    nm.hdr.idFrom = c->id;
    nm.hdr.code = code;
    nm.iItem = item;
    nm.iSubItem = subItem;
    // lParam carries the item's data only when the row exists; the handler's result is ignored.
    if (item >= 0 && item < static_cast<int>(c->items.size()))
        nm.lParam = static_cast<LPARAM>(c->items[static_cast<size_t>(item)].data);
    LRESULT result = 0;
    AfxCallHandler(parent, [&] { parent->OnNotify(c->id, reinterpret_cast<LPARAM>(&nm), &result); });
}

// Deselects every selected row of a list view, each with its notifications.
void DeselectListRows(HWND c) {
    int rows = 0, selected = -1;
    // A list whose rows are supplied by the owner deselects just its one selected row. Otherwise
    // every selected row is deselected, and the loop checks the list still exists after each
    // notification.
    if (AfxListOwnerData(c, rows, selected)) {
        if (selected >= 0)
            AfxListViewSelect(c, selected, FALSE);
        return;
    }
    for (int i = 0; AfxIsWindow(c) && i < static_cast<int>(c->items.size()); ++i)
        if (c->items[static_cast<size_t>(i)].selected)
            AfxListViewSelect(c, i, FALSE);
}

}  // namespace

BOOL CWnd::UserListClick(int nID, int nItem, int nSubItem) {
    HWND c = RequireListView(this, nID);
    if (!IsUsable(c))
        return FALSE;
    MoveFocusTo(c);
    // A negative item is a click on empty space: every row is deselected. NM_CLICK is sent only if
    // the list survived its selection handlers.
    if (AfxIsWindow(c) && nItem >= 0)
        AfxListViewSelect(c, nItem, TRUE);
    else if (AfxIsWindow(c))
        DeselectListRows(c);
    if (AfxIsWindow(c))
        NotifyListView(this, c, NM_CLICK, nItem, nSubItem);
    return TRUE;
}

BOOL CWnd::UserListSelect(int nID, int nItem, BOOL bSelect) {
    HWND c = RequireListView(this, nID);
    if (!IsUsable(c))
        return FALSE;
    MoveFocusTo(c);
    if (AfxIsWindow(c) && nItem >= 0)
        AfxListViewSelect(c, nItem, bSelect);
    return TRUE;
}

BOOL CWnd::UserListDblClk(int nID, int nItem, int nSubItem) {
    if (!UserListClick(nID, nItem, nSubItem))
        return FALSE;
    // The list view is looked up again because the click's handlers ran in between.
    HWND c = RequireListView(this, nID);
    NotifyListView(this, c, NM_DBLCLK, nItem, nSubItem);
    return TRUE;
}

BOOL CWnd::UserColumnClick(int nID, int nColumn) {
    HWND c = RequireListView(this, nID);
    if (!IsUsable(c))
        return FALSE;
    NotifyListView(this, c, LVN_COLUMNCLICK, -1, nColumn);   // its record begins as NMLISTVIEW does
    return TRUE;
}

BOOL CWnd::UserColumnWidth(int nID, int nColumn, int nWidth) {
    HWND c = RequireListView(this, nID);
    // A column index outside the columns gives FALSE with nothing changed. The focus does not
    // move.
    if (!IsUsable(c) || nColumn < 0 || nColumn >= static_cast<int>(c->columns.size()))
        return FALSE;
    c->columns[static_cast<size_t>(nColumn)].width = nWidth;
    ++c->changes;
    NotifyListView(this, c, HDN_ENDTRACK, -1, nColumn);
    return TRUE;
}

BOOL CWnd::UserListKey(int nID, UINT nVirtKey) {
    HWND c = RequireListView(this, nID);
    if (!IsUsable(c))
        return FALSE;
    MoveFocusTo(c);
    if (!AfxIsWindow(c))
        return TRUE;
    NMLVKEYDOWN nm{};
    nm.hdr.hwndFrom = c;
    nm.hdr.idFrom = c->id;
    nm.hdr.code = LVN_KEYDOWN;
    nm.wVKey = static_cast<WORD>(nVirtKey);
    LRESULT result = 0;
    AfxCallHandler(this, [&] { OnNotify(c->id, reinterpret_cast<LPARAM>(&nm), &result); });
    return TRUE;
}

BOOL CWnd::UserFocus(int nID) {
    HWND c = RequireChild(this, nID);
    if (!IsUsable(c))
        return FALSE;
    MoveFocusTo(c);
    return TRUE;
}

BOOL CWnd::UserKey(UINT nVirtKey) {
    if (!m_hWnd)
        throw CUiScriptFailure("a key pressed in a window that does not exist");
    HWND top = TopOf(m_hWnd);
    CWnd* dlg = top->object;
    // Keys go to the object of this window's top-level window, and only while it is enabled.
    if (!dlg || !top->enabled)
        return FALSE;
    HWND focus = top->focus;
    // Enter and Escape that arrive while a handler of the window runs (a run letting messages
    // through) are not the window's to answer: the run's own window takes them, not the one
    // behind it.
    if ((nVirtKey == VK_RETURN || nVirtKey == VK_ESCAPE) && dlg->GetLife()->depth > 0)
        return FALSE;
    if (nVirtKey == VK_RETURN) {
        // Enter picks the focused push button's id, else the dialog's default button, else IDOK.
        // An edit that is multiline and has ES_WANTRETURN keeps Enter for itself.
        if (focus && focus->kind == UI_EDIT && (focus->style & ES_MULTILINE) && (focus->style & ES_WANTRETURN))
            return TRUE;   // the edit takes the line break
        int id = IDOK;
        DWORD focusType = focus ? (focus->style & BS_TYPEMASK) : 0;
        if (focus && focus->kind == UI_BUTTON && (focusType == BS_PUSHBUTTON || focusType == BS_DEFPUSHBUTTON))
            id = static_cast<int>(focus->id);
        else if (CDialog* asDialog = dynamic_cast<CDialog*>(dlg))
            id = asDialog->GetDefID();
        HWND button = FindChild(top, id);
        // A default button the user cannot reach swallows Enter. A missing one still sends the
        // command, with a null control.
        if (button && !IsUsable(button))
            return FALSE;
        AfxCallHandler(dlg, [&] { dlg->OnCommand(MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button)); });
        return TRUE;
    }
    if (nVirtKey == VK_ESCAPE) {
        // Escape always sends IDCANCEL's click, whether the button exists or not.
        HWND button = FindChild(top, IDCANCEL);
        AfxCallHandler(dlg, [&] { dlg->OnCommand(MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button)); });
        return TRUE;
    }
    if (nVirtKey == VK_F1) {
        HELPINFO info{};
        info.cbSize = sizeof(info);
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = focus ? static_cast<int>(focus->id) : 0;
        // Help names the focused control, or the window itself when nothing has the focus.
        info.hItemHandle = focus ? focus : top;
        AfxCallHandler(dlg, [&] { dlg->OnHelpInfo(&info); });
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::UserClose() {
    if (!m_hWnd)
        throw CUiScriptFailure("the close box of a window that does not exist");
    // The close box goes to the top-level window's object. FALSE when it has none.
    CWnd* dlg = TopOf(m_hWnd)->object;
    if (!dlg)
        return FALSE;
    AfxCallHandler(dlg, [dlg] { dlg->OnClose(); });
    return TRUE;
}
