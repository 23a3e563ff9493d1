// The repair of colour codes in files written before version 3.3, which used older codes. It is
// one rule with four variants, one per kind of record that carries a colour:
//
//   RockColour         COLOR of a rock colour: for rock code "sh" (any case) a colour containing
//                      "m cold", "vcol", "cold" or "gn" becomes "grn", and then exactly "gy"
//                      becomes "m gy"; after that, for rock code "clyst" (any case) a colour
//                      containing "vcol", "brn" or "gn" becomes "cold".
//   DetailedLithology  COLOR of a detailed lithology: for rock code "sh" (any case) a colour
//                      containing "m cold", "vcol" or "cold" becomes "grn".
//   SampleDescription  COLOR of a sample description: a colour containing "m cold", "vcol" or
//                      "cold" becomes "grn", whatever the rock.
//   ObjectType         OBJ_TYPE of the lithology categories: in a value containing "sh", the four
//                      characters of the first "cold" become "grn" ("sh m cold" -> "sh m grn");
//                      without "cold", those of the first "vcol" ("sh vcol" -> "sh grn"). The rest
//                      of the value is kept.
//
// "Containing" is a case-sensitive search; the first three variants replace the whole value.
#pragma once

#include "platform/core/CString.h"

class CExtRecordset;

enum class LegacyColourVariant { RockColour, DetailedLithology, SampleDescription, ObjectType };

// TRUE when the set reads a file whose colour codes are the older ones (a version before 3.3).
bool HasLegacyColours(const CExtRecordset& set);

// Rewrites `value` by the variant's rule, whatever the file version. `rockType` is the record's
// rock code (not used by SampleDescription and ObjectType).
void RewriteLegacyColour(LegacyColourVariant variant, const CString& rockType, CString& value);

// The repair as a record reader applies it after reading a record: the rewrite, for files with
// the older colour codes only.
void RepairLegacyColour(const CExtRecordset& set, LegacyColourVariant variant, const CString& rockType,
                        CString& value);
