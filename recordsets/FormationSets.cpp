/*
 * Maps a well's formation picks onto ZQ_FORMATION and gives each record read from a file a new ID.
 * Serialize reads or writes the record; on reading it replaces the ID through m_mapLastID or
 * through AssignNextID. AssignNextID asks CFormationMaxIDSet for the well's highest ID on the same
 * database connection. BuildKeyFilter then matches on that new ID together with the UWI.
 */
#include "recordsets/FormationSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ShowMessage.h"

// ---------------------------------------------------------------------------------------------
// CFormationSet

IMPLEMENT_DYNAMIC(CFormationSet, CExtRecordset)
REGISTER_TABLE_CLASS(CFormationSet)

CFormationSet::CFormationSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CFormationSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CFormationSet::GetDefaultSQL()
{
    return "ZQ_FORMATION";
}

void CFormationSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "ERA", m_ERA);
    RFX_ExtText(pFX, "SERIES", m_SERIES);
    RFX_ExtText(pFX, "PERIOD", m_PERIOD);
    RFX_ExtText(pFX, "STAGE", m_STAGE);
    RFX_ExtDecimal(pFX, "AGE", m_AGE, 3);
    RFX_ExtText(pFX, "FORMATION_GROUP", m_FORMATION_GROUP);
    RFX_ExtText(pFX, "FORMATION", m_FORMATION);
    RFX_ExtText(pFX, "MEMBER", m_MEMBER);
    RFX_ExtText(pFX, "SHORT_GROUP", m_SHORT_GROUP);
    RFX_ExtText(pFX, "SHORT_FORMATION", m_SHORT_FORMATION);
    RFX_ExtText(pFX, "SHORT_MEMBER", m_SHORT_MEMBER);
    RFX_ExtText(pFX, "BOUNDARY_TYPE", m_BOUNDARY_TYPE);
    RFX_ExtText(pFX, "FAULT_TYPE", m_FAULT_TYPE);
    RFX_ExtDecimal(pFX, "PROGNOSIS_TOP_TVD", m_PROGNOSIS_TOP_TVD, 2);
    RFX_ExtDecimal(pFX, "SAMPLE_TOP_MD", m_SAMPLE_TOP_MD, 2);
    RFX_ExtDecimal(pFX, "SAMPLE_TOP_TVD", m_SAMPLE_TOP_TVD, 2);
    RFX_ExtDecimal(pFX, "LOG_TOP_MD", m_LOG_TOP_MD, 2);
    RFX_ExtDecimal(pFX, "LOG_TOP_TVD", m_LOG_TOP_TVD, 2);
    RFX_ExtDecimal(pFX, "DISPLAY_DEPTH", m_DISPLAY_DEPTH, 2);
    RFX_ExtText(pFX, "ALIGNMENT", m_ALIGNMENT.m_strText);
    // SEQ_NO is 0 for files before 1.92.
    RFX_Since(pFX, "1.92", CAbsent::Value(0));
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    // RFX_Always ends the 1.92 step, so EVALUATION and CONCLUSION are exchanged for every file
    // version.
    RFX_Always(pFX);
    RFX_ExtText(pFX, "EVALUATION", m_EVALUATION, 40000);
    RFX_ExtText(pFX, "CONCLUSION", m_CONCLUSION, 40000);
    // THICKNESS is 0 for files before 3.1, and DISPLAY_TYPE is 1 for files before 9.0.0.3.
    RFX_Since(pFX, "3.1", CAbsent::Value(0));
    RFX_ExtDecimal(pFX, "THICKNESS", m_THICKNESS, 2);
    RFX_Since(pFX, "9.0.0.3", CAbsent::Value(1));
    RFX_ExtDecimal(pFX, "DISPLAY_TYPE", m_DISPLAY_TYPE, 0);
    RFX_Since(pFX, "10.0.0.2");
    RFX_ExtDecimal(pFX, "POSX", m_POSX, 2);
    RFX_Since(pFX, "10.0.0.14");
    RFX_ExtDecimal(pFX, "TVD_THICKNESS", m_TVD_THICKNESS, 2);
    // Two steps at the same 2016 version: DISPLAY gets 0 from older files, while CLR, under the
    // step with no value, is emptied.
    RFX_Since(pFX, "2016.0.0.0", CAbsent::Value(0));
    RFX_ExtDecimal(pFX, "DISPLAY", m_DISPLAY, 0);
    RFX_Since(pFX, "2016.0.0.0");
    RFX_ExtDecimal(pFX, "CLR", m_CLR, 0);
}

namespace {

// The number a decimal text stands for; 0 when it is empty or no number.
double NumberOf(const CString& text)
{
    CDecimalString number(text.GetString());
    // Set to 0 before parsing, so text that does not parse leaves 0 as the value.
    number.m_dValue = 0;
    number.ParseText();
    return number.GetValue(0);
}

} // namespace

void CFormationSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    if (ar.IsStoring())
        return;
    // The file's ID is replaced: the well's rows of this section count on from the last ID given,
    // the first from the database's highest. In an update section every record is read twice,
    // so the numbering advances twice there (gaps only).
    CString last;
    // Example: the database's highest ID for well A is 7 and the file holds A, A, B. The first A
    // finds no map entry and gets 8 from AssignNextID, the second A gets 9, and B starts from its
    // own highest ID.
    if (m_mapLastID.Lookup(m_UWI, last))
        m_ID.SetValue(NumberOf(last) + 1);
    else
        AssignNextID();
    // Written after either branch, so the next row of the same UWI continues from this ID.
    m_mapLastID[m_UWI] = m_ID.m_strText;
}

BOOL CFormationSet::AssignNextID()
{
    CFormationMaxIDSet highest(nullptr);
    // Built without a database and then pointed at this set's connection, so the query reads the
    // database this record goes to.
    highest.m_pDatabase = m_pDatabase;
    highest.m_strFilter = CKeyFilter().Text("UWI = ", m_UWI);
    try {
        double next = 1;
        // A failed open or an empty result keeps next at 1. A well with no rows gives one row
        // whose MAX(ID) is empty; NumberOf turns that into 0, so next is again 1.
        if (highest.Open(snapshot) && !highest.IsBOF() && !highest.IsEOF())
            next = NumberOf(highest.m_MAX_ID.m_strText) + 1;
        m_ID.SetValue(next);
    } catch (CDBException& e) {
        // On a database error the message is shown and m_ID keeps its previous value.
        ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

void CFormationSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (!m_ID.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Number(" AND ID = ", m_ID);
}

int CFormationSet::GetImportMethod()
{
    // Any method below 1, such as 0, becomes 2; 1 and above are returned as set.
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}

// ---------------------------------------------------------------------------------------------
// CFormationMaxIDSet

IMPLEMENT_DYNAMIC(CFormationMaxIDSet, CExtRecordset)
REGISTER_QUERY_CLASS(CFormationMaxIDSet)

CFormationMaxIDSet::CFormationMaxIDSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CFormationMaxIDSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CFormationMaxIDSet::GetDefaultSQL()
{
    return "ZQ_FORMATION";
}

void CFormationMaxIDSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The column name is the aggregate itself, so the set reads the single highest ID among the
    // rows its filter selects.
    RFX_ExtDecimal(pFX, "MAX(ID)", m_MAX_ID, 0);
}
