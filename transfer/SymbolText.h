// Small text rules the symbol collectors share.
#pragma once

#include "platform/core/CString.h"

// Splits at the first blank: the text before it and the text after it (the blank belongs to
// neither). FALSE, and both parts untouched, when the text has no blank.
BOOL SplitAtFirstBlank(const CString& text, CString& first, CString& rest);
// The text in lower case.
CString LowerText(CString text);
// The whole-number part of a value, saturated to the int range (NaN gives 0).
int TruncateToInt(double value);
