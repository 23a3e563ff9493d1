// The standard controls of the model: static texts, buttons, edits, list boxes and combo boxes.
// Each keeps its state in its window (see WndState.h); the classes add no data, so an object
// handed out by CWnd::FromHandle and a member attached by DDX_Control see the same control.
//
// Sorted lists and combos (LBS_SORT, CBS_SORT) place a new item by AfxCompareListText: case does
// not count, and an item equal to existing ones goes after them. Searches (FindString prefix,
// FindStringExact whole text) ignore case, start after the given index and wrap around.
#pragma once

#include "platform/ui/CWnd.h"
#include "platform/ui/WndState.h"

typedef int* LPINT;

// Upper case by the Windows-1252 rule: a to z, the accented small letters 0xE0 to 0xFE (not the
// division sign 0xF7), and 0x9A, 0x9C, 0x9E, 0xFF to their capitals; other bytes (the micro
// sign, sharp s) stay. Edits with ES_UPPERCASE apply it to every text they take.
CString AfxUpperCp1252(const CString& text);
CString AfxLowerCp1252(const CString& text);
// The sort order of sorted lists: bytes compared after AfxUpperCp1252; <0, 0 or >0.
int AfxCompareListText(const CString& a, const CString& b);

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    int GetCheck() const;
    void SetCheck(int nCheck);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE);
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    // The most characters the user may type (0 = no limit); programmatic texts are not cut.
    void LimitText(int nChars = 0);
    void SetLimitText(UINT nMax) { LimitText(static_cast<int>(nMax)); }
    UINT GetLimitText() const;
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    // Replaces the selection with the text and puts the caret after it.
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    int GetLineCount() const;
};

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    int GetCount() const;
    int AddString(LPCTSTR lpszItem);          // sorted when LBS_SORT; the index it went to
    int InsertString(int nIndex, LPCTSTR lpszItem);   // at nIndex (-1: at the end), never sorted
    int DeleteString(UINT nIndex);            // the items left, LB_ERR for a bad index
    void ResetContent();
    int GetText(int nIndex, CString& rString) const;  // its length, LB_ERR for a bad index
    int GetTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;  // LB_ERR for a bad index
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);

    // Selection. Single-selection lists: GetCurSel/SetCurSel (-1 clears). Multiple-selection lists:
    // GetSel/SetSel (index -1 = every item), GetSelCount, GetSelItems; GetCurSel gives the caret.
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, LPINT rgIndex) const;
    int GetCaretIndex() const;
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE);
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);

    int FindString(int nStartAfter, LPCTSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    // Selects the first item that begins with the text (FindString); LB_ERR leaves the selection.
    int SelectString(int nStartAfter, LPCTSTR lpszItem);

    BOOL SetTabStops(int nTabStops, LPINT rgTabStops);
    BOOL SetTabStops(int cxEachStop);
    int GetItemHeight(int nIndex) const;      // pixels, from the driver
    void SetHorizontalExtent(int) {}
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    int GetCount() const;
    int AddString(LPCTSTR lpszString);
    int InsertString(int nIndex, LPCTSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();                      // also empties the edit text
    int GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetCurSel() const;
    // Selects the item and shows its text in the edit; -1 clears the selection and empties the edit.
    int SetCurSel(int nSelect);
    int FindString(int nStartAfter, LPCTSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszString);
    BOOL LimitText(int nMaxChars);
    // The dropped list's rectangle (screen pixels) and an item's height, from the driver.
    void GetDroppedControlRect(LPRECT lprect) const;
    int GetItemHeight(int nIndex) const;
};
