// The grain-size tables and the operations over them.
#include "suiteutil/GrainSize.h"

#include "db/DecimalString.h"

#include <iterator>
#include <limits>

namespace {

// One whole class; its middle bound splits it into a lower half (first two entries of each bound
// array) and an upper half (last two). range drives the size-to-code lookup; bounds and exact
// drive the code-to-bounds lookup.
struct GrainClass {
    const char* lowerCode;       // grain half-class codes
    const char* upperCode;
    const char* wholeCode;       // grain whole-class code
    const char* longName;
    const char* crystalLower;    // crystal half-class codes (classes 1 to 13)
    const char* crystalUpper;
    const char* crystalWhole;    // crystal whole code of the whole-class systems
    const char* crystalPlain;    // crystal whole code of UpperHalfToWholeCode
    double range[3];             // lower, middle, upper bound of the size assignment
    double bounds[3];            // decimal bounds
    double exact[3];             // binary bounds
};

// Upper end of the coarsest class in range; InRange tests it by equality, so every size above 512
// falls into upper boulders.
constexpr double kOpen = std::numeric_limits<double>::infinity();

// Ordered from finest to coarsest, and lookups return the first match. InRange includes both ends,
// so a size on a shared bound such as 0.125 goes to the finer class's upper half (vf u snd). From
// Medium Pebbles up the crystal codes are null, and the grain codes serve every size type.
constexpr GrainClass kClasses[20] = {
    {"l cly l", "l cly u", "l cly", "Lower Clay", "l crypt l", "l crypt u", "mic l", "l crypt",
     {0.00098, 0.00147, 0.0019535}, {0.00098, 0.00147, 0.00195}, {0.0009765625, 0.00146484375, 0.001953125}},
    {"u cly l", "u cly u", "u cly", "Upper Clay", "u crypt l", "u crypt u", "mic u", "u crypt",
     {0.0019535, 0.00299, 0.00391}, {0.00195, 0.00299, 0.00391}, {0.001953125, 0.0029296875, 0.00390625}},
    {"l vf slt", "u vf slt", "vf slt", "Very Fine Silt", "l vf micxl", "u vf micxl", "vf mic", "vf micxl",
     {0.00391, 0.00585, 0.00782}, {0.00391, 0.00585, 0.00782}, {0.00390625, 0.005859375, 0.0078125}},
    {"l f slt", "u f slt", "f slt", "Fine Silt", "l f micxl", "u f micxl", "f mic", "f micxl",
     {0.00782, 0.01172, 0.015625}, {0.00782, 0.01172, 0.015625}, {0.0078125, 0.01171875, 0.015625}},
    {"l m slt", "u m slt", "m slt", "Medium Silt", "l m micxl", "u m micxl", "m mic", "m micxl",
     {0.015625, 0.0234375, 0.03125}, {0.015625, 0.0234375, 0.03125}, {0.015625, 0.0234375, 0.03125}},
    {"l c slt", "u c slt", "c slt", "Coarse Silt", "l c micxl", "u c micxl", "c mic", "c micxl",
     {0.03125, 0.037875, 0.0625}, {0.03125, 0.037875, 0.0625}, {0.03125, 0.046875, 0.0625}},
    {"vf l snd", "vf u snd", "vf snd", "Very Fine Sand", "vf l", "vf u", "vf", "vf",
     {0.0625, 0.09375, 0.125}, {0.0625, 0.09375, 0.125}, {0.0625, 0.09375, 0.125}},
    {"f l snd", "f u snd", "f snd", "Fine Sand", "f l", "f u", "f", "f",
     {0.125, 0.1875, 0.25}, {0.125, 0.1875, 0.25}, {0.125, 0.1875, 0.25}},
    {"m l snd", "m u snd", "m snd", "Medium Sand", "m l", "m u", "m", "m",
     {0.25, 0.375, 0.5}, {0.25, 0.375, 0.5}, {0.25, 0.375, 0.5}},
    {"c l snd", "c u snd", "c snd", "Coarse Sand", "c l", "c u", "c", "c",
     {0.5, 0.75, 1}, {0.5, 0.75, 1}, {0.5, 0.75, 1}},
    {"vc l snd", "vc u snd", "vc snd", "Very Coarse Sand", "vc l", "vc u", "vc", "vc",
     {1, 1.5, 2}, {1, 1.5, 2}, {1, 1.5, 2}},
    {"grnl l", "grnl u", "grnl", "Granules", "f mega l", "f mega u", "f mg", "f mega",
     {2, 3, 4}, {2, 3, 4}, {2, 3, 4}},
    {"f pbl l", "f pbl u", "f pbl", "Fine Pebbles", "c mega l", "c mega u", "c mg", "c mega",
     {4, 6, 8}, {4, 6, 8}, {4, 6, 8}},
    {"m pbl l", "m pbl u", "m pbl", "Medium Pebbles", nullptr, nullptr, nullptr, nullptr,
     {8, 12, 16}, {8, 12, 16}, {8, 12, 16}},
    {"c pbl l", "c pbl u", "c pbl", "Coarse Pebbles", nullptr, nullptr, nullptr, nullptr,
     {16, 24, 32}, {16, 24, 32}, {16, 24, 32}},
    {"vc pbl l", "vc pbl u", "vc pbl", "Very Coarse Pebbles", nullptr, nullptr, nullptr, nullptr,
     {32, 48, 64}, {32, 48, 64}, {32, 48, 64}},
    {"l cbl l", "l cbl u", "l cbl", "Lower Cobbles", nullptr, nullptr, nullptr, nullptr,
     {64, 96, 128}, {64, 96, 128}, {64, 96, 128}},
    {"u cbl l", "u cbl u", "u cbl", "Upper Cobbles", nullptr, nullptr, nullptr, nullptr,
     {128, 192, 256}, {128, 192, 256}, {128, 192, 256}},
    {"l bld l", "l bld u", "l bld", "Lower Boulders", nullptr, nullptr, nullptr, nullptr,
     {256, 384, 512}, {256, 384, 512}, {256, 384, 512}},
    {"u bld l", "u bld u", "u bld", "Upper Boulders", nullptr, nullptr, nullptr, nullptr,
     {512, 768, kOpen}, {512, 768, 1024}, {512, 768, 1024}},
};

// A row of the short-code tables: the grain code, the crystal code (NULL: none), up to two other
// spellings, and the range.
struct ShortRow {
    const char* grain;
    const char* crystal;
    const char* other1;
    const char* other2;
    // Assignment range for ShortGrainSizeCode; FindShortRow includes the upper end and excludes
    // the lower one, except in the first row searched.
    double lower;
    double upper;
    double boundLower;    // bounds of ShortGrainSizeBounds
    double boundUpper;
};

// The whole-class systems up to 4 mm; the grain or crystal code by size type.
constexpr ShortRow kShortFine[] = {
    {"cly", "crp", nullptr, nullptr, 0.00098, 0.004, 0.00098, 0.00391},
    {"vf slt", "vf mic", "v f slt", "v f mic", 0.004, 0.008, 0.00391, 0.00781},
    {"f slt", "f mic", nullptr, nullptr, 0.008, 0.016, 0.00781, 0.01563},
    {"m slt", "m mic", nullptr, nullptr, 0.016, 0.032, 0.01563, 0.03125},
    {"c slt", "c mic", nullptr, nullptr, 0.032, 0.0625, 0.03125, 0.0625},
    {"vf", "vf", "v f", nullptr, 0.0625, 0.125, 0.0625, 0.125},
    {"f", "f", nullptr, nullptr, 0.125, 0.25, 0.125, 0.25},
    {"m", "m", nullptr, nullptr, 0.25, 0.5, 0.25, 0.5},
    {"c", "c", nullptr, nullptr, 0.5, 1, 0.5, 1},
    {"vc", "vc", "v c", nullptr, 1, 2, 1, 2},
    {"grnl", "f mg", nullptr, nullptr, 2, 4, 2, 4},
};
// Above 4 mm: crystalline rocks in one class, any other size type in the pebble to boulder rows.
constexpr ShortRow kShortCrystalline = {nullptr, "c mg", nullptr, nullptr, 4, 10000, 4, 10000};
// Searched with an exclusive lower end even in its first row, so exactly 4 stays with grnl in
// kShortFine; sizes above 512 match no row.
constexpr ShortRow kShortCoarse[] = {
    {"f pbl", nullptr, nullptr, nullptr, 4, 8, 4, 8},
    {"m pbl", nullptr, nullptr, nullptr, 8, 16, 8, 16},
    {"c pbl", nullptr, nullptr, nullptr, 16, 32, 16, 32},
    {"vc pbl", nullptr, "v c pbl", nullptr, 32, 64, 32, 64},
    {"cbl", nullptr, nullptr, nullptr, 64, 256, 64, 256},
    {"bldr", nullptr, nullptr, nullptr, 256, 512, 256, 512},
};
// The half-class systems.
constexpr ShortRow kShortHalf[] = {
    {"slt l", "micxl l", nullptr, nullptr, 0.0039, 0.0312, 0.00391, 0.03125},
    {"slt u", "micxl u", nullptr, nullptr, 0.0312, 0.0625, 0.03125, 0.0625},
    {"vf l", "vf l", "v f l", nullptr, 0.0625, 0.0937, 0.0625, 0.09375},
    {"vf u", "vf u", "v f u", nullptr, 0.0937, 0.125, 0.09375, 0.125},
    {"f l", "f l", nullptr, nullptr, 0.125, 0.187, 0.125, 0.1875},
    {"f u", "f u", nullptr, nullptr, 0.187, 0.25, 0.1875, 0.25},
    {"m l", "m l", nullptr, nullptr, 0.25, 0.375, 0.25, 0.375},
    {"m u", "m u", nullptr, nullptr, 0.375, 0.5, 0.375, 0.5},
    {"c l", "c l", nullptr, nullptr, 0.5, 0.75, 0.5, 0.75},
    {"c u", "c u", nullptr, nullptr, 0.75, 1, 0.75, 1},
    {"vc l", "vc l", "v c l", nullptr, 1, 1.5, 1, 1.5},
    {"vc u", "vc u", "v c u", nullptr, 1.5, 2, 1.5, 2},
};

// A half-class name and the bound at which it begins; GrainSizeClassName picks the entry whose
// bound lies just below a size, or the next one.
struct ClassName {
    const char* name;
    double bound;
};
// Two names per class, in rising order of bound, which the interval search in GrainSizeClassName
// relies on; these bounds differ slightly from kClasses and are used only there.
constexpr ClassName kClassNames[40] = {
    {"lower Clay Lower", 0.00098}, {"lower Clay Upper", 0.00147},
    {"upper Clay Lower", 0.00196}, {"upper Clay Upper", 0.00299},
    {"Lower Very Fine Silt", 0.00392}, {"Upper Very Fine Silt", 0.00585},
    {"Lower Fine Silt", 0.00784}, {"Upper Fine Silt", 0.01172},
    {"Lower Medium Silt", 0.01568}, {"Upper Medium Silt", 0.0234375},
    {"Lower Coarse Silt", 0.03136}, {"Upper Coarse Silt", 0.046875},
    {"Very Fine Lower Sand", 0.06272}, {"Very Fine Upper Sand", 0.0937},
    {"Fine Lower Sand", 0.12544}, {"Fine Upper Sand", 0.1875},
    {"Medium Lower Sand", 0.25088}, {"Medium Upper Sand", 0.375},
    {"Coarse Lower Sand", 0.50176}, {"Coarse Upper Sand", 0.75},
    {"Very Coarse Lower Sand", 1.0}, {"Very Coarse Upper Sand", 1.5},
    {"Granules Lower", 2}, {"Granules Upper", 3},
    {"Fine Pebbles Lower", 4}, {"Fine Pebbles Upper", 6},
    {"Medium Pebbles Lower", 8}, {"Medium Pebbles Upper", 12},
    {"Coarse Pebbles Lower", 16}, {"Coarse Pebbles Upper", 24},
    {"Very Coarse Pebbles Lower", 32}, {"Very Coarse Pebbles Upper", 48},
    {"lower Cobbles Lower", 64}, {"lower Cobbles Upper", 96},
    {"upper Cobbles Lower", 128}, {"upper Cobbles Upper", 192},
    {"lower Boulders Lower", 256}, {"lower Boulders Upper", 384},
    {"upper Boulders Lower", 512}, {"upper Boulders Upper", 768},
};

// Returns a lower-case copy; the caller's string is not changed.
CString Lower(CString text)
{
    text.MakeLower();
    return text;
}

// Expects a lower-cased name, as every caller passes.
BOOL IsHalfClassSystem(const CString& lowerSystem)
{
    return lowerSystem == "canstrat" || lowerSystem == "amstrat";
}

// A null code never matches, so rows without crystal codes skip those comparisons.
BOOL Equals(const CString& text, const char* code)
{
    return code && text == code;
}

// Both ends are included, through DblGreaterEqual and DblLessEqual; kOpen accepts any size from
// the lower end up.
BOOL InRange(double size, double lower, double upper)
{
    return DblGreaterEqual(size, lower) && (upper == kOpen || DblLessEqual(size, upper));
}

// The pointer to member picks bounds or exact. A whole or lower-half code gives lower to middle in
// half-class systems and lower to upper otherwise; an upper-half code gives middle to upper. With
// exact, f snd gives 0.125 to 0.1875 under canstrat but 0.125 to 0.25 elsewhere. An unknown code
// leaves both outputs untouched.
template <size_t N>
void BoundsFrom(CString code, const CString& system, double* pMin, double* pMax,
                const double (GrainClass::*table)[N])
{
    code.MakeLower();
    code.Trim();
    const BOOL half = IsHalfClassSystem(Lower(system));
    for (const GrainClass& c : kClasses) {
        const double* b = c.*table;
        if (Equals(code, c.lowerCode) || Equals(code, c.crystalLower) || Equals(code, c.wholeCode) ||
            Equals(code, c.crystalWhole)) {
            *pMin = b[0];
            *pMax = half ? b[1] : b[2];
            return;
        }
        if (Equals(code, c.upperCode) || Equals(code, c.crystalUpper)) {
            *pMin = b[1];
            *pMax = b[2];
            return;
        }
    }
}

// Rows span (lower, upper], the first one [lower, upper] when first is set, so a shared bound goes
// to the finer row: 0.125 in kShortFine gives vf. Null when no row holds the size.
const ShortRow* FindShortRow(const ShortRow* rows, size_t count, double size, BOOL first)
{
    for (size_t i = 0; i < count; ++i) {
        const ShortRow& row = rows[i];
        const BOOL aboveLower = (first && i == 0) ? DblGreaterEqual(size, row.lower) : size > row.lower;
        if (aboveLower && DblLessEqual(size, row.upper))
            return &row;
    }
    return nullptr;
}

// Matches the grain code, the crystal code or either other spelling, case-sensitively; the caller
// lowers the code first.
BOOL ShortRowHas(const ShortRow& row, const CString& code)
{
    return Equals(code, row.grain) || Equals(code, row.crystal) || Equals(code, row.other1) ||
           Equals(code, row.other2);
}

} // namespace

