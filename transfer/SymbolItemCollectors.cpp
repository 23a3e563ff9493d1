// The collectors of the symbol collection that build their items themselves instead of going
// through AddSymbol: generic NBR symbols, generic (user-defined) category symbols, fill patterns
// of generic categories and the two bed-contact passes. Each keeps its items unique with a key of
// its own in the collection's map of keys handled.
#include "transfer/SymbolCollection.h"

#include "transfer/SymbolText.h"

#include "recordsets/CategorySets.h"
#include "recordsets/GenericFillSets.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/NbrSymbolSets.h"
#include "recordsets/RockSets.h"
#include "recordsets/SymbolDesc.h"
#include "recordsets/SymbolSets.h"

#include "db/SharedHelpers.h"

#include <memory>
#include <set>
#include <string>

namespace {

// Appends the item unless its key was handled already (then it is dropped).
void AppendOnce(CObArray& results, CMapStringToString& collected, std::unique_ptr<CSymbolDesc> item,
                const CString& key)
{
    CString known;
    if (collected.Lookup(key, known))
        return;
    collected.SetAt(key, key);
    results.Add(item.release());
}

// The file name of the drawing of a bed contact: "i" + the contact in lower case, with the two
// names the drawings of calcrete and burrowed contacts have.
CString BedContactFile(const CString& contact, const char* burrowedFile)
{
    CString file = LowerText("i" + contact);
    if (file.Find("calcrete") >= 0)
        file = "iCaliche";
    if (file.Find("burrowed") >= 0)
        file = burrowedFile;
    return file + ".wmf";
}

std::unique_ptr<CSymbolDesc> BedContactItem(const CString& contact, const CString& file)
{
    auto item = std::make_unique<CSymbolDesc>();
    item->m_strCategory = "Bed Contact";
    item->m_strLongForm = contact;
    item->m_strShortForm = "N/A";
    item->m_strLabel = contact + " (Bed Contact)";
    item->m_strFileName = file;
    return item;
}

// A colour packed R | G << 8 | B << 16 from three columns (empty = 0), each cut to 8 bits.
DWORD PackColour(const CDecimalString& red, const CDecimalString& green, const CDecimalString& blue)
{
    auto component = [](const CDecimalString& value) {
        return static_cast<DWORD>(TruncateToInt(value.GetValue(0.0))) & 0xFF;
    };
    return component(red) | component(green) << 8 | component(blue) << 16;
}

} // namespace

// A generic symbol's drawing is the file of its system symbol; a generic row whose symbol is not
// in ZQ_SYMBOL is skipped. Key: the row's UWI, the file and the category.
void CSymbolCollection::CollectGenericNbrSymbols(CObArray& results)
{
    RunCollector(Catch::databaseOnly, [&] {
        CNBRSymbolSet rows(m_pConnection);
        rows.m_strFilter = WellClause() + DepthClause() + " AND IS_GENERIC = 'y'";
        rows.m_strSort = "TOP_DEPTH";
        if (!rows.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly))
            return;
        // A row with the UWI, category and short form of an earlier row finds the same symbol
        // and so the same key: it adds nothing and is not looked up again.
        std::set<std::string> seen;
        std::unique_ptr<CSymbolSet> symbol;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            const CString filter =
                CKeyFilter().Text("CATEGORY = ", rows.m_CATEGORY).Text(" AND SHORT_FORM = ", rows.m_SHORT_FORM);
            if (!seen.insert(rows.m_UWI.str() + '\n' + filter.str()).second)
                continue;
            auto item = std::make_unique<CSymbolDesc>();
            item->m_strCategory = rows.m_CATEGORY;
            item->m_strLongForm = rows.m_LONG_FORM;
            item->m_strShortForm = rows.m_SHORT_FORM;
            item->m_strLabel = rows.m_LONG_FORM + " (" + rows.m_CATEGORY + ")";
            if (!LookupFirstRow(symbol, m_pConnection, filter))
                continue;
            item->m_strFileName = LowerText(symbol->m_FILENAME);
            const CString key = LowerText(rows.m_UWI + " " + item->m_strFileName + " " + rows.m_CATEGORY);
            AppendOnce(results, m_mapCollected, std::move(item), key);
        }
    });
}

