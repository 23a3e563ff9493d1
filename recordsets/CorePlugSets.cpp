/*
 * Binds four well-core tables to recordsets that share one shape: the constructor calls
 * InitColumns, GetDefaultSQL names the table, DoFieldExchange lists the columns with their
 * decimals, Serialize hands the archive to SerializeRecord, and BuildKeyFilter writes
 * m_strKeyFilter from the row's key fields. Only the plug-data set adds output: FormatRecordLine
 * turns its current row into one fixed-width line, running every piece through FormatField.
 * FormatField and PadField both end in PlaceInField, which pads or cuts a value to an exact width;
 * FormatField first gives numbers two decimals.
 */
#include "recordsets/CorePlugSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <initializer_list>

// ---------------------------------------------------------------------------------------------
// CCorePlugGroupSet

IMPLEMENT_DYNAMIC(CCorePlugGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCorePlugGroupSet)

CCorePlugGroupSet::CCorePlugGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    // InitColumns runs inside the constructor, so it has already run before any caller can open,
    // filter or serialize the set.
    InitColumns();
}

CString CCorePlugGroupSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCorePlugGroupSet::GetDefaultSQL()
{
    return "ZQ_CORE_PLUG_DATA_GROUP";
}

void CCorePlugGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    // UWI and GROUP_ID are the columns BuildKeyFilter reads; REMARKS takes no part in the key.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "REMARKS", m_REMARKS);
}

void CCorePlugGroupSet::Serialize(CArchive& ar)
{
    // Reading and writing alike are handed to SerializeRecord.
    SerializeRecord(ar);
}

void CCorePlugGroupSet::BuildKeyFilter()
{
    // The well is always named, even when m_UWI is empty. GROUP_ID is appended only when it is
    // set, so UWI "W1" with an empty group matches every group of that well.
    m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI);
    if (!m_GROUP_ID.IsEmpty())
        m_strKeyFilter += CKeyFilter().Text(" AND GROUP_ID = ", m_GROUP_ID).GetText();
}

// ---------------------------------------------------------------------------------------------
// CCorePlugDataSet

IMPLEMENT_DYNAMIC(CCorePlugDataSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCorePlugDataSet)

CCorePlugDataSet::CCorePlugDataSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCorePlugDataSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCorePlugDataSet::GetDefaultSQL()
{
    return "ZQ_CORE_PLUG_DATA";
}

void CCorePlugDataSet::DoFieldExchange(CFieldExchange* pFX)
{
    // The 10th to 12th columns bound here (SOLIDS, FLUIDS, TOTAL) are the ones GetRecordOrder
    // lists in reverse. The number after each decimal column is its count of decimals: 4 for the
    // fractions, 2 for depths and permeabilities.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "SAMPLE_NO", m_SAMPLE_NO);
    RFX_ExtDecimal(pFX, "REP_LENGTH", m_REP_LENGTH, 2);
    RFX_ExtDecimal(pFX, "ACTUAL_LENGTH", m_ACTUAL_LENGTH, 2);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_OIL", m_ST_BLK_MASS_FRC_OIL, 4);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_WTR", m_ST_BLK_MASS_FRC_WTR, 4);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_SOLIDS", m_ST_BLK_MASS_FRC_SOLIDS, 4);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_FLUIDS", m_ST_BLK_MASS_FRC_FLUIDS, 4);
    RFX_ExtDecimal(pFX, "ST_BLK_MASS_FRC_TOTAL", m_ST_BLK_MASS_FRC_TOTAL, 4);
    RFX_ExtDecimal(pFX, "ST_GRAIN_MASS_FRC_OIL", m_ST_GRAIN_MASS_FRC_OIL, 4);
    RFX_ExtDecimal(pFX, "ST_GRAIN_MASS_FRC_WTR", m_ST_GRAIN_MASS_FRC_WTR, 4);
    RFX_ExtText(pFX, "SAMPLE_CODE", m_SAMPLE_CODE);
    RFX_ExtDecimal(pFX, "ST_PORE_VOL_OIL", m_ST_PORE_VOL_OIL, 4);
    RFX_ExtDecimal(pFX, "ST_PORE_VOL_WTR", m_ST_PORE_VOL_WTR, 4);
    RFX_ExtDecimal(pFX, "ST_FRC_PORE_VOL_OIL", m_ST_FRC_PORE_VOL_OIL, 4);
    RFX_ExtDecimal(pFX, "ST_FRC_PORE_VOL_WTR", m_ST_FRC_PORE_VOL_WTR, 4);
    RFX_ExtDecimal(pFX, "GAS_PERM_KAIR", m_GAS_PERM_KAIR, 2);
    RFX_ExtDecimal(pFX, "GAS_PERM_KMAX", m_GAS_PERM_KMAX, 2);
    RFX_ExtDecimal(pFX, "GAS_PERM_K90", m_GAS_PERM_K90, 2);
    RFX_ExtDecimal(pFX, "GAS_PERM_KV", m_GAS_PERM_KV, 2);
    RFX_ExtDecimal(pFX, "DEN_GRAIN", m_DEN_GRAIN, 2);
    RFX_ExtDecimal(pFX, "DEN_BULK", m_DEN_BULK, 2);
    RFX_ExtDecimal(pFX, "POR_MEAS", m_POR_MEAS, 4);
    RFX_ExtDecimal(pFX, "POR_CALC", m_POR_CALC, 4);
    RFX_ExtDecimal(pFX, "POR_HE", m_POR_HE, 4);
    RFX_ExtText(pFX, "REMARKS", m_REMARKS);
}

void CCorePlugDataSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCorePlugDataSet::BuildKeyFilter()
{
    // Clearing first means a row without a well leaves no filter at all. With a well, GROUP_ID is
    // named even when empty, unlike CCorePlugGroupSet, which drops an empty group.
    m_strKeyFilter.Empty();
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND GROUP_ID = ", m_GROUP_ID);
}

void CCorePlugDataSet::ScalePercent(double& value) const
{
    // Example: 0.25 becomes 25 in mode 1, and 25 becomes 0.25 in mode 2; mode 0, the default, and
    // any other value pass it through unchanged.
    if (m_nPercentMode == 1)
        value *= 100;
    else if (m_nPercentMode == 2)
        value /= 100;
}

CString CCorePlugDataSet::FormatRecordLine()
{
    // A closed set returns an empty line rather than reading the bound fields.
    if (!IsOpen())
        return CString();
    // Rounds half away from zero at the given decimals: rounded(2.3456, 2) scales by 100 to
    // 234.56, rounds to 235 and divides back to 2.35.
    auto rounded = [](double value, int decimals) {
        const double scale = std::pow(10.0, decimals);
        return std::round(value * scale) / scale;
    };
    // A bulk mass fraction: scaled, rounded, and the missing mark when 0 or less.
    auto fraction = [&](const CDecimalString& column, int decimals) {
        // The value is rounded to 8 decimals before scaling and to the column's decimals after it.
        // For example, 0.1234567 in mode 1 becomes 0.12345670, then 12.34567, then 12.35 with 2
        // decimals. A NULL column reads as the 0 passed to GetValue.
        double value = rounded(column.GetValue(0), 8);
        ScalePercent(value);
        value = rounded(value, decimals);
        // The test runs on the rounded value, so a fraction of 0.004 with 2 decimals, which is
        // 0.00 after rounding, also gets the missing mark. Only the oil column uses 3 decimals and
        // so gets -99.999.
        if (value <= 0)
            value = decimals == 3 ? -99.999 : -99.99;
        CString text;
        // "%.*f" writes exactly `decimals` digits, so FormatField's own decimal step adds nothing
        // to these texts.
        text.Format("%.*f", decimals, value);
        return text;
    };
    struct Piece {
        CString text;
        int width;
        int alignment;
    };
    // Seven fields of 11 and two of 10 make 97 characters, and "SGS" brings the line to 100. The
    // fractions run OIL, WTR, SOLIDS, TOTAL, FLUIDS, which is not the column order. The depths and
    // length go in as their text, so FormatField gives them two decimals (1234.5 becomes "
    // 1234.50"), while the sample number is left-aligned and cut at 10.
    Piece pieces[] = {
        {m_TOP_DEPTH.m_strText, 11, 2},
        {m_BASE_DEPTH.m_strText, 11, 2},
        {m_REP_LENGTH.m_strText, 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_OIL, 3), 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_WTR, 2), 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_SOLIDS, 2), 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_TOTAL, 2), 11, 2},
        {fraction(m_ST_BLK_MASS_FRC_FLUIDS, 2), 10, 2},
        {m_SAMPLE_NO, 10, 1},
    };
    CString line;
    // Taken by reference because FormatField rewrites piece.text in place before it is appended.
    for (Piece& piece : pieces) {
        FormatField(piece.text, piece.width, piece.alignment);
        line += piece.text;
    }
    // The trailing "SGS" is appended as it is, outside any field.
    return line + "SGS";
}

// ---------------------------------------------------------------------------------------------
// CSideWallCoreRunSet

IMPLEMENT_DYNAMIC(CSideWallCoreRunSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSideWallCoreRunSet)

CSideWallCoreRunSet::CSideWallCoreRunSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSideWallCoreRunSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSideWallCoreRunSet::GetDefaultSQL()
{
    return "ZQ_SIDEWALL_CORE_RUN";
}

void CSideWallCoreRunSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "5.1.1");   // older files carry no fields
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "RUN_NO", m_RUN_NO, 0);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDate(pFX, "TEST_DATE", m_TEST_DATE);
    RFX_ExtText(pFX, "GEOLOGIST", m_GEOLOGIST);
    RFX_ExtText(pFX, "SERVICE_COMPANY", m_SERVICE_COMPANY);
    RFX_ExtText(pFX, "TOOL_TYPE", m_TOOL_TYPE);
    RFX_ExtDecimal(pFX, "CORES_REQUESTED", m_CORES_REQUESTED, 0);
    RFX_ExtDecimal(pFX, "CORES_OBTAINED", m_CORES_OBTAINED, 0);
    RFX_ExtDecimal(pFX, "CORES_LOST", m_CORES_LOST, 0);
    RFX_ExtText(pFX, "DISPLAY", m_DISPLAY);
}

void CSideWallCoreRunSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CSideWallCoreRunSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // The filter is built only when the run number has text; the well is then named even if it is
    // empty.
    if (!m_RUN_NO.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Number(" AND RUN_NO = ", m_RUN_NO);
}

// ---------------------------------------------------------------------------------------------
// CSideWallCoreSet

IMPLEMENT_DYNAMIC(CSideWallCoreSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSideWallCoreSet)

CSideWallCoreSet::CSideWallCoreSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSideWallCoreSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSideWallCoreSet::GetDefaultSQL()
{
    return "ZQ_SIDEWALL_CORE";
}

void CSideWallCoreSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "5.1.1");   // older files carry no fields
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "RUN_NO", m_RUN_NO, 0);
    RFX_ExtDecimal(pFX, "CORE_NO", m_CORE_NO, 0);
    RFX_ExtDecimal(pFX, "TV_DEPTH", m_TV_DEPTH, 2);
    RFX_ExtDecimal(pFX, "MEASURED_DEPTH", m_MEASURED_DEPTH, 2);
    RFX_ExtDecimal(pFX, "RECOVERED", m_RECOVERED, 2);
    RFX_ExtText(pFX, "ROCK_TYPE", m_ROCK_TYPE);
    RFX_ExtText(pFX, "ROCK_TYPE_LONG", m_ROCK_TYPE_LONG);
    RFX_ExtText(pFX, "REMARK_LONG", m_REMARK_LONG, 40000);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
    RFX_ExtText(pFX, "FLUOR", m_FLUOR);
    RFX_ExtText(pFX, "STAIN", m_STAIN);
    RFX_ExtText(pFX, "DISPLAY", m_DISPLAY);
    RFX_ExtText(pFX, "LOST", m_LOST);
}

void CSideWallCoreSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CSideWallCoreSet::BuildKeyFilter()
{
    // Unlike the other sets here, this filter is never empty. It always names the well and adds
    // RUN_NO and CORE_NO each only when its text is set, so run "2" with no core number matches
    // every core of that run.
    CKeyFilter filter;
    filter.Text("UWI = ", m_UWI);
    if (!m_RUN_NO.m_strText.IsEmpty())
        filter.Number(" AND RUN_NO = ", m_RUN_NO);
    if (!m_CORE_NO.m_strText.IsEmpty())
        filter.Number(" AND CORE_NO = ", m_CORE_NO);
    m_strKeyFilter = filter;
}

// ---------------------------------------------------------------------------------------------
// Fixed-width fields

namespace {

// Any alignment other than 1 or 2, or a negative width, leaves the text untouched; a width of 0
// turns it into an empty string.
void PlaceInField(CString& text, int width, int alignment)
{
    if ((alignment != 1 && alignment != 2) || width < 0)
        return;
    std::string field(static_cast<size_t>(width), ' ');
    const std::string value = text.str();
    if (alignment == 1) {
        // Left alignment copies at most `width` leading characters: "ABCDEFGHIJKL" in 10 becomes
        // "ABCDEFGHIJ", and "AB" becomes "AB" followed by 8 spaces.
        field.replace(0, std::min(field.size(), value.size()), value, 0, std::min(field.size(), value.size()));
    } else {
        // Right alignment keeps the last n characters at the field's end. "1234.50" in 11 gets 4
        // leading spaces, while "123456789012.00" (15 characters) loses its first 4 and becomes
        // "56789012.00".
        const size_t n = std::min(field.size(), value.size());
        field.replace(field.size() - n, n, value, value.size() - n, n);
    }
    text = field.c_str();
}

} // namespace

void FormatField(CString& text, int width, int alignment)
{
    // Only numbers (alignment 2) get decimals. "12" has no point and gains ".00". "12.5" has its
    // point at index 2, past 4 - 3 = 1, so it gains one "0". "12." has its point at 2, past 0, so
    // it becomes "12.0".
    if (alignment == 2) {
        if (text.Find('.') < 0)
            text += ".00";
        if (text.ReverseFind('.') > text.GetLength() - 3)
            text += "0";
    }
    PlaceInField(text, width, alignment);
}

void PadField(CString& text, int width, int alignment)
{
    // Same placing as FormatField with the decimal step left out, so "12" right-aligned in 5 is "
    // 12", not "12.00".
    PlaceInField(text, width, alignment);
}