// Exact, case-sensitive match against the grain codes and the long name only; crystal codes and
// unknown text are left as they are. A whole code becomes a half code: f snd with bLowerHalf FALSE
// gives f u snd.
void ConvertGrainSizeCode(CString& text, BOOL bLongName, BOOL bLowerHalf)
{
    for (const GrainClass& c : kClasses) {
        if (text == c.lowerCode || text == c.upperCode || text == c.wholeCode || text == c.longName) {
            text = bLongName ? c.longName : bLowerHalf ? c.lowerCode : c.upperCode;
            return;
        }
    }
}

void ToGrainSizeCode(CString& text, BOOL bLowerHalf)
{
    // Trimmed first because the conversion compares whole strings.
    text.Trim();
    ConvertGrainSizeCode(text, FALSE, bLowerHalf);
}

void ToGrainSizeName(CString& text)
{
    text.Trim();
    ConvertGrainSizeCode(text, TRUE, TRUE);
}

// Half-class systems get half codes, others whole codes; any size type but grain (compared
// lower-cased) takes the crystal codes where the class has them. For 0.2 under canstrat as grain
// the result is f u snd; as crystalline in another system it is f. Below 0.00098 the result is
// empty.
CString GrainSizeCodeFromSize(CString system, CString sizeType, double size)
{
    const BOOL half = IsHalfClassSystem(Lower(system));
    const BOOL grain = Lower(sizeType) == "grain";
    for (const GrainClass& c : kClasses) {
        for (int upper = 0; upper < 2; ++upper) {
            if (!InRange(size, c.range[upper], c.range[upper + 1]))
                continue;
            if (grain || !c.crystalWhole)
                return half ? (upper ? c.upperCode : c.lowerCode) : c.wholeCode;
            return half ? (upper ? c.crystalUpper : c.crystalLower) : c.crystalWhole;
        }
    }
    return CString();
}

