// Table classes for the logs (ZQ_PROJECT) and their display configurations (ZQ_LOG_CONFIGURATION).
#pragma once

#include "db/ExtRecordset.h"

// CProjectSet (table ZQ_PROJECT): one row per log, tied to its well by PRIMARY_UWI. Its record
// carries the three dates after OUTPUT_LITH_TP_ID.
class CProjectSet : public CExtRecordset {
    DECLARE_DYNAMIC(CProjectSet)
public:
    explicit CProjectSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "ID = '<ID>'"; empty without an ID.
    void BuildKeyFilter() override;
    // Copies this record's values into the destination's columns (a NULL text as empty text);
    // the destination's NULL flags and edit mode are left alone. Always TRUE.
    virtual BOOL CopyTo(CProjectSet* destination);

    CString m_ID;
    CString m_OBJ_TYPE;
    CString m_REMARK;
    CString m_CREATOR;
    TIMESTAMP_STRUCT m_CREATION_DATE{};
    TIMESTAMP_STRUCT m_START_DATE{};
    TIMESTAMP_STRUCT m_END_DATE{};
    CString m_CLIENT;
    CString m_CLIENT_CONTACT_1;
    CString m_CLIENT_CONTACT_2;
    CString m_CONTRACTOR;
    CString m_CONTRACTOR_CONTACT_1;
    CString m_CONTRACTOR_CONTACT_2;
    CString m_PRIMARY_UWI;
    CString m_MEASURE_UNITS;
    CString m_INPUT_LITH_TP_ID;
    CString m_OUTPUT_LITH_TP_ID;
    CString m_SURVEY_SYS;
    CString m_TP_NAME;

protected:
    const char* GetRecordOrder() const override
    {
        return "CLIENT CLIENT_CONTACT_1 CLIENT_CONTACT_2 CONTRACTOR CONTRACTOR_CONTACT_1 CONTRACTOR_CONTACT_2 "
               "PRIMARY_UWI MEASURE_UNITS INPUT_LITH_TP_ID OUTPUT_LITH_TP_ID CREATION_DATE START_DATE END_DATE";
    }
};

// CLogConfigSet (table ZQ_LOG_CONFIGURATION): the display configurations of a log, keyed by PRJ_ID
// and ID.
class CLogConfigSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLogConfigSet)
public:
    explicit CLogConfigSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "PRJ_ID = '<PRJ_ID>' AND ID = '<ID>'"; empty without an ID.
    void BuildKeyFilter() override;
    // Every column empty.
    void ClearFields() override;
    // A new record filled from the source's current one (see CExtRecordset::CopyColumnsFrom).
    BOOL CopyFrom(CLogConfigSet* source) { return CopyColumnsFrom(*source); }

    CString m_PRJ_ID;
    CString m_ID;
    CString m_REMARK;
    CDecimalString m_SEQ_NO;
    CDecimalString m_WORKSPACE_WIDTH;
    CDecimalString m_WORKSPACE_LENGTH;
    CDecimalString m_LOG_SCALE;
    CDecimalString m_LOG_INC;
    CDecimalString m_LOG_DEPTH;
    CString m_GRID_INC_L_STYLE;
    CDecimalString m_GRID_INC_L_WIDTH;
    CString m_GRID_MINOR_L_STYLE;
    CDecimalString m_GRID_MINOR_L_WIDTH;
    CString m_GRID_MAJOR_L_STYLE;
    CDecimalString m_GRID_MAJOR_L_WIDTH;
    CDecimalString m_Y_GRID_INC;
    CDecimalString m_Y_GRID_MINOR;
    CDecimalString m_Y_GRID_MAJOR;
    CString m_Y_GRID_TYPE;
    CDecimalString m_Y_GRID_CYCLE;
    CDecimalString m_FG_COLOR;
    CDecimalString m_BG_COLOR;
    CString m_ACTIVE_TRACK_ID;
    CString m_HEADER_DISPLAY;
    CDecimalString m_HEADER_LENGTH;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BASE_DEPTH;
};
