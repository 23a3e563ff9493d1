// Dialog templates and string tables as data. The program's own live in app/resources, which
// registers them at start-up; tests register their own.
#pragma once

#include "platform/core/CString.h"
#include "platform/ui/WndState.h"

#include <vector>

// One control of a template: rectangle in dialog units, style bits as a compiled template holds
// them. A control shows only with WS_VISIBLE; WS_GROUP starts a group (radio buttons, which need
// not have consecutive ids); WS_DISABLED disables it; WS_TABSTOP makes it a candidate for the
// initial focus (the first one in template order takes it).
struct CDialogItemTemplate {
    UINT id;
    UiKind kind;
    DWORD style;
    const char* text;
    short x, y, cx, cy;
};

struct CDialogTemplate {
    UINT id;
    const char* caption;
    DWORD style;
    short cx, cy;               // dialog units
    const char* fontName;
    WORD pointSize;
    std::vector<CDialogItemTemplate> items;   // in tab order
};

// Registers (or replaces) the template of its id; the template must outlive its use.
void AfxRegisterDialogTemplate(const CDialogTemplate* tpl);
const CDialogTemplate* AfxFindDialogTemplate(UINT id);   // NULL when none
// The ids of every registered template, in ascending order.
std::vector<UINT> AfxGetDialogTemplateIds();

// String table.
void AfxRegisterString(UINT id, const char* text);
BOOL AfxLoadString(UINT id, CString& text);              // FALSE (and empty) when unknown
CString AfxLoadString(UINT id);

// The application's title: the caption of boxes shown without one. Set at start-up; until then
// the string 57344 of the table.
constexpr UINT AFX_IDS_APP_TITLE = 57344;
void AfxSetAppName(LPCTSTR title);
CString AfxGetAppName();
