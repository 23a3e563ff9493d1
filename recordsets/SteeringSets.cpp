/*
 * Binds four steering tables of one well to recordsets: the segments, reference points, curves and
 * zones of the steering view. Each class names its table, exchanges its columns in a fixed order
 * through DoFieldExchange, writes and reads one record per row through SerializeRecord, and builds
 * its key filter from the row's UWI with the shared SteeringKeyFilter helper. Only the curve set
 * does extra work on loading: it fills the null value and skip flag when the archive left them
 * empty. Columns after an RFX_Since marker belong only to files of that version or later.
 */
#include "recordsets/SteeringSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

namespace {

// The key of every steering table: the well alone.
CString SteeringKeyFilter(const CString& uwi)
{
    // With no UWI the filter is left empty rather than written as "UWI = ''", so a row without a
    // well gets no key.
    if (uwi.IsEmpty())
        return CString();
    // The trailing blank comes from Literal(" "), which is appended after the quoted UWI; code
    // that joins more terms onto this text starts right after that blank.
    return CKeyFilter().Text("UWI = ", uwi).Literal(" ");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CSegmentSet

IMPLEMENT_DYNAMIC(CSegmentSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSegmentSet)

CSegmentSet::CSegmentSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSegmentSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSegmentSet::GetDefaultSQL()
{
    return "ZQ_SEGMENTS";
}

void CSegmentSet::DoFieldExchange(CFieldExchange* pFX)
{
    // Every column is an output column, and the order of the RFX calls below is the order in which
    // columns are bound and written to the archive; moving one changes the record layout of the
    // files.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "MD_TOP_DEPTH", m_MD_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "MD_BASE_DEPTH", m_MD_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "RSD_TOP_DEPTH", m_RSD_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "RSD_BASE_DEPTH", m_RSD_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SEG_ANGLE", m_SEG_ANGLE, 2);
    RFX_ExtDecimal(pFX, "SEG_AZIMUTH", m_SEG_AZIMUTH, 2);
    RFX_ExtDecimal(pFX, "SEG_THROW", m_SEG_THROW, 2);
    RFX_ExtDecimal(pFX, "SEG_COLOR", m_SEG_COLOR, 0);
    RFX_ExtDecimal(pFX, "SEG_ON", m_SEG_ON, 0);
}

void CSegmentSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

// The filter is built from whatever m_UWI holds when this runs, so the row's fields must be filled
// first.
void CSegmentSet::BuildKeyFilter()
{
    m_strKeyFilter = SteeringKeyFilter(m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CSteerRefSet

IMPLEMENT_DYNAMIC(CSteerRefSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSteerRefSet)

CSteerRefSet::CSteerRefSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSteerRefSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSteerRefSet::GetDefaultSQL()
{
    return "ZQ_STEER_REF";
}

void CSteerRefSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "MD_DEPTH", m_MD_DEPTH, 2);
    RFX_ExtDecimal(pFX, "VS_DEPTH", m_VS_DEPTH, 2);
    RFX_ExtDecimal(pFX, "DIP_ANGLE", m_DIP_ANGLE, 2);
    RFX_ExtDecimal(pFX, "AZIMUTH", m_AZIMUTH, 2);
    RFX_ExtDecimal(pFX, "TYPE_OFFSET", m_TYPE_OFFSET, 2);
    // IN_ZONE and OUT_ZONE come after this marker, so only files of 2016.0.1.0 or later carry
    // them; the marker is given CAbsent::Value(0).
    RFX_Since(pFX, "2016.0.1.0", CAbsent::Value(0));
    RFX_ExtDecimal(pFX, "IN_ZONE", m_IN_ZONE, 2);
    RFX_ExtDecimal(pFX, "OUT_ZONE", m_OUT_ZONE, 2);
}

void CSteerRefSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CSteerRefSet::BuildKeyFilter()
{
    m_strKeyFilter = SteeringKeyFilter(m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CSteerCurveSet

IMPLEMENT_DYNAMIC(CSteerCurveSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSteerCurveSet)

CSteerCurveSet::CSteerCurveSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSteerCurveSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSteerCurveSet::GetDefaultSQL()
{
    return "ZQ_STEER_CURVES";
}

void CSteerCurveSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LAYER", m_LAYER);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtDecimal(pFX, "CLR", m_CLR, 0);
    RFX_ExtDecimal(pFX, "LINE_SIZE", m_LINE_SIZE, 0);
    RFX_ExtDecimal(pFX, "LINE_TYPE", m_LINE_TYPE, 0);
    RFX_ExtDecimal(pFX, "LSCALE", m_LSCALE, 0);
    RFX_ExtDecimal(pFX, "RSCALE", m_RSCALE, 0);
    RFX_ExtDecimal(pFX, "GRID_MIN", m_GRID_MIN, 0);
    RFX_ExtDecimal(pFX, "GRID_MAJ", m_GRID_MAJ, 0);
    RFX_ExtDecimal(pFX, "NULL_VALUE", m_NULL_VALUE, 2);
    RFX_ExtDecimal(pFX, "SKIP_NULL", m_SKIP_NULL, 0);
    // REF_UWI is carried only by files of 2016.0.2.0 or later; unlike the reference set's marker,
    // no value is passed here.
    RFX_Since(pFX, "2016.0.2.0");
    RFX_ExtText(pFX, "REF_UWI", m_REF_UWI);
}

void CSteerCurveSet::Serialize(CArchive& ar)
{
    // The whole record is read or written first; the fix-ups below apply only when loading, so a
    // stored record keeps its values as they are.
    SerializeRecord(ar);
    // Whatever the version, an empty null value and skip flag get their defaults.
    if (ar.IsLoading()) {
        // The text is tested, not the number: a row that holds 0 keeps it, and only an empty field
        // becomes -999.25; likewise an empty SKIP_NULL becomes 0.
        if (m_NULL_VALUE.m_strText.IsEmpty())
            m_NULL_VALUE.SetValue(-999.25);
        if (m_SKIP_NULL.m_strText.IsEmpty())
            m_SKIP_NULL.SetValue(0);
    }
}

// Like the other steering sets, the key is the well alone, so it matches every curve row of that
// well whatever its LAYER or ID.
void CSteerCurveSet::BuildKeyFilter()
{
    m_strKeyFilter = SteeringKeyFilter(m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CSteerZoneSet

IMPLEMENT_DYNAMIC(CSteerZoneSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSteerZoneSet)

CSteerZoneSet::CSteerZoneSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSteerZoneSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSteerZoneSet::GetDefaultSQL()
{
    return "ZQ_STEER_ZONES";
}

void CSteerZoneSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "RSD_DEPTH", m_RSD_DEPTH, 2);
    RFX_ExtDecimal(pFX, "CLR", m_CLR, 0);
    RFX_ExtDecimal(pFX, "LINE_SIZE", m_LINE_SIZE, 0);
    RFX_ExtDecimal(pFX, "LINE_TYPE", m_LINE_TYPE, 0);
    RFX_ExtText(pFX, "LBLTXT", m_LBLTXT);
    RFX_ExtDecimal(pFX, "TOP_OF_ZONE", m_TOP_OF_ZONE, 0);
    RFX_ExtDecimal(pFX, "BASE_OF_ZONE", m_BASE_OF_ZONE, 0);
}

void CSteerZoneSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CSteerZoneSet::BuildKeyFilter()
{
    m_strKeyFilter = SteeringKeyFilter(m_UWI);
}
