#include "recordsets/CoreSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

// ---------------------------------------------------------------------------------------------
// CWellCoreSet

IMPLEMENT_DYNAMIC(CWellCoreSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellCoreSet)

CWellCoreSet::CWellCoreSet(CDatabase* database)
    : CExtRecordset(database)
{
    // Called from the constructor, so it has run before the set can be opened or archived.
    InitColumns();
}

CString CWellCoreSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellCoreSet::GetDefaultSQL()
{
    return "ZQ_WELL_CORE";
}

void CWellCoreSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // UWI and ID are the two columns BuildKeyFilter matches on; the other columns take no part in
    // the key.
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtDate(pFX, "CORING_DATE", m_CORING_DATE);
    RFX_ExtText(pFX, "FORMATION", m_FORMATION);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "RECOVERED_AMOUNT", m_RECOVERED_AMOUNT, 2);
    RFX_ExtDecimal(pFX, "DIAMETER", m_DIAMETER, 3);
    RFX_ExtText(pFX, "CORING_COMPANY", m_CORING_COMPANY);
    RFX_ExtText(pFX, "CORING_REPS", m_CORING_REPS);
    RFX_ExtText(pFX, "BIT_MAKE", m_BIT_MAKE);
    RFX_ExtText(pFX, "BIT_TYPE", m_BIT_TYPE);
    RFX_ExtText(pFX, "BIT_SERIAL_NO", m_BIT_SERIAL_NO);
    RFX_ExtDecimal(pFX, "BIT_OUTSIDE_DIAM", m_BIT_OUTSIDE_DIAM, 3);
    RFX_ExtDecimal(pFX, "HOLE_SIZE", m_HOLE_SIZE, 3);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
    RFX_ExtText(pFX, "ZQ_DIGITAL_CURVE_ID", m_ZQ_DIGITAL_CURVE_ID);
    RFX_Since(pFX, "12.0.0.0", CAbsent::Value(0));
    RFX_ExtDecimal(pFX, "FILL_RGB", m_FILL_RGB, 0);
}

void CWellCoreSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CWellCoreSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // The filter needs the core's ID. With an ID, the well is named too, even when empty; with
    // none, the filter stays empty whatever the well.
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND ID = ", m_ID);
}

// ---------------------------------------------------------------------------------------------
// CCoreHeaderSet

IMPLEMENT_DYNAMIC(CCoreHeaderSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCoreHeaderSet)

CCoreHeaderSet::CCoreHeaderSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCoreHeaderSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCoreHeaderSet::GetDefaultSQL()
{
    return "ZQ_CORE_HEADER";
}

void CCoreHeaderSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "5.2.0");   // older files carry no fields for the header
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_Since(pFX, "7.1.0.0");
    RFX_ExtDate(pFX, "CORE_DATE", m_CORE_DATE);
    RFX_Since(pFX, "5.2.0");
    RFX_ExtText(pFX, "LOGGED_BY", m_LOGGED_BY);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "ON_DEPTH_REMARK", m_ON_DEPTH_REMARK);
    RFX_ExtText(pFX, "SLABBED", m_SLABBED);
    RFX_ExtText(pFX, "QA", m_QA);
    RFX_ExtText(pFX, "REMARKS", m_REMARKS, 40000);
    RFX_Since(pFX, "10.0.0.0");
    RFX_ExtDecimal(pFX, "TOTAL_CORE_RECOV", m_TOTAL_CORE_RECOV, 2);
    RFX_ExtDecimal(pFX, "CALC_CORE_RECOV", m_CALC_CORE_RECOV, 2);
    RFX_ExtDecimal(pFX, "CASING_DEPTH", m_CASING_DEPTH, 2);
    RFX_ExtText(pFX, "WELL_LEASE", m_WELL_LEASE);
    RFX_ExtText(pFX, "LABORATORY", m_LABORATORY);
    RFX_ExtText(pFX, "PROJECT", m_PROJECT);
}

void CCoreHeaderSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCoreHeaderSet::BuildKeyFilter()
{
    // The header is keyed by the well alone, so the filter matches that well's header; with no
    // well there is no filter.
    m_strKeyFilter.Empty();
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CCoreAnalysisGroupSet

IMPLEMENT_DYNAMIC(CCoreAnalysisGroupSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCoreAnalysisGroupSet)

CCoreAnalysisGroupSet::CCoreAnalysisGroupSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCoreAnalysisGroupSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCoreAnalysisGroupSet::GetDefaultSQL()
{
    return "ZQ_CORE_ANALYSIS_GROUP";
}

void CCoreAnalysisGroupSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    // The four colour columns, all whole numbers, arrive only in files of 2015.0.0.1 or later.
    RFX_Since(pFX, "2015.0.0.1");
    RFX_ExtDecimal(pFX, "CORECLR", m_CORECLR, 0);
    RFX_ExtDecimal(pFX, "RUBBLECLR", m_RUBBLECLR, 0);
    RFX_ExtDecimal(pFX, "PRESERVEDCLR", m_PRESERVEDCLR, 0);
    RFX_ExtDecimal(pFX, "LOSTCORECLR", m_LOSTCORECLR, 0);
}

void CCoreAnalysisGroupSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCoreAnalysisGroupSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Once the well is set, the group's ID is always named beside it.
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND ID = ", m_ID);
}

// ---------------------------------------------------------------------------------------------
// CCoreAnalysisSet

IMPLEMENT_DYNAMIC(CCoreAnalysisSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCoreAnalysisSet)

CCoreAnalysisSet::CCoreAnalysisSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCoreAnalysisSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCoreAnalysisSet::GetDefaultSQL()
{
    return "ZQ_CORE_ANALYSIS";
}

void CCoreAnalysisSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "GRAPHIC_FILE", m_GRAPHIC_FILE);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "RECOVERED", m_RECOVERED, 2);
    RFX_ExtDecimal(pFX, "SCALE_PCT", m_SCALE_PCT, 2);
    // From 2015.0.0.1 on, the photograph also carries ORG_TOP_DEPTH and the NUM and TXT columns.
    RFX_Since(pFX, "2015.0.0.1");
    RFX_ExtDecimal(pFX, "ORG_TOP_DEPTH", m_ORG_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "NUM1", m_NUM1, 2);
    RFX_ExtDecimal(pFX, "NUM2", m_NUM2, 2);
    RFX_ExtText(pFX, "TXT1", m_TXT1);
    RFX_ExtText(pFX, "TXT2", m_TXT2);
}

void CCoreAnalysisSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCoreAnalysisSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // A photograph is keyed by well, group and its own ID; all three are named as soon as the well
    // is set.
    if (!m_UWI.IsEmpty())
        m_strKeyFilter =
            CKeyFilter().Text("UWI = ", m_UWI).Text(" AND GROUP_ID = ", m_GROUP_ID).Text(" AND ID = ", m_ID);
}

// ---------------------------------------------------------------------------------------------
// CCoreAnalysisSectionsSet

IMPLEMENT_DYNAMIC(CCoreAnalysisSectionsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCoreAnalysisSectionsSet)

CCoreAnalysisSectionsSet::CCoreAnalysisSectionsSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCoreAnalysisSectionsSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCoreAnalysisSectionsSet::GetDefaultSQL()
{
    return "ZQ_CORE_ANALYSIS_SECTIONS";
}

void CCoreAnalysisSectionsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtText(pFX, "CORE_ANALYSIS_ID", m_CORE_ANALYSIS_ID);
    RFX_ExtText(pFX, "GRAPHIC_FILE", m_GRAPHIC_FILE);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    // The picture bounds, box, orientation and locks are exchanged with no decimals.
    RFX_ExtDecimal(pFX, "PIC_TOP", m_PIC_TOP, 0);
    RFX_ExtDecimal(pFX, "PIC_LEFT", m_PIC_LEFT, 0);
    RFX_ExtDecimal(pFX, "PIC_BOTTOM", m_PIC_BOTTOM, 0);
    RFX_ExtDecimal(pFX, "PIC_RIGHT", m_PIC_RIGHT, 0);
    RFX_ExtDecimal(pFX, "BOX_ID", m_BOX_ID, 0);
    RFX_ExtDecimal(pFX, "ORIENT", m_ORIENT, 0);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
    RFX_ExtDecimal(pFX, "TOP_LOCK", m_TOP_LOCK, 0);
    RFX_ExtDecimal(pFX, "BASE_LOCK", m_BASE_LOCK, 0);
}

void CCoreAnalysisSectionsSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCoreAnalysisSectionsSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Four keys are used: the section's well, its group, its photograph and its graphic file, all
    // named once the well is set.
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("UWI = ", m_UWI)
                             .Text(" AND GROUP_ID = ", m_GROUP_ID)
                             .Text(" AND CORE_ANALYSIS_ID = ", m_CORE_ANALYSIS_ID)
                             .Text(" AND GRAPHIC_FILE =", m_GRAPHIC_FILE);
}

// ---------------------------------------------------------------------------------------------
// CCoreBoxSet

IMPLEMENT_DYNAMIC(CCoreBoxSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCoreBoxSet)

