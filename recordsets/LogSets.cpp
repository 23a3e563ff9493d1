/*
 * Implements the ZQ_PROJECT and ZQ_LOG_CONFIGURATION table classes on CExtRecordset. Each one
 * binds its columns in DoFieldExchange, hands whole records to SerializeRecord, and builds its key
 * filter from its key columns with CKeyFilter. CProjectSet starts its three dates on today's date,
 * and its CopyTo pairs two sets' bound fields by position. CLogConfigSet clears itself with the
 * same InitColumns call its constructor uses.
 */
#include "recordsets/LogSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "platform/core/Time.h"

// CProjectSet

IMPLEMENT_DYNAMIC(CProjectSet, CExtRecordset)
REGISTER_TABLE_CLASS(CProjectSet)

CProjectSet::CProjectSet(CDatabase* database)
    : CExtRecordset(database)
{
    // Columns are reset first and the dates set after, so the reset cannot wipe out today's date.
    InitColumns();
    // The three dates start on today's local date (time of day 0).
    const CTime now = CTime::GetCurrentTime();
    // CTime gives int parts, so each one is narrowed to the TIMESTAMP_STRUCT field type; the hour,
    // minute and second are left as they are.
    for (TIMESTAMP_STRUCT* date : {&m_CREATION_DATE, &m_START_DATE, &m_END_DATE}) {
        date->year = static_cast<int16_t>(now.GetYear());
        date->month = static_cast<uint16_t>(now.GetMonth());
        date->day = static_cast<uint16_t>(now.GetDay());
    }
}

CString CProjectSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CProjectSet::GetDefaultSQL() { return "ZQ_PROJECT"; }

void CProjectSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    RFX_ExtText(pFX, "CREATOR", m_CREATOR);
    RFX_ExtDate(pFX, "CREATION_DATE", m_CREATION_DATE);
    RFX_ExtDate(pFX, "START_DATE", m_START_DATE);
    RFX_ExtDate(pFX, "END_DATE", m_END_DATE);
    RFX_ExtText(pFX, "CLIENT", m_CLIENT);
    RFX_ExtText(pFX, "CLIENT_CONTACT_1", m_CLIENT_CONTACT_1);
    RFX_ExtText(pFX, "CLIENT_CONTACT_2", m_CLIENT_CONTACT_2);
    RFX_ExtText(pFX, "CONTRACTOR", m_CONTRACTOR);
    RFX_ExtText(pFX, "CONTRACTOR_CONTACT_1", m_CONTRACTOR_CONTACT_1);
    RFX_ExtText(pFX, "CONTRACTOR_CONTACT_2", m_CONTRACTOR_CONTACT_2);
    RFX_ExtText(pFX, "PRIMARY_UWI", m_PRIMARY_UWI);
    RFX_ExtText(pFX, "MEASURE_UNITS", m_MEASURE_UNITS);
    RFX_ExtText(pFX, "INPUT_LITH_TP_ID", m_INPUT_LITH_TP_ID);
    RFX_ExtText(pFX, "OUTPUT_LITH_TP_ID", m_OUTPUT_LITH_TP_ID);
    // Fields after this mark are in files only from version 3.2 on; TP_NAME is under a later mark
    // of its own.
    RFX_Since(pFX, "3.2");
    RFX_ExtText(pFX, "SURVEY_SYS", m_SURVEY_SYS);
    RFX_Since(pFX, "12.0.0.0");
    RFX_ExtText(pFX, "TP_NAME", m_TP_NAME);
}

void CProjectSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CProjectSet::BuildKeyFilter()
{
    // Emptied first so that a record without an ID never keeps the filter of the previous record.
    m_strKeyFilter.Empty();
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("ID = ", m_ID);
}

