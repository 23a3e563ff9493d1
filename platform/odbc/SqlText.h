// The one quoting helper for values that enter SQL texts (key filters, filters, delete
// statements, search clauses). Nothing else may splice a value into SQL.
#pragma once

#include "platform/core/CString.h"

// The text between apostrophes, each apostrophe inside doubled: O'Neil gives 'O''Neil'. An empty
// text gives ''. Any byte other than the apostrophe is kept as it is, except that a backslash is
// doubled for a server that reads it as an escape (`backslashEscapes`, CSqlDialect::BackslashEscapes),
// so that the value stays one literal there too.
CString AfxSqlQuoteText(const char* text, BOOL backslashEscapes = FALSE);
// The text itself, unchanged, when it is a number ("100.00", "-5", ".5", "1e3": optional sign,
// digits with an optional decimal point, optional exponent, nothing else, no blanks); otherwise the
// text quoted as by AfxSqlQuoteText, so that no value can end the literal or add SQL.
CString AfxSqlQuoteNumber(const char* text);
// TRUE when the text is a number in the sense of AfxSqlQuoteNumber.
BOOL AfxSqlIsNumber(const char* text);
