/*
 * Applies the pre-3.3 colour rules listed in LegacyColour.h. HasLegacyColours decides from the
 * set's file version, RewriteLegacyColour changes the value in place, and RepairLegacyColour joins
 * the two.
 */
#include "recordsets/LegacyColour.h"

#include "db/ExtRecordset.h"

#include <initializer_list>

namespace {

bool ContainsAny(const CString& value, std::initializer_list<const char*> codes)
{
    for (const char* code : codes)
        if (value.Find(code) >= 0)
            return true;
    return false;
}

// Replaces the four characters at `at` by "grn".
void GreenAt(CString& value, int at)
{
    // The value must hold four characters from `at`; the only caller passes the index of a found
    // four-letter code.
    value = value.Left(at) + "grn" + value.Mid(at + 4);
}

} // namespace

bool HasLegacyColours(const CExtRecordset& set)
{
    return set.CompareVersion("3.3", "<") != FALSE;
}

void RewriteLegacyColour(LegacyColourVariant variant, const CString& rockType, CString& value)
{
    const bool shale = rockType.CompareNoCase("sh") == 0;
    switch (variant) {
    case LegacyColourVariant::RockColour:
        if (shale) {
            if (ContainsAny(value, {"m cold", "vcol", "cold", "gn"}))
                value = "grn";
            // Tested after the first rewrite, but "gy" holds none of those codes, so only an
            // untouched "gy" gets here.
            if (value == "gy")
                value = "m gy";
        }
        // A rock code cannot equal both "sh" and "clyst", so at most one of these rewrites
        // applies.
        if (rockType.CompareNoCase("clyst") == 0 && ContainsAny(value, {"vcol", "brn", "gn"}))
            value = "cold";
        break;
    case LegacyColourVariant::DetailedLithology:
        if (shale && ContainsAny(value, {"m cold", "vcol", "cold"}))
            value = "grn";
        break;
    case LegacyColourVariant::SampleDescription:
        if (ContainsAny(value, {"m cold", "vcol", "cold"}))
            value = "grn";
        break;
    case LegacyColourVariant::ObjectType:
        if (value.Find("sh") >= 0) {
            // "m cold" is found through its "cold".
            const int cold = value.Find("cold");
            // "cold" is taken even when a "vcol" comes first: in "sh vcold", "cold" is found at 4,
            // so the value becomes "sh vgrn".
            const int at = cold >= 0 ? cold : value.Find("vcol");
            if (at >= 0)
                GreenAt(value, at);
        }
        break;
    }
}

void RepairLegacyColour(const CExtRecordset& set, LegacyColourVariant variant, const CString& rockType,
                        CString& value)
{
    if (HasLegacyColours(set))
        RewriteLegacyColour(variant, rockType, value);
}
