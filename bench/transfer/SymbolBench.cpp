// The symbol collection of a described well: <intervals> intervals, each with a rock type (a
// quarter of them coloured rocks without modifier, which look up their colour row), a colour row
// and a description whose plotted rock repeats the rock type, drawn from 40 rocks with a system
// symbol each. Prints the time of Collect, the items, the symbol lookups and lookups per item,
// and, as the anchor measured in the same run, the time of walking the same rows through the
// same sets without collecting. Peak memory is the process's.
//
//   symbol_bench <connect> <intervals>
//
// The connection must reach an empty database (or schema) of its own.
#include "transfer/SymbolCollection.h"

#include "recordsets/Catalog.h"
#include "recordsets/GeologyTextSets.h"
#include "recordsets/RockSets.h"
#include "recordsets/SymbolDesc.h"
#include "recordsets/SymbolSets.h"
#include "recordsets/WellSymbolSets.h"
#include "tools/SchemaSql.h"

#include "db/Connection.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Rock i of the 40: every fourth a coloured rock.
std::string Rock(long i)
{
    const long n = i % 40;
    if (n % 4 == 0)
        return n % 8 == 0 ? "sh" : "cgl";
    char name[16];
    std::snprintf(name, sizeof name, "r%ld", n);
    return name;
}

template <class Set>
long Walk(CDatabase& db, const char* sort)
{
    Set set(&db);
    set.m_strFilter = "UWI = 'W1'";
    set.m_strSort = sort;
    set.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly);
    long rows = 0;
    for (; !set.IsEOF(); set.MoveNext())
        ++rows;
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: symbol_bench <connect> <intervals>\n");
        return 2;
    }
    const long intervals = std::atol(argv[2]);
    try {
        CDynaDatabase db;
        db.Open(nullptr, FALSE, FALSE, argv[1]);
        // Every table, so that each collector finds its own (most of them empty).
        for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses())
            if (entry->m_bDefinesTable) {
                std::unique_ptr<CExtRecordset> set(entry->Create(&db));
                CreateTable(db, *set);
            }

        db.BeginTrans();
        for (long n = 0; n < 40; ++n) {
            const std::string rock = Rock(n);
            const std::string shortForm = rock == "sh" || rock == "cgl" ? rock + " m gy" : rock;
            db.ExecuteSQL(("INSERT INTO ZQ_SYMBOL (SHORT_FORM, CATEGORY, LONG_FORM, FILENAME) VALUES ('" + shortForm +
                           "', 'rock', 'rock " + shortForm + "', '" + rock + ".wmf')")
                              .c_str());
        }
        for (long i = 0; i < intervals; ++i) {
            const std::string top = std::to_string(1000 + i), base = std::to_string(1001 + i), rock = Rock(i);
            db.ExecuteSQL(("INSERT INTO ZQ_LITH_MAJOR_ROCK_TYPE (UWI, TOP_DEPTH, BASE_DEPTH, MAJOR_ROCK_TYPE) VALUES ('W1', " +
                           top + ", " + base + ", '" + rock + "')")
                              .c_str());
            db.ExecuteSQL(("INSERT INTO ZQ_LITH_ROCK_COLOR (UWI, TOP_DEPTH, BASE_DEPTH, COLOR) VALUES ('W1', " + top + ", " +
                           base + ", 'm gy')")
                              .c_str());
            db.ExecuteSQL(("INSERT INTO ZQ_GEOLOGY_DESC_TEXT (UWI, TOP_DEPTH, BASE_DEPTH, ZX_ROCK_TYPE) VALUES ('W1', " +
                           top + ", " + base + ", '" + rock + "')")
                              .c_str());
        }
        db.CommitTrans();

        auto start = std::chrono::steady_clock::now();
        const long walked = Walk<CLithRockTypeSet>(db, "MAJOR_ROCK_TYPE,  ROCK_MODIFIER") +
                            Walk<CGeologyDescTextSet>(db, "ZX_ROCK_TYPE,  ZX_ROCK_MODIFIER");
        const double anchor = Seconds(start);

        CMapStringToString names;
        CSymbolCollection collection(&db);
        collection.SetUWI("W1");
        collection.SetSymbolNameMap(&names);
        collection.m_strMode = "W";
        CObArray items;
        start = std::chrono::steady_clock::now();
        collection.Collect(items, TRUE);
        const double collect = Seconds(start);
        const INT_PTR count = items.GetSize();
        for (INT_PTR i = 0; i < count; ++i)
            delete items[i];

        std::printf("intervals %ld, rows walked %ld\n", intervals, walked);
        std::printf("collect   %.3f s  items %ld  lookups %ld  lookups/item %.2f\n", collect, static_cast<long>(count),
                    collection.GetLookupCount(), count ? double(collection.GetLookupCount()) / double(count) : 0.0);
        std::printf("walk      %.3f s  (anchor; collect/walk %.1f)\n", anchor, anchor > 0 ? collect / anchor : 0.0);
        std::printf("peak      %ld KiB\n", PeakKiB());
    } catch (CDBException& e) {
        std::fprintf(stderr, "symbol_bench: %s\n", e.m_strError.GetString());
        return 1;
    }
    return 0;
}
