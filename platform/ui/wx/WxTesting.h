// What the tests of the native backend need to look at and act on real windows: native geometry
// and label fit for the layout checks, a click synthesised through the display server, and
// screenshots of dialogs and message boxes. No toolkit header is needed to use them.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/WndState.h"

#include <chrono>
#include <functional>
#include <vector>

// The native control's rectangle in its dialog's client pixels (a dialog: its client area at the
// origin); an empty rectangle when the window has no native counterpart.
CRect AfxWxGetNativeRect(HWND hWnd);
// The native window's rectangle on the screen; empty when it has no native counterpart.
CRect AfxWxGetNativeScreenRect(HWND hWnd);
// The frame the window manager put around a dialog (title bar and borders included), on the
// screen; empty when it has no native counterpart. The screen's work area, as the driver keeps
// dialogs inside it.
CRect AfxWxGetFrameRect(HWND hDialog);
CRect AfxWxGetWorkArea();
// TRUE when the control's label fits its rectangle with the native font (statics wrap at word
// boundaries as the model's do); otherwise FALSE and `why` says what does not fit.
BOOL AfxWxLabelFits(HWND hWnd, CString& why);
// The width in pixels a list box needs to show its widest entry whole; 0 for another control.
int AfxWxGetListTextWidth(HWND hList);
// Where a list view's cell shows its text: the cell's rectangle in the list's client pixels, and
// the first and last pixel columns (from the cell's left edge) whose colour stands out from the
// row's background, as the screen shows them. FALSE when the row is not on the screen or the cell
// shows nothing.
BOOL AfxWxGetListCellInk(HWND hList, int row, int column, CRect& cell, int& first, int& last);
// The width in pixels of a text in the native control's font; 0 when it has no native counterpart.
int AfxWxGetTextWidth(HWND hWnd, const CString& text);
// Moves the pointer to the centre of the control and clicks, through the display server (XTest):
// the events arrive as a user's would, at the next message pump. FALSE when it could not be sent.
BOOL AfxWxClickControl(HWND hWnd);
// When the last click or key of AfxWxClickControl, AfxWxClickControlAt, AfxWxClickListRow or
// AfxWxPressNamedKey was sent to the display server: the moment a user's would have arrived (the
// sending itself first waits and settles, as the input simulator does).
std::chrono::steady_clock::time_point AfxWxLastInputSent();
// Presses and releases a key (VK_RETURN, VK_ESCAPE, VK_F1, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN) or types text, through the display
// server, into the window that has the keyboard focus.
BOOL AfxWxPressKey(UINT nVirtKey);
// The same key (also VK_F4) pressed with Alt held, as the window manager's shortcuts are.
BOOL AfxWxPressAltKey(UINT nVirtKey);
BOOL AfxWxTypeText(const char* text);
// The window manager's close request, as the close box sends it.
void AfxWxCloseBox(HWND hDialog);
// What the native control shows (Windows-1252), and whether it takes input.
CString AfxWxGetNativeText(HWND hWnd);
BOOL AfxWxIsNativeEnabled(HWND hWnd);
// Runs `action` from the running native loop (a modal dialog's), once pending events are done.
void AfxWxCallAfter(std::function<void()> action);
// Dispatches events until the dialog is the active window (shown, focused); FALSE after `ms`.
BOOL AfxWxWaitUntilActive(HWND hDialog, int ms);
// Runs `action` from the native loop once `ms` milliseconds have passed, unless the object is
// destroyed first: a test ends a dialog that a lost synthesised event would leave open forever.
class CWxTimeout {
public:
    CWxTimeout(int ms, std::function<void()> action);
    ~CWxTimeout();
    CWxTimeout(const CWxTimeout&) = delete;
    CWxTimeout& operator=(const CWxTimeout&) = delete;
    BOOL Fired() const;

private:
    struct Impl;
    Impl* m_pImpl;
};
// Waits, without dispatching, until events are waiting for the next pump; FALSE after `ms`.
BOOL AfxWxWaitForInput(int ms);
// Lets the display catch up: dispatches pending events for about `ms` milliseconds.
void AfxWxSettle(int ms);
// The native top-level windows that exist now, shown or hidden: a window the model has destroyed
// counts until its native is deleted.
int AfxWxCountNativeWindows();
// Saves the dialog's client area as a PNG file; FALSE when it could not be read or written.
BOOL AfxWxSaveScreenshot(HWND hDialog, const CString& pngPath);
// The same with the dialog's frame and title bar, as the screen shows them.
BOOL AfxWxSaveFrameScreenshot(HWND hDialog, const CString& pngPath);
// The next message box runs `action` once it is on the screen; the action may save it and must
// answer it (AfxWxAnswerShownBox), or the box stays until the user answers.
void AfxWxWhenBoxShows(std::function<void()> action);
BOOL AfxWxSaveShownBox(const CString& pngPath);
// Saves the last context-help text popup while it shows; FALSE when none shows.
BOOL AfxWxSaveShownPopup(const CString& pngPath);
// The message of the box on the screen (Windows-1252, lines ended by LF); empty when none shows.
CString AfxWxGetShownBoxText();
// What the message box on the screen shows: its title, its buttons' labels in their order
// (without mnemonics), its icon ("error", "question", "warning", "information" or empty), the
// label of the button with the keyboard focus, the widths in pixels of the window and of its
// title in the title bar's bold face, the actions the window manager offers for it
// (_NET_WM_ALLOWED_ACTIONS, without the "_NET_WM_ACTION_" prefix) and whether the window's own
// hints ask for minimize and maximize. FALSE when no box shows.
struct CWxShownBox {
    CString title;
    std::vector<CString> buttons;
    CString icon;
    CString focused;
    int width = 0;
    int titleWidth = 0;
    std::vector<CString> windowManagerActions;
    BOOL hintsMinimize = TRUE;   // the window's Motif hints leave it minimize / maximize
    BOOL hintsMaximize = TRUE;
    CRect frame;                 // the window with its frame and title bar, on the screen
};
BOOL AfxWxDescribeShownBox(CWxShownBox& shown);
// Answers the box on the screen by clicking the button of that id (IDOK, IDCANCEL, IDYES, IDNO,
// IDABORT, IDRETRY, IDIGNORE); a box without such a button goes as its close box takes it
// (Cancel, or OK alone), else by its last button.
void AfxWxAnswerShownBox(int answer);
// The folder the file or folder dialog on the screen shows, as the toolkit reports it (a native
// path); empty when none shows. Whether its Open (or Save) button takes a click now. Cancels the
// file or folder dialog on the screen.
CString AfxWxGetShownFileDialogFolder();
BOOL AfxWxIsShownFileDialogOpenEnabled();
void AfxWxCancelShownFileDialog();
// Dispatches events until the file or folder dialog on the screen knows its folder (the first one
// takes a while to load); that folder, empty after `ms`.
CString AfxWxWaitForShownFileDialogFolder(int ms);
// Types the folder's path into the folder dialog on the screen and presses Enter, as a user picks
// a folder by its path; once more when Enter went into the folder, so that Open takes it.
void AfxWxTypeFolderIntoShownFileDialog(const char* path);
// Saves the whole screen as a PNG file (the windows as the window manager stacks them).
BOOL AfxWxSaveScreen(const CString& pngPath);

