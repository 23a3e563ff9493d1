/*
 * Binds a well's directional surveys to recordsets: survey headers, their stations and the master
 * survey groups. Each class exchanges its columns in archive order, with RFX_Since markers gating
 * the columns of later file versions. The header set also produces the delete statements run
 * before import: it opens a second set of its own class on the same database, lists every survey
 * ID of the exported well once, and packs the ID terms into one or more DELETE statements kept
 * under DELETE_STATEMENT_WRITTEN_MAX_LENGTH. The station set keys on well, survey and measured
 * depth, and the group set clears every field through ClearFields.
 */
#include "recordsets/SurveySets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/DeleteStatement.h"
#include "db/ShowMessage.h"

#include <set>
#include <string>

// ---------------------------------------------------------------------------------------------
// CDirSurveySet

IMPLEMENT_DYNAMIC(CDirSurveySet, CExtRecordset)
REGISTER_TABLE_CLASS(CDirSurveySet)

CDirSurveySet::CDirSurveySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    m_VERT_SECTION_PLANE.m_strText = "6";
    m_PROGNOSIS = "N";
}

CString CDirSurveySet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDirSurveySet::GetDefaultSQL()
{
    return "ZQ_DIRECTIONAL_SURVEY";
}

void CDirSurveySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "SURVEY_COMPANY", m_SURVEY_COMPANY);
    RFX_ExtText(pFX, "DIRECTIONAL_DRILLER", m_DIRECTIONAL_DRILLER);
    RFX_ExtText(pFX, "MWD_HAND", m_MWD_HAND);
    RFX_ExtText(pFX, "SURVEY_TYPE", m_SURVEY_TYPE);
    RFX_ExtText(pFX, "SURVEY_MODE", m_SURVEY_MODE);
    RFX_ExtDate(pFX, "SURVEY_DATE", m_SURVEY_DATE);
    RFX_ExtText(pFX, "CALCULATION_METHOD", m_CALCULATION_METHOD);
    RFX_ExtDecimal(pFX, "VERT_SECTION_PLANE", m_VERT_SECTION_PLANE, 2);
    RFX_ExtDecimal(pFX, "KICK_OFF_DEPTH", m_KICK_OFF_DEPTH, 2);
    RFX_ExtDecimal(pFX, "KICK_OFF_TVD", m_KICK_OFF_TVD, 2);
    RFX_ExtText(pFX, "KICK_OFF_LONGITUDE", m_KICK_OFF_LONGITUDE);
    RFX_ExtText(pFX, "KICK_OFF_LATITUDE", m_KICK_OFF_LATITUDE);
    RFX_ExtText(pFX, "KICK_OFF_NS", m_KICK_OFF_NS);
    RFX_ExtText(pFX, "KICK_OFF_EW", m_KICK_OFF_EW);
    RFX_ExtDecimal(pFX, "TIE_IN_DEPTH", m_TIE_IN_DEPTH, 2);
    RFX_ExtDecimal(pFX, "TIE_IN_TVD", m_TIE_IN_TVD, 2);
    RFX_ExtText(pFX, "TIE_IN_LONGITUDE", m_TIE_IN_LONGITUDE);
    RFX_ExtText(pFX, "TIE_IN_LATITUDE", m_TIE_IN_LATITUDE);
    RFX_ExtText(pFX, "TIE_IN_NS", m_TIE_IN_NS);
    RFX_ExtText(pFX, "TIE_IN_EW", m_TIE_IN_EW);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
    // The kick-off and tie-in results from here to TVD_ID exist only in files of 3.2 or later.
    RFX_Since(pFX, "3.2");
    RFX_ExtDecimal(pFX, "KICKOFF_INC", m_KICKOFF_INC, 2);
    RFX_ExtDecimal(pFX, "KICKOFF_AZ", m_KICKOFF_AZ, 2);
    RFX_ExtDecimal(pFX, "KICKOFF_E", m_KICKOFF_E, 2);
    RFX_ExtDecimal(pFX, "KICKOFF_N", m_KICKOFF_N, 2);
    RFX_ExtDecimal(pFX, "KICKOFF_VSEC", m_KICKOFF_VSEC, 2);
    RFX_ExtDecimal(pFX, "KICKOFF_DOGLEG", m_KICKOFF_DOGLEG, 2);
    RFX_ExtDecimal(pFX, "TIEIN_DOGLEG", m_TIEIN_DOGLEG, 2);
    RFX_ExtDecimal(pFX, "TIEIN_VSEC", m_TIEIN_VSEC, 2);
    RFX_ExtDecimal(pFX, "TIEIN_N", m_TIEIN_N, 2);
    RFX_ExtDecimal(pFX, "TIEIN_E", m_TIEIN_E, 2);
    RFX_ExtDecimal(pFX, "TIEIN_AZ", m_TIEIN_AZ, 2);
    RFX_ExtDecimal(pFX, "TIEIN_INC", m_TIEIN_INC, 2);
    RFX_ExtDecimal(pFX, "DLSC", m_DLSC, 2);
    RFX_ExtText(pFX, "TVD_ID", m_TVD_ID);
    RFX_Since(pFX, "3.2.5");
    RFX_ExtText(pFX, "USER_CALC", m_USER_CALC);
    RFX_ExtText(pFX, "USER_CALC_METHOD", m_USER_CALC_METHOD);
    RFX_ExtText(pFX, "USER_CALC_FROM", m_USER_CALC_FROM);
    RFX_Since(pFX, "12.0.0.0", "N");
    RFX_ExtText(pFX, "PROGNOSIS", m_PROGNOSIS);
}

