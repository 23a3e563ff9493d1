// The scripted driver for tests: answers message boxes from a queue and records every box, runs
// a script for each modal dialog (nested ones included) keyed by template id, and acts at the
// n-th message pump (press Cancel in the progress dialog, for one). Constructing it installs it;
// destroying it puts the previous driver back.
//
// Nothing hangs: a box with no queued answer, an answer the box has no button for, a modal dialog
// with no script, or a script that leaves its dialog open raises CUiScriptFailure at once, and
// every later call into the driver raises it again until the test takes the failures.
#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/UiDriver.h"

#include <deque>
#include <functional>
#include <vector>

class CScriptedUiDriver : public CUiDriver {
public:
    struct Box {
        HWND owner;
        CString text;
        CString caption;
        UINT type;
        int answer;
    };
    using Script = std::function<void(CDialog&)>;

    CScriptedUiDriver();
    ~CScriptedUiDriver() override;
    CScriptedUiDriver(const CScriptedUiDriver&) = delete;
    CScriptedUiDriver& operator=(const CScriptedUiDriver&) = delete;

    // The next box is answered with `answer` (IDOK, IDYES ...), whatever it says.
    void AnswerBox(int answer);
    // The next box must show exactly `text`; it is answered with `answer`.
    void ExpectBox(const CString& text, int answer = IDOK);
    const std::vector<Box>& Boxes() const { return m_boxes; }

    // The next modal run of template `templateId` is driven by `script`: it acts on the dialog
    // (dlg.UserType, dlg.UserClick ...) and must leave it ended.
    void OnModal(UINT templateId, Script script);
    const std::vector<UINT>& ModalRuns() const { return m_modalRuns; }

    // Pumps are counted from 1. At pump n the action runs, as if the user acted while the program
    // let messages through.
    void AtPump(int n, std::function<void()> action);
    // At pump n the user clicks button `buttonId` of the newest open dialog of `templateId`.
    void PressAtPump(int n, UINT templateId, int buttonId);
    // The action runs at every pump, after those of AtPump (a test that acts once the run has
    // reached a given step).
    void OnEachPump(std::function<void()> action) { m_eachPump = std::move(action); }
    int GetPumpCount() const { return m_nPumps; }

    // The text popups shown, in order.
    struct Popup {
        HWND owner;
        CString text;
        POINT at;
        COLORREF background;
        RECT margins;
    };
    const std::vector<Popup>& Popups() const { return m_popups; }
    // The next file dialog is answered by `script`, which may look at the request and fills
    // request.paths; its result is the dialog's (IDOK or IDCANCEL).
    using FileScript = std::function<INT_PTR(CFileDialogRequest&)>;
    void OnFileDialog(FileScript script);
    // The next file dialog picks these paths (none: the user cancels).
    void AnswerFileDialog(std::vector<CString> paths);
    // The file dialogs shown so far, with what was picked.
    const std::vector<CFileDialogRequest>& FileDialogs() const { return m_fileDialogs; }
    // The next folder browser picks `folder` (empty: nothing picked).
    void AnswerFolder(const CString& folder);
    // The titles of the folder browsers shown so far, and the folders they opened in.
    const std::vector<CString>& FolderBrowsers() const { return m_folderBrowsers; }
    const std::vector<CString>& FolderBrowserStarts() const { return m_folderStarts; }

    int GetWaitCursorCount() const { return m_nWaitCursors; }   // wait cursors begun
    int GetWaitCursorDepth() const { return m_nWaitDepth; }     // begun and not ended

    // What was queued and never used (answers, scripts, pump actions); empty when all were.
    CString Unused() const;
    // The failures raised so far; taking them lets the driver work again.
    std::vector<CString> TakeFailures();

    // The driver installed before this one, which it puts back when destroyed.
    CUiDriver* GetPrevious() const { return m_pPrevious; }

    INT_PTR RunModal(CDialog& dlg) override;
    int MessageBox(HWND hOwner, const CString& text, const CString& caption, UINT nType) override;
    void PumpMessages() override;
    void ShowTextPopup(HWND hOwner, const CString& text, POINT at, COLORREF background, const RECT& margins) override {
        m_popups.push_back(Popup{hOwner, text, at, background, margins});
    }
    INT_PTR RunFileDialog(CFileDialogRequest& request) override;
    BOOL BrowseForFolder(HWND hOwner, const CString& title, CString& folder) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    struct Answer {
        int answer;
        BOOL checkText;
        CString text;
    };
    struct PumpAction {
        int n;
        std::function<void()> action;
    };

    [[noreturn]] void Fail(const CString& what);
    void ThrowIfFailed() const;

    CUiDriver* m_pPrevious;
    std::deque<Answer> m_answers;
    std::vector<Box> m_boxes;
    std::deque<std::pair<UINT, Script>> m_scripts;
    std::vector<UINT> m_modalRuns;
    std::vector<PumpAction> m_pumpActions;
    std::function<void()> m_eachPump;
    std::deque<FileScript> m_fileScripts;
    std::vector<CFileDialogRequest> m_fileDialogs;
    std::deque<CString> m_folders;
    std::vector<CString> m_folderBrowsers;
    std::vector<CString> m_folderStarts;
    int m_nPumps = 0;
    int m_nWaitCursors = 0;
    int m_nWaitDepth = 0;
    std::vector<CString> m_failures;
    std::vector<Popup> m_popups;
};
