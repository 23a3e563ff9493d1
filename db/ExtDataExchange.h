// Record-bound dialog data exchange: DDX_/DDV_ helpers that move texts, decimal strings, dates,
// check states, radio groups and combo selections between dialog controls and record-set columns,
// and check what the user typed. An empty control makes a nullable column NULL; a NULL column
// shows as an empty control.
//
// Rules of the family:
// - A failure is CDataExchange::Fail: the focus goes to the control last prepared and the
//   exchange ends. Helpers that take a control id prepare it first (texts, dates and checks as an
//   edit, combos, buttons and radio groups as a plain control), so that a failure lands on it.
// - Every DDV_ check except DDV_ExtMaxChars takes a trailing `check`: it does nothing unless
//   `check` is TRUE and the exchange is saving.
// - Prompts by string id (2001 to 2024) are shown as AfxMessageBox(id, MB_OK, id).
// - The date helpers read and write dates in the application's date-format name
//   (AfxGetDateFormatName), one of the input names of ParseDateText.
#pragma once

#include "db/DecimalString.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Timestamp.h"
#include "platform/ui/CDialog.h"

class CRecordset;

// Prompt ids of the family.
enum : UINT {
    IDP_EXT_DATE = 2001,            // a date
    IDP_EXT_REQUIRED = 2002,        // a value is required
    IDP_EXT_GREATER = 2010,         // greater than the bound
    IDP_EXT_EMPTY = 2013,           // must stay empty
    IDP_EXT_DATETIME_FIRST = 2014,  // 2014-2018: a date and time in the named format
    IDP_EXT_NOT_LESS = 2019,        // not less than the bound
    IDP_EXT_DATEONLY_FIRST = 2020,  // 2020-2024: a date in the named format
};

// The class library's not-supported exception: an operation the object cannot do.
class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CString GetMessageText() const override { return "An unsupported operation was attempted."; }
};
[[noreturn]] void AfxThrowNotSupportedException();

// The application's date-format name; "MMM DD, YYYY" until the application sets another.
CString AfxGetDateFormatName();
void AfxSetDateFormatName(const char* format);

