// CWnd: a window of the headless model. The object is attached to a CWndState (its HWND); the
// operations read and change that state, and the notifications they cause reach the parent's
// command handlers through one dispatcher.
//
// Rules the system relies on:
// - A single-line edit sends EN_CHANGE on every text change, programmatic ones included; a
//   multi-line edit only when the user types. Selection notifications of lists and combos
//   (LBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK) come only from user actions.
// - Every handler runs through AfxCallHandler: an exception that escapes it is shown in a box with
//   the exception's text, the application's title as caption and OK, and the window runs on. A
//   user abort (CUserException) escapes silently: whoever raised it has told the user.
// - User actions (the User* operations) are what a driver calls when the user clicks, types,
//   selects or presses a key; they act only on enabled, visible controls.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/gdi/CDC.h"
#include "platform/ui/UiTypes.h"

#include <functional>
#include <memory>
#include <vector>

class CWnd;
class CScrollBar;

// Keeps track of a window object while its handlers run; outlives the object.
struct CWndLife {
    CWnd* wnd = nullptr;      // null once the object is deleted
    int depth = 0;            // handlers of this window running now
};

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The object attached to the window, or a kind-matching object (CEdit for an edit ...) owned
    // by the window; NULL for NULL.
    static CWnd* FromHandle(HWND hWnd);

    // Creates a child window (a custom-drawn control) at `rect` (parent client pixels).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID);
    // Destroys the window and its children: OnDestroy, then PostNcDestroy of every attached object
    // (which may delete it). FALSE when there is no window.
    virtual BOOL DestroyWindow();
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Attaches this object to the existing control `nID` of the parent; FALSE when there is none
    // or another object is attached.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    BOOL SubclassWindow(HWND hWnd);

    // Text.
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    int GetWindowTextLength() const;
    CWnd* GetDlgItem(int nID) const;          // the first child with that id, NULL when none
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgCtrlID() const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // Checks `nIDCheckButton` and unchecks the other buttons whose ids lie in the range.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);

    // State.
    BOOL EnableWindow(BOOL bEnable = TRUE);   // TRUE when the window was disabled before
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);            // TRUE when the window was visible before
    BOOL IsWindowVisible() const;             // the window and all its parents are visible
    BOOL IsIconic() const { return FALSE; }
    DWORD GetStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    CWnd* GetParent() const;
    CWnd* SetFocus();                         // returns the window that had the focus
    static CWnd* GetFocus();                  // the focused control of the newest top-level window

    // Geometry in pixels.
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;  // screen coordinates
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    // Centres the window over `pAlternateOwner`, else its parent, else the screen.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // Dialog units to pixels with the dialog font's base units.
    void MapDialogRect(LPRECT lpRect) const;

    // Painting: invalidation marks the window; UpdateWindow paints it at once when marked.
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void UpdateWindow();
    void SetRedraw(BOOL bRedraw = TRUE);

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // A box owned by this window; a NULL caption shows the application's title.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // Handlers called by the model (through the dispatcher).
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A control's own look at a notification it sends, before its parent; TRUE eats it.
    virtual BOOL OnChildNotify(UINT nCode);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnDestroy();
    virtual void PostNcDestroy();
    virtual BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    virtual void OnSysCommand(UINT nID, LPARAM lParam);
    virtual void OnClose();
    // A scroll bar control of this window was used: the code (SB_LINEUP ...), the thumb position
    // for SB_THUMBPOSITION and SB_THUMBTRACK, and the control.
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // A control's WM_NOTIFY: lParam points to its NMHDR (NMLISTVIEW, NMITEMACTIVATE ...); the
    // handler may set *pResult. Base: FALSE.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    // User actions on this window's child controls, as a driver reports them. FALSE when the
    // control is disabled or hidden (nothing happens). A control id with no control raises
    // CUiScriptFailure.
    BOOL UserClick(int nID);                  // a button: auto check boxes and radios change first
    // Replaces an edit's (or a combo's edit) text; a combo's list then selects the item that the
    // text names whole, ignoring case (CB_FINDSTRINGEXACT), or none.
    BOOL UserType(int nID, const CString& text);
    // Clicks a list row or picks a combo item. In a multiple-selection list the row toggles; with
    // MK_SHIFT in nFlags every row from the caret to it is selected instead (others keep theirs).
    BOOL UserSelect(int nID, int nIndex, UINT nFlags = 0);
    BOOL UserDblClk(int nID, int nIndex);     // double-click on a list row or simple-combo item
    // A key pressed in a list box, as the list box takes it (nFlags: MK_SHIFT, MK_CONTROL). Up,
    // Down, Home, End, Page Up and Page Down (VK_PRIOR, VK_NEXT: the rows the list shows less one)
    // move a single-selection list's selection; in a multiple-selection list they move the caret
    // only, and with Shift also select every row from the old caret to the new one (others keep
    // theirs); Space toggles the caret row there. LBN_SELCHANGE follows a change of the selection.
    // Another key: FALSE (the list does not take it).
    BOOL UserListBoxKey(int nID, UINT nVirtKey, UINT nFlags = 0);
    // A character typed into a list box: the next row after the current one (wrapping) whose text
    // begins with it, case aside, becomes the selection (single) or the caret (multiple).
    BOOL UserListBoxChar(int nID, char ch);
    BOOL UserFocus(int nID);                  // moves the focus (kill-focus of the old control)
    BOOL UserKey(UINT nVirtKey);              // Enter, Escape or F1 in this top-level window
    BOOL UserClose();                         // the close box
    // A scroll bar control: the code and, for SB_THUMBPOSITION, where the thumb was released (a
    // vertical bar reaches OnVScroll, a horizontal one OnHScroll). The thumb stays where the
    // handler leaves it.
    BOOL UserScroll(int nID, UINT nSBCode, int nPos = 0);
    // A list view: a click on a row in a column selects the row, then sends NM_CLICK; a click
    // below the rows (-1) deselects every row, then sends NM_CLICK; a double-click then sends
    // NM_DBLCLK; a click on a column heading sends
    // LVN_COLUMNCLICK; a dragged column border sets the width, then sends HDN_ENDTRACK.
    BOOL UserListClick(int nID, int nItem, int nSubItem = 0);
    BOOL UserListDblClk(int nID, int nItem, int nSubItem = 0);
    BOOL UserColumnClick(int nID, int nColumn);
    BOOL UserColumnWidth(int nID, int nColumn, int nWidth);
    // A key pressed in a list view: LVN_KEYDOWN with the virtual key (the focus moves to the list).
    BOOL UserListKey(int nID, UINT nVirtKey);
    // The keyboard changes a list view row's selection (an arrow key, Ctrl+Space, a typed letter):
    // LVN_ITEMCHANGING and LVN_ITEMCHANGED as SetItemState sends them; no NM_CLICK.
    BOOL UserListSelect(int nID, int nItem, BOOL bSelect);

    // Handlers of commands, newest registration first; the ON_* macros below register them.
    void AddCommandHandler(UINT nCode, UINT nFirstID, UINT nLastID, std::function<void(UINT)> handler);
    template <class T, class U>
    void MapCommand(UINT nCode, UINT nID, T* self, void (U::*fn)()) {
        U* target = static_cast<U*>(self);
        AddCommandHandler(nCode, nID, nID, [target, fn](UINT) { (target->*fn)(); });
    }
    template <class T, class U>
    void MapCommandRange(UINT nCode, UINT nFirstID, UINT nLastID, T* self, void (U::*fn)(UINT)) {
        U* target = static_cast<U*>(self);
        AddCommandHandler(nCode, nFirstID, nLastID, [target, fn](UINT id) { (target->*fn)(id); });
    }

    const std::shared_ptr<CWndLife>& GetLife() const { return m_life; }