BOOL CProjectSet::CopyTo(CProjectSet* destination)
{
    const std::vector<CRecordField>& from = GetBoundFields();
    const std::vector<CRecordField>& to = destination->GetBoundFields();
    // Fields are paired by index, which holds because both sets are CProjectSet and bind the same
    // fields in the same order.
    for (size_t i = 0; i < from.size(); ++i) {
        if (from[i].kind == CRecordField::date) {
            *static_cast<TIMESTAMP_STRUCT*>(to[i].address) = *static_cast<const TIMESTAMP_STRUCT*>(from[i].address);
        } else {
            // Every non-date column of this class is a CString, so this cast fits all the
            // remaining fields.
            const CString& value = *static_cast<const CString*>(from[i].address);
            *static_cast<CString*>(to[i].address) = IsOpen() && IsFieldNull(from[i].address) ? CString() : value;
        }
    }
    return TRUE;
}

// CLogConfigSet

IMPLEMENT_DYNAMIC(CLogConfigSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLogConfigSet)

CLogConfigSet::CLogConfigSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLogConfigSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLogConfigSet::GetDefaultSQL() { return "ZQ_LOG_CONFIGURATION"; }

void CLogConfigSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "PRJ_ID", m_PRJ_ID);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    // The last argument is the number of decimals: 0 here, 2 for workspace sizes and depths, 5 for
    // the increments.
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtDecimal(pFX, "WORKSPACE_WIDTH", m_WORKSPACE_WIDTH, 2);
    RFX_ExtDecimal(pFX, "WORKSPACE_LENGTH", m_WORKSPACE_LENGTH, 2);
    RFX_ExtDecimal(pFX, "LOG_SCALE", m_LOG_SCALE, 0);
    RFX_ExtDecimal(pFX, "LOG_INC", m_LOG_INC, 5);
    RFX_ExtDecimal(pFX, "LOG_DEPTH", m_LOG_DEPTH, 2);
    RFX_ExtText(pFX, "GRID_INC_L_STYLE", m_GRID_INC_L_STYLE);
    RFX_ExtDecimal(pFX, "GRID_INC_L_WIDTH", m_GRID_INC_L_WIDTH, 0);
    RFX_ExtText(pFX, "GRID_MINOR_L_STYLE", m_GRID_MINOR_L_STYLE);
    RFX_ExtDecimal(pFX, "GRID_MINOR_L_WIDTH", m_GRID_MINOR_L_WIDTH, 0);
    RFX_ExtText(pFX, "GRID_MAJOR_L_STYLE", m_GRID_MAJOR_L_STYLE);
    RFX_ExtDecimal(pFX, "GRID_MAJOR_L_WIDTH", m_GRID_MAJOR_L_WIDTH, 0);
    RFX_ExtDecimal(pFX, "Y_GRID_INC", m_Y_GRID_INC, 5);
    RFX_ExtDecimal(pFX, "Y_GRID_MINOR", m_Y_GRID_MINOR, 5);
    RFX_ExtDecimal(pFX, "Y_GRID_MAJOR", m_Y_GRID_MAJOR, 5);
    RFX_ExtText(pFX, "Y_GRID_TYPE", m_Y_GRID_TYPE);
    RFX_ExtDecimal(pFX, "Y_GRID_CYCLE", m_Y_GRID_CYCLE, 0);
    RFX_ExtDecimal(pFX, "FG_COLOR", m_FG_COLOR, 0);
    RFX_ExtDecimal(pFX, "BG_COLOR", m_BG_COLOR, 0);
    RFX_ExtText(pFX, "ACTIVE_TRACK_ID", m_ACTIVE_TRACK_ID);
    RFX_ExtText(pFX, "HEADER_DISPLAY", m_HEADER_DISPLAY);
    RFX_ExtDecimal(pFX, "HEADER_LENGTH", m_HEADER_LENGTH, 2);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
}

void CLogConfigSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CLogConfigSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Only ID is tested, so an empty PRJ_ID still goes into the filter next to a set ID.
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("PRJ_ID = ", m_PRJ_ID).Text(" AND ID = ", m_ID);
}

void CLogConfigSet::ClearFields()
{
    InitColumns();
}
