/*
 * Implements the display record sets. Colour and layer types take new IDs from a named ZQ_SEQUENCE
 * row through TakeNextSequenceValue and share TypeKeyFilter; they differ only in the sequence
 * name. The rich-font set copies its columns to and from a CHARFORMAT2. The graphics set reads
 * export records of several layouts, chosen by CompareVersion. On import it rejects a record when
 * a row with the same UWI, GROUP_ID and TOP_DEPTH is found. It asks m_importedKeys first, so it
 * can skip the query where no such row can exist.
 */
#include "recordsets/DisplaySets.h"

#include "recordsets/Catalog.h"
#include "recordsets/ImportedKeys.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/SystemSets.h"

#include "db/ArchiveFields.h"
#include "db/ShowMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Gives `id` the next value of the named sequence of ZQ_SEQUENCE and advances the sequence by
// one. A database error is shown and raised again.
BOOL TakeNextSequenceValue(CDatabase* database, const char* name, CDecimalString& id)
{
    try {
        // Both sets must open before anything is read. The setup set's fields are not read here.
        CSystemSetupSet setup(database);
        CSequenceSet sequence(database);
        sequence.m_strFilter = CKeyFilter().Text("NAME = ", name);
        if (!setup.Open(CRecordset::snapshot))
            return FALSE;
        if (!sequence.Open(CRecordset::snapshot))
            return FALSE;
        // The record takes the value before the increment: with NEXT_VALUE 41 the new ID is 41 and
        // the row is left at 42.
        id = sequence.m_NEXT_VALUE;
        sequence.Edit();
        sequence.m_NEXT_VALUE.SetValue(sequence.m_NEXT_VALUE.GetValue(0) + 1);
        sequence.Update();
        return TRUE;
    } catch (CDBException& e) {
        ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
        // Rethrown after the message, so the caller sees the failure as an exception as well.
        throw;
    }
}

// "ID = '<ID>'" (the number quoted) for the colour and layer types; empty without an ID.
CString TypeKeyFilter(const CDecimalString& id)
{
    // The ID's stored text is used as it stands, so an ID written "7" gives "ID = '7'".
    return id.m_strText.IsEmpty() ? CString() : CString(CKeyFilter().Text("ID = ", id.m_strText));
}

} // namespace

// CColorTypeSet

IMPLEMENT_DYNAMIC(CColorTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CColorTypeSet)

CColorTypeSet::CColorTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CColorTypeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CColorTypeSet::GetDefaultSQL() { return "ZQ_COLOR_TYPE"; }

void CColorTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "NAME", m_NAME);
    RFX_ExtDecimal(pFX, "RED", m_RED, 0);
    RFX_ExtDecimal(pFX, "GREEN", m_GREEN, 0);
    RFX_ExtDecimal(pFX, "BLUE", m_BLUE, 0);
}

void CColorTypeSet::BuildKeyFilter()
{
    m_strKeyFilter = TypeKeyFilter(m_ID);
}

BOOL CColorTypeSet::AssignNextID()
{
    // Each new colour type consumes one value of the COLOR sequence, even if the insert later
    // fails.
    return TakeNextSequenceValue(m_pDatabase, "COLOR", m_ID);
}

// CLayerTypeSet

IMPLEMENT_DYNAMIC(CLayerTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLayerTypeSet)

CLayerTypeSet::CLayerTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLayerTypeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLayerTypeSet::GetDefaultSQL() { return "ZQ_LAYER_TYPE"; }

void CLayerTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "NAME", m_NAME);
}

void CLayerTypeSet::BuildKeyFilter()
{
    m_strKeyFilter = TypeKeyFilter(m_ID);
}

BOOL CLayerTypeSet::AssignNextID()
{
    // Layer types draw on their own sequence, so their IDs advance independently of colour IDs.
    return TakeNextSequenceValue(m_pDatabase, "DOC LAYER TYPE", m_ID);
}

// CRichFontSet

IMPLEMENT_DYNAMIC(CRichFontSet, CExtRecordset)
REGISTER_TABLE_CLASS(CRichFontSet)

CRichFontSet::CRichFontSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CRichFontSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CRichFontSet::GetDefaultSQL() { return "ZQ_RCH_FONTS"; }

void CRichFontSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "9.0.0.7", CAbsent::Keep());
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
    RFX_ExtDecimal(pFX, "CB_SIZE", m_CB_SIZE, 0);
    RFX_ExtDecimal(pFX, "MASK", m_MASK, 0);
    RFX_ExtDecimal(pFX, "EFFECTS", m_EFFECTS, 0);
    RFX_ExtDecimal(pFX, "HEIGHT", m_HEIGHT, 0);
    RFX_ExtDecimal(pFX, "OFFSET", m_OFFSET, 0);
    RFX_ExtDecimal(pFX, "TXT_CLR", m_TXT_CLR, 0);
    RFX_ExtDecimal(pFX, "CHAR_SET", m_CHAR_SET, 0);
    RFX_ExtDecimal(pFX, "PITCH", m_PITCH, 0);
    RFX_ExtText(pFX, "FAMILY", m_FAMILY);
    RFX_ExtDecimal(pFX, "WEIGHT", m_WEIGHT, 0);
    RFX_ExtDecimal(pFX, "SPACING", m_SPACING, 0);
    RFX_ExtDecimal(pFX, "BK_CLR", m_BK_CLR, 0);
    RFX_ExtDecimal(pFX, "LCID", m_LCID, 0);
    RFX_ExtDecimal(pFX, "STYLE", m_STYLE, 0);
    RFX_ExtDecimal(pFX, "KERN", m_KERN, 0);
    RFX_ExtDecimal(pFX, "UNDERLINE", m_UNDERLINE, 0);
    RFX_ExtDecimal(pFX, "ANIM", m_ANIM, 0);
    RFX_ExtDecimal(pFX, "AUTH", m_AUTH, 0);
    RFX_ExtDecimal(pFX, "NUM1", m_NUM1, 0);
    RFX_ExtDecimal(pFX, "NUM2", m_NUM2, 0);
    RFX_ExtDecimal(pFX, "NUM3", m_NUM3, 0);
    RFX_ExtDecimal(pFX, "NUM4", m_NUM4, 0);
    RFX_ExtText(pFX, "TXT1", m_TXT1);
    RFX_ExtText(pFX, "TXT2", m_TXT2);
    RFX_ExtText(pFX, "TXT3", m_TXT3);
    RFX_ExtText(pFX, "TXT4", m_TXT4);
}

void CRichFontSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

// A filter is built only when UWI is set. TYPE narrows it only when present, so UWI "W1" with an
// empty TYPE matches every font row of that well.
void CRichFontSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (m_UWI.IsEmpty())
        return;
    CKeyFilter filter;
    filter.Text("UWI = ", m_UWI);
    if (!m_TYPE.IsEmpty())
        filter.Text(" AND TYPE = ", m_TYPE);
    m_strKeyFilter = filter;
}

namespace {

// A column's value as an integer, truncated toward zero (an empty column counts as 0).
int64_t Whole(const CDecimalString& column)
{
    // Truncation goes toward zero: 12.9 gives 12 and -3.7 gives -3.
    return static_cast<int64_t>(std::trunc(column.GetValue(0)));
}

} // namespace

// Each column is truncated, then narrowed by static_cast. A value too large for an unsigned target
// wraps, so 300 stored in CHAR_SET gives bCharSet 44.
BOOL CRichFontSet::GetCharFormat(CHARFORMAT2* format)
{
    format->cbSize = static_cast<UINT>(Whole(m_CB_SIZE));
    format->dwMask = static_cast<DWORD>(Whole(m_MASK));
    format->dwEffects = static_cast<DWORD>(Whole(m_EFFECTS));
    format->yHeight = static_cast<int32_t>(Whole(m_HEIGHT));
    format->yOffset = static_cast<int32_t>(Whole(m_OFFSET));
    format->crTextColor = static_cast<DWORD>(Whole(m_TXT_CLR));
    format->bCharSet = static_cast<BYTE>(Whole(m_CHAR_SET));
    format->bPitchAndFamily = static_cast<BYTE>(Whole(m_PITCH));
    // The array is zeroed and at most its size minus one byte is copied. The face name therefore
    // always ends in a terminator, and a longer FAMILY is cut off.
    std::memset(format->szFaceName, 0, sizeof format->szFaceName);
    std::memcpy(format->szFaceName, m_FAMILY.GetString(),
                std::min<size_t>(static_cast<size_t>(m_FAMILY.GetLength()), sizeof format->szFaceName - 1));
    format->wWeight = static_cast<WORD>(Whole(m_WEIGHT));
    format->sSpacing = static_cast<SHORT>(Whole(m_SPACING));
    format->crBackColor = static_cast<DWORD>(Whole(m_BK_CLR));
    format->lcid = static_cast<LCID>(Whole(m_LCID));
    // No column backs this field, so it is always cleared.
    format->dwReserved = 0;
    format->sStyle = static_cast<SHORT>(Whole(m_STYLE));
    format->wKerning = static_cast<WORD>(Whole(m_KERN));
    format->bUnderlineType = static_cast<BYTE>(Whole(m_UNDERLINE));
    format->bAnimation = static_cast<BYTE>(Whole(m_ANIM));
    format->bRevAuthor = static_cast<BYTE>(Whole(m_AUTH));
    // Always TRUE; no value is rejected.
    return TRUE;
}