// Attaches the control object to item nIDC by subclassing, unless it already has a window; a
// failed subclass raises CNotSupportedException.
void DDX_ExtControl(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Text of the value; saving a non-empty text must also pass the number exchange ("Enter a
// number."), then the value is parsed. An empty text stays empty (NULL).
void DDX_ExtDecimal(CDataExchange* pDX, int nIDC, CDecimalString& value);

void DDV_ExtGreater(CDataExchange* pDX, double value, double bound, BOOL check);   // 2010 unless value > bound
void DDV_ExtGreaterCtrl(CDataExchange* pDX, int nIDC, double value, double bound, BOOL check);
void DDV_ExtNotLess(CDataExchange* pDX, double value, double bound, BOOL check);   // 2019 unless DblGreaterEqual
void DDV_ExtNotLessCtrl(CDataExchange* pDX, int nIDC, double value, double bound, BOOL check);
void DDV_ExtRequiredCtrl(CDataExchange* pDX, int nIDC, BOOL check);                // 2002 for an empty control
void DDV_ExtRequiredText(CDataExchange* pDX, const CString& text, BOOL check);     // 2002 for an empty or blank text
void DDV_ExtRequiredTextCtrl(CDataExchange* pDX, int nIDC, const CString& text, BOOL check);
// DDV_ExtRequiredText, then 2002 when the column is NULL in the set.
void DDV_ExtRequiredField(CDataExchange* pDX, CString& column, CRecordset* pSet, BOOL check);
void DDV_ExtEmptyText(CDataExchange* pDX, const CString& text, BOOL check);        // 2013 for a non-empty text
void DDV_ExtEmptyTextCtrl(CDataExchange* pDX, int nIDC, const CString& text, BOOL check);
// Fails unless minimum <= |to - from| <= maximum, with "The length from %.2lf to %.2lf must be
// between %.2lf and %.2lf".
void DDV_ExtLengthRange(CDataExchange* pDX, double from, double to, double minimum, double maximum, BOOL check);
void DDV_ExtLengthRangeCtrl(CDataExchange* pDX, int nIDC, double from, double to, double minimum,
                            double maximum, BOOL check);
void DDV_ExtMinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum, BOOL check);
void DDV_ExtMinMaxDoubleCtrl(CDataExchange* pDX, int nIDC, double value, double minimum, double maximum,
                             BOOL check);
// Always: "Enter no more than <limit> characters." (warning icon), then fails.
void DDV_ExtMaxChars(CDataExchange* pDX, int limit);

// Text through CheckText ("Text Field"); loading sets the control only when its text differs.
void DDX_ExtText(CDataExchange* pDX, int nIDC, CString& text);
// As DDX_ExtText; saving fails when CheckForbiddenCharacters refuses the text.
void DDX_ExtSafeText(CDataExchange* pDX, int nIDC, CString& text, BOOL punctuation);
// Saving: a text longer than the column's binding maximum less one fails through DDV_ExtMaxChars;
// otherwise the text becomes the column, non-NULL when not empty, NULL when empty and nullable.
void DDX_ExtFieldText(CDataExchange* pDX, int nIDC, CString& column, CRecordset* pSet);
// Field text exchange of the value's text; saving a non-NULL column also needs a number without
// letters (else a silent failure), then the value is parsed.
void DDX_ExtFieldDecimal(CDataExchange* pDX, int nIDC, CDecimalString& column, CRecordset* pSet);
// Combo text: saving takes the window text; loading selects the first item beginning with the
// text, else clears the selection and shows the text.
void DDX_ExtCBString(CDataExchange* pDX, int nIDC, CString& text);
void DDX_ExtCBDecimal(CDataExchange* pDX, int nIDC, CDecimalString& value);
// Saving a non-empty text: cut to the column's binding maximum, set non-NULL. Otherwise the
// field combo exchange (an empty text makes a nullable column NULL).
void DDX_ExtFieldCBString(CDataExchange* pDX, int nIDC, CString& column, CRecordset* pSet);
// Combo by item data. An item text of "N/A", "NONE" or empty (any case) means none.
void DDX_ExtCBItemData(CDataExchange* pDX, int nIDC, int& value);
void DDX_ExtFieldCBItemDecimal(CDataExchange* pDX, int nIDC, CDecimalString& column, CRecordset* pSet);
// The item data point to CString texts.
void DDX_ExtFieldCBItemText(CDataExchange* pDX, int nIDC, CString& column, CRecordset* pSet);
// Three-state check box to one of three texts; an unchecked box leaves a NULL column NULL.
void DDX_ExtFieldCheckText(CDataExchange* pDX, int nIDC, CString& column, const char* unchecked,
                           const char* checked, const char* indeterminate, CRecordset* pSet);
// Three-state check box to 1, 2, 3.
void DDX_ExtFieldCheckDecimal(CDataExchange* pDX, int nIDC, CDecimalString& column, CRecordset* pSet);
// Radio group from nIDC (to the next WS_GROUP sibling) to the number of the checked button, -1 for none.
void DDX_ExtRadioDecimal(CDataExchange* pDX, int nIDC, CDecimalString& value);
// Date in the application's format; a bad entry shows the prompt of the format and fails.
void DDX_ExtDate(CDataExchange* pDX, int nIDC, TIMESTAMP_STRUCT& date, BOOL dateOnly);
void DDX_ExtFieldDateTime(CDataExchange* pDX, int nIDC, TIMESTAMP_STRUCT& column, CRecordset* pSet);
void DDX_ExtFieldDate(CDataExchange* pDX, int nIDC, TIMESTAMP_STRUCT& column, CRecordset* pSet);
template <class A, class B>
void DDX_ExtIgnore(CDataExchange*, int, A&, B&) {}

// Window text (at most 29 characters) parsed in the application's date format.
BOOL GetWindowDate(HWND hWnd, TIMESTAMP_STRUCT& date);
BOOL GetControlDate(CWnd* pControl, TIMESTAMP_STRUCT& date);
// The parse step of DDX_ExtDate.
BOOL ParseDateCtrl(HWND hWnd, TIMESTAMP_STRUCT& date, BOOL dateOnly);
// The display step: the date with hour and minute in the application's format; with dateOnly the
// time is cut off; a month outside 1-12 empties the control.
void SetDateCtrl(HWND hWnd, const TIMESTAMP_STRUCT& date, BOOL dateOnly);
void SetControlDateTime(CWnd* pControl, const TIMESTAMP_STRUCT& date);
