// The finder's search panel: the clause of a field search, a DLS/NTS location pattern or a spud
// date, per server kind, and the switching of the panel's controls between text and date entry
// and between the two search kinds. Every typed value reaches the clause through the quoting
// helper; a wildcard typed for a LIKE search keeps its meaning.
#include "app/OpenLogListDlg.h"

#include "app/RecordComboBox.h"
#include "app/resources/resource.h"

#include "platform/core/CLocale.h"
#include "platform/core/Time.h"
#include "platform/odbc/Database.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/UiDriver.h"

#include <cctype>

namespace {

// The month names accepted and written back by SearchBySpudDate; an index plus one is the month
// number used in the Month() clause.
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const char kChooseField[] = "Choose a field to search.";

// One place of a location pattern: the text padded with leading zeros to `width` when it is
// shorter (only for places that pad), or one "_" per character when empty. The padded text is
// written back into the field.
CString Place(CDecimalString& field, int width, BOOL pad) {
    // Each "_" is the one-character wildcard of LIKE, so an empty place matches any character
    // there; width 3 gives "___".
    if (field.m_strText.IsEmpty())
        return CString('_', width);
    // Example: township "45" at width 3 becomes "045"; a text already at or over the width is used
    // as typed, which lengthens the pattern.
    if (pad && field.m_strText.GetLength() < width)
        field.m_strText = CString('0', width - field.m_strText.GetLength()) + field.m_strText;
    return field.m_strText;
}

BOOL AllDigits(const CString& text, int maxLength) {
    // Empty text or text longer than maxLength fails, so "031" with maxLength 2 fails although its
    // value is a valid day.
    if (text.IsEmpty() || text.GetLength() > maxLength)
        return FALSE;
    // Each character is cast to unsigned char before isdigit, which is undefined for negative
    // values other than EOF.
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return FALSE;
    return TRUE;
}

}  // namespace

// Compares whole parts only, each truncated toward zero: "12.7" and "12.2" are equal. Only the
// emptiness of a is checked, and an empty a matches any b.
BOOL CompareDecimalWhole(const CDecimalString& a, const CDecimalString& b) {
    CDecimalString x = a, y = b;
    x.ParseText();
    y.ParseText();
    if (x.m_strText.IsEmpty())
        return TRUE;
    return static_cast<long long>(x.m_dValue) == static_cast<long long>(y.m_dValue);
}

// The same rule against an int: "3.9" equals 3, and an empty a matches every b.
BOOL CompareDecimalInt(const CDecimalString& a, int b) {
    if (a.m_strText.IsEmpty())
        return TRUE;
    CDecimalString x = a;
    x.ParseText();
    return static_cast<long long>(x.m_dValue) == b;
}

BOOL CompareInts(int a, int b) { return a == b; }

void COpenLogListDlg::GetSearchField(CString& column) {
    // With no selection, column keeps what the caller passed; three display names map to other
    // column names, and every other item text is used as the column itself.
    int index = m_cbField.GetCurSel();
    if (index < 0)
        return;
    m_cbField.GetLBText(index, column);
    if (column == "LICENSE")
        column = "WELL_NO";
    else if (column == "FIELD")
        column = "ASSIGNED_FIELD";
    else if (column == "POOL")
        column = "FIELD_POOL_WILDCAT";
}

void COpenLogListDlg::GetOperator(CString& op) {
    static const char* const ops[] = {"=", ">", "<", ">=", "<="};
    int index = m_cbOperator.GetCurSel();
    // Items 0 to 4 give these operators in this order; no selection or any later item gives LIKE.
    op = (index >= 0 && index < 5) ? ops[index] : "LIKE";
}

void COpenLogListDlg::OnSearch() {
    if (!UpdateData(TRUE))
        return;
    // The year field is shown only in date entry, set by SetTextEntry, so the date search takes
    // precedence over m_nSearchBy.
    if (GetDlgItem(IDC_OLL_YEAR)->IsWindowVisible())
        SearchBySpudDate();
    else if (m_nSearchBy == 0)
        SearchByField(m_strSearch);
    else if (m_nSearchBy == 1)
        SearchByLocation();
}

