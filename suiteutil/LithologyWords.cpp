// Lithology description words, scale texts, category code words and the geologist-log lookup.
#include "suiteutil/LithologyWords.h"

#include "platform/odbc/SqlText.h"
#include "recordsets/LithologySets.h"

#include <cmath>
#include <iterator>

namespace {

struct CategoryCode {
    const char* code;
    int number;
};
// In the order the codes are looked up.
constexpr CategoryCode kCategories[] = {
    {"rkc", 7}, {"dig", 8}, {"cem", 9}, {"mtx", 10}, {"por", 11}, {"fis", 13},
    {"ind", 14}, {"srt", 3}, {"rnd", 4}, {"prm", 12}, {"fwk", 5},
};

const char kGeologistLogID[] = "GEOLOGIST";

} // namespace

void SplitLithologyWord(CString text, CString* word, CString* type, CString* colour)
{
    *word = text;
    const int bracket = word->Find('[');
    // The character before the bracket is dropped too: "sh red [3]" has the bracket at 7 and keeps
    // "sh red".
    if (bracket >= 0)
        *word = word->Left(bracket - 1);
    type->Empty();
    colour->Empty();
    word->MakeLower();
    // Found after lower-casing; for the four prefixes it is the prefix's own trailing blank, so
    // "cgl pebbly" gives word "cgl" and type "pebbly".
    const int blank = word->Find(' ');
    if (word->Find("cht ") == 0 || word->Find("cgl ") == 0) {
        *type = word->Mid(blank + 1);
        *word = word->Left(blank);
    } else if (word->Find("sh ") == 0 || word->Find("clyst ") == 0) {
        *colour = word->Mid(blank + 1);
        *word = word->Left(blank);
    }
}

void JoinLithologyWord(CString* word, CString rock, CString type, CString colour)
{
    *word = rock;
    // Matched without regard to case, but word keeps rock's spelling.
    if (word->CompareNoCase("cht") == 0 || word->CompareNoCase("cgl") == 0) {
        *word += " " + type;
    } else if (word->CompareNoCase("sh") == 0 || word->CompareNoCase("clyst") == 0) {
        // Exact match only, and only reached for "sh" and "clyst".
        if (colour == "m cold")
            colour = "grn";
        *word += " " + colour;
    }
}

BOOL SplitAtText(CString text, CString* before, CString separator, CString* after, BOOL bWholeToBefore)
{
    // "a - b" with separator "-" gives "a" and "b" once both are trimmed.
    const int at = text.Find(separator);
    if (at < 0) {
        if (bWholeToBefore)
            *before = text;
        else
            *after = text;
    } else {
        *before = text.Left(at);
        *after = text.Mid(at + separator.GetLength());
    }
    before->Trim();
    after->Trim();
    return TRUE;
}

CString PickScaleText(CString, double value, CStringArray* list)
{
    // !(value >= 0) also turns away NaN, which fails every comparison.
    if (list->GetSize() == 0 || !(value >= 0) || value >= 11)
        return CString();
    // 3.7 floors to index 3.
    const auto index = static_cast<INT_PTR>(std::floor(value));
    if (index >= list->GetSize())
        return CString();
    return list->GetAt(index);
}

void ScaleRangeOfText(CString text, CString, CString, double* pMin, double* pMax, CStringArray* list)
{
    text.Trim();
    // No break, so a later equal entry overwrites an earlier one; index 0 gives 0..0, index 3
    // gives 2..3.
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
        if (list->GetAt(i) == text) {
            *pMin = std::max(0.0, static_cast<double>(i - 1));
            *pMax = static_cast<double>(i);
        }
    }
}

int SymbolCategoryFromCode(CString code)
{
    // Linear search in table order; the comparison is case-sensitive.
    for (const CategoryCode& c : kCategories) {
        if (code == c.code)
            return c.number;
    }
    return -1;
}

void SymbolCategoryCode(int number, CString* code)
{
    // Numbers 1, 2 and 6 have no entry, so they leave code empty.
    for (const CategoryCode& c : kCategories) {
        if (c.number == number) {
            *code = c.code;
            return;
        }
    }
    code->Empty();
}

void FindGeologistLog(CDatabase* database, CString uwi, CString* id)
{
    CLithLogSet set(nullptr);
    // The set is given the caller's connection before Open, so the filtered query runs on it.
    set.m_pDatabase = database;
    set.m_strFilter = "UWI = " + AfxSqlQuoteText(uwi) + " AND ID = " + AfxSqlQuoteText(kGeologistLogID);
    set.Open(CRecordset::snapshot, nullptr, CRecordset::none);
    // An empty result is both BOF and EOF; only the first matching record's ID is read.
    if (!set.IsBOF() && !set.IsEOF())
        *id = set.m_ID;
    set.Close();
}
