// Words of lithology descriptions: a rock word with its qualifier (the type after "cht" and
// "cgl", the colour after "sh" and "clyst"), splitting a text at a separator, the texts of a 0 to
// 10 scale, the code words of the description categories, and whether a well has a geologist's
// lithology log.
#pragma once

#include "platform/core/Collections.h"
#include "platform/core/CString.h"

class CDatabase;

// word := the text up to a "[" (less the character before it), lower-cased; a word beginning
// with "cht " or "cgl " is cut at its first blank with the rest as type, one beginning with "sh "
// or "clyst " with the rest as colour. Type and colour are emptied first.
void SplitLithologyWord(CString text, CString* word, CString* type, CString* colour);
// word := rock, as written; "cht" and "cgl" (any case) get " " and the type, "sh" and "clyst" a
// blank and the colour, where the colour "m cold" is written "grn".
void JoinLithologyWord(CString* word, CString rock, CString type, CString colour);
// Splits at the first separator (case-sensitive). Without it the whole text goes to before
// (bWholeToBefore) or after, and the other output keeps its value. Both outputs are then trimmed.
// Always TRUE.
BOOL SplitAtText(CString text, CString* before, CString separator, CString* after, BOOL bWholeToBefore);
// The list entry of the scale value: index k for k <= value < k + 1, k from 0 to 10. Empty for
// a value below 0 or from 11 on, for an index past the list's end, and for an empty list.
CString PickScaleText(CString ignored, double value, CStringArray* list);
// For the last entry equal to the trimmed text (case-sensitive) at index i: min := i - 1 and
// max := i, each at least 0. No equal entry leaves both outputs as they were.
void ScaleRangeOfText(CString text, CString ignored1, CString ignored2, double* pMin, double* pMax,
                      CStringArray* list);
// The number of a description category's code word (exact); -1 for an unknown word.
int SymbolCategoryFromCode(CString code);
// The code word of a category number; the empty text for a number without one.
void SymbolCategoryCode(int number, CString* code);
// id := the ID of the well's lithology log whose ID is "GEOLOGIST", when the well has one;
// otherwise id keeps its value. The UWI enters the filter through the quoting helper. Database
// errors reach the caller as CDBException.
void FindGeologistLog(CDatabase* database, CString uwi, CString* id);
