// What an import section knows of its table's rows without asking the database for each record:
// the wells its table held no row of when first asked, and the keys of the records the section
// met since. Hooks that look for a record's rows (a twin, the largest ID of a group, the rows a
// record replaces) ask this first and spare their query where its answer is certain:
//
//   - the table held no row of the record's well when the section first met that well, and
//   - no record met since has a key that the database could take for the record's own.
//
// Keys are kept in a loose form (LooseKey) under which any two texts a database's comparison may
// take as equal are equal: letters in either case and trailing blanks. A key with characters
// beyond ASCII has no loose form: once one is met, every later record is looked up. Where the
// loose key was met before, the hook queries the database as it always did, so that the answer
// is the database's own. The state lives as long as the record set, that is one section (the
// engine makes a new set for each).
#pragma once

#include "platform/core/CString.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

class CImportedKeys {
public:
    // TRUE when the table held no row of the well when first asked here; `holdsRows` asks the
    // database once per well. A database error is caught: the well is then not known empty and
    // is asked again next time (the hook's own query reports the error).
    bool WellStartedEmpty(const CString& uwi, const std::function<bool()>& holdsRows);
    // Remembers a key met; TRUE when no key the database could take for it was met before.
    bool AddNew(const std::string& key);
    // The same for a key with a number compared by the database (a depth): keys that are equal
    // with numbers within a rounding's reach of each other count as the same.
    bool AddNew(const std::string& key, double number);
    // The loose form of a key made of several texts (their loose forms, each ended by a NUL);
    // empty when a text holds a character beyond ASCII.
    static std::string LooseKey(std::initializer_list<const CString*> parts);

private:
    std::map<std::string, bool> m_wells;   // the well as given -> the table held none of its rows
    std::map<std::string, std::set<double>> m_keys;   // loose key -> the numbers met with it
    bool m_bUnknownMet = false;           // a key without loose form was met
};
