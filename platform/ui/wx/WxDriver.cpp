// The native driver: dialogs built from the model, modal loops that end on the model's deferred
// EndDialog, native message boxes, the capped message pump, painting and the wait cursor.
#include "platform/ui/wx/WxInternal.h"

#include "platform/ui/DialogTemplate.h"

#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <cstdio>
#include <optional>

// The toolkit's window groups: a modal dialog's input grab reaches only the windows of its group.
extern "C" {
struct _GtkWindowGroup;
struct _GtkWindow;
_GtkWindowGroup* gtk_window_group_new();
void gtk_window_group_add_window(_GtkWindowGroup* group, _GtkWindow* window);
void g_object_unref(void* object);
}

namespace {

CWxUiDriver* g_driver = nullptr;

// The pump dispatches at most this many events or for this long: idle sources can stay pending.
constexpr int kPumpMaxEvents = 200;
constexpr auto kPumpMaxTime = std::chrono::milliseconds(50);
constexpr int kPumpWarnDepth = 8;
// A repaint forced from inside a long step happens at most this often.
constexpr auto kPaintYieldInterval = std::chrono::milliseconds(100);

HWND TopOf(HWND h) {
    while (h && h->parent)
        h = h->parent;
    return h;
}

void CollectTree(HWND h, std::vector<HWND>& out) {
    out.push_back(h);
    for (const auto& child : h->children)
        CollectTree(child.get(), out);
}

CDialog* DialogOf(HWND h) { return h ? dynamic_cast<CDialog*>(h->object) : nullptr; }

// Room a widened dialog may take: this share of the screen's width.
constexpr int kWidestDialogPercent = 75;

void Place(HWND h, const CRect& rect) {
    if (CWnd* wnd = CWnd::FromHandle(h))
        wnd->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), FALSE);
}

// Scales a window's rectangle and its children's (each relative to its parent) by `factor`: the
// edges are rounded alike, so controls that did not overlap still do not.
void ScaleRects(HWND h, double factor, bool keepOrigin) {
    auto at = [factor](LONG v) { return static_cast<LONG>(std::lround(v * factor)); };
    CRect& r = h->rect;
    r = keepOrigin ? CRect(r.left, r.top, r.left + at(r.Width()), r.top + at(r.Height()))
                   : CRect(at(r.left), at(r.top), at(r.right), at(r.bottom));
    ++h->changes;
    for (const auto& child : h->children)
        ScaleRects(child.get(), factor, false);
}

}  // namespace

// The template's rectangles are laid out for another font: a list box that cuts its widest entry
// is widened to show it whole, with the dialog (within a share of the screen); the controls to its
// right or right-aligned with it move by as much, those that span it grow. Then the client area
// ends one margin (the template's left one) below the lowest shown control, so that hidden
// controls at the bottom leave no empty band. The dialog keeps its centre.
void CWxUiDriver::FitToContents(HWND h) {
    std::vector<HWND> children;
    for (const auto& child : h->children)
        children.push_back(child.get());
    CRect dialog = h->rect;
    const int widest = GetScreenRect().Width() * kWidestDialogPercent / 100;
    for (HWND list : children) {
        if (list->kind != UI_LISTBOX || !list->visible)
            continue;
        const CRect at = list->rect;
        const int grow = std::min(WxListBoxTextWidth(NativeOf(list)) - at.Width(), widest - dialog.Width());
        if (grow <= 0)
            continue;
        const int slack = std::max(1, BaseUnitsOf(h).cx / 2);
        for (HWND other : children) {
            CRect r = other->rect;
            if (other == list) {
                r.right += grow;
            } else if (r.left >= at.right - slack || (r.left > at.left && std::abs(r.right - at.right) <= slack)) {
                r.OffsetRect(grow, 0);
            } else if (r.left <= at.left && r.right >= at.right - slack) {
                r.right += grow;
            } else {
                continue;
            }
            Place(other, r);
        }
        dialog.right += grow;
    }
    int lowest = 0, margin = dialog.Width();
    for (HWND child : children)
        if (child->visible) {
            lowest = std::max(lowest, static_cast<int>(child->rect.bottom));
            margin = std::min(margin, static_cast<int>(child->rect.left));
        }
    if (lowest > 0 && lowest + margin < dialog.Height())
        dialog.bottom = dialog.top + lowest + margin;
    if (dialog == h->rect)
        return;
    // A dialog that placed itself keeps its centre (one at the origin is centred later).
    if (h->rect.left != 0 || h->rect.top != 0)
        dialog.OffsetRect((h->rect.Width() - dialog.Width()) / 2, (h->rect.Height() - dialog.Height()) / 2);
    Place(h, dialog);
}

