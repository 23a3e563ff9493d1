/*
 * Keeps the per-section memory declared in ImportedKeys.h: a cache of the wells answered empty or
 * not, and a map from each loose key to the numbers met with it.
 */
#include "recordsets/ImportedKeys.h"

#include "platform/odbc/Database.h"

#include <cmath>

bool CImportedKeys::WellStartedEmpty(const CString& uwi, const std::function<bool()>& holdsRows)
{
    // The well is keyed as given, over its full length, without loosening.
    const std::string key(uwi.GetString(), static_cast<size_t>(uwi.GetLength()));
    const auto found = m_wells.find(key);
    if (found != m_wells.end())
        return found->second;
    bool empty = false;
    try {
        empty = !holdsRows();
    } catch (CDBException&) {
        // Not stored, so the next call for this well asks again.
        return false;
    }
    m_wells.emplace(key, empty);
    return empty;
}

bool CImportedKeys::AddNew(const std::string& key)
{
    return AddNew(key, 0);
}

bool CImportedKeys::AddNew(const std::string& key, double number)
{
    if (key.empty() || !std::isfinite(number)) {
        // Sticky: from here on every AddNew returns FALSE.
        m_bUnknownMet = true;
        return false;
    }
    std::set<double>& numbers = m_keys[key];
    // A column of two decimals, or a single-precision one, rounds what it stores: numbers this
    // close may compare equal there.
    const double reach = 0.01 + std::fabs(number) * 1e-6;
    const auto near = numbers.lower_bound(number - reach);
    const bool met = near != numbers.end() && *near <= number + reach;
    // Stored even when met, so later numbers near either value count as met too.
    numbers.insert(number);
    return !met && !m_bUnknownMet;
}

std::string CImportedKeys::LooseKey(std::initializer_list<const CString*> parts)
{
    std::string key;
    for (const CString* part : parts) {
        const char* text = part->GetString();
        size_t length = static_cast<size_t>(part->GetLength());
        while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
            --length;
        for (size_t i = 0; i < length; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (c >= 0x80)
                return std::string();   // a collation may take it for other characters
            key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
        }
        // The NUL separates the parts, so "AB","C" and "A","BC" give different keys.
        key += '\0';
    }
    return key;
}
