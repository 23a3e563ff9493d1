// Helpers of the symbol tests: the tables a symbol collection reads and the staging and well
// symbol tables, settings with the "Well Specific" key and a home directory, items as one line
// each for golden lists, and the owner of a result array.
#pragma once

#include "transfer/SymbolCollection.h"

#include "recordsets/CategorySets.h"
#include "recordsets/DetLithologySets.h"
#include "recordsets/GenericFillSets.h"
#include "recordsets/GeologyTextSets.h"
#include "recordsets/NbrSymbolSets.h"
#include "recordsets/OilShowSets.h"
#include "recordsets/RockSets.h"
#include "recordsets/SymbolDesc.h"
#include "recordsets/SymbolSets.h"
#include "recordsets/WellSymbolSets.h"

#include "platform/ui/WinApp.h"
#include "tests/platform/core/CoreTestSupport.h"
#include "tools/SchemaSql.h"

#include <string>
#include <vector>

namespace symbol_test {

// Creates every table the collection, the staging and the rebuild use.
inline void CreateSymbolTables(CDatabase& db)
{
    CSymbolSet symbols(&db);
    CWellSymbolSet wellSymbols(&db);
    CSymbolRefSet references(&db);
    CWellSymbolRefSet wellReferences(&db);
    CWellSymbolStagingSet staging(&db);
    CWellChoiceSet choices(&db);
    CNBRSymbolSet nbr(&db);
    CLithCatTypeSet categories(&db);
    CLithCatSubInterval2Set subIntervals(&db);
    CLithRockTypeSet rocks(&db);
    CLithRockColorSet colours(&db);
    CDetLithologySet detailed(&db);
    CDetAccessorySet accessories(&db);
    CLithOilShowSet oilShows(&db);
    CGeologyDescTextSet descriptions(&db);
    CGenericSet generic(&db);
    CFillTypesSet fills(&db);
    for (CRecordset* set : std::initializer_list<CRecordset*>{
             &symbols, &wellSymbols, &references, &wellReferences, &staging, &choices, &nbr, &categories,
             &subIntervals, &rocks, &colours, &detailed, &accessories, &oilShows, &descriptions, &generic, &fills})
        CreateTable(db, *set);
}

// An application object whose settings hold [General] "Well Specific" (when given) and
// "Home Directory" (when given).
class Settings {
public:
    explicit Settings(const char* wellSpecific, const CString& home = CString()) : m_app("test")
    {
        std::string text = "[General]\r\n";
        if (wellSpecific)
            text += std::string("Well Specific=") + wellSpecific + "\r\n";
        if (!home.IsEmpty())
            text += "Home Directory=" + home.str() + "\r\n";
        const std::string path = m_dir.Path("settings.ini");
        WriteWholeFile(path, text);
        m_app.m_pszProfileName = path.c_str();
    }

private:
    TempFolder m_dir;
    CWinApp m_app;
};

// Owns a result array's items.
struct Results {
    ~Results()
    {
        for (INT_PTR i = 0; i < items.GetSize(); ++i)
            delete items[i];
    }
    const CSymbolDesc& operator[](INT_PTR i) const { return *static_cast<const CSymbolDesc*>(items[i]); }
    CObArray items;
};

// "short form | category | UWI | file | label | long form" per item, in order.
inline std::vector<std::string> Lines(const Results& results)
{
    std::vector<std::string> lines;
    for (INT_PTR i = 0; i < results.items.GetSize(); ++i) {
        const CSymbolDesc& d = results[i];
        lines.push_back(d.m_strShortForm.str() + " | " + d.m_strCategory.str() + " | " + d.m_strUWI.str() + " | " +
                        d.m_strFileName.str() + " | " + d.m_strLabel.str() + " | " + d.m_strLongForm.str());
    }
    return lines;
}

// The short forms and categories only: "short/category".
inline std::vector<std::string> Pairs(const Results& results)
{
    std::vector<std::string> pairs;
    for (INT_PTR i = 0; i < results.items.GetSize(); ++i)
        pairs.push_back(results[i].m_strShortForm.str() + "/" + results[i].m_strCategory.str());
    return pairs;
}

} // namespace symbol_test