wxSize WxFrameAllowance(wxTopLevelWindow& win) {
    const wxSize frame = win.GetSize(), client = win.GetClientSize();
    return wxSize(std::max(frame.x - client.x, 0), std::max(frame.y - client.y, 2 * win.GetCharHeight()));
}

// A dialog whose frame the screen's work area cannot hold (a large font for its template) is
// shrunk as a whole before its controls are built: every rectangle and the font by one factor, so
// that each control keeps its place in the template and its text still fits it.
void CWxUiDriver::FitIntoWorkArea(HWND h, wxDialog& dlg) {
    const CRect area = GetScreenRect();
    const wxSize frame = WxFrameAllowance(dlg);
    const double factor = std::min(static_cast<double>(area.Width() - frame.x) / std::max(h->rect.Width(), 1),
                                   static_cast<double>(area.Height() - frame.y) / std::max(h->rect.Height(), 1));
    if (factor >= 1.0 || factor <= 0.0)
        return;
    ScaleRects(h, factor, true);
    wxFont font = dlg.GetFont();
    font.SetFractionalPointSize(font.GetFractionalPointSize() * factor);
    dlg.SetFont(font);   // the controls built in it take it
    dlg.SetClientSize(h->rect.Width(), h->rect.Height());
    const wxSize unit = dlg.ConvertDialogToPixels(wxSize(4, 8));
    m_natives[h].baseUnits = CSize(std::max(unit.x, 1), std::max(unit.y, 1));
}

wxPoint CWxUiDriver::FramePosition(wxWindow* win, const CRect& rect) const {
    const CRect area = GetScreenRect();
    const wxSize frame = win->GetSize();
    return wxPoint(std::max(static_cast<int>(area.left), std::min(static_cast<int>(rect.left), static_cast<int>(area.right) - frame.x)),
                   std::max(static_cast<int>(area.top), std::min(static_cast<int>(rect.top), static_cast<int>(area.bottom) - frame.y)));
}

CSize CWxUiDriver::BaseUnitsOf(HWND h) const {
    auto it = m_natives.find(TopOf(h));
    if (it != m_natives.end() && it->second.baseUnits.cx > 0)
        return it->second.baseUnits;
    return GetDialogBaseUnits();
}

CWxUiDriver* WxDriver() { return g_driver; }

CWxUiDriver::CWxUiDriver() : m_lastPaintYield(std::chrono::steady_clock::now() - kPaintYieldInterval) { g_driver = this; }

CWxUiDriver::~CWxUiDriver() {
    // Whatever the model still holds loses its native side; the toolkit goes down after this.
    std::vector<wxWindow*> tops;
    for (auto& entry : m_natives)
        if (entry.second.win && entry.second.win->IsTopLevel())
            tops.push_back(entry.second.win);
    for (auto& entry : m_natives)
        entry.first->driverData = nullptr;
    m_natives.clear();
    for (wxWindow* win : m_toDestroy)
        tops.push_back(win);
    m_toDestroy.clear();
    for (wxWindow* win : tops)
        delete win;
    if (g_driver == this)
        g_driver = nullptr;
}

wxWindow* CWxUiDriver::NativeOf(HWND hWnd) const {
    auto it = m_natives.find(hWnd);
    return it == m_natives.end() ? nullptr : it->second.win;
}

HWND CWxUiDriver::ModelOf(wxWindow* win) const {
    for (; win; win = win->GetParent()) {
        for (const auto& entry : m_natives)
            if (entry.second.win == win)
                return entry.first;
        if (win->IsTopLevel())
            break;
    }
    return nullptr;
}

// ---------------------------------------------------------------- building

