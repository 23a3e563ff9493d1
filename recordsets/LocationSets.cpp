/*
 * Binds location tables: well survey coordinates (ZQ_SURVEY_COORDS), business associates
 * (ZQ_BUSINESS_ASSOCIATE), and the lower-case node tables nodes, node_dls_nts and node_m_b. Each
 * class names its table in GetDefaultSQL and lists its columns in DoFieldExchange. Each also
 * builds in BuildKeyFilter the WHERE text that finds an existing row by its key columns. The node
 * tables bind their numeric columns as text through m_strText, so values keep the digits they were
 * written with. Where AssignNextID is overridden it generates no key; the metes-and-bounds set
 * only fills its observation number.
 */
#include "recordsets/LocationSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ArchiveFields.h"

// ---------------------------------------------------------------------------------------------
// CSurveyCoordsSet

IMPLEMENT_DYNAMIC(CSurveyCoordsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSurveyCoordsSet)

CSurveyCoordsSet::CSurveyCoordsSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSurveyCoordsSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSurveyCoordsSet::GetDefaultSQL()
{
    return "ZQ_SURVEY_COORDS";
}

void CSurveyCoordsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "EAST", m_EAST, 2);
    RFX_ExtDecimal(pFX, "NORTH", m_NORTH, 2);
    RFX_ExtDecimal(pFX, "UNIT", m_UNIT, 0);
    RFX_ExtText(pFX, "CORNER", m_CORNER);
    RFX_ExtText(pFX, "BLOCK", m_BLOCK);
    RFX_ExtText(pFX, "QRT_UNIT", m_QRT_UNIT);
    RFX_ExtDecimal(pFX, "ROAD", m_ROAD, 2);
    RFX_ExtDecimal(pFX, "TWN", m_TWN, 0);
    RFX_ExtDecimal(pFX, "SEC", m_SEC, 0);
    RFX_ExtDecimal(pFX, "SERIES", m_SERIES, 2);
    RFX_ExtDecimal(pFX, "SHEET", m_SHEET, 2);
    RFX_ExtDecimal(pFX, "NS_CORNER", m_NS_CORNER, 2);
    RFX_ExtDecimal(pFX, "EW_CORNER", m_EW_CORNER, 2);
    RFX_ExtText(pFX, "AREA", m_AREA);
    RFX_ExtDecimal(pFX, "DEG_N", m_DEG_N, 6);
    RFX_ExtDecimal(pFX, "MIN_N", m_MIN_N, 6);
    RFX_ExtDecimal(pFX, "SEC_N", m_SEC_N, 6);
    RFX_ExtDecimal(pFX, "DEG_W", m_DEG_W, 6);
    RFX_ExtDecimal(pFX, "MIN_W", m_MIN_W, 6);
    RFX_ExtDecimal(pFX, "SEC_W", m_SEC_W, 6);
    RFX_ExtDecimal(pFX, "MERIDIAN", m_MERIDIAN, 0);
    RFX_ExtDecimal(pFX, "RANGE", m_RANGE, 0);
    // Placed after all the older columns, so archives before 2016.0.2.0 still exchange them. Only
    // COORD_TYPE, which follows, depends on the version, and CAbsent::Value(1) decides what it
    // holds when an archive lacks it.
    RFX_Since(pFX, "2016.0.2.0", CAbsent::Value(1));
    RFX_ExtDecimal(pFX, "COORD_TYPE", m_COORD_TYPE, 0);
}

void CSurveyCoordsSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CSurveyCoordsSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // The filter matches every coordinate row of the well, with a trailing blank appended after
    // the quoted UWI. An empty UWI leaves the filter empty.
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Literal(" ");
}

// ---------------------------------------------------------------------------------------------
// CBusinessAssociateSet

IMPLEMENT_DYNAMIC(CBusinessAssociateSet, CExtRecordset)
REGISTER_TABLE_CLASS(CBusinessAssociateSet)

CBusinessAssociateSet::CBusinessAssociateSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CBusinessAssociateSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CBusinessAssociateSet::GetDefaultSQL()
{
    return "ZQ_BUSINESS_ASSOCIATE";
}

void CBusinessAssociateSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "NAME", m_NAME);
    RFX_ExtText(pFX, "ADDRESS", m_ADDRESS);
    RFX_ExtText(pFX, "CITY", m_CITY);
    RFX_ExtText(pFX, "PROVINCE", m_PROVINCE);
    RFX_ExtText(pFX, "COUNTRY", m_COUNTRY);
    RFX_ExtText(pFX, "AREA_CODE", m_AREA_CODE);
    RFX_ExtText(pFX, "PHONE", m_PHONE);
    RFX_ExtText(pFX, "FAX", m_FAX);
}

BOOL CBusinessAssociateSet::AssignNextID()
{
    // Returns TRUE without touching ID, so a row keeps the ID it arrived with.
    return TRUE;
}

void CBusinessAssociateSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // An empty ID leaves the filter empty rather than building a match on a blank ID.
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("ID = ", m_ID);
}

// ---------------------------------------------------------------------------------------------
// CNodeSet

IMPLEMENT_DYNAMIC(CNodeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CNodeSet)

CNodeSet::CNodeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CNodeSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CNodeSet::GetDefaultSQL()
{
    return "nodes";
}

void CNodeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "node_id", m_node_id);
    RFX_ExtText(pFX, "loc_qual", m_loc_qual);
    // Longitude, latitude and the node coordinates are exchanged as text through m_strText. A
    // value such as 114.250 therefore keeps its trailing zero instead of passing through a decimal
    // binding.
    RFX_ExtText(pFX, "longitude", m_longitude.m_strText);
    RFX_ExtText(pFX, "latitude", m_latitude.m_strText);
    RFX_ExtText(pFX, "node_x", m_node_x.m_strText);
    RFX_ExtText(pFX, "node_z", m_node_z.m_strText);
    RFX_ExtText(pFX, "node_zone", m_node_zone);
    RFX_ExtText(pFX, "node_y", m_node_y.m_strText);
    RFX_ExtText(pFX, "node_position", m_node_position);
    RFX_ExtText(pFX, "datum", m_datum);
    RFX_ExtText(pFX, "map_projection", m_map_projection);
}

BOOL CNodeSet::AssignNextID()
{
    // Returns TRUE and leaves node_id and loc_qual as they arrived.
    return TRUE;
}

void CNodeSet::BuildKeyFilter()
{
    // A node is identified by node_id and loc_qual together. Both are always written into the
    // filter, even when one of them is empty.
    m_strKeyFilter = CKeyFilter().Text("node_id = ", m_node_id).Text(" AND loc_qual = ", m_loc_qual);
}

// ---------------------------------------------------------------------------------------------
// CDLSNTSSet

IMPLEMENT_DYNAMIC(CDLSNTSSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDLSNTSSet)

CDLSNTSSet::CDLSNTSSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDLSNTSSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDLSNTSSet::GetDefaultSQL()
{
    return "node_dls_nts";
}

void CDLSNTSSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "n_node_id", m_n_node_id);
    RFX_ExtText(pFX, "source", m_source);
    RFX_ExtText(pFX, "n_loc_qual", m_n_loc_qual);
    RFX_ExtText(pFX, "loc_obs_no", m_loc_obs_no);
    RFX_ExtText(pFX, "dls_range", m_dls_range);
    RFX_ExtText(pFX, "meridian_dir", m_meridian_dir);
    RFX_ExtText(pFX, "meridian", m_meridian);
    RFX_ExtText(pFX, "township_modifier", m_township_modifier);
    RFX_ExtText(pFX, "sixteenth", m_sixteenth);
    RFX_ExtText(pFX, "range_modifier", m_range_modifier);
    RFX_ExtText(pFX, "quarter_unit", m_quarter_unit);
    RFX_ExtText(pFX, "prim_quadrangle", m_prim_quadrangle);
    RFX_ExtText(pFX, "nts_unit", m_nts_unit);
    RFX_ExtText(pFX, "nts_block", m_nts_block);
    RFX_ExtText(pFX, "dls_township", m_dls_township);
    RFX_ExtText(pFX, "legal_subdivision", m_legal_subdivision);
    RFX_ExtText(pFX, "letter_quadrangle", m_letter_quadrangle);
    RFX_ExtText(pFX, "loc_exception", m_loc_exception);
    RFX_ExtText(pFX, "event_sequence", m_event_sequence);
    RFX_ExtText(pFX, "dls_section", m_dls_section);
}

BOOL CDLSNTSSet::AssignNextID()
{
    // Returns TRUE and leaves every key column as it arrived.
    return TRUE;
}

void CDLSNTSSet::BuildKeyFilter()
{
    // The four columns together identify a row. source is part of this key, whereas the node_m_b
    // key below has no source column.
    m_strKeyFilter = CKeyFilter()
                         .Text("n_node_id = ", m_n_node_id)
                         .Text(" AND source = ", m_source)
                         .Text(" AND n_loc_qual = ", m_n_loc_qual)
                         .Text(" AND loc_obs_no = ", m_loc_obs_no);
}

// ---------------------------------------------------------------------------------------------
// CMetesBoundsSet

IMPLEMENT_DYNAMIC(CMetesBoundsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMetesBoundsSet)

CMetesBoundsSet::CMetesBoundsSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMetesBoundsSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMetesBoundsSet::GetDefaultSQL()
{
    return "node_m_b";
}

void CMetesBoundsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "n_node_id", m_n_node_id);
    RFX_ExtText(pFX, "n_loc_qual", m_n_loc_qual);
    RFX_ExtText(pFX, "loc_obs_no", m_loc_obs_no);
    RFX_ExtText(pFX, "e_w_boundary", m_e_w_boundary);
    RFX_ExtText(pFX, "e_w_dir", m_e_w_dir);
    RFX_ExtText(pFX, "n_s_boundary", m_n_s_boundary);
    // The distances are bound as text, like the numeric columns of nodes, so their written digits
    // are kept.
    RFX_ExtText(pFX, "n_s_dist", m_n_s_dist.m_strText);
    RFX_ExtText(pFX, "surface_loc", m_surface_loc);
    RFX_ExtText(pFX, "reference_loc", m_reference_loc);
    RFX_ExtText(pFX, "n_s_dir", m_n_s_dir);
    RFX_ExtText(pFX, "e_w_dist", m_e_w_dist.m_strText);
    RFX_ExtText(pFX, "remark", m_remark);
}

BOOL CMetesBoundsSet::AssignNextID()
{
    // Every row this runs for gets the observation number "1.0", which is assigned before SetNull
    // is called with FALSE on the same field.
    m_loc_obs_no = "1.0";
    SetNull(&m_loc_obs_no, FALSE);
    return TRUE;
}

void CMetesBoundsSet::BuildKeyFilter()
{
    // loc_obs_no is part of the key, so a row whose number came from AssignNextID is matched on
    // "1.0".
    m_strKeyFilter = CKeyFilter()
                         .Text("n_node_id = ", m_n_node_id)
                         .Text(" AND n_loc_qual = ", m_n_loc_qual)
                         .Text(" AND loc_obs_no = ", m_loc_obs_no);
}
