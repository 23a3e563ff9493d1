// Generated rows for the benchmarks: every column of a set filled from the row number, varying
// like real data. A column is NULL (empty) in about one row in five, decided per column so that
// the NULL patterns differ from row to row; decimals have up to four places; a long text holds a
// remark of a few hundred characters in one row in eight; dates fall between 1950 and 2019.
// `fixed` gives the text of columns that must hold one value (a well's keys), by name; the first
// column is never NULL.
#pragma once

#include "platform/core/CLocale.h"
#include "platform/core/CString.h"
#include "platform/odbc/FieldExchange.h"
#include "platform/core/Timestamp.h"

#include <map>
#include <string>
#include <vector>

inline void FillGeneratedRow(const std::vector<CColumnDescriptor>& columns, long n,
                             const std::map<CString, CString>& fixed = {})
{
    unsigned x = static_cast<unsigned>(n) * 2654435761u + 12345u;
    auto next = [&x] { return x = x * 1103515245u + 12345u, x >> 8; };
    int index = 0;
    for (const CColumnDescriptor& column : columns) {
        bool null = index > 0 && next() % 5 == 0;
        ++index;
        auto given = fixed.find(column.name);
        switch (column.valueType) {
        case CFieldExchange::valueText: {
            CString& text = *static_cast<CString*>(column.address);
            if (given != fixed.end()) {
                text = given->second;
            } else if (null) {
                text.Empty();
            } else if (column.kind == CColumnDescriptor::kindDecimal) {
                text = AfxFormatC("%u.%u", next() % 5000, next() % 1000 + 1);
                if (text.Right(1) == "0")
                    text += "1";
            } else if (column.maxLength > 255) {
                if (n % 8 == 0)
                    text = AfxFormatC("Remark %ld: %s", n, std::string(200 + next() % 400, 'r').c_str());
                else
                    text.Empty();
            } else {
                text = AfxFormatC("%s %u", column.name.Left(6).GetString(), next() % 1000);
                if (text.GetLength() > column.maxLength)
                    text = text.Left(column.maxLength);
            }
            break;
        }
        case CFieldExchange::valueTimestamp: {
            TIMESTAMP_STRUCT& ts = *static_cast<TIMESTAMP_STRUCT*>(column.address);
            ts = TIMESTAMP_STRUCT{};
            if (!null) {
                ts.year = static_cast<int16_t>(1950 + next() % 70);
                ts.month = static_cast<uint16_t>(1 + next() % 12);
                ts.day = static_cast<uint16_t>(1 + next() % 28);
            }
            break;
        }
        case CFieldExchange::valueLong:
            *static_cast<LONG*>(column.address) = static_cast<LONG>(next() % 100000);
            break;
        case CFieldExchange::valueInt:
            *static_cast<int*>(column.address) = static_cast<int>(next() % 1000);
            break;
        case CFieldExchange::valueDouble:
            *static_cast<double*>(column.address) = (next() % 1000000) / 100.0;
            break;
        default:
            break;
        }
    }
}