void CWxUiDriver::Build(HWND h) {
    if (NativeOf(h) || h->parent)
        return;
    wxWindow* owner = h->owner ? NativeOf(TopOf(h->owner)) : nullptr;
    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    auto* dlg = new wxDialog(owner, wxID_ANY, WxFromCp1252(h->text), wxPoint(h->rect.left, h->rect.top),
                             wxDefaultSize, style);
    dlg->SetClientSize(h->rect.Width(), h->rect.Height());
    FitIntoWorkArea(h, *dlg);
    dlg->Move(FramePosition(dlg, h->rect));
    CWxNative& native = m_natives[h];
    native.hWnd = h;
    native.win = dlg;
    native.createdIn = m_dispatching.empty() ? 0 : m_dispatching.back();
    native.rect = h->rect;
    native.changes = h->changes;
    h->driverData = &native;

    dlg->Bind(wxEVT_CHAR_HOOK, [this, h](wxKeyEvent& event) {
        int key = event.GetKeyCode();
        UINT vk = 0;
        if (!event.HasAnyModifiers()) {
            if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
                vk = VK_RETURN;
            else if (key == WXK_ESCAPE)
                vk = VK_ESCAPE;
            else if (key == WXK_F1)
                vk = VK_F1;
        }
        HWND focus = AfxIsWindow(h) ? h->focus : nullptr;
        if (vk == VK_RETURN && focus && focus->kind == UI_EDIT && (focus->style & ES_MULTILINE) &&
            (focus->style & ES_WANTRETURN))
            vk = 0;   // the edit takes the line break
        if (!vk) {
            event.Skip();
            return;
        }
        Dispatch([h, vk] {
            if (AfxIsWindow(h) && h->object)
                h->object->UserKey(vk);
        });
    });
    dlg->Bind(wxEVT_CLOSE_WINDOW, [this, h](wxCloseEvent& event) {
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        event.Veto();
        Dispatch([h] {
            if (AfxIsWindow(h) && h->object)
                h->object->UserClose();
        });
    });
    dlg->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        EndFinishedModalLoops();
    });

    // Group boxes first, so that the controls they frame lie above them.
    for (const auto& child : h->children)
        if (child->kind == UI_BUTTON && (child->style & BS_TYPEMASK) == BS_GROUPBOX)
            BuildChild(child.get(), dlg);
    for (const auto& child : h->children)
        if (!(child->kind == UI_BUTTON && (child->style & BS_TYPEMASK) == BS_GROUPBOX))
            BuildChild(child.get(), dlg);
}

void CWxUiDriver::BuildChild(HWND h, wxWindow* parent) {
    if (NativeOf(h))
        return;
    ++m_nSyncing;
    wxWindow* win = WxCreateControl(*this, h, parent);
    win->Show(h->visible != FALSE);
    win->Enable(h->enabled != FALSE);
    --m_nSyncing;
    CWxNative& native = m_natives[h];
    native.hWnd = h;
    native.win = win;
    native.changes = h->changes;
    native.enabled = h->enabled;
    native.visible = h->visible;
    native.rect = h->rect;
    h->driverData = &native;
    for (const auto& child : h->children)
        BuildChild(child.get(), win);
}

void CWxUiDriver::WindowCreated(HWND h) {
    if (!h->parent) {
        Build(h);
        // A modeless dialog (a run's progress window) takes its clicks and keys while a modal
        // dialog runs behind it, as on Windows: the modal dialog's grab would otherwise send them
        // to itself. Its own group keeps the window out of that grab.
        CDialog* dlg = DialogOf(h);
        wxWindow* win = NativeOf(h);
        if (dlg && !dlg->IsModal() && win && win->GetHandle()) {
            _GtkWindowGroup* group = gtk_window_group_new();
            gtk_window_group_add_window(group, reinterpret_cast<_GtkWindow*>(win->GetHandle()));
            g_object_unref(group);   // the window holds it
        }
        return;
    }
    if (wxWindow* parent = NativeOf(h->parent))
        BuildChild(h, parent);
}

void CWxUiDriver::Forget(HWND h) {
    std::vector<HWND> tree;
    CollectTree(h, tree);
    for (HWND node : tree) {
        m_natives.erase(node);
        node->driverData = nullptr;
    }
}

void CWxUiDriver::WindowDestroyed(HWND h) {
    wxWindow* win = NativeOf(h);
    auto it = m_natives.find(h);
    // A window built by the model call that is the innermost one running now has had each of
    // its own events dispatched inside that call, and finished: nothing of it is on the stack.
    // So a run's modeless progress window goes when the run closes it, however long the handler
    // that runs it goes on (Export all wells opens one per file).
    const bool ownEventsDone =
        it != m_natives.end() && !m_dispatching.empty() && it->second.createdIn == m_dispatching.back();
    Forget(h);
    if (!win)
        return;
    auto* dlg = dynamic_cast<wxDialog*>(win);
    if (dlg && dlg->IsModal())
        dlg->EndModal(wxID_CANCEL);
    win->Hide();
    if (ownEventsDone && win->IsTopLevel() && !(dlg && dlg->IsModal())) {
        delete win;
        return;
    }
    // Otherwise the native goes once no event of it can be running any more.
    m_toDestroy.push_back(win);
    if (m_nDispatch == 0)
        DestroyDeferred();
}