CCoreBoxSet::CCoreBoxSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCoreBoxSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCoreBoxSet::GetDefaultSQL()
{
    return "ZQ_CORE_BOX_DATA";
}

void CCoreBoxSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "7.0");   // older files carry no fields for boxes
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "BOX_NUMBER", m_BOX_NUMBER, 0);
    RFX_ExtDecimal(pFX, "CORE_NUMBER", m_CORE_NUMBER, 0);
    RFX_ExtDecimal(pFX, "CORE_TOP_DEPTH", m_CORE_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "CORE_BASE_DEPTH", m_CORE_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "ROW_NUMBER", m_ROW_NUMBER, 0);
}

void CCoreBoxSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCoreBoxSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // The well, then the core's top depth when it is 0 or more (a NULL depth counts as 0 and
    // is matched as NULL). The well is named even when empty, so that a record without one never
    // finds another well's box by its depth; with neither key the filter stays empty.
    const BOOL depth = m_CORE_TOP_DEPTH.GetValue(0) >= 0;
    if (m_UWI.IsEmpty() && !depth)
        return;
    CKeyFilter filter;
    filter.Text("UWI = ", m_UWI);
    // Example: UWI "W1" with no depth text reads 0, so the filter names the well and
    // CORE_TOP_DEPTH IS NULL. Depth "-1.00" fails the test and leaves the well alone. An empty
    // well with depth "12.50" still yields the UWI term plus CORE_TOP_DEPTH = 12.50.
    if (depth) {
        if (m_CORE_TOP_DEPTH.m_strText.IsEmpty())
            filter.Literal(" AND CORE_TOP_DEPTH IS NULL");
        else
            filter.Number(" AND CORE_TOP_DEPTH = ", m_CORE_TOP_DEPTH);
    }
    m_strKeyFilter = filter;
}

// ---------------------------------------------------------------------------------------------
// CCoreRowSet

IMPLEMENT_DYNAMIC(CCoreRowSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCoreRowSet)

CCoreRowSet::CCoreRowSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCoreRowSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCoreRowSet::GetDefaultSQL()
{
    return "ZQ_CORE_ROW_DATA";
}

void CCoreRowSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "7.0");   // older files carry no fields for rows
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "ROW_NUMBER", m_ROW_NUMBER, 0);
    RFX_ExtDecimal(pFX, "BOX_NUMBER", m_BOX_NUMBER, 0);
    RFX_ExtDecimal(pFX, "CORE_NUMBER", m_CORE_NUMBER, 0);
    RFX_ExtDecimal(pFX, "CORE_TOP_DEPTH", m_CORE_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "CORE_BASE_DEPTH", m_CORE_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "ROW_TOP_DEPTH", m_ROW_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "ROW_BASE_DEPTH", m_ROW_BASE_DEPTH, 0);
}

void CCoreRowSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCoreRowSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Rows are keyed by the well alone, so this filter matches every row of every box of the well;
    // ROW_NUMBER and BOX_NUMBER take no part.
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI);
}

// ---------------------------------------------------------------------------------------------
// CCoreTestSet

IMPLEMENT_DYNAMIC(CCoreTestSet, CExtRecordset)
REGISTER_TABLE_CLASS(CCoreTestSet)

CCoreTestSet::CCoreTestSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CCoreTestSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CCoreTestSet::GetDefaultSQL()
{
    return "ZQ_CORE_TEST";
}

void CCoreTestSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TEST_ID", m_TEST_ID, 0);
    RFX_ExtText(pFX, "TEST_TYPE", m_TEST_TYPE);
    RFX_ExtText(pFX, "SINGLE_POINT", m_SINGLE_POINT);
    RFX_ExtText(pFX, "TOP_ID", m_TOP_ID);
    RFX_ExtText(pFX, "BASE_ID", m_BASE_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
}

void CCoreTestSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CCoreTestSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Literal(" ");
}

// ---------------------------------------------------------------------------------------------
// CDeanStarkDataSet

IMPLEMENT_DYNAMIC(CDeanStarkDataSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDeanStarkDataSet)

CDeanStarkDataSet::CDeanStarkDataSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDeanStarkDataSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDeanStarkDataSet::GetDefaultSQL()
{
    return "ZQ_DEAN_STARK";
}

void CDeanStarkDataSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "DS_ID", m_DS_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "DSCRIP", m_DSCRIP);
}

void CDeanStarkDataSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CDeanStarkDataSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Dean-Stark intervals are likewise matched by well alone, with DS_ID taking no part and the
    // same trailing space.
    if (!m_UWI.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Literal(" ");
}