protected:
    // Looks a command up in the handlers; TRUE when one ran.
    BOOL RunCommandHandler(UINT nID, UINT nCode);

private:
    struct CommandEntry {
        UINT code;
        UINT first;
        UINT last;
        std::function<void(UINT)> handler;
    };
    std::vector<CommandEntry> m_commands;
    std::shared_ptr<CWndLife> m_life;
};

// Command handler registration, used in a window's constructor:
//     ON_BN_CLICKED(1033, &CImportDlg::OnFiles);
#define ON_COMMAND(id, memberFxn) MapCommand(BN_CLICKED, (id), this, (memberFxn))
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn) MapCommandRange(BN_CLICKED, (idFirst), (idLast), this, (memberFxn))
#define ON_CONTROL(code, id, memberFxn) MapCommand((code), (id), this, (memberFxn))
#define ON_BN_CLICKED(id, memberFxn) MapCommand(BN_CLICKED, (id), this, (memberFxn))
#define ON_BN_DOUBLECLICKED(id, memberFxn) MapCommand(BN_DOUBLECLICKED, (id), this, (memberFxn))
#define ON_EN_CHANGE(id, memberFxn) MapCommand(EN_CHANGE, (id), this, (memberFxn))
#define ON_EN_SETFOCUS(id, memberFxn) MapCommand(EN_SETFOCUS, (id), this, (memberFxn))
#define ON_EN_KILLFOCUS(id, memberFxn) MapCommand(EN_KILLFOCUS, (id), this, (memberFxn))
#define ON_LBN_SELCHANGE(id, memberFxn) MapCommand(LBN_SELCHANGE, (id), this, (memberFxn))
#define ON_LBN_DBLCLK(id, memberFxn) MapCommand(LBN_DBLCLK, (id), this, (memberFxn))
#define ON_CBN_SELCHANGE(id, memberFxn) MapCommand(CBN_SELCHANGE, (id), this, (memberFxn))
#define ON_CBN_SELENDOK(id, memberFxn) MapCommand(CBN_SELENDOK, (id), this, (memberFxn))
#define ON_CBN_DBLCLK(id, memberFxn) MapCommand(CBN_DBLCLK, (id), this, (memberFxn))
#define ON_CBN_EDITCHANGE(id, memberFxn) MapCommand(CBN_EDITCHANGE, (id), this, (memberFxn))
#define ON_CBN_KILLFOCUS(id, memberFxn) MapCommand(CBN_KILLFOCUS, (id), this, (memberFxn))

// A DC on a window's pixels (its backing surface, sized to the client area).
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
};
typedef CPaintDC CClientDC;

// Runs one handler of `target` as the window procedure does: an escaping exception is reported
// (see above) and swallowed. Returns FALSE when the handler ended by an exception.
BOOL AfxCallHandler(CWnd* target, const std::function<void()>& handler);
// Sends a control's notification to its parent's handlers (after the control's OnChildNotify).
void AfxNotifyParent(HWND hControl, UINT nCode);
// Paints the window now when it is marked invalid: OnEraseBkgnd when erasing was asked, then OnPaint.
void AfxPaintWindow(HWND hWnd);
// Creates a child control state (used when a dialog is built from its template).
HWND AfxCreateControl(HWND hParent, UINT kind, UINT nID, DWORD dwStyle, LPCTSTR text, const CRect& rect);
// Creates a top-level window state owned by the model's list of open windows.
HWND AfxCreateTopLevel(UINT kind, UINT nID, DWORD dwStyle, LPCTSTR text, const CRect& rect);
