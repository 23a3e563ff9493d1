/*
 * Maps three per-well drilling tables onto recordsets and into the export record. Each
 * DoFieldExchange lists its columns in table order, and each RFX_Since step marks the file version
 * from which the columns after it appear and what they get from older files. Serialize passes the
 * record through SerializeRecord; CCasingStringSet then corrects one column on loading.
 * BuildKeyFilter builds the text that picks the record's own row from the UWI and a second key,
 * quoting text keys and writing numeric ones bare. It leaves the filter empty when that second key
 * is empty.
 */
#include "recordsets/DrillingSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

// ---------------------------------------------------------------------------------------------
// CBitRecordSet

IMPLEMENT_DYNAMIC(CBitRecordSet, CExtRecordset)
REGISTER_TABLE_CLASS(CBitRecordSet)

CBitRecordSet::CBitRecordSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CBitRecordSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CBitRecordSet::GetDefaultSQL()
{
    return "ZQ_BIT_RECORD";
}

// Columns 1 to 74 are in every file version. The version steps below add SEQ_NO (75), the four
// nozzle counts (76 to 79), the two POSX columns (80 and 81) and the six 2015 columns (82 to 87),
// the numbers used in the comment on GetRecordOrder.
void CBitRecordSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "BIT_NO", m_BIT_NO);
    RFX_ExtText(pFX, "MAKE", m_MAKE);
    RFX_ExtText(pFX, "BIT_TYPE", m_BIT_TYPE);
    RFX_ExtDecimal(pFX, "IADC_SERIES", m_IADC_SERIES, 0);
    RFX_ExtDecimal(pFX, "IADC_TYPE", m_IADC_TYPE, 0);
    RFX_ExtText(pFX, "SERIAL_NO", m_SERIAL_NO);
    RFX_ExtDecimal(pFX, "BIT_SIZE", m_BIT_SIZE, 3);
    RFX_ExtDecimal(pFX, "NOZZLE1_SIZE", m_NOZZLE1_SIZE, 1);
    RFX_ExtDecimal(pFX, "NOZZLE2_SIZE", m_NOZZLE2_SIZE, 1);
    RFX_ExtDecimal(pFX, "NOZZLE3_SIZE", m_NOZZLE3_SIZE, 1);
    RFX_ExtDecimal(pFX, "NOZZLE4_SIZE", m_NOZZLE4_SIZE, 1);
    RFX_ExtDecimal(pFX, "TFA", m_TFA, 1);
    RFX_ExtDecimal(pFX, "DEPTH_IN", m_DEPTH_IN, 2);
    RFX_ExtDecimal(pFX, "DEPTH_OUT", m_DEPTH_OUT, 2);
    RFX_ExtDecimal(pFX, "ROTATING_HOURS", m_ROTATING_HOURS, 2);
    RFX_ExtDecimal(pFX, "AVE_DRILL_RATE", m_AVE_DRILL_RATE, 2);
    RFX_ExtDecimal(pFX, "TOTAL_ROTATING_HOURS", m_TOTAL_ROTATING_HOURS, 2);
    RFX_ExtText(pFX, "FORMATION_DRILLED", m_FORMATION_DRILLED);
    RFX_ExtDecimal(pFX, "FOB_MIN", m_FOB_MIN, 0);
    RFX_ExtDecimal(pFX, "FOB_MAX", m_FOB_MAX, 0);
    RFX_ExtDecimal(pFX, "RPM_MIN", m_RPM_MIN, 0);
    RFX_ExtDecimal(pFX, "RPM_MAX", m_RPM_MAX, 0);
    RFX_ExtDecimal(pFX, "SPP_MIN", m_SPP_MIN, 0);
    RFX_ExtDecimal(pFX, "SPP_MAX", m_SPP_MAX, 0);
    RFX_ExtDecimal(pFX, "MUD_DENSITY_MIN", m_MUD_DENSITY_MIN, 0);
    RFX_ExtDecimal(pFX, "MUD_DENSITY_MAX", m_MUD_DENSITY_MAX, 0);
    RFX_ExtDecimal(pFX, "FUNNEL_VISCOSITY_MIN", m_FUNNEL_VISCOSITY_MIN, 0);
    RFX_ExtDecimal(pFX, "FUNNEL_VISCOSITY_MAX", m_FUNNEL_VISCOSITY_MAX, 0);
    RFX_ExtDecimal(pFX, "DRIFT_ANGLE_MIN", m_DRIFT_ANGLE_MIN, 3);
    RFX_ExtDecimal(pFX, "DRIFT_ANGLE_MAX", m_DRIFT_ANGLE_MAX, 3);
    RFX_ExtText(pFX, "PUMP1_MODEL", m_PUMP1_MODEL);
    RFX_ExtText(pFX, "PUMP1_SIZE", m_PUMP1_SIZE);
    RFX_ExtText(pFX, "PUMP1_TYPE", m_PUMP1_TYPE);
    RFX_ExtDecimal(pFX, "PUMP1_PISTON_ROD_DIAM", m_PUMP1_PISTON_ROD_DIAM, 0);
    RFX_ExtDecimal(pFX, "PUMP1_LINER_SIZE", m_PUMP1_LINER_SIZE, 0);
    RFX_ExtDecimal(pFX, "PUMP1_STOKE_LENGTH", m_PUMP1_STOKE_LENGTH, 0);
    RFX_ExtDecimal(pFX, "PUMP1_SPM", m_PUMP1_SPM, 0);
    RFX_ExtDecimal(pFX, "PUMP1_EFFICIENCY", m_PUMP1_EFFICIENCY, 0);
    RFX_ExtDecimal(pFX, "PUMP1_OUTPUT", m_PUMP1_OUTPUT, 2);
    RFX_ExtText(pFX, "PUMP2_MODEL", m_PUMP2_MODEL);
    RFX_ExtText(pFX, "PUMP2_SIZE", m_PUMP2_SIZE);
    RFX_ExtText(pFX, "PUMP2_TYPE", m_PUMP2_TYPE);
    RFX_ExtDecimal(pFX, "PUMP2_PISTON_ROD_DIAM", m_PUMP2_PISTON_ROD_DIAM, 0);
    RFX_ExtDecimal(pFX, "PUMP2_LINER_SIZE", m_PUMP2_LINER_SIZE, 0);
    RFX_ExtDecimal(pFX, "PUMP2_STOKE_LENGTH", m_PUMP2_STOKE_LENGTH, 0);
    RFX_ExtDecimal(pFX, "PUMP2_SPM", m_PUMP2_SPM, 0);
    RFX_ExtDecimal(pFX, "PUMP2_EFFICIENCY", m_PUMP2_EFFICIENCY, 0);
    RFX_ExtDecimal(pFX, "PUMP2_OUTPUT", m_PUMP2_OUTPUT, 2);
    RFX_ExtDecimal(pFX, "ANNULAR_VELOCITY_DC", m_ANNULAR_VELOCITY_DC, 0);
    RFX_ExtDecimal(pFX, "ANNULAR_VELOCITY_HWDP", m_ANNULAR_VELOCITY_HWDP, 0);
    RFX_ExtDecimal(pFX, "ANNULAR_VELOCITY_DP", m_ANNULAR_VELOCITY_DP, 0);
    RFX_ExtDecimal(pFX, "BOTTOMS_UP_DEPTH", m_BOTTOMS_UP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BOTTOMS_UP_THEORETICAL", m_BOTTOMS_UP_THEORETICAL, 0);
    RFX_ExtDecimal(pFX, "BOTTOMS_UP_ACTUAL", m_BOTTOMS_UP_ACTUAL, 0);
    RFX_ExtText(pFX, "IADC_INNER_ROWS", m_IADC_INNER_ROWS);
    RFX_ExtText(pFX, "IADC_OUTER_ROWS", m_IADC_OUTER_ROWS);
    RFX_ExtText(pFX, "IADC_MAJOR_DULL_CHAR", m_IADC_MAJOR_DULL_CHAR);
    RFX_ExtText(pFX, "IADC_LOCATION", m_IADC_LOCATION);
    RFX_ExtText(pFX, "IADC_SHOW_CONE_NO", m_IADC_SHOW_CONE_NO);
    RFX_ExtText(pFX, "IADC_NONSEALED_BEARING", m_IADC_NONSEALED_BEARING);
    RFX_ExtText(pFX, "IADC_SEALED_BEARING", m_IADC_SEALED_BEARING);
    RFX_ExtDecimal(pFX, "IADC_GAGE", m_IADC_GAGE, 0);
    RFX_ExtText(pFX, "IADC_OTHER_DULL_CHAR", m_IADC_OTHER_DULL_CHAR);
    RFX_ExtText(pFX, "IADC_PULLED_REASON1", m_IADC_PULLED_REASON1);
    RFX_ExtText(pFX, "IADC_PULLED_REASON2", m_IADC_PULLED_REASON2);
    RFX_ExtText(pFX, "TBG_TEETH", m_TBG_TEETH);
    RFX_ExtText(pFX, "TBG_BEARING", m_TBG_BEARING);
    RFX_ExtDecimal(pFX, "TBG_GAGE", m_TBG_GAGE, 0);
    RFX_ExtText(pFX, "BIT_COND_REMARK", m_BIT_COND_REMARK);
    RFX_ExtDecimal(pFX, "IN_DISPLAY_DEPTH", m_IN_DISPLAY_DEPTH, 2);
    RFX_ExtText(pFX, "IN_ALIGNMENT", m_IN_ALIGNMENT);
    RFX_ExtDecimal(pFX, "OUT_DISPLAY_DEPTH", m_OUT_DISPLAY_DEPTH, 2);
    RFX_ExtText(pFX, "OUT_ALIGNMENT", m_OUT_ALIGNMENT);
    // The second argument is what the following columns get from files older than the given
    // version: here SEQ_NO is "0" for files before 1.92.
    RFX_Since(pFX, "1.92", "0");
    RFX_ExtText(pFX, "SEQ_NO", m_SEQ_NO.m_strText);
    RFX_Since(pFX, "9.0.0.0", "1");
    RFX_ExtDecimal(pFX, "NOZZLE1_NUM", m_NOZZLE1_NUM, 0);
    RFX_ExtDecimal(pFX, "NOZZLE2_NUM", m_NOZZLE2_NUM, 0);
    RFX_ExtDecimal(pFX, "NOZZLE3_NUM", m_NOZZLE3_NUM, 0);
    RFX_ExtDecimal(pFX, "NOZZLE4_NUM", m_NOZZLE4_NUM, 0);
    RFX_Since(pFX, "10.0.0.0");
    RFX_ExtDecimal(pFX, "POSX_IN", m_POSX_IN, 2);
    RFX_ExtDecimal(pFX, "POSX_OUT", m_POSX_OUT, 2);
    // These six are bound last here, but GetRecordOrder places IADC_NUM and IADC_CHAR ahead of the
    // pump 2 liner sizes in the export record.
    RFX_Since(pFX, "2015.0.0.0");
    RFX_ExtDecimal(pFX, "PUMP1_INT_LINER_SIZE", m_PUMP1_INT_LINER_SIZE, 0);
    RFX_ExtDecimal(pFX, "PUMP1_MAIN_LINER_SIZE", m_PUMP1_MAIN_LINER_SIZE, 0);
    RFX_ExtDecimal(pFX, "PUMP2_INT_LINER_SIZE", m_PUMP2_INT_LINER_SIZE, 0);
    RFX_ExtDecimal(pFX, "PUMP2_MAIN_LINER_SIZE", m_PUMP2_MAIN_LINER_SIZE, 0);
    RFX_ExtDecimal(pFX, "IADC_NUM", m_IADC_NUM, 0);
    RFX_ExtText(pFX, "IADC_CHAR", m_IADC_CHAR);
}