// Only grain upper-half codes are converted. The size type is compared as given, so only the exact
// text grain keeps the grain whole code where a crystal code exists: f u snd becomes f for
// crystalline and f snd for grain.
void UpperHalfToWholeCode(CString& code, CString sizeType)
{
    if (code.IsEmpty())
        return;
    for (const GrainClass& c : kClasses) {
        if (code == c.upperCode) {
            code = (sizeType == "grain" || !c.crystalPlain) ? c.wholeCode : c.crystalPlain;
            return;
        }
    }
}

// The third argument is ignored; bounds holds the rounded decimal values and exact the binary
// fractions.
void GrainSizeBounds(CString code, CString system, CString, double* pMin, double* pMax)
{
    BoundsFrom(code, system, pMin, pMax, &GrainClass::bounds);
}

void GrainSizeBoundsExact(CString code, CString system, CString, double* pMin, double* pMax)
{
    BoundsFrom(code, system, pMin, pMax, &GrainClass::exact);
}

// Half-class systems cover 0.0039 to 2 only, and in the half and fine rows any type but grain gets
// the crystal code. Otherwise the fine rows reach 4; above that crystalline gets c mg strictly
// below 10000, and other types the coarse rows up to 512. Size 6 gives c mg as crystalline and f
// pbl as grain.
CString ShortGrainSizeCode(CString system, CString sizeType, double size)
{
    const CString type = Lower(sizeType);
    if (IsHalfClassSystem(Lower(system))) {
        const ShortRow* row = FindShortRow(kShortHalf, std::size(kShortHalf), size, TRUE);
        return row ? CString(type == "grain" ? row->grain : row->crystal) : CString();
    }
    if (const ShortRow* row = FindShortRow(kShortFine, std::size(kShortFine), size, TRUE))
        return type == "grain" ? row->grain : row->crystal;
    if (type == "crystalline")
        return (size > kShortCrystalline.lower && size < kShortCrystalline.upper) ? kShortCrystalline.crystal : "";
    if (const ShortRow* row = FindShortRow(kShortCoarse, std::size(kShortCoarse), size, FALSE))
        return row->grain;
    return CString();
}