// The category of a generic category row is a number: the character sum of a user-defined
// symbol's category, which FindUserDefinedSymbol resolves. The long form found last stays for a
// row whose search finds nothing.
void CSymbolCollection::CollectGenericCategorySymbols(CObArray& results)
{
    RunCollector(Catch::databaseOnly, [&] {
        CLithCatTypeSet rows(m_pConnection);
        rows.m_strFilter = WellClause() + DepthClause() + " AND IS_GENERIC = 'y'";
        rows.m_strSort = "TOP_DEPTH";
        if (!rows.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly))
            return;
        CString longForm;
        std::unique_ptr<CSymbolSet> symbol;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            const CString category = FindUserDefinedSymbol(rows.m_CATEGORY, rows.m_OBJ_TYPE, longForm);
            auto item = std::make_unique<CSymbolDesc>();
            item->m_strCategory = category;
            item->m_strLongForm = longForm;
            item->m_strShortForm = rows.m_OBJ_TYPE;
            item->m_strLabel = longForm + " (" + category + ")";
            if (!LookupFirstRow(symbol, m_pConnection,
                                CKeyFilter().Text("CATEGORY = ", category).Text(" AND SHORT_FORM = ", rows.m_OBJ_TYPE)))
                continue;
            item->m_strFileName = LowerText(symbol->m_FILENAME);
            const CString key = LowerText(rows.m_UWI + " " + item->m_strFileName + " " + category);
            AppendOnce(results, m_mapCollected, std::move(item), key);
        }
    });
}

// One item per fill type that the well's generic records use, with its colours, hatch and
// gradient; the item carries the generic row's UWI. Key: the fill's FILL_ID and GROUP_ID.
void CSymbolCollection::CollectFillPatterns(CObArray& results)
{
    RunCollector(Catch::all, [&] {
        CGenericSet rows(m_pConnection);
        rows.m_strFilter = WellClause() + DepthClause();
        rows.m_strSort = "GROUP_ID, FILL_ID";
        if (!rows.Open(CRecordset::snapshot, nullptr, CRecordset::none))
            return;
        // A row with the group and fill of an earlier row finds the same fill type and so the
        // same key: it adds nothing and is not looked up again.
        std::set<std::string> seen;
        std::unique_ptr<CFillTypesSet> found;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            CString label = rows.m_GROUP_ID;
            if (rows.m_GROUP_ID.Find("SYSTEM_") >= 0)
                label = rows.m_FILL_ID.Find('S') >= 0 ? "Slides" : "Oil Stains";
            CString fillId = rows.m_FILL_ID;
            const int suffix = fillId.Find("   [");
            if (suffix >= 0)
                fillId = fillId.Left(suffix);
            const CString filter = CKeyFilter().Text("GROUP_ID = ", rows.m_GROUP_ID).Text(" AND FILL_ID = ", fillId);
            if (!seen.insert(filter.str()).second)
                continue;
            if (!LookupFirstRow(found, m_pConnection, filter))
                continue;
            const CFillTypesSet& fill = *found;
            auto item = std::make_unique<CSymbolDesc>();
            item->m_strCategory = rows.m_GROUP_ID;
            item->m_strUWI = rows.m_UWI;
            item->m_strLongForm = fill.m_LONG_NAME;
            item->m_strShortForm = fill.m_FILL_ID;
            item->m_strLabel = label;
            item->m_crBackground = PackColour(fill.m_BG_COLOR_RED, fill.m_BG_COLOR_GREEN, fill.m_BG_COLOR_BLUE);
            item->m_crForeground = PackColour(fill.m_FG_COLOR_RED, fill.m_FG_COLOR_GREEN, fill.m_FG_COLOR_BLUE);
            item->m_nHatchStyle = HatchStyleFromName(fill.m_PATTERN);
            item->m_bGradient = LowerText(fill.m_GRADIENT) == "y";
            const CString key = LowerText(fill.m_FILL_ID + " " + fill.m_GROUP_ID);
            AppendOnce(results, m_mapCollected, std::move(item), key);
        }
    });
}

void CSymbolCollection::CollectBedContacts(CObArray& results)
{
    RunCollector(Catch::databaseOnly, [&] {
        CLithRockTypeSet rows(m_pConnection);
        rows.m_strFilter = WellClause() + DepthClause();
        rows.m_strSort = "TOP_DEPTH";
        if (!rows.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly))
            return;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            const CString& contact = rows.m_BASE_BEDDING_CONTACT;
            if (contact.IsEmpty())
                continue;
            const CString file = BedContactFile(contact, "iburrowed");
            AppendOnce(results, m_mapCollected, BedContactItem(contact, file),
                       LowerText(rows.m_UWI + " " + file + " " + contact));
        }
    });
}

void CSymbolCollection::CollectCategoryBedContacts(CObArray& results, CString /*text*/, CString code)
{
    RunCollector(Catch::databaseOnly, [&] {
        CLithCatTypeSet rows(m_pConnection);
        rows.m_strFilter = CKeyFilter().Text("UWI = ", m_strUWI).Text(" AND CATEGORY = ", code) + DepthClause();
        rows.m_strSort = "OBJ_TYPE";
        if (!rows.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly))
            return;
        for (; !rows.IsEOF(); rows.MoveNext()) {
            const CString file = BedContactFile(rows.m_OBJ_TYPE, "iBored");
            AppendOnce(results, m_mapCollected, BedContactItem(rows.m_OBJ_TYPE, file),
                       LowerText(rows.m_UWI + " " + file));
        }
    });
}