// Reverse of GetCharFormat. dwReserved is not stored, and every other field goes to its column as
// a number.
BOOL CRichFontSet::SetCharFormat(const CHARFORMAT2* format)
{
    m_CB_SIZE.SetValue(format->cbSize);
    m_MASK.SetValue(format->dwMask);
    m_EFFECTS.SetValue(format->dwEffects);
    m_HEIGHT.SetValue(format->yHeight);
    m_OFFSET.SetValue(format->yOffset);
    m_TXT_CLR.SetValue(format->crTextColor);
    m_CHAR_SET.SetValue(format->bCharSet);
    m_PITCH.SetValue(format->bPitchAndFamily);
    // strnlen stops at the array's end, so a face name without a terminator is still bounded.
    m_FAMILY = CString(format->szFaceName, static_cast<int>(strnlen(format->szFaceName, sizeof format->szFaceName)));
    m_WEIGHT.SetValue(format->wWeight);
    m_SPACING.SetValue(format->sSpacing);
    m_BK_CLR.SetValue(format->crBackColor);
    m_LCID.SetValue(format->lcid);
    m_STYLE.SetValue(format->sStyle);
    m_KERN.SetValue(format->wKerning);
    m_UNDERLINE.SetValue(format->bUnderlineType);
    m_ANIM.SetValue(format->bAnimation);
    m_AUTH.SetValue(format->bRevAuthor);
    return TRUE;
}

// CGraphicsSet

namespace {

// A depth written as a plain decimal number ("-12", "4604.846", ".5"), as a number; NaN for any
// other text, whose comparison is left to the database.
double PlainDepth(const CString& text)
{
    // Accepts an optional sign, digits and at most one point. "+12.5" gives 12.5. "1e3", "1.2.3",
    // "." and "" each give NaN.
    const char* c = text.GetString();
    const char* start = c;
    if (*c == '+' || *c == '-')
        ++c;
    int digits = 0;
    bool point = false;
    for (; *c != '\0'; ++c) {
        if (*c >= '0' && *c <= '9')
            ++digits;
        else if (*c == '.' && !point)
            point = true;
        else
            return std::nan("");
    }
    // strtod starts from the sign, so "-12" yields -12. At least one digit is required, which is
    // why "-." yields NaN.
    return digits == 0 ? std::nan("") : std::strtod(start, nullptr);
}

} // namespace

IMPLEMENT_DYNAMIC(CGraphicsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CGraphicsSet)

CGraphicsSet::CGraphicsSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CGraphicsSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CGraphicsSet::GetDefaultSQL() { return "ZQ_GRAPHICS"; }

void CGraphicsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SCALE", m_SCALE, 0);
    RFX_ExtDecimal(pFX, "ALIGNMENT", m_ALIGNMENT, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "LOCK_ASPECT", m_LOCK_ASPECT, 0);
    RFX_ExtDecimal(pFX, "LOCK_BOTTOM", m_LOCK_BOTTOM, 0);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    RFX_ExtDecimal(pFX, "GRAPHICS_POSX", m_GRAPHICS_POSX, 4);
    // Counting rows (m_bFetchLongBinary FALSE) does not fetch the picture.
    if (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary)
        RFX_ExtLongBinaryMax(pFX, "GRAPHIC", m_GRAPHIC);
}