BOOL COpenLogListDlg::SearchByField(CString& value) {
    // value refers to m_strSearch when called from OnSearch, so the uppercasing and any added %
    // marks are written back into it.
    if (!m_bCaseSensitive && m_bOracle)
        value = AfxUpperCp1252(value);
    // Wildcards are judged on the typed text before any % is added below.
    BOOL wild = value.Find('%') >= 0 || value.Find('_') >= 0;
    int index = m_cbField.GetCurSel();
    if (index < 0) {
        AfxMessageBox(kChooseField, MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString field;
    GetSearchField(field);
    // The column is wrapped in upper() to match the uppercased value, so "smith" finds "Smith".
    if (!m_bCaseSensitive && m_bOracle)
        field = "upper(" + field + ") ";
    CString op;
    GetOperator(op);
    CString clause = field + " ";
    if (op.CompareNoCase("LIKE") == 0) {
        // LIKE without a wildcard becomes a contains search: "abc" gives '%abc%'.
        if (!wild)
            value = "%" + value + "%";
    } else if (wild) {
        // Any other operator with a typed % or _ is switched to LIKE so the wildcard keeps its
        // meaning: >= with "ab%" gives LIKE 'ab%'.
        op = "LIKE";
    }
    clause += op + " ";
    try {
        // Item 3 takes an unquoted number; item 2 is the one that switches to date entry, which
        // OnSearch sends to SearchBySpudDate, so it gets no value here.
        if (index == 3)
            clause += AfxSqlNumberValue(value);
        else if (index != 2 && index <= 8)
            clause += AfxSqlQuoteText(value);
    } catch (CDBException& e) {
        // A number item whose text is no number ends here with the error shown and no filter
        // applied.
        ShowDatabaseError(e.m_strError);
        return FALSE;
    }
    ApplyFilter(clause);
    return TRUE;
}

BOOL COpenLogListDlg::HasDlsInput() {
    for (const CDecimalString* f : {&m_dsDlsSurvey, &m_dsDlsLsd, &m_dsDlsLocEx, &m_dsDlsSec, &m_dsDlsTownship,
                                    &m_dsDlsMer, &m_dsDlsOA, &m_dsDlsES, &m_dsDlsRange})
        if (!f->m_strText.IsEmpty())
            return TRUE;
    // A chosen east/west button counts as DLS input even with every field empty.
    return m_nEastWest >= 0;
}

BOOL COpenLogListDlg::HasNtsInput() {
    for (const CDecimalString* f : {&m_dsNtsSurvey, &m_dsNtsLocEx, &m_dsNtsQuarter, &m_dsNtsUnit, &m_dsNtsBlock,
                                    &m_dsNtsPQuad, &m_dsNtsLQuad, &m_dsNtsSixteenth, &m_dsNtsES})
        if (!f->m_strText.IsEmpty())
            return TRUE;
    return FALSE;
}

BOOL COpenLogListDlg::SearchByLocation() {
    CString clause;
    if (HasDlsInput()) {
        // Example: LSD 4, section 12, township 45, range 6, W and meridian 5 with the other fields
        // empty give "1__041204506W5__"; each padded place is also written back to its field.
        CString pattern = "1" + Place(m_dsDlsLocEx, 2, TRUE) + Place(m_dsDlsLsd, 2, TRUE) + Place(m_dsDlsSec, 2, TRUE) +
                          Place(m_dsDlsTownship, 3, TRUE) + Place(m_dsDlsRange, 2, TRUE) +
                          (m_nEastWest == 0 ? "W" : m_nEastWest == 1 ? "E" : "_") + Place(m_dsDlsMer, 1, FALSE) +
                          Place(m_dsDlsOA, 1, FALSE) + Place(m_dsDlsES, 1, FALSE);
        clause = "UWI LIKE " + AfxSqlQuoteText(pattern);
    }
    if (HasNtsInput()) {
        CString pattern = "2" + Place(m_dsNtsLocEx, 2, TRUE) + Place(m_dsNtsQuarter, 1, FALSE) +
                          Place(m_dsNtsUnit, 3, TRUE) + Place(m_dsNtsBlock, 1, FALSE) + Place(m_dsNtsPQuad, 3, TRUE) +
                          Place(m_dsNtsLQuad, 1, FALSE) + Place(m_dsNtsSixteenth, 2, TRUE) + "0" +
                          Place(m_dsNtsES, 1, FALSE);
        CString nts = "UWI LIKE " + AfxSqlQuoteText(pattern);
        // With both kinds of input the two patterns are joined by OR; with neither, an empty
        // clause is applied.
        clause = clause.IsEmpty() ? nts : clause + " OR " + nts;
    }
    ApplyFilter(clause);
    return TRUE;
}

BOOL COpenLogListDlg::SearchBySpudDate() {
    CTime now = CTime::GetCurrentTime();
    CString op;
    // With no operator stored yet "=" is used; the operator chosen is stored back in
    // m_strOperator.
    if (m_strOperator.IsEmpty())
        op = "=";
    else
        GetOperator(op);
    m_strOperator = op;
    // The typed parts must be parts of a date: a month of the list, a day 1 to 31, a year of up to
    // four digits; anything else stops the search.
    int monthIndex = -1;
    if (!m_strMonth.IsEmpty()) {
        for (int m = 0; m < 12; ++m)
            if (m_strMonth.CompareNoCase(kMonths[m]) == 0)
                monthIndex = m;
        if (monthIndex < 0)
            return FALSE;
        // The month is written back in the list's spelling: "MAR" becomes "Mar".
        m_strMonth = kMonths[monthIndex];
    }
    // The day is not checked against the month, so "31" with "Feb" passes here.
    if (!m_strDay.IsEmpty() && (!AllDigits(m_strDay, 2) || std::atoi(m_strDay) < 1 || std::atoi(m_strDay) > 31))
        return FALSE;
    if (!m_strYear.IsEmpty() && !AllDigits(m_strYear, 4))
        return FALSE;

    CString clause;
    BOOL range = op.Find('<') >= 0 || op.Find('>') >= 0;
    // Plain equality off Oracle compares each typed part on its own: year 1998 and month Mar give
    // "Year([SPUD_DATE]) =1998 AND Month([SPUD_DATE]) =3"; the parts were checked as digits or
    // list names above, so they go in unquoted.
    if (!range && op.CompareNoCase("LIKE") != 0 && !m_bOracle) {
        if (!m_strYear.IsEmpty())
            clause = "Year([SPUD_DATE]) " + op + m_strYear;
        if (!m_strMonth.IsEmpty()) {
            if (!clause.IsEmpty())
                clause += " AND ";
            clause += "Month([SPUD_DATE]) " + op + AfxFormatC("%d", monthIndex + 1).c_str();
        }
        if (!m_strDay.IsEmpty()) {
            if (!clause.IsEmpty())
                clause += " AND ";
            clause += "Day([SPUD_DATE]) " + op + m_strDay;
        }
    } else {
        // Otherwise a whole date is built, a missing month taken as Jan and a missing day as 1.
        CString textDate = (m_strMonth.IsEmpty() ? CString("Jan ") : m_strMonth + " ") +
                           (m_strDay.IsEmpty() ? CString("1, ") : m_strDay + ",  ");
        // A range without a year runs from 1900 for > and up to the current year for <; the year
        // filled in is written back into m_strYear.
        if (m_strYear.IsEmpty()) {
            if (op.Find('>') >= 0)
                m_strYear = "1900";
            else if (op.Find('<') >= 0)
                m_strYear = AfxFormatC("%d", now.GetYear()).c_str();
        }
        // Equality or LIKE with no year cannot form a date and stops the search.
        if (m_strYear.IsEmpty())
            return FALSE;
        textDate += m_strYear;
        if (m_bOracle) {
            // The trunc unit sets how much of SPUD_DATE is compared: a typed day compares whole
            // days, no day whole months, and no month whole years, the month check overriding the
            // day's.
            const char* unit = "DDD";
            if (m_strDay.IsEmpty())
                unit = "MONTH";
            if (m_strMonth.IsEmpty())
                unit = "YYYY";
            CString oracleDate = (m_strDay.IsEmpty() ? CString("1-") : m_strDay + "-") +
                                 (m_strMonth.IsEmpty() ? CString("Jan-") : m_strMonth + "-") + m_strYear;
            // Example: month Mar, no day, year 1998 with = gives trunc(SPUD_DATE,
            // 'MONTH')=to_date('1-Mar-1998', 'DD-MON-YYYY').
            clause = CString("trunc(SPUD_DATE, '") + unit + "')" + op + "to_date(" + AfxSqlQuoteText(oracleDate) +
                     ", 'DD-MON-YYYY')";
        } else {
            // > bounds from the start of the built day and < up to its end: >= with Mar 5, 1998
            // gives "SPUD_DATE >=#Mar 5,  1998 00:00:00#".
            const char* time = op.Find('>') >= 0 ? " 00:00:00" : op.Find('<') >= 0 ? " 23:59:59" : "";
            clause = "SPUD_DATE " + op + "#" + textDate + time + "#";
        }
    }
    ApplyFilter(clause);
    return TRUE;
}

void COpenLogListDlg::OnClearQuery() {
    m_strSearch.Empty();
    m_strField.Empty();
    ApplyFilter(m_bOracle ? CString() : CString("UWI <> ''"));
}

// The controls shown are the mode OnSearch reads: text entry shows the single search edit, date
// entry the year, month and day fields.
void COpenLogListDlg::SetTextEntry(BOOL textEntry) {
    GetDlgItem(IDC_OLL_SEARCH)->ShowWindow(textEntry ? SW_SHOW : SW_HIDE);
    for (int id : {IDC_OLL_YEAR, IDC_OLL_MONTH, IDC_OLL_DAY})
        GetDlgItem(id)->ShowWindow(textEntry ? SW_HIDE : SW_SHOW);
    SetDlgItemText(IDC_OLL_SEARCH_LABEL, textEntry ? "Enter Search String" : "Enter Date");
}

void COpenLogListDlg::SetSearchMode(int byLocation) {
    // 0 checks the field button and any other value the location button; the two are always set
    // opposite each other.
    CheckDlgButton(IDC_OLL_BY_FIELD, byLocation == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_OLL_BY_LOCATION, byLocation == 0 ? BST_UNCHECKED : BST_CHECKED);
}

void COpenLogListDlg::OnFieldSelChange() {
    UpdateData(TRUE);
    // Item 2 alone switches to date entry; any field choice also selects the field search.
    SetTextEntry(m_cbField.GetCurSel() != 2);
    SetSearchMode(0);
}

void COpenLogListDlg::OnFieldEditChange() {
    // The list selects the item the text names whole, ignoring case. The item then takes its own
    // text, so that the box and its list show the field as a pick of it does.
    int index = m_cbField.GetCurSel();
    // Text that names no item returns to text entry without changing the search mode.
    if (index < 0) {
        SetTextEntry(TRUE);
        return;
    }
    CString typed, item;
    m_cbField.GetWindowText(typed);
    m_cbField.GetLBText(index, item);
    // SetCurSel runs only when the texts differ, for example in case, so the typed text takes the
    // item's own spelling.
    if (typed != item)
        m_cbField.SetCurSel(index);
    OnFieldSelChange();
}

// Typing a search text selects the field search, and typing in a location field selects the
// location search.
void COpenLogListDlg::OnSearchChanged() { SetSearchMode(0); }

void COpenLogListDlg::OnLocationChanged() { SetSearchMode(1); }
