// xfer_demo_db: creates the demo database, an embedded SQLite file with the full schema, its setup
// row and two demo wells, written through the record sets as the program itself writes rows.
//
//   xfer_demo_db <database file> [<SQLite ODBC driver library>]
//
// The file must not exist yet. Exit status 0 when the database was made.
//
// Each well has a log (ZQ_PROJECT) with its configuration, tracks, layers and layer displays,
// and rows in every table of the well that an Entire Well export writes: the well header, curves
// with their points, surveys with their points, lithology with its colours, cores, core plugs,
// morning reports and the other record and interval categories. The library tables the dialogs
// and the collectors read (geology dictionary, symbols, choice lists, colours, fill types,
// business associates) get a few rows each. The rows of a table are numbered from 0: row n's own
// ID is n + 1, its references to the rows of another table (a column ending in "_ID", "_NO" or
// "_NUMBER") are 1, 2, 3 in turn, so that every reference names a row that exists; its depths
// lie inside the well, and a base is below its top. The links are left out: a link carries a file
// of the user's home folder, which a demo has not.
#include "db/Connection.h"
#include "platform/core/CLocale.h"
#include "platform/core/Exceptions.h"
#include "platform/odbc/Database.h"
#include "recordsets/Catalog.h"
#include "recordsets/CurveSets.h"
#include "recordsets/LogSets.h"
#include "recordsets/WellSets.h"
#include "tools/NewDatabase.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct DemoWell {
    const char* uwi;
    const char* name;
    const char* shortName;
    const char* logId;
    const char* field;
    const char* province;
    const char* latitude;
    const char* longitude;
    double top;      // the first depth of the well's data (m)
    double bottom;   // its total depth (m)
    int year;
    int month;
    int day;         // the spud date
};

const DemoWell kWells[] = {
    {"100/07-12-045-21W4/00", "Velmorant 7-12", "VEL 7-12", "VEL 7-12 MAIN", "Velmorant", "AB", "53.4512", "-113.0341",
     600.0, 1650.0, 2017, 11, 20},
    {"102/14-03-046-22W4/00", "Velmorant 14-3", "VEL 14-3", "VEL 14-3 MAIN", "Velmorant", "AB", "53.4987", "-113.1906",
     550.0, 1720.0, 2018, 2, 6},
};

const int kRows = 3;   // rows of a table of the well, unless given below

// The tables not filled by the generic rows: the well header and the log (made by hand), the
// well's companion tables (the import makes them), the PostgreSQL digit rows, the links (see
// above), the well's copies of library symbols (an export collects them from the library), the
// tables only files of older versions carry, and the legacy tables (keyed by wb_uwi, no export
// writes them).
const std::set<std::string> kNotGenerated = {
    "ZQ_WELL", "ZQ_PROJECT", "ZQ_WELL_2", "ZQ_WELL_3", "ZQ_DIGITAL_CURVE_DIGIT", "ZQ_LINKS",
    "ZQ_WELL_SYMBOL_STAGING", "ZQ_WELL_SYMBOL", "ZQ_WELL_SYMBOL_REFERENCE", "ZQ_WELL_CHOICE_LIST",
    "ZQ_ANNOTATION", "ZQ_RCH_FONTS", "ZQ_DIGITAL_CURVE_DATA", "ZQ_SAMPLE_DESC_FORMATION",
};

// Rows of a table of the well, where they are not kRows.
const std::map<std::string, int> kTableRows = {
    {"ZQ_DIRECTIONAL_SURVEY_POINT", 36}, {"ZQ_MORNING_REPORT", 8}, {"ZQ_FORMATION", 5},
    {"ZQ_LITH_INTERVAL", 6},             {"ZQ_LITH_MAJOR_ROCK_TYPE", 6}, {"ZQ_LITH_ROCK_COLOR", 6},
    {"ZQ_CORE_PLUG_DATA", 9},            {"ZQ_DIP_METER", 12},
};