// Storing uses the generic record. Reading is done field by field because the archive's layout
// depends on its version.
void CGraphicsSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeRecord(ar);
        return;
    }
    if (!CompareVersion("5.0", ">=")) {
        // No fields; the picture is left as it is.
        m_UWI.Empty();
        m_GROUP_ID = "0";
        for (CDecimalString* value : {&m_TOP_DEPTH, &m_SCALE, &m_ALIGNMENT, &m_BASE_DEPTH, &m_LOCK_ASPECT, &m_LOCK_BOTTOM})
            value->m_strText.Empty();
        m_REMARK.Empty();
        m_GRAPHICS_POSX.SetValue(0);
        return;
    }
    // Layout 5.0 differs from later layouts in what follows UWI, so it is remembered before
    // reading.
    const BOOL layout50 = CompareVersion("5.0", "=");
    if (!layout50 && !CompareVersion("5.0", ">"))
        return;
    ArchiveReadText(ar, m_UWI);
    // In the 5.0 layout, three texts after UWI are read and discarded, and every graphic lands in
    // group "0".
    if (layout50) {
        CString unused;
        for (int i = 0; i < 3; ++i)
            ArchiveReadText(ar, unused);
        m_GROUP_ID = "0";
    } else {
        ArchiveReadText(ar, m_GROUP_ID);
    }
    // The archive order is the six numbers, then the picture, then REMARK. This differs from the
    // binding order, where REMARK precedes the position and picture.
    for (CDecimalString* value : {&m_TOP_DEPTH, &m_SCALE, &m_ALIGNMENT, &m_BASE_DEPTH, &m_LOCK_ASPECT, &m_LOCK_BOTTOM})
        ArchiveReadText(ar, value->m_strText);
    ArchiveReadLongBinary(ar, m_GRAPHIC);
    ArchiveReadText(ar, m_REMARK);
    // The picture is written by the next Update: NULL when it carries nothing.
    SetNull(&m_GRAPHIC, m_GRAPHIC.m_hData == nullptr || m_GRAPHIC.m_dwDataLength == 0);
    SetFieldDirty(&m_GRAPHIC, TRUE);
    // Older archives carry no position, so GRAPHICS_POSX keeps whatever it held before this read.
    if (!layout50 && CompareVersion("10.0.0.14", ">="))
        ArchiveReadText(ar, m_GRAPHICS_POSX.m_strText);
}

// A filter is built only when UWI is set. GROUP_ID is always appended, whether or not it is empty.
void CGraphicsSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND GROUP_ID = ", m_GROUP_ID);
}

// TRUE lets the record be stored. FALSE means a row with the same UWI, GROUP_ID and TOP_DEPTH
// already exists.
BOOL CGraphicsSet::AcceptImportedRecord()
{
    // Without a top depth there is no twin to look for.
    if (m_TOP_DEPTH.m_strText.IsEmpty())
        return TRUE;
    // No query where the table certainly holds no twin (CImportedKeys): it held no graphic of the
    // well when the section first met it, and no record met since has the same well, group and,
    // near enough, top depth.
    if (m_importedKeys.AddNew(CImportedKeys::LooseKey({&m_UWI, &m_GROUP_ID}), PlainDepth(m_TOP_DEPTH.m_strText)) &&
        m_importedKeys.WellStartedEmpty(m_UWI, [this] {
            // Opens the well's graphics without their pictures and reports whether any row exists.
            // CImportedKeys decides whether this query runs.
            CGraphicsSet well(m_pDatabase);
            well.m_strFilter = CKeyFilter().Text("UWI = ", m_UWI);
            // With this flag FALSE, DoFieldExchange leaves GRAPHIC out of the Fixup step.
            well.m_bFetchLongBinary = FALSE;
            well.Open(snapshot);
            return !well.IsBOF() && !well.IsEOF();
        }))
        return TRUE;
    CGraphicsSet twin(m_pDatabase);
    // TOP_DEPTH goes in through Number, so the database compares it as a number, not as quoted
    // text.
    twin.m_strFilter = CKeyFilter()
                           .Text("UWI = ", m_UWI)
                           .Text(" AND GROUP_ID = ", m_GROUP_ID)
                           .Number(" AND TOP_DEPTH =", m_TOP_DEPTH);
    twin.m_bFetchLongBinary = FALSE;
    try {
        twin.Open(snapshot);
        const BOOL found = !twin.IsBOF() && !twin.IsEOF();
        twin.Close();
        // The record is accepted only when the query found no row.
        return !found;
    } catch (CDBException& e) {
        // A failed query is shown. The record is then accepted, so an error never blocks the
        // import.
        ShowMessage(nullptr, e.m_strError, e.m_strStateNativeOrigin, 0);
        return TRUE;
    }
}
