// What the table classes of the lithology family share: the key-filter pieces of a rock type and
// of a sub-interval within it, the import method the detail classes report, and the placeholder
// an empty column gets on import.
#pragma once

#include "recordsets/KeyFilter.h"

// The import method handed in by the transfer engine when there is one (1 or more), else 2.
inline int LithologyImportMethod(int handedIn)
{
    return handedIn >= 1 ? handedIn : 2;
}

// The text that stands for "nothing" in columns that must not stay empty.
inline constexpr char kEmptyMarker[] = "MT";

// A column that must not stay empty on import gets its placeholder (kEmptyMarker, "None").
inline void FillEmptyColumn(CString& value, const char* placeholder)
{
    if (value.IsEmpty())
        value = placeholder;
}

// The rock type a detail row belongs to:
//   UWI = 'u' AND LITH_LOG_ID = 'l' AND TOP_DEPTH = t  AND BASE_DEPTH = b AND MAJOR_ROCK_TYPE = 'r'
//   AND BEDDING_TYPE = 'e'
// The rock type's own filter has two blanks before "AND MAJOR_ROCK_TYPE" (`rockTypeLead`).
template <class Set>
CKeyFilter RockTypeKey(const Set& set, const char* rockTypeLead = " AND MAJOR_ROCK_TYPE = ")
{
    return CKeyFilter()
        .Text("UWI = ", set.m_UWI)
        .Text(" AND LITH_LOG_ID = ", set.m_LITH_LOG_ID)
        .Number(" AND TOP_DEPTH = ", set.m_TOP_DEPTH)
        .Number("  AND BASE_DEPTH = ", set.m_BASE_DEPTH)
        .Text(rockTypeLead, set.m_MAJOR_ROCK_TYPE)
        .Text(" AND BEDDING_TYPE = ", set.m_BEDDING_TYPE);
}

// The sub-interval within it: " AND SUB_TOP_DEPTH = s AND SUB_BASE_DEPTH = e".
template <class Set>
CKeyFilter& SubIntervalKey(CKeyFilter& filter, const Set& set)
{
    return filter.Number(" AND SUB_TOP_DEPTH = ", set.m_SUB_TOP_DEPTH)
        .Number(" AND SUB_BASE_DEPTH = ", set.m_SUB_BASE_DEPTH);
}

// True when both sub-interval depths are set (a sub-interval filter is built only then).
template <class Set>
bool HasSubInterval(const Set& set)
{
    return !set.m_SUB_TOP_DEPTH.m_strText.IsEmpty() && !set.m_SUB_BASE_DEPTH.m_strText.IsEmpty();
}