// The library tables and their rows (all their columns generated as well).
const std::map<std::string, int> kLibraryRows = {
    {"ZQ_GEOLOGY_DICTIONARY", 12}, {"ZQ_SYMBOL", 6},      {"ZQ_SYMBOL_REFERENCE", 3}, {"ZQ_CHOICE_LIST", 6},
    {"ZQ_COLOR_TYPE", 6},          {"ZQ_FAVORITES", 3},   {"ZQ_FACIES_FILL_TYPES", 4}, {"ZQ_BUSINESS_ASSOCIATE", 4},
    {"ZQ_LAYER_TYPE", 4},          {"ZQ_ROCK_PROPERTY", 4}, {"ZQ_LITH_DESC_TEMPLATE", 4},
};

const char* const kRockTypes[] = {"SS", "SH", "LS", "DOL", "SLTST", "COAL"};
const char* const kRockNames[] = {"Sandstone", "Shale", "Limestone", "Dolomite", "Siltstone", "Coal"};
const char* const kColours[] = {"grey", "brown", "buff", "tan", "white", "black"};
const long kRgb[] = {0x808080, 0x8B4513, 0xF0DC82, 0xD2B48C, 0xFFFFFF, 0x202020};
const char* const kFormations[] = {"Belly River", "Colorado", "Viking", "Mannville", "Wabamun"};
const char* const kCategories[] = {"ROCK", "COLOR", "ACCESSORY", "FOSSIL", "STRUCTURE", "POROSITY"};

TIMESTAMP_STRUCT Date(int year, int month, int day)
{
    TIMESTAMP_STRUCT t{};
    t.year = static_cast<decltype(t.year)>(year);
    t.month = static_cast<decltype(t.month)>(month);
    t.day = static_cast<decltype(t.day)>(day);
    return t;
}

