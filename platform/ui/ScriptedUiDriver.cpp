// The scripted test driver: queued box answers, modal scripts by template id, pump actions.
#include "platform/ui/ScriptedUiDriver.h"

#include <cstdio>

namespace {

// Masks off the icon and default-button bits, so MB_YESNO | MB_ICONQUESTION checks as MB_YESNO:
// IDYES passes and IDOK fails. Any box type not listed accepts no answer.
BOOL BoxHasButton(UINT type, int answer) {
    switch (type & MB_TYPEMASK) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    default: return FALSE;
    }
}

}  // namespace

// Installs this driver at construction and keeps the one it replaced.
CScriptedUiDriver::CScriptedUiDriver() : m_pPrevious(AfxSetUiDriver(this)) {}

// Puts the previous driver back, then only reports failures the test never took. It does not
// throw, since this runs in a destructor.
CScriptedUiDriver::~CScriptedUiDriver() {
    AfxSetUiDriver(m_pPrevious);
    for (const CString& failure : m_failures)
        std::fprintf(stderr, "scripted user interface: unhandled failure: %s\n", failure.GetString());
}

// Records the failure before throwing, so every later call raises it again through ThrowIfFailed
// until TakeFailures empties the list.
void CScriptedUiDriver::Fail(const CString& what) {
    m_failures.push_back(what);
    std::fprintf(stderr, "scripted user interface: %s\n", what.GetString());
    throw CUiScriptFailure(what);
}

void CScriptedUiDriver::ThrowIfFailed() const {
    if (!m_failures.empty())
        throw CUiScriptFailure(m_failures.front());
}

void CScriptedUiDriver::AnswerBox(int answer) { m_answers.push_back(Answer{answer, FALSE, CString()}); }

void CScriptedUiDriver::ExpectBox(const CString& text, int answer) { m_answers.push_back(Answer{answer, TRUE, text}); }

void CScriptedUiDriver::OnModal(UINT templateId, Script script) { m_scripts.emplace_back(templateId, std::move(script)); }

void CScriptedUiDriver::AtPump(int n, std::function<void()> action) { m_pumpActions.push_back(PumpAction{n, std::move(action)}); }

// The lambda captures this, so the driver must outlive pump n. Because Fail never returns, dlg is
// never null when UserClick runs.
void CScriptedUiDriver::PressAtPump(int n, UINT templateId, int buttonId) {
    AtPump(n, [this, n, templateId, buttonId] {
        CDialog* dlg = CDialog::FindOpen(templateId);
        if (!dlg) {
            CString what;
            what.Format("pump %d: no open dialog %u to press %d in", n, templateId, buttonId);
            Fail(what);
        }
        dlg->UserClick(buttonId);
    });
}

// Answers, scripts, file answers and folders are removed when used, so whatever remains is unused.
// Pump actions are never removed, so one counts as unused only when its pump number was never
// reached.
CString CScriptedUiDriver::Unused() const {
    CString unused;
    for (const Answer& answer : m_answers)
        unused.AppendFormat("box answer %d%s%s; ", answer.answer, answer.checkText ? " for " : "",
                            answer.checkText ? answer.text.GetString() : "");
    for (const auto& script : m_scripts)
        unused.AppendFormat("script for dialog %u; ", script.first);
    if (!m_fileScripts.empty())
        unused.AppendFormat("%d file dialog answers; ", static_cast<int>(m_fileScripts.size()));
    for (const CString& folder : m_folders)
        unused.AppendFormat("folder answer \"%s\"; ", folder.GetString());
    for (const PumpAction& action : m_pumpActions)
        if (action.n > m_nPumps)
            unused.AppendFormat("action at pump %d (only %d pumps); ", action.n, m_nPumps);
    return unused;
}

// Swapping leaves m_failures empty, which is what stops ThrowIfFailed from raising.
std::vector<CString> CScriptedUiDriver::TakeFailures() {
    std::vector<CString> taken;
    taken.swap(m_failures);
    return taken;
}

