// The registries of dialog templates and strings, and the application's title.
#include "platform/ui/DialogTemplate.h"

#include <map>

namespace {

// Function-local statics are built on first use, so registrations made by other files' start-up
// code cannot run before the maps exist.
std::map<UINT, const CDialogTemplate*>& Templates() {
    static std::map<UINT, const CDialogTemplate*> templates;
    return templates;
}

std::map<UINT, CString>& Strings() {
    static std::map<UINT, CString> strings;
    return strings;
}

CString& AppName() {
    static CString name;
    return name;
}

BOOL& AppNameSet() {
    static BOOL set = FALSE;
    return set;
}

}  // namespace

// A second registration with the same id replaces the first; only the pointer is stored, not a
// copy of the template.
void AfxRegisterDialogTemplate(const CDialogTemplate* tpl) { Templates()[tpl->id] = tpl; }

std::vector<UINT> AfxGetDialogTemplateIds() {
    std::vector<UINT> ids;
    // std::map keeps its keys sorted, and that gives the ascending order of the ids.
    for (const auto& entry : Templates())
        ids.push_back(entry.first);
    return ids;
}

const CDialogTemplate* AfxFindDialogTemplate(UINT id) {
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}

void AfxRegisterString(UINT id, const char* text) { Strings()[id] = text; }

BOOL AfxLoadString(UINT id, CString& text) {
    auto it = Strings().find(id);
    if (it == Strings().end()) {
        text.Empty();
        return FALSE;
    }
    text = it->second;
    return TRUE;
}

CString AfxLoadString(UINT id) {
    CString text;
    AfxLoadString(id, text);
    return text;
}

void AfxSetAppName(LPCTSTR title) {
    AppName() = title;
    // A null title clears the override, so AfxGetAppName falls back to the table's
    // AFX_IDS_APP_TITLE string, which is empty when it was never registered.
    AppNameSet() = title != nullptr;
}

CString AfxGetAppName() { return AppNameSet() ? AppName() : AfxLoadString(AFX_IDS_APP_TITLE); }