void ShortGrainSizeBounds(CString code, CString system, CString, double* pMin, double* pMax)
{
    // Lowered but not trimmed, so surrounding spaces make the lookup fail and leave -1 in both
    // outputs.
    code.MakeLower();
    *pMin = -1;
    *pMax = -1;
    auto search = [&](const ShortRow* rows, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (ShortRowHas(rows[i], code)) {
                *pMin = rows[i].boundLower;
                *pMax = rows[i].boundUpper;
                return true;
            }
        }
        return false;
    };
    // Half-class systems search only their own rows; others try the fine rows, then crystalline,
    // then coarse, and the first match wins: v c pbl gives 32 to 64.
    if (IsHalfClassSystem(Lower(system))) {
        search(kShortHalf, std::size(kShortHalf));
        return;
    }
    if (!search(kShortFine, std::size(kShortFine)) && !search(&kShortCrystalline, 1))
        search(kShortCoarse, std::size(kShortCoarse));
}

// Outside half-class systems the result is the short grain code, and name is left lower-cased but
// otherwise unchanged; the fifth argument is ignored.
CString GrainSizeClassName(CString system, CString& name, double size, BOOL bNextClass, BOOL)
{
    system.MakeLower();
    name.MakeLower();
    if (!IsHalfClassSystem(system))
        return ShortGrainSizeCode(system, "grain", size);

    // The size is written with 5 decimals below 1 and with 2 from 1 up, then read back, so the
    // bound tests use that value.
    CDecimalString rounding;
    rounding.SetDecimals(size < 1 ? 5 : 2);
    rounding.SetValue(size);
    rounding.TrimZeros();
    const double rounded = rounding.GetValue(0);

    CString chosen;
    // At or below the first bound a name is given only when bNextClass asks for the class above.
    if (rounded <= kClassNames[0].bound) {
        if (bNextClass)
            chosen = kClassNames[0].name;
    } else if (rounded > kClassNames[39].bound) {
        chosen = kClassNames[39].name;
    } else {
        // For 0.2, which lies between 0.1875 and 0.25088, the result is Fine Upper Sand, or Medium
        // Lower Sand with bNextClass.
        for (size_t k = 1; k < std::size(kClassNames); ++k) {
            if (rounded > kClassNames[k - 1].bound && rounded <= kClassNames[k].bound) {
                chosen = kClassNames[bNextClass ? k : k - 1].name;
                break;
            }
        }
    }
    // The chosen name, empty when none matched, is written back to name as well as returned.
    name = chosen;
    return chosen;
}

// Always empty; both arguments are ignored.
CString GrainSizeBlankText(CString, CString)
{
    return CString();
}
