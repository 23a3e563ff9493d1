// The rows of every table the table classes define, by the table's SELECT: what the benchmarks
// and the round-trip tests compare before and after an import.
#pragma once

#include "db/ExtRecordset.h"
#include "recordsets/Catalog.h"

#include <map>
#include <memory>
#include <string>

inline std::map<std::string, long> CountTableRows(CDatabase& db)
{
    std::map<std::string, long> counts;
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        set->m_bFetchLongBinary = FALSE;
        long n = 0;
        if (set->Open(CRecordset::snapshot))
            for (; !set->IsEOF(); set->MoveNext())
                ++n;
        counts[set->GetDefaultSQL().GetString()] = n;
    }
    return counts;
}
