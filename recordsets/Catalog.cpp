#include "recordsets/Catalog.h"

#include "db/TableSection.h"

#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::string, std::unique_ptr<CRecordsetClass>>& Classes()
{
    static std::map<std::string, std::unique_ptr<CRecordsetClass>> classes;
    return classes;
}

// Fills in the table names of the classes registered since the last call.
std::map<std::string, std::unique_ptr<CRecordsetClass>>& ResolvedClasses()
{
    for (auto& [name, entry] : Classes()) {
        if (entry->m_strTableName.IsEmpty()) {
            std::unique_ptr<CExtRecordset> probe(entry->Create(nullptr));
            entry->m_strTableName = probe->GetDefaultSQL();
        }
    }
    return Classes();
}

} // namespace

void CRecordsetCatalog::Register(const char* className, BOOL definesTable, CExtRecordset* (*create)(CDatabase*))
{
    // The table name is read later, on first use: constructing table classes during static
    // initialisation could reach objects not yet constructed.
    auto entry = std::make_unique<CRecordsetClass>();
    entry->m_lpszClassName = className;
    entry->m_bDefinesTable = definesTable;
    entry->m_pfnCreate = create;
    Classes()[className] = std::move(entry);
}

std::vector<const CRecordsetClass*> CRecordsetCatalog::GetClasses()
{
    std::vector<const CRecordsetClass*> result;
    for (const auto& [name, entry] : ResolvedClasses())
        result.push_back(entry.get());
    return result;
}

const CRecordsetClass* CRecordsetCatalog::FindTable(const char* tableName)
{
    // A section's name as the writer gives it, so that older names of a table find its class.
    const CString name = SectionTableName(tableName);
    for (const auto& [entryName, entry] : ResolvedClasses()) {
        if (entry->m_bDefinesTable && entry->m_strTableName.CompareNoCase(name) == 0)
            return entry.get();
    }
    return nullptr;
}

const CRecordsetClass* CRecordsetCatalog::FindClass(const char* className)
{
    auto& classes = ResolvedClasses();
    auto it = classes.find(className ? className : "");
    return it == classes.end() ? nullptr : it->second.get();
}