// The date `days` after the well's spud date (months of 28 days are enough for a demo).
TIMESTAMP_STRUCT DayOf(const DemoWell& well, int days)
{
    int day = well.day + days, month = well.month, year = well.year;
    while (day > 28) {
        day -= 28;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return Date(year, month, day);
}

bool Contains(const CString& name, const char* part) { return name.Find(part) >= 0; }
bool EndsWith(const CString& name, const char* end) { return name.Right(static_cast<int>(std::strlen(end))) == end; }

bool IsDepth(const CString& name)
{
    return Contains(name, "DEPTH") || name == "MD" || name == "TVD" || Contains(name, "_MD") || Contains(name, "_TVD") ||
           name.Left(3) == "MD_" || name.Left(4) == "TVD_" || name == "LINKDEPTH";
}

bool IsLower(const CString& name)
{
    return Contains(name, "BASE") || Contains(name, "BOTTOM") || EndsWith(name, "_TO") || EndsWith(name, "_2") ||
           EndsWith(name, "_4") || EndsWith(name, "_OUT");
}

bool IsOwnId(const CString& name) { return name == "ID" || name == "SEQ_NO" || name == "SEQ" || name == "SAMPLE_NO"; }

bool IsReference(const CString& name)
{
    return EndsWith(name, "_ID") || EndsWith(name, "_NO") || EndsWith(name, "_NUMBER") || name == "REF_ID";
}

bool IsColour(const CString& name) { return Contains(name, "COLOR") || Contains(name, "CLR") || Contains(name, "RGB"); }

// A value for a column of row n of a table (the table's rows are `rows`), as text; the numbers
// without superfluous zeros.
CString NumberText(double value)
{
    CString text = AfxFormatC("%.2f", value).c_str();
    while (text.Right(1) == "0")
        text = text.Left(text.GetLength() - 1);
    if (text.Right(1) == ".")
        text = text.Left(text.GetLength() - 1);
    return text;
}

double DepthOf(const DemoWell& well, const CString& name, int n, int rows)
{
    const double span = (well.bottom - well.top) / rows;
    double depth = well.top + span * n;
    if (IsLower(name))
        depth += span * 0.8;
    return std::round(depth * 10) / 10;
}

CString TextOf(const DemoWell* well, const CString& table, const CColumnDescriptor& column, int n, int rows)
{
    const CString& name = column.name;
    const int i = n % 6;
    // An annotation's ID counts within its group (one annotation per group here).
    if (name == "ID" && Contains(table, "ANNOTATION"))
        return AfxFormatC("%d", n / 3 + 1).c_str();
    if (IsOwnId(name))
        return AfxFormatC("%d", n + 1).c_str();
    if (IsReference(name))
        return AfxFormatC("%d", n % 3 + 1).c_str();
    if (column.kind == CColumnDescriptor::kindDecimal) {
        if (well && IsDepth(name))
            return NumberText(DepthOf(*well, name, n, rows));
        if (IsColour(name))
            return AfxFormatC("%ld", kRgb[i]).c_str();
        if (Contains(name, "PCT") || Contains(name, "PERCENT"))
            return AfxFormatC("%d", 20 + 15 * i).c_str();
        if (Contains(name, "LATITUDE"))
            return well ? CString(well->latitude) : CString("53.5");
        if (Contains(name, "LONGITUDE"))
            return well ? CString(well->longitude) : CString("-113.1");
        return NumberText(1.5 * (n + 1) + 0.25 * i);
    }
    CString text;
    if (name == "UWI" || name == "PRIMARY_UWI" || name == "REF_UWI")
        text = well ? well->uwi : "";
    else if (name == "MAJOR_ROCK_TYPE" || name == "ROCK_TYPE" || name == "MAIN_LITHOLOGY" || name == "SEC_LITHOLOGY" ||
             name == "ZX_ROCK_TYPE" || name == "AREA_FILL_MAJOR_ROCK_TYPE")
        text = kRockTypes[i];
    else if (name == "ROCK_TYPE_LONG" || name == "LONG_NAME")
        text = kRockNames[i];
    else if (EndsWith(name, "_IND") || name.Left(3) == "IS_" || name == "DISPLAY" || name == "MISRUN" ||
             name == "LOST" || name == "SLABBED")
        text = n % 2 ? "N" : "Y";
    else if (IsColour(name))
        text = column.maxLength < 8 ? CString(AfxFormatC("%d", i + 1).c_str()) : CString(kColours[i]);
    else if (name == "FORMATION" || name == "FORMATION_DRILLED" || name == "REPORT_TOP_FORMATION" ||
             name == "REPORT_BOTTOM_FORMATION" || name == "TERMINATING_FORM")
        text = kFormations[n % 5];
    else if (name == "CATEGORY" || name == "REF_CATEGORY")
        text = kCategories[i];
    else if (name == "SHORT_FORM" || name == "REF_SHORT_FORM")
        text = AfxFormatC("%s%d", kRockTypes[i], n / 6 + 1).c_str();
    else if (name == "LONG_FORM")
        text = AfxFormatC("%s %d", kRockNames[i], n / 6 + 1).c_str();
    else if (Contains(name, "UNITS"))
        text = "METRIC";
    else if (name == "DEPTH_UNITS")
        text = "M";
    else if (Contains(name, "REMARK") || Contains(name, "COMMENT") || Contains(name, "DESC") || name == "TEXT" ||
             Contains(name, "_CMT") || name == "LONG_TEXT" || name == "DSCRIP")
        text = AfxFormatC("Demo %s %d of %s", table.Mid(3).GetString(), n + 1, well ? well->shortName : "the library").c_str();
    else if (Contains(name, "COMPANY") || name == "CONTRACTOR" || name == "CLIENT" || name == "OPERATOR" ||
             name == "LICENSEE" || name == "AGENT" || name == "LABORATORY")
        text = n % 2 ? "Northline Services" : "Prairie Logging";
    else if (Contains(name, "GEOLOGIST") || Contains(name, "ENGINEER") || Contains(name, "REP") || name == "WORKER" ||
             name == "CREATOR" || name == "LOGGED_BY" || name == "WITNESS" || Contains(name, "CONTACT") ||
             name == "DIRECTIONAL_DRILLER" || name == "MWD_HAND")
        text = n % 2 ? "J. Tanaka" : "M. Okafor";
    else if (name == "FILENAME" || name == "GRAPHIC_FILE")
        text = AfxFormatC("demo%d.emf", n + 1).c_str();
    else if (name == "OBJ_TYPE" || name == "TYPE" || Contains(name, "_TYPE"))
        text = AfxFormatC("%s%d", name.Left(3).GetString(), i + 1).c_str();
    else if (name == "NAME")
        text = AfxFormatC("%s %d", table.Mid(3).GetString(), n + 1).c_str();
    else
        text = AfxFormatC("%s %d", name.GetString(), n + 1).c_str();
    if (column.maxLength > 0 && column.maxLength < 3 && text.GetLength() > column.maxLength)
        text = n % 2 ? "N" : "Y";
    if (column.maxLength > 0 && text.GetLength() > column.maxLength)
        text = text.Left(column.maxLength);
    return text;
}

// Gives the members of row n (of `rows`) their values; the long binaries stay NULL.
void FillRow(CExtRecordset& set, const DemoWell* well, int n, int rows)
{
    const CString table = set.GetDefaultSQL();
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    for (const CColumnDescriptor& column : columns) {
        switch (column.valueType) {
        case CFieldExchange::valueText:
            *static_cast<CString*>(column.address) = TextOf(well, table, column, n, rows);
            break;
        case CFieldExchange::valueTimestamp:
            *static_cast<TIMESTAMP_STRUCT*>(column.address) = well ? DayOf(*well, n * 2) : Date(2018, 3, 5);
            break;
        case CFieldExchange::valueLong:
            *static_cast<LONG*>(column.address) = IsColour(column.name) ? kRgb[n % 6] : n + 1;
            break;
        case CFieldExchange::valueInt:
            *static_cast<int*>(column.address) = n + 1;
            break;
        case CFieldExchange::valueDouble:
            *static_cast<double*>(column.address) = well && IsDepth(column.name) ? DepthOf(*well, column.name, n, rows) : n + 1.5;
            break;
        default:
            break;
        }
    }
}

bool HasColumn(CExtRecordset& set, const char* name)
{
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    for (const CColumnDescriptor& column : columns)
        if (column.name == name)
            return true;
    return false;
}

// Adds `rows` rows to the set's table, each given its values by `fill` (row number).
template <class Fill>
void AddRows(CExtRecordset& set, int rows, Fill fill)
{
    set.m_strFilter = "1 = 2";
    set.Open(CRecordset::dynaset);
    for (int n = 0; n < rows; ++n) {
        set.AddNew();
        fill(n);
        set.Update();
    }
    set.Close();
}

void AddWellHeader(CDatabase& db, const DemoWell& well)
{
    CWellSet set(&db);
    AddRows(set, 1, [&](int n) {
        FillRow(set, &well, n, 1);
        set.m_UWI = well.uwi;
        set.m_WELL_NAME = well.name;
        set.m_SHORT_NAME = well.shortName;
        set.m_STORAGE_UNITS = "METRIC";
        set.m_ORIGINAL_UNITS = "METRIC";
        set.m_OPERATOR = "Demo Operator";
        set.m_LICENSEE = "Demo Operator";
        set.m_ASSIGNED_FIELD = well.field;
        set.m_FIELD_POOL_WILDCAT = "Viking A";
        set.m_PROVINCE_STATE = well.province;
        set.m_COUNTRY = "CANADA";
        set.m_COUNTY = "Strathcona";
        set.m_DISTRICT = "Central";
        set.m_HOLE_DIRECTION = "VERTICAL";
        set.m_WELL_STATUS = "OIL";
        set.m_CONFIDENTIAL_FORM.Empty();
        set.m_WELL_NO = AfxFormatC("04%05d", static_cast<int>(well.top)).c_str();
        set.m_SURFACE_LATITUDE = well.latitude;
        set.m_SURFACE_LONGITUDE = well.longitude;
        set.m_REF_ELEV = CDecimalString(712.4, 1);
        set.m_KB_ELEV = CDecimalString(712.4, 1);
        set.m_GROUND_ELEV = CDecimalString(707.9, 1);
        set.m_TVD_DEPTH = CDecimalString(well.bottom, 1);
        set.m_DRILL_TOTAL_DEPTH = CDecimalString(well.bottom, 1);
        set.m_SPUD_DATE = Date(well.year, well.month, well.day);
        set.m_RIG_RELEASE_DATE = DayOf(well, 18);
        set.m_FINAL_DRILL_DATE = DayOf(well, 16);
    });
}

void AddLog(CDatabase& db, const DemoWell& well)
{
    CProjectSet set(&db);
    AddRows(set, 1, [&](int n) {
        FillRow(set, &well, n, 1);
        set.m_ID = well.logId;
        set.m_OBJ_TYPE = "Vert";
        set.m_PRIMARY_UWI = well.uwi;
        set.m_MEASURE_UNITS = "METRIC";
        set.m_REMARK = CString("Main log of ") + well.name;
    });
}

// The curves: gamma ray, bulk density and neutron porosity every half metre over the well.
void AddCurves(CDatabase& db, const DemoWell& well)
{
    struct Curve {
        const char* id;
        const char* units;
        double base, swing, period;
    };
    const Curve curves[] = {{"GR", "API", 75, 45, 37}, {"RHOB", "K/M3", 2450, 180, 23}, {"NPHI", "V/V", 0.18, 0.09, 29}};
    CDigitalCurveSet set(&db);
    int i = 0;
    AddRows(set, 3, [&](int n) {
        const Curve& c = curves[i++];
        FillRow(set, &well, n, 3);
        set.m_ID = c.id;
        set.m_UNITS = c.units;
        set.m_DEPTH_UNITS = "M";
        set.m_NULL_VALUE = CDecimalString(-999.25, 2);
        set.m_REMARK = CString(c.id) + " of " + well.shortName;
        set.m_DIGITS.SetGrowBy(16 * 4096);
        for (double depth = well.top; depth <= well.bottom; depth += 0.5)
            set.m_DIGITS.Append(depth, c.base + c.swing * std::sin(depth / c.period) * std::cos(depth / (3.1 * c.period)));
        set.SetFieldNull(&set.m_DIGITS, FALSE);
        set.SetFieldDirty(&set.m_DIGITS, TRUE);
    });
}

// Gives a text or decimal column of the set a value; nothing when the set has no such column.
void SetColumn(CExtRecordset& set, const char* name, const CString& value)
{
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    for (const CColumnDescriptor& column : columns)
        if (column.name == name && column.valueType == CFieldExchange::valueText)
            *static_cast<CString*>(column.address) = value;
}

// Values that the generic rows cannot give: each of the three surveys gets twelve points along a
// path building angle from the surface down, and the formation tops their names.
void RefineRow(CExtRecordset& set, const DemoWell& well, int n)
{
    const CString table = set.GetDefaultSQL();
    if (table == "ZQ_DIRECTIONAL_SURVEY_POINT") {
        const int k = n % 12, survey = n / 12 + 1;
        const double md = well.top + k * (well.bottom - well.top) / 11;
        const double angle = 0.5 + 2.5 * k;
        const double drift = 0.9 * k * k;
        SetColumn(set, "DIR_SURVEY_ID", AfxFormatC("%d", survey).c_str());
        SetColumn(set, "MEASURED_DEPTH", NumberText(md));
        SetColumn(set, "DISPLAY_DEPTH", NumberText(md));
        SetColumn(set, "TV_DEPTH", NumberText(md - drift * 0.4));
        SetColumn(set, "DEVIATION_ANGLE", NumberText(angle));
        SetColumn(set, "DEVIATION_AZIMUTH", NumberText(125 + 10 * survey));
        SetColumn(set, "DEVIATION_N", NumberText(drift * 0.6));
        SetColumn(set, "DEVIATION_E", NumberText(drift * 0.8));
        SetColumn(set, "VERTICAL_SECTION", NumberText(drift));
        SetColumn(set, "DOG_LEG_SERVERITY", NumberText(k ? 0.75 : 0));
        SetColumn(set, "N_S_DIR", "N");
        SetColumn(set, "E_W_DIR", "E");
    } else if (table == "ZQ_FORMATION") {
        SetColumn(set, "FORMATION", kFormations[n % 5]);
        CString shortName = CString(kFormations[n % 5]).Left(4);
        shortName.MakeUpper();
        SetColumn(set, "SHORT_FORMATION", shortName);
    }
}

// Whether a table class is one of the well's (UWI, or its log's PRJ_ID / LOG_ID), of the library,
// or neither.
enum class Owner { none, well, log, library };

Owner OwnerOf(CExtRecordset& set)
{
    const std::string table = set.GetDefaultSQL().str();
    if (kNotGenerated.count(table))
        return Owner::none;
    if (kLibraryRows.count(table))
        return Owner::library;
    if (HasColumn(set, "UWI"))
        return Owner::well;
    if (HasColumn(set, "PRJ_ID") || HasColumn(set, "LOG_ID"))
        return Owner::log;
    return Owner::none;
}

void AddGeneratedRows(CDatabase& db, const DemoWell* well)
{
    for (const CRecordsetClass* entry : CRecordsetCatalog::GetClasses()) {
        if (!entry->m_bDefinesTable)
            continue;
        std::unique_ptr<CExtRecordset> set(entry->Create(&db));
        const std::string table = set->GetDefaultSQL().str();
        const Owner owner = OwnerOf(*set);
        if (owner == Owner::none || (owner == Owner::library) != (well == nullptr) || table == "ZQ_DIGITAL_CURVE")
            continue;
        int rows = kRows;
        if (owner == Owner::library)
            rows = kLibraryRows.at(table);
        else if (kTableRows.count(table))
            rows = kTableRows.at(table);
        AddRows(*set, rows, [&](int n) {
            FillRow(*set, well, n, rows);
            if (well)
                RefineRow(*set, *well, n);
            std::vector<CColumnDescriptor> columns;
            set->GetColumnDescriptors(columns);
            for (const CColumnDescriptor& column : columns)
                if (column.valueType == CFieldExchange::valueText && (column.name == "PRJ_ID" || column.name == "LOG_ID"))
                    *static_cast<CString*>(column.address) = well->logId;
        });
    }
}

void AddWell(CDatabase& db, const DemoWell& well)
{
    AddWellHeader(db, well);
    AddLog(db, well);
    AddCurves(db, well);
    AddGeneratedRows(db, &well);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <database file> [<SQLite ODBC driver library>]\n", argv[0]);
        return 2;
    }
    std::string file = argv[1];
    struct stat st {};
    if (stat(file.c_str(), &st) == 0) {
        std::fprintf(stderr, "%s exists already; the demo database is made only once\n", file.c_str());
        return 1;
    }
    CString driver = argc > 2 ? CString(argv[2]) : FindSqliteDriver();
    if (driver.IsEmpty()) {
        std::fprintf(stderr, "the SQLite ODBC driver (libsqliteodbc) is not installed\n");
        return 1;
    }
    try {
        CDynaDatabase db;
        OpenSqliteFile(db, file.c_str(), driver);
        CreateEmptyDatabase(db, "METRIC", "Demo");
        db.BeginTrans();
        AddGeneratedRows(db, nullptr);
        for (const DemoWell& well : kWells)
            AddWell(db, well);
        db.CommitTrans();
        db.Close();
    } catch (CException& e) {
        std::fprintf(stderr, "the demo database could not be made: %s\n", e.GetMessageText().GetString());
        std::remove(file.c_str());
        return 1;
    }
    std::printf("demo database %s made\n", file.c_str());
    return 0;
}