void CWxUiDriver::DestroyDeferred() {
    std::vector<wxWindow*> doomed;
    doomed.swap(m_toDestroy);
    for (wxWindow* win : doomed) {
        if (auto* dlg = dynamic_cast<wxDialog*>(win); dlg && dlg->IsModal()) {
            m_toDestroy.push_back(win);   // its loop has not returned yet
            continue;
        }
        delete win;
    }
}

// ---------------------------------------------------------------- syncing

void CWxUiDriver::SyncAll() {
    for (HWND top : std::vector<HWND>(AfxGetTopLevelWindows()))
        if (AfxIsWindow(top))
            Sync(top);
}

void CWxUiDriver::Sync(HWND h) {
    auto it = m_natives.find(h);
    if (it == m_natives.end())
        return;
    CWxNative& native = it->second;
    wxWindow* win = native.win;
    ++m_nSyncing;
    if (!h->parent) {
        if (native.changes != h->changes) {
            wxString title = WxFromCp1252(h->text);
            if (win->GetLabel() != title)
                win->SetLabel(title);
        }
        if (native.rect != h->rect) {
            if (native.rect.Size() != h->rect.Size())
                win->SetClientSize(h->rect.Width(), h->rect.Height());
            win->Move(FramePosition(win, h->rect));
            native.rect = h->rect;
        }
        // A modal dialog is shown by its loop; a modeless one follows its state.
        CDialog* dlg = DialogOf(h);
        if (!(dlg && dlg->IsModal()) && native.visible != h->visible) {
            win->Show(h->visible != FALSE);
            native.visible = h->visible;
        }
    } else {
        if (native.changes != h->changes)
            WxPushControl(h, win);
        else if (h->kind == UI_CUSTOM && h->invalid)
            win->Refresh(false);
        else if (!WxListBoxShowsModel(win) || !WxListViewShowsModel(win))
            WxPushControl(h, win);
        if (native.rect != h->rect) {
            win->SetSize(h->rect.left, h->rect.top, h->rect.Width(), h->rect.Height());
            native.rect = h->rect;
        }
        if (native.enabled != h->enabled) {
            win->Enable(h->enabled != FALSE);
            native.enabled = h->enabled;
        }
        if (native.visible != h->visible) {
            win->Show(h->visible != FALSE);
            native.visible = h->visible;
        }
    }
    native.changes = h->changes;
    --m_nSyncing;
    // Pushing a state runs no handler, but a copy keeps the walk safe all the same.
    std::vector<HWND> children;
    for (const auto& child : h->children)
        children.push_back(child.get());
    for (HWND child : children)
        if (AfxIsWindow(child))
            Sync(child);
    // The focus last: the control it goes to shows its own state already.
    if (!h->parent && AfxIsWindow(h))
        SyncFocus(h, native);
}

// The control the model gives the focus has the native keyboard focus, so that keys go where the
// program acts (a failed exchange focuses its control: typing and Enter then reach that control,
// an edit with its text selected). Focus on another window of the screen (a box, another dialog
// active) is taken back only when the model's focus changed meanwhile.
void CWxUiDriver::SyncFocus(HWND top, CWxNative& native) {
    HWND want = top->focus;
    if (!want || !AfxIsWindow(want))
        return;
    wxWindow* target = NativeOf(want);
    if (!target || !target->IsShown() || !target->IsEnabled())
        return;
    HWND shown = ModelOf(wxWindow::FindFocus());
    if (shown && TopOf(shown) != top)
        shown = nullptr;
    if (shown == want || (!shown && native.focus == want)) {
        native.focus = want;
        return;
    }
    ++m_nSyncing;
    target->SetFocus();
    // The edit's selection as the program left it (a failed exchange selects the whole text).
    if (auto* edit = dynamic_cast<wxTextCtrl*>(target); edit && want->kind == UI_EDIT && !(want->style & ES_MULTILINE))
        edit->SetSelection(want->selStart, want->selEnd);
    --m_nSyncing;
    native.focus = want;
}

// ---------------------------------------------------------------- events and loops

