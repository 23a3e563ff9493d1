// A well's directional surveys: one header row per survey (ZQ_DIRECTIONAL_SURVEY), its stations
// (ZQ_DIRECTIONAL_SURVEY_POINT) and the master survey groups (ZQ_MASTER_DIR_SURVEY_GROUP).
#pragma once

#include "db/ExtRecordset.h"

// ZQ_DIRECTIONAL_SURVEY. A new set holds VERT_SECTION_PLANE "6" and PROGNOSIS "N".
class CDirSurveySet : public CExtRecordset {
    DECLARE_DYNAMIC(CDirSurveySet)
public:
    explicit CDirSurveySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND ID = 'S'"; an empty ID as "(ID = '' OR ID IS NULL)".
    void BuildKeyFilter() override;
    // The statements that remove the surveys the sections replace: the IDs of the exported
    // well's surveys (m_strUWI) listed from this set's database, each once, "DELETE FROM <table>
    // WHERE UWI = 'U' AND ((ID = 'A') OR (ID = 'B'))" (two blanks before WHERE), an empty ID as
    // "(ID = '' OR ID IS NULL)"; a list longer than DELETE_STATEMENT_WRITTEN_MAX_LENGTH goes on
    // in further statements of the same form. "...  WHERE UWI = ''" (nothing) when the well has
    // none or the list cannot be read; empty without a well. A database error while listing is
    // shown, and the surveys listed until then stay in the statements.
    std::vector<CString> GetDeleteStatements() override;
    // The first of GetDeleteStatements.
    CString GetDeleteStatement() override;

    CString m_UWI;
    CString m_ID;
    CString m_SURVEY_COMPANY;
    CString m_DIRECTIONAL_DRILLER;
    CString m_MWD_HAND;
    CString m_SURVEY_TYPE;
    CString m_SURVEY_MODE;
    TIMESTAMP_STRUCT m_SURVEY_DATE{};
    CString m_CALCULATION_METHOD;
    CDecimalString m_VERT_SECTION_PLANE;
    CDecimalString m_KICK_OFF_DEPTH;
    CDecimalString m_KICK_OFF_TVD;
    CString m_KICK_OFF_LONGITUDE;
    CString m_KICK_OFF_LATITUDE;
    CString m_KICK_OFF_NS;
    CString m_KICK_OFF_EW;
    CDecimalString m_TIE_IN_DEPTH;
    CDecimalString m_TIE_IN_TVD;
    CString m_TIE_IN_LONGITUDE;
    CString m_TIE_IN_LATITUDE;
    CString m_TIE_IN_NS;
    CString m_TIE_IN_EW;
    CString m_REMARK;
    CDecimalString m_KICKOFF_INC;
    CDecimalString m_KICKOFF_AZ;
    CDecimalString m_KICKOFF_E;
    CDecimalString m_KICKOFF_N;
    CDecimalString m_KICKOFF_VSEC;
    CDecimalString m_KICKOFF_DOGLEG;
    CDecimalString m_TIEIN_DOGLEG;
    CDecimalString m_TIEIN_VSEC;
    CDecimalString m_TIEIN_N;
    CDecimalString m_TIEIN_E;
    CDecimalString m_TIEIN_AZ;
    CDecimalString m_TIEIN_INC;
    CDecimalString m_DLSC;
    CString m_TVD_ID;
    CString m_USER_CALC;
    CString m_USER_CALC_METHOD;
    CString m_USER_CALC_FROM;
    CString m_PROGNOSIS;
};

// ZQ_DIRECTIONAL_SURVEY_POINT: one row per measured depth of a survey (DOG_LEG_SERVERITY is
// the schema's spelling).
class CDirSurveyPointSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDirSurveyPointSet)
public:
    explicit CDirSurveyPointSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = 'U' AND DIR_SURVEY_ID = 'S' AND MEASURED_DEPTH = d"; empty when the survey or the
    // depth is empty.
    void BuildKeyFilter() override;
    // The run's import method, 2 when none is set.
    int GetImportMethod() override;

    CString m_UWI;
    CString m_DIR_SURVEY_ID;
    CDecimalString m_MEASURED_DEPTH;
    CDecimalString m_TV_DEPTH;
    CString m_DERIVED_IND;
    CDecimalString m_DEVIATION_N;
    CDecimalString m_DEVIATION_E;
    CDecimalString m_DEVIATION_ANGLE;
    CDecimalString m_DEVIATION_AZIMUTH;
    CDecimalString m_DOG_LEG_SERVERITY;
    CString m_N_S_DIR;
    CDecimalString m_VERTICAL_SECTION;
    CString m_E_W_DIR;
    CDecimalString m_DISPLAY_DEPTH;
    CString m_ALIGNMENT;
    CString m_MISRUN;
    CDecimalString m_POSX;
};

// ZQ_MASTER_DIR_SURVEY_GROUP: ties a survey and a well-path curve to a group from a top depth.
class CMasterDirSurveyGroupSet : public CExtRecordset {
    DECLARE_DYNAMIC(CMasterDirSurveyGroupSet)
public:
    explicit CMasterDirSurveyGroupSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The export record; the key filter is the set's filter.
    void Serialize(CArchive& ar) override;
    void ClearFields() override;

    CString m_UWI;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_GROUP_ID;
    CString m_DIR_SURVEY_ID;
    CString m_WELL_PATH_CURVE_ID;
};