void CBitRecordSet::Serialize(CArchive& ar)
{
    // All field handling, version steps included, is left to SerializeRecord; nothing is added on
    // load or store.
    SerializeRecord(ar);
}

// The last six columns travel as 82, 83, 86, 87, 84, 85.
const char* CBitRecordSet::GetRecordOrder() const
{
    // Only the columns listed here are moved in the export record, so changing this text changes
    // where those six columns sit in the file.
    return "PUMP1_INT_LINER_SIZE PUMP1_MAIN_LINER_SIZE IADC_NUM IADC_CHAR PUMP2_INT_LINER_SIZE "
           "PUMP2_MAIN_LINER_SIZE";
}

void CBitRecordSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Only BIT_NO decides whether a filter is built; the UWI goes in as it stands, even when it is
    // empty.
    if (!m_BIT_NO.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND BIT_NO = ", m_BIT_NO);
}

// ---------------------------------------------------------------------------------------------
// CCasingStringSet

IMPLEMENT_DYNAMIC(CCasingStringSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCasingStringSet)

CCasingStringSet::CCasingStringSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCasingStringSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCasingStringSet::GetDefaultSQL()
{
    return "ZQ_WELL_CASING_STRING";
}

void CCasingStringSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE);
    RFX_ExtDecimal(pFX, "CASING_SIZE", m_CASING_SIZE, 2);
    RFX_ExtDecimal(pFX, "HOLE_SIZE", m_HOLE_SIZE, 2);
    RFX_ExtText(pFX, "JOINTS", m_JOINTS, 40000);
    RFX_ExtDecimal(pFX, "JOINT_TOTAL", m_JOINT_TOTAL, 0);
    RFX_ExtDecimal(pFX, "LANDED_DEPTH", m_LANDED_DEPTH, 2);
    RFX_ExtDate(pFX, "CASING_DATE", m_CASING_DATE);
    RFX_ExtDate(pFX, "PLUG_DOWN_DATE", m_PLUG_DOWN_DATE);
    RFX_ExtText(pFX, "CEMENT_REMARK", m_CEMENT_REMARK, 40000);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
    // Files before 10.0.0.9 end after REMARK: DISPLAY_DEPTH is emptied, the six after it keep
    // what the row holds (NULL in a new row).
    RFX_Since(pFX, "10.0.0.9");
    RFX_ExtDecimal(pFX, "DISPLAY_DEPTH", m_DISPLAY_DEPTH, 2);
    // The same version is given again only to change the rule for the columns after it, because
    // one step cannot give DISPLAY_DEPTH and the six display columns different treatment.
    RFX_Since(pFX, "10.0.0.9", CAbsent::Keep());
    RFX_ExtText(pFX, "SHOW_TEXT", m_SHOW_TEXT);
    RFX_ExtText(pFX, "TEXT_ALIGN", m_TEXT_ALIGN);
    RFX_ExtText(pFX, "SHOW_LEFT", m_SHOW_LEFT);
    RFX_ExtText(pFX, "SHOW_RIGHT", m_SHOW_RIGHT);
    RFX_ExtText(pFX, "ABRV", m_ABRV);
    RFX_ExtDecimal(pFX, "POSX", m_POSX, 2);
    RFX_Since(pFX, "12.0.0.0", CAbsent::Value(100));
    RFX_ExtDecimal(pFX, "VIEW_SCALE", m_VIEW_SCALE, 0);
}

void CCasingStringSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    // The display depth of files before 12 is not kept, also where the file carries it.
    if (ar.IsLoading() && CompareVersion("12.0.0.0", "<"))
        m_DISPLAY_DEPTH.m_strText.Empty();
}

void CCasingStringSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // The ID is numeric, so its presence is judged on its text, and it goes into the filter
    // unquoted through Number.
    if (!m_ID.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Number(" AND ID = ", m_ID);
}

// ---------------------------------------------------------------------------------------------
// CAbandonmentPlugSet

IMPLEMENT_DYNAMIC(CAbandonmentPlugSet, CExtRecordset)
REGISTER_TABLE_CLASS(CAbandonmentPlugSet)

CAbandonmentPlugSet::CAbandonmentPlugSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CAbandonmentPlugSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CAbandonmentPlugSet::GetDefaultSQL()
{
    return "ZQ_WELL_ABANDONMENT_PLUG";
}

void CAbandonmentPlugSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "CEMENT_AMOUNT", m_CEMENT_AMOUNT, 2);
    RFX_ExtDecimal(pFX, "CEMENT_VOLUME", m_CEMENT_VOLUME, 2);
    RFX_ExtDecimal(pFX, "CEMENT_DENSITY", m_CEMENT_DENSITY, 0);
    RFX_ExtText(pFX, "CEMENT_BLEND", m_CEMENT_BLEND, 40000);
    RFX_ExtDate(pFX, "PLUG_DOWN_DATE", m_PLUG_DOWN_DATE);
    RFX_ExtText(pFX, "LOGGING_COMPANY", m_LOGGING_COMPANY);
    RFX_ExtText(pFX, "LOGGING_REP", m_LOGGING_REP);
    RFX_ExtDecimal(pFX, "PLUG_FELT_DEPTH", m_PLUG_FELT_DEPTH, 0);
    RFX_ExtDate(pFX, "PLUG_FELT_DATE", m_PLUG_FELT_DATE);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
}

void CAbandonmentPlugSet::Serialize(CArchive& ar)
{
    // DoFieldExchange has no version step here, so every file version carries all fourteen
    // columns.
    SerializeRecord(ar);
}

void CAbandonmentPlugSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Here the ID is text, so it is quoted like the UWI; an empty ID gives no filter whatever the
    // UWI holds.
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND ID = ", m_ID);
}
