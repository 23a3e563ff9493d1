// The system's record-field exchange functions. Every table class binds its columns through
// these in DoFieldExchange; they are also the table's column descriptors (a describe pass needs
// no database), so the schema is generated from the same calls:
//   RFX_ExtText        text (maximum 255, 1000 or 40000 characters); an empty text is NULL
//   RFX_ExtDecimal     a number held as a CDecimalString: an empty value is stored as NULL and a
//                      fetched value loses its trailing zeros (12.500 arrives as 12.5)
// A `decimal text` column (a number kept exactly as written) binds its text with RFX_ExtText.
//   RFX_ExtDate        a TIMESTAMP_STRUCT
//   RFX_ExtLongBinary  a CLongBinary (or the point array)
#pragma once

#include "db/DecimalString.h"

#include "platform/odbc/FieldExchange.h"
#include "platform/odbc/LongBinary.h"

void RFX_ExtText(CFieldExchange* pFX, const char* name, CString& value, int maxLength = 255,
                 int columnType = SQL_VARCHAR);
void RFX_ExtDecimal(CFieldExchange* pFX, const char* name, CDecimalString& value, int maxLength = 255,
                    int columnType = SQL_VARCHAR, int scale = 0);
void RFX_ExtDate(CFieldExchange* pFX, const char* name, TIMESTAMP_STRUCT& value);
// The length argument is not used: long binaries are read and written whole.
void RFX_ExtLongBinary(CFieldExchange* pFX, const char* name, CLongBinary& value, int maxLength);
void RFX_ExtLongBinaryMax(CFieldExchange* pFX, const char* name, CLongBinary& value);