void CDirSurveySet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CDirSurveySet::BuildKeyFilter()
{
    // An empty ID finds the survey stored with a NULL one (see GetDeleteStatements).
    m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).TextOrNull(" AND ID = ", m_ID);
}

CString CDirSurveySet::GetDeleteStatement()
{
    // front() always has an element: GetDeleteStatements returns a single empty string without a
    // well and otherwise at least the fallback statement. Only the first statement is returned
    // here, so any further chunks are not included.
    return GetDeleteStatements().front();
}

std::vector<CString> CDirSurveySet::GetDeleteStatements()
{
    // The test is on m_strUWI, the exported well, not on the current row's m_UWI.
    if (m_strUWI.IsEmpty())
        return {CString()};
    const CString head = "DELETE FROM " + GetDefaultSQL() + "  WHERE ";
    // The same well term serves as the filter for listing the surveys and as the start of every
    // statement's WHERE.
    const CString well = CKeyFilter().Text("UWI = ", m_strUWI).GetText();
    // Every survey of the well is listed, however many there are: a survey left out would stay
    // in the importing database next to its imported copy. A list longer than one statement may
    // hold goes on in the next statement.
    std::vector<CString> statements;
    CString list;
    // Each statement ends with ")", which closes the " AND (" that the first term of its list
    // opened; the list is then emptied so the next term opens a new group.
    auto close = [&] {
        statements.push_back(head + well + list + ")");
        list.Empty();
    };
    try {
        // A separate set on the same database does the listing, so this set's current row and
        // filter are left untouched.
        CDirSurveySet surveys(m_pDatabase);
        surveys.m_strFilter = well;
        surveys.m_pRowPresence = m_pRowPresence;
        std::set<std::string> listed;
        // When SelectsNothing is true or Open fails, nothing is listed and the fallback statement
        // at the end is the result.
        if (!surveys.SelectsNothing() && surveys.Open(snapshot, nullptr, readOnly)) {
            for (; !surveys.IsBOF() && !surveys.IsEOF(); surveys.MoveNext()) {
                // IDs are keyed by their std::string text, so a survey ID that appears on several
                // rows goes into the statements only once.
                if (!listed.insert(surveys.m_ID.str()).second)
                    continue;
                // An empty ID travels for a NULL one, which is how the import stores it: the
                // term finds either.
                const CString term = surveys.m_ID.IsEmpty() ? CString("(ID = '' OR ID IS NULL)")
                                                            : CKeyFilter()
                                                                  .Literal("(")
                                                                  .Text("ID = ", surveys.m_ID)
                                                                  .Literal(")")
                                                                  .GetText();
                // The first term of a list always goes in, even one that alone exceeds the limit.
                // The 6 covers the separator plus the closing ")": " OR " and ")" need 5. For
                // example, the head "DELETE FROM ZQ_DIRECTIONAL_SURVEY  WHERE " is 41 characters,
                // so the well term, the list and the new term must fit in the remaining limit
                // minus 47.
                if (!list.IsEmpty() && head.GetLength() + well.GetLength() + list.GetLength() +
                                               term.GetLength() + 6 >
                                           DELETE_STATEMENT_WRITTEN_MAX_LENGTH)
                    close();
                // Each statement's first term opens the group with " AND ("; later terms are
                // joined with " OR ".
                list += (list.IsEmpty() ? " AND (" : " OR ") + term;
            }
        }
    } catch (CDBException& e) {
        // The surveys listed until then are still removed, by a statement that stays whole.
        ShowMessage(nullptr, e.m_strError, "", MB_OK);
    }
    // This writes the last, partly filled chunk. It also runs after a caught database error, so
    // the terms listed before the failure are kept.
    if (!list.IsEmpty())
        close();
    // A well with no surveys, or a list that could not be opened, gets a statement whose condition
    // UWI = '' is the form used when there is nothing to remove.
    if (statements.empty())
        statements.push_back(head + "UWI = ''");
    return statements;
}

