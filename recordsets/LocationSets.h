// Where a well is and who is involved: the survey coordinates of a well (ZQ_SURVEY_COORDS),
// business associates (ZQ_BUSINESS_ASSOCIATE) and the older land-location tables nodes,
// node_dls_nts and node_m_b. Only the survey coordinates are transferred; the other four are
// bound as the schema has them.
#pragma once

#include "db/ExtRecordset.h"

// ZQ_SURVEY_COORDS: a well's coordinates in the land survey systems the suite supports and
// the kind of coordinate system (COORD_TYPE, 1 for files that do not carry it).
class CSurveyCoordsSet : public CExtRecordset {
    DECLARE_DYNAMIC(CSurveyCoordsSet)
public:
    explicit CSurveyCoordsSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = '<UWI>' " (with its closing blank); empty for an empty UWI.
    void BuildKeyFilter() override;

    CString m_UWI;
    CDecimalString m_EAST;
    CDecimalString m_NORTH;
    CDecimalString m_UNIT;
    CString m_CORNER;
    CString m_BLOCK;
    CString m_QRT_UNIT;
    CDecimalString m_ROAD;
    CDecimalString m_TWN;
    CDecimalString m_SEC;
    CDecimalString m_SERIES;
    CDecimalString m_SHEET;
    CDecimalString m_NS_CORNER;
    CDecimalString m_EW_CORNER;
    CString m_AREA;
    CDecimalString m_DEG_N;
    CDecimalString m_MIN_N;
    CDecimalString m_SEC_N;
    CDecimalString m_DEG_W;
    CDecimalString m_MIN_W;
    CDecimalString m_SEC_W;
    CDecimalString m_MERIDIAN;
    CDecimalString m_RANGE;
    CDecimalString m_COORD_TYPE;
};

// ZQ_BUSINESS_ASSOCIATE: companies with address and phone numbers, keyed by ID.
class CBusinessAssociateSet : public CExtRecordset {
    DECLARE_DYNAMIC(CBusinessAssociateSet)
public:
    explicit CBusinessAssociateSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Changes nothing; TRUE.
    BOOL AssignNextID() override;
    // "ID = '<ID>'"; empty for an empty ID.
    void BuildKeyFilter() override;

    CString m_ID;
    CString m_NAME;
    CString m_ADDRESS;
    CString m_CITY;
    CString m_PROVINCE;
    CString m_COUNTRY;
    CString m_AREA_CODE;
    CString m_PHONE;
    CString m_FAX;
};

// nodes: location nodes with coordinates and projection. The five coordinates are numbers
// kept as written.
class CNodeSet : public CExtRecordset {
    DECLARE_DYNAMIC(CNodeSet)
public:
    explicit CNodeSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Changes nothing; TRUE.
    BOOL AssignNextID() override;
    // By node_id and loc_qual, also when they are empty.
    void BuildKeyFilter() override;

    CString m_node_id;
    CString m_loc_qual;
    CDecimalString m_longitude;
    CDecimalString m_latitude;
    CDecimalString m_node_x;
    CDecimalString m_node_z;
    CString m_node_zone;
    CDecimalString m_node_y;
    CString m_node_position;
    CString m_datum;
    CString m_map_projection;
};

// node_dls_nts: a node's Dominion Land Survey or National Topographic System location.
class CDLSNTSSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDLSNTSSet)
public:
    explicit CDLSNTSSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Changes nothing; TRUE.
    BOOL AssignNextID() override;
    // By n_node_id, source, n_loc_qual and loc_obs_no, also when they are empty.
    void BuildKeyFilter() override;

    CString m_n_node_id;
    CString m_source;
    CString m_n_loc_qual;
    CString m_loc_obs_no;
    CString m_dls_range;
    CString m_meridian_dir;
    CString m_meridian;
    CString m_township_modifier;
    CString m_sixteenth;
    CString m_range_modifier;
    CString m_quarter_unit;
    CString m_prim_quadrangle;
    CString m_nts_unit;
    CString m_nts_block;
    CString m_dls_township;
    CString m_legal_subdivision;
    CString m_letter_quadrangle;
    CString m_loc_exception;
    CString m_event_sequence;
    CString m_dls_section;
};

// node_m_b: a node's metes-and-bounds location. The two distances are numbers kept as
// written.
class CMetesBoundsSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMetesBoundsSet)
public:
    explicit CMetesBoundsSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Sets loc_obs_no to "1.0" (not NULL); TRUE.
    BOOL AssignNextID() override;
    // By n_node_id, n_loc_qual and loc_obs_no, also when they are empty.
    void BuildKeyFilter() override;

    CString m_n_node_id;
    CString m_n_loc_qual;
    CString m_loc_obs_no;
    CString m_e_w_boundary;
    CString m_e_w_dir;
    CString m_n_s_boundary;
    CDecimalString m_n_s_dist;
    CString m_surface_loc;
    CString m_reference_loc;
    CString m_n_s_dir;
    CDecimalString m_e_w_dist;
    CString m_remark;
};