// ---- Lists: real keys and clicks into the native lists, and what they show.
// Presses one key into the window that has the keyboard focus, through the display server. `key`
// names it: "Home", "End", "PageUp", "PageDown", "Up", "Down", "Space", the keypad's "KP_Home",
// "KP_End", "KP_PageUp", "KP_PageDown", "KP_Up", "KP_Down", or one letter or digit; "Shift+" and
// "Ctrl+" before it hold those keys. FALSE for a name it does not know or a key not sent.
BOOL AfxWxPressNamedKey(const char* key);
// Clicks a row of a list box or list view through the display server, near the left end of its
// first column (a list view: of column nColumn): `how` is "" (left button), "Shift", "Ctrl" (left
// button with that key held), "Right" (right button) or "Double". Row -1 clicks the strip below the
// last row. The list is scrolled to show the row first, as a user would. FALSE when the row (or
// the strip) cannot show.
BOOL AfxWxClickListRow(HWND hList, int nRow, const char* how = "", int nColumn = 0);
// Presses the left button on one row, moves the pointer to another and releases it there.
BOOL AfxWxDragListRows(HWND hList, int nFrom, int nTo);
// What the native list shows selected (rows in order), and its caret (focused) row, -1 for none.
std::vector<int> AfxWxGetNativeListSelection(HWND hList);
int AfxWxGetNativeListCaret(HWND hList);
// The first and last rows the native list draws whole, as it is scrolled now; FALSE (both -1) when
// it shows no row whole or is no list.
BOOL AfxWxGetNativeListRowsShown(HWND hList, int& first, int& last);
// Clicks the header of a column of a list view, near its left end, through the display server.
BOOL AfxWxClickListHeader(HWND hList, int column);
// A check box's check, as the native box shows it.
int AfxWxGetNativeCheck(HWND hButton);
// Focus, combo boxes and scroll bars as the user meets them.
// The model control whose native window (or a part of it: a combo's edit) has the keyboard
// focus; NULL when the focus is in no model control.
HWND AfxWxGetNativeFocus();
// Whether the control's native window shows on the screen.
BOOL AfxWxIsNativeShown(HWND hWnd);
// Moves the pointer to a point of the control (pixels from its top left corner) and clicks there.
BOOL AfxWxClickControlAt(HWND hWnd, int x, int y);
// Presses the left button on one point of the control, moves to another and releases it (a drag).
BOOL AfxWxDragControl(HWND hWnd, int fromX, int fromY, int toX, int toY);
// Presses a letter key with Ctrl held (Ctrl+A selects an edit's whole text).
BOOL AfxWxPressCtrlKey(char letter);
// What a drop-down combo box shows: the text of its edit and its list's active item (-1: none).
// FALSE for another control.
BOOL AfxWxGetNativeCombo(HWND hCombo, CString& text, int& active);
// How far a drop-down combo box's edit has scrolled its text to the left, in pixels (0: it shows
// the text from its start); -1 for another control.
int AfxWxGetComboTextScroll(HWND hCombo);
// Whether a drop-down combo box's list is dropped; clicks the item of that index in the dropped
// list (FALSE when it is not dropped or has no such item).
BOOL AfxWxIsComboDropped(HWND hCombo);
BOOL AfxWxClickDroppedItem(HWND hCombo, int nIndex);
// Whether a click of the primary button in a scroll bar's trough moves the thumb to the point
// clicked (the desktop's setting) rather than by a page; sets it for the whole process.
BOOL AfxWxTroughClickWarps();
void AfxWxSetTroughClickWarps(BOOL bWarps);
// The native scroll bar's thumb position, range and page step.
BOOL AfxWxGetNativeScrollBar(HWND hBar, int& position, int& range, int& pageStep);
