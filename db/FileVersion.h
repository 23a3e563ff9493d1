// Export-file version texts: up to four decimal numbers joined by "." ("2016.0.2.0"), and the two
// comparisons the system makes with them. The record sets and the table-section reader order
// versions number by number; the engine's header gates use a looser rule of their own.
#pragma once

#include "platform/core/CString.h"

// Splits a version text into four numbers, all 0 to start with:
//  - first: the text before the first "." when there is one; without any "." the first number
//    stays 0 and the whole text goes on to the second;
//  - second and third: the text before the next "." (the whole rest when there is none);
//  - fourth: whatever remains.
// Each piece is read as a decimal integer from its start ("%d": blanks and a sign allowed); a
// piece that does not start with a number gives 0, and a number beyond int is cut to it.
// "3.3" -> 3, 3, 0, 0; "7" -> 0, 7, 0, 0; "1.2.3.4.5" -> 1, 2, 3, 4. NULL counts as empty.
void ParseVersionText(const char* text, int* a, int* b, int* c, int* d);

// The record sets' test: compares fileVersion (the left side) with literal by op, one of "=",
// "<", "<=", ">", ">=" (exact text; any other, "<>" and "==" included, gives FALSE). The versions are ordered number
// by number, the first differing number deciding. When the file's second number is 10 or more and
// the literal's is below 10, the literal's second number counts ten times (against 3.10,
// "3.3" means 3.30). FALSE when fileVersion, literal or op is empty.
BOOL CompareVersionText(const CString& fileVersion, const CString& literal, const CString& op);

// The engine's header test (no x10 rule): "=" all four numbers equal; "<" and ">" compare the
// first number only; "<=" is F1 < L1, or F1 = L1 and each later number <= its counterpart;
// ">=" likewise with >=. So 2016.0.3.0 is not ">" "2016.0.2.0", and 9.1.0.0 is not ">="
// "9.0.1.9". FALSE when fileVersion, literal or op is empty, or op is another text.
BOOL CompareHeaderVersionText(const CString& fileVersion, const CString& literal, const CString& op);
