// Grain sizes in millimetres and the codes and names of lithology descriptions: twenty size
// classes from clay to boulders, each with a lower and an upper half. The systems "canstrat" and
// "amstrat" write half-class codes ("vf u snd"), every other system whole-class codes ("vf snd").
// The size type "grain" selects the codes of clastic grains, any other the crystal-size codes.
// Sizes are compared with bounds tolerantly (DblGreaterEqual, DblLessEqual) where a range is
// inclusive at an end, plainly where a size must lie "above" a bound.
#pragma once

#include "platform/core/CString.h"

// When the text equals one of the four forms of a class (lower-half, upper-half and whole code,
// long name; exact and case-sensitive), it becomes the long name (bLongName), else the lower-half
// code (bLowerHalf) or the upper-half code. Other texts stay.
void ConvertGrainSizeCode(CString& text, BOOL bLongName, BOOL bLowerHalf);
// Trims the text at both ends, then ConvertGrainSizeCode(text, FALSE, bLowerHalf).
void ToGrainSizeCode(CString& text, BOOL bLowerHalf);
// Trims the text at both ends, then ConvertGrainSizeCode(text, TRUE, TRUE).
void ToGrainSizeName(CString& text);

// The code of the first half-class whose range holds the size (both ends inclusive, so a size on
// a bound goes to the lower half); empty below 0.00098. System and size type are taken without
// regard to case. Classes 14 to 20 have grain codes only, whatever the size type.
CString GrainSizeCodeFromSize(CString system, CString sizeType, double size);
// An upper-half grain code (exact, case-sensitive) becomes its class's whole code: the grain code
// when the size type is exactly "grain", else the class's crystal whole code (classes 1 to 13).
void UpperHalfToWholeCode(CString& code, CString sizeType);
// The range of a code (lower-cased and trimmed), with decimal or exact (binary) bounds: a whole or
// lower-half code gives the whole class, or its lower half in half-class mode; an upper-half code
// gives the upper half. A code that matches nothing leaves both outputs as they were. The third
// text is not read.
void GrainSizeBounds(CString code, CString system, CString ignored, double* pMin, double* pMax);
void GrainSizeBoundsExact(CString code, CString system, CString ignored, double* pMin, double* pMax);

// The short code of the size in the system's short-code table; empty when no row holds it. The
// first row takes both ends tolerantly, later rows a size above their lower bound.
CString ShortGrainSizeCode(CString system, CString sizeType, double size);
// The bounds of a short code or one of its other spellings ("v f" for "vf"); -1 and -1 when the
// code is unknown. The third text is not read.
void ShortGrainSizeBounds(CString code, CString system, CString ignored, double* pMin, double* pMax);

// The long half-class name of a size in the half-class systems: the size is rounded (5 decimals
// below 1 mm, else 2) and placed between the name table's bounds; bNextClass picks the class
// above the bound the size passed. Other systems give ShortGrainSizeCode(system, "grain", size).
// `name` is lower-cased and, in the half-class systems, receives the result. The fifth argument
// does not change the result.
CString GrainSizeClassName(CString system, CString& name, double size, BOOL bNextClass, BOOL unused);
// Always the empty text.
CString GrainSizeBlankText(CString, CString);
