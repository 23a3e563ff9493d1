// Small text rules and the lookup helper the symbol collectors share.
#pragma once

#include "platform/core/CString.h"
#include "platform/odbc/Recordset.h"

#include <memory>

// Splits at the first blank: the text before it and the text after it (the blank belongs to
// neither). FALSE, and both parts untouched, when the text has no blank.
BOOL SplitAtFirstBlank(const CString& text, CString& first, CString& rest);
// The text in lower case.
CString LowerText(CString text);
// The whole-number part of a value, saturated to the int range (NaN gives 0).
int TruncateToInt(double value);

// Runs a lookup on the filter with a set kept for the lookups that follow: opened at its first
// use, then rerun on the statement it prepared (a filter differing only in its literals reuses
// it). FALSE when it cannot be opened or has no row.
template <class Set>
BOOL LookupFirstRow(std::unique_ptr<Set>& set, CDatabase* db, const CString& filter)
{
    if (set && set->IsOpen())
        return set->RequeryFilter(filter) && !set->IsEOF();
    set = std::make_unique<Set>(db);
    set->m_strFilter = filter;
    return set->Open(CRecordset::snapshot, nullptr, CRecordset::readOnly) && !set->IsEOF();
}