INT_PTR CScriptedUiDriver::RunModal(CDialog& dlg) {
    ThrowIfFailed();
    UINT id = dlg.GetTemplateId();
    m_modalRuns.push_back(id);
    // A dialog whose init already ended it returns without using a script.
    dlg.RunInitDialog();
    if (dlg.IsModalLoopDone())
        return dlg.GetModalResult();
    // Takes the first queued script with this id, so two OnModal calls for one template drive its
    // runs in order.
    auto it = m_scripts.begin();
    while (it != m_scripts.end() && it->first != id)
        ++it;
    if (it == m_scripts.end()) {
        CString what;
        what.Format("modal dialog %u (\"%s\") opened with no script", id, dlg.m_hWnd ? dlg.m_hWnd->text.GetString() : "");
        Fail(what);
    }
    // The script is removed before it runs, so a nested modal run of the same template takes the
    // next script rather than this one.
    Script script = std::move(it->second);
    m_scripts.erase(it);
    script(dlg);
    if (!dlg.IsModalLoopDone()) {
        CString what;
        what.Format("modal dialog %u still open after its script", id);
        Fail(what);
    }
    return dlg.GetModalResult();
}

int CScriptedUiDriver::MessageBox(HWND hOwner, const CString& text, const CString& caption, UINT nType) {
    ThrowIfFailed();
    // The box is recorded even when it fails; an unanswered box keeps answer 0.
    Box box{hOwner, text, caption, nType, 0};
    if (m_answers.empty()) {
        m_boxes.push_back(box);
        Fail("unanswered message box \"" + text + "\" (caption \"" + caption + "\")");
    }
    // The answer is used up before the checks, so a mismatched answer does not stay queued for the
    // next box.
    Answer answer = m_answers.front();
    m_answers.pop_front();
    box.answer = answer.answer;
    m_boxes.push_back(box);
    if (answer.checkText && answer.text != text)
        Fail("expected the message box \"" + answer.text + "\" but \"" + text + "\" came");
    if (!BoxHasButton(nType, answer.answer)) {
        CString what;
        what.Format("answer %d given to box \"%s\", which has no such button (type 0x%X)", answer.answer, text.GetString(), nType);
        Fail(what);
    }
    return answer.answer;
}

void CScriptedUiDriver::PumpMessages() {
    ThrowIfFailed();
    // The count rises before the actions run, so GetPumpCount inside an action returns n.
    int n = ++m_nPumps;
    // Due actions are copied first because an action may call AtPump, which appends to
    // m_pumpActions while the loop would still be iterating it.
    std::vector<std::function<void()>> due;
    for (const PumpAction& action : m_pumpActions)
        if (action.n == n)
            due.push_back(action.action);
    for (auto& action : due)
        action();
    if (m_eachPump) {
        std::function<void()> each = m_eachPump;   // the action may replace itself
        each();
    }
}

void CScriptedUiDriver::OnFileDialog(FileScript script) { m_fileScripts.push_back(std::move(script)); }

void CScriptedUiDriver::AnswerFileDialog(std::vector<CString> paths) {
    OnFileDialog([paths](CFileDialogRequest& request) {
        request.paths = paths;
        // No paths means the user cancelled: IDCANCEL; otherwise IDOK.
        return static_cast<INT_PTR>(paths.empty() ? IDCANCEL : IDOK);
    });
}

void CScriptedUiDriver::AnswerFolder(const CString& folder) { m_folders.push_back(folder); }

INT_PTR CScriptedUiDriver::RunFileDialog(CFileDialogRequest& request) {
    ThrowIfFailed();
    if (m_fileScripts.empty()) {
        m_fileDialogs.push_back(request);
        Fail("file dialog \"" + request.title + "\" opened with no answer");
    }
    FileScript script = std::move(m_fileScripts.front());
    m_fileScripts.pop_front();
    INT_PTR result = script(request);
    // Recorded after the script runs, so FileDialogs holds the paths it picked.
    m_fileDialogs.push_back(request);
    return result;
}

BOOL CScriptedUiDriver::BrowseForFolder(HWND, const CString& title, CString& folder) {
    ThrowIfFailed();
    m_folderBrowsers.push_back(title);
    // The starting folder is saved before the answer overwrites it.
    m_folderStarts.push_back(folder);
    if (m_folders.empty())
        Fail("folder browser \"" + title + "\" opened with no answer");
    folder = m_folders.front();
    m_folders.pop_front();
    // An empty queued answer means nothing was picked, so the call returns FALSE.
    return !folder.IsEmpty();
}

void CScriptedUiDriver::BeginWaitCursor() {
    // The count only grows, while the depth falls again with EndWaitCursor; depth 0 means every
    // wait cursor was ended.
    ++m_nWaitCursors;
    ++m_nWaitDepth;
}

void CScriptedUiDriver::EndWaitCursor() { --m_nWaitDepth; }