// ---------------------------------------------------------------------------------------------
// CDirSurveyPointSet

IMPLEMENT_DYNAMIC(CDirSurveyPointSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDirSurveyPointSet)

CDirSurveyPointSet::CDirSurveyPointSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDirSurveyPointSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDirSurveyPointSet::GetDefaultSQL()
{
    return "ZQ_DIRECTIONAL_SURVEY_POINT";
}

void CDirSurveyPointSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "DIR_SURVEY_ID", m_DIR_SURVEY_ID);
    RFX_ExtDecimal(pFX, "MEASURED_DEPTH", m_MEASURED_DEPTH, 2);
    RFX_ExtDecimal(pFX, "TV_DEPTH", m_TV_DEPTH, 2);
    RFX_ExtText(pFX, "DERIVED_IND", m_DERIVED_IND);
    RFX_ExtDecimal(pFX, "DEVIATION_N", m_DEVIATION_N, 2);
    RFX_ExtDecimal(pFX, "DEVIATION_E", m_DEVIATION_E, 2);
    RFX_ExtDecimal(pFX, "DEVIATION_ANGLE", m_DEVIATION_ANGLE, 6);
    RFX_ExtDecimal(pFX, "DEVIATION_AZIMUTH", m_DEVIATION_AZIMUTH, 6);
    RFX_ExtDecimal(pFX, "DOG_LEG_SERVERITY", m_DOG_LEG_SERVERITY, 2);
    RFX_ExtText(pFX, "N_S_DIR", m_N_S_DIR);
    RFX_ExtDecimal(pFX, "VERTICAL_SECTION", m_VERTICAL_SECTION, 2);
    RFX_ExtText(pFX, "E_W_DIR", m_E_W_DIR);
    RFX_ExtDecimal(pFX, "DISPLAY_DEPTH", m_DISPLAY_DEPTH, 2);
    RFX_ExtText(pFX, "ALIGNMENT", m_ALIGNMENT);
    RFX_Since(pFX, "3.2");
    RFX_ExtText(pFX, "MISRUN", m_MISRUN);
    RFX_Since(pFX, "10.0.0.2");
    RFX_ExtDecimal(pFX, "POSX", m_POSX, 2);
}

void CDirSurveyPointSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CDirSurveyPointSet::BuildKeyFilter()
{
    // The filter is cleared first, so a station without a survey ID or a depth gets no key. The
    // UWI is not tested, and an empty one still goes into the filter.
    m_strKeyFilter.Empty();
    // The depth is tested through its text: an unset depth has empty text, while a depth of 0 does
    // not.
    if (!m_DIR_SURVEY_ID.IsEmpty() && !m_MEASURED_DEPTH.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("UWI = ", m_UWI)
                             .Text(" AND DIR_SURVEY_ID = ", m_DIR_SURVEY_ID)
                             .Number(" AND MEASURED_DEPTH = ", m_MEASURED_DEPTH);
}

int CDirSurveyPointSet::GetImportMethod()
{
    // Any value below 1 means no method was set, and 2 is used: 0 gives 2, and 3 stays 3.
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}

// ---------------------------------------------------------------------------------------------
// CMasterDirSurveyGroupSet

IMPLEMENT_DYNAMIC(CMasterDirSurveyGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMasterDirSurveyGroupSet)

CMasterDirSurveyGroupSet::CMasterDirSurveyGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMasterDirSurveyGroupSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMasterDirSurveyGroupSet::GetDefaultSQL()
{
    return "ZQ_MASTER_DIR_SURVEY_GROUP";
}

void CMasterDirSurveyGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // Files before 3.2.5 carry an empty record: nothing is read.
    RFX_Since(pFX, "3.2.5");
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "GROUP_ID", m_GROUP_ID, 0);
    RFX_ExtText(pFX, "DIR_SURVEY_ID", m_DIR_SURVEY_ID);
    // WELL_PATH_CURVE_ID is carried only by 3.3 files; a 3.2.5 record stops after DIR_SURVEY_ID.
    RFX_Since(pFX, "3.3");
    RFX_ExtText(pFX, "WELL_PATH_CURVE_ID", m_WELL_PATH_CURVE_ID);
}

void CMasterDirSurveyGroupSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CMasterDirSurveyGroupSet::ClearFields()
{
    // Every bound field is emptied, including the text of the decimals, so no value of a previous
    // row survives into a record that reads fewer columns or none.
    m_UWI.Empty();
    m_TOP_DEPTH.m_strText.Empty();
    m_GROUP_ID.m_strText.Empty();
    m_DIR_SURVEY_ID.Empty();
    m_WELL_PATH_CURVE_ID.Empty();
}