void CWxUiDriver::Dispatch(const std::function<void()>& call) {
    ++m_nDispatch;
    m_dispatching.push_back(++m_nLastDispatch);
    try {
        call();
    } catch (...) {
        // Exceptions must not cross the toolkit's frames: the code that started the loop rethrows.
        if (!m_pending)
            m_pending = std::current_exception();
    }
    m_dispatching.pop_back();
    --m_nDispatch;
    SyncAll();
    EndFinishedModalLoops();
    if (m_nDispatch == 0)
        DestroyDeferred();
}

void CWxUiDriver::EndFinishedModalLoops() {
    if (m_modal.empty())
        return;
    // Only the innermost loop can end; an outer one that is done ends once the inner returns.
    CDialog* dlg = m_modal.back();
    HWND h = dlg->m_hWnd;
    auto* win = dynamic_cast<wxDialog*>(NativeOf(h));
    if (!win || !win->IsModal())
        return;
    // An exception that reached the top of this loop's event handling ends the loop, which rethrows it.
    BOOL escaped = m_pending && m_nDispatch == m_nLoopBase;
    if (escaped || dlg->IsModalLoopDone())
        win->EndModal(static_cast<int>(dlg->GetModalResult()));
}

void CWxUiDriver::RethrowPending() {
    if (m_pending) {
        std::exception_ptr pending = m_pending;
        m_pending = nullptr;
        std::rethrow_exception(pending);
    }
}

INT_PTR CWxUiDriver::RunModal(CDialog& dlg) {
    HWND h = dlg.m_hWnd;
    Build(h);
    std::shared_ptr<CWndLife> life = dlg.GetLife();
    dlg.RunInitDialog();
    if (!life->wnd || !AfxIsWindow(h) || dlg.IsModalLoopDone()) {
        RethrowPending();
        return dlg.GetModalResult();
    }
    SyncAll();
    FitToContents(h);
    // Centred over the owner (or the screen) unless the dialog placed itself.
    if ((h->style & DS_CENTER) || (h->rect.left == 0 && h->rect.top == 0))
        dlg.CenterWindow();
    SyncAll();
    auto* win = dynamic_cast<wxDialog*>(NativeOf(h));
    if (!win)
        return dlg.GetModalResult();
    if (h->focus)
        if (wxWindow* focus = NativeOf(h->focus)) {
            ++m_nSyncing;
            focus->SetFocus();
            --m_nSyncing;
        }
    m_modal.push_back(&dlg);
    {
        LoopScope loop(*this);
        win->ShowModal();
    }
    m_modal.pop_back();
    RethrowPending();
    return life->wnd ? dlg.GetModalResult() : static_cast<INT_PTR>(IDCANCEL);
}

void CWxUiDriver::RunLater(std::function<void()> action) {
    if (wxTheApp)
        wxTheApp->CallAfter(std::move(action));
    else
        action();
}

// The toolkit's queue of events is safe from any thread, and wakes the loop.
void CWxUiDriver::Post(std::function<void()> action) {
    if (wxTheApp)
        wxTheApp->CallAfter(std::move(action));
    else
        CUiDriver::Post(std::move(action));
}

int CWxUiDriver::MessageBox(HWND hOwner, const CString& text, const CString& caption, UINT nType) {
    SyncAll();
    wxWindow* owner = hOwner ? NativeOf(TopOf(hOwner)) : nullptr;
    if (owner && !owner->IsShown())
        owner = nullptr;
    wxString message = WxFromCp1252(text);
    message.Replace("\r\n", "\n");
    // A box without a caption shows the application's title, as the system's boxes do.
    CWxMessageBox box(owner, message, WxFromCp1252(caption.IsEmpty() ? AfxGetAppName() : caption), nType);
    // A box without owner, or task-modal, keeps every other window from input while it shows.
    std::optional<wxWindowDisabler> disabler;
    if (!owner || (nType & MB_MODEMASK) == MB_TASKMODAL)
        disabler.emplace();
    std::function<void()> watcher;
    watcher.swap(m_boxWatcher);
    std::optional<wxTimer> watch;
    int ticks = 0;
    if (watcher) {
        watch.emplace();
        watch->Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // Two ticks after it is up, the box has been painted.
            if (!box.IsShownOnScreen() || ++ticks < 3)
                return;
            watch->Stop();
            watcher();
        });
        watch->Start(50);
    }
    m_pShownBox = &box;
    int native;
    {
        LoopScope loop(*this);
        native = box.ShowModal();
    }
    m_pShownBox = nullptr;
    watch.reset();
    disabler.reset();
    RethrowPending();
    // A box ended from outside (its loop cut short) counts as cancelled.
    return native >= IDOK && native <= IDNO ? native : IDCANCEL;
}

void CWxUiDriver::PumpMessages() {
    if (++m_nPumpDepth == kPumpWarnDepth + 1)
        std::fprintf(stderr, "message pump nested %d deep\n", m_nPumpDepth);
    struct Depth {
        int& n;
        ~Depth() { --n; }
    } depth{m_nPumpDepth};
    SyncAll();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::optional<wxEventLoopActivator> activate;
    if (!loop) {
        if (!m_pumpLoop)
            m_pumpLoop.reset(new wxGUIEventLoop);
        loop = m_pumpLoop.get();
        activate.emplace(loop);
    }
    {
        LoopScope scope(*this);
        const auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < kPumpMaxEvents && loop->Pending() && !m_pending; ++n) {
            loop->Dispatch();
            if (std::chrono::steady_clock::now() - start >= kPumpMaxTime)
                break;
        }
        if (wxTheApp && !m_pending)
            wxTheApp->ProcessPendingEvents();
    }
    activate.reset();
    SyncAll();
    EndFinishedModalLoops();
    if (m_nDispatch == 0)
        DestroyDeferred();
    RethrowPending();
}

void CWxUiDriver::UpdateWindow(HWND h) {
    SyncAll();   // a dialog created since the last pump shows now
    AfxPaintWindow(h);
    wxWindow* win = NativeOf(h);
    if (!win || !win->IsShownOnScreen())
        return;
    win->Refresh(false);
    // Let the display repaint (paint events only, user input stays queued), now and then.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPaintYield < kPaintYieldInterval)
        return;
    m_lastPaintYield = now;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::optional<wxEventLoopActivator> activate;
    if (!loop) {
        if (!m_pumpLoop)
            m_pumpLoop.reset(new wxGUIEventLoop);
        loop = m_pumpLoop.get();
        activate.emplace(loop);
    }
    if (!loop->IsYielding())
        loop->YieldFor(wxEVT_CATEGORY_UI);
}

void CWxUiDriver::BeginWaitCursor() {
    if (m_nBusy++ == 0)
        wxBeginBusyCursor();
}

void CWxUiDriver::EndWaitCursor() {
    if (m_nBusy > 0 && --m_nBusy == 0)
        wxEndBusyCursor();
}

// ---------------------------------------------------------------- metrics

CSize CWxUiDriver::GetDialogBaseUnits() const {
    if (m_baseUnits.cx == 0) {
        // The GTK GUI font stands in for the templates' 8-point face: 4 x 8 dialog units.
        wxDialog probe(nullptr, wxID_ANY, wxString());
        wxSize unit = probe.ConvertDialogToPixels(wxSize(4, 8));
        m_baseUnits = CSize(std::max(unit.x, 1), std::max(unit.y, 1));
    }
    return m_baseUnits;
}

int CWxUiDriver::GetAverageCharWidth(HWND h) const {
    if (wxWindow* win = NativeOf(h))
        return WxIsListView(win) ? WxTemplateCharWidth() : win->GetCharWidth();
    return GetDialogBaseUnits().cx;
}

// The work area: the screen less what panels and docks keep for themselves.
CRect CWxUiDriver::GetScreenRect() const {
    const wxRect area = wxDisplay().GetClientArea();
    return CRect(area.x, area.y, area.x + area.width, area.y + area.height);
}

int CWxUiDriver::GetItemHeight(HWND h) const {
    int row = WxListRowHeight(NativeOf(h));
    return row > 0 ? row : CUiDriver::GetItemHeight(h);
}

int CWxUiDriver::GetListViewRowHeight(HWND h) const {
    int row = WxListViewRowHeight(NativeOf(h));
    return row > 0 ? row : CUiDriver::GetListViewRowHeight(h);
}

int CWxUiDriver::GetListColumnWidthFor(HWND h, const CString& text) const {
    const int width = WxListViewColumnWidthFor(NativeOf(h), text);
    return width > 0 ? width : CUiDriver::GetListColumnWidthFor(h, text);
}

CRect CWxUiDriver::GetClientRect(HWND h) const {
    wxWindow* win = NativeOf(h);
    if (!win)
        return CUiDriver::GetClientRect(h);
    wxSize size = win->GetClientSize();
    return CRect(0, 0, size.x, size.y);
}
