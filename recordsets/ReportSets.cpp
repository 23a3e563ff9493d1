/*
 * Maps four drilling tables of a well to export records and rows: morning reports, drilling
 * schedule, work schedule and slide/rotate intervals. Each class binds its columns in
 * DoFieldExchange and moves the record through SerializeRecord. Where a class overrides them,
 * BuildKeyFilter builds a row key, ClearFields empties the non-date columns, and GetImportMethod
 * supplies 2 when no method is set. The morning report has two later columns that RFX_Since ties
 * to files of 3.2 and 6.0.0.0.
 */
#include "recordsets/ReportSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

// ---------------------------------------------------------------------------------------------
// CMorningReportSet

IMPLEMENT_DYNAMIC(CMorningReportSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMorningReportSet)

CMorningReportSet::CMorningReportSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMorningReportSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMorningReportSet::GetDefaultSQL()
{
    return "ZQ_MORNING_REPORT";
}

void CMorningReportSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDate(pFX, "REPORT_DATE", m_REPORT_DATE);
    RFX_ExtDecimal(pFX, "REPORT_DEPTH", m_REPORT_DEPTH, 2);
    RFX_ExtDecimal(pFX, "REPORT_TIME", m_REPORT_TIME, 0);
    RFX_ExtDecimal(pFX, "PROGRESS", m_PROGRESS, 2);
    RFX_ExtDecimal(pFX, "DRILLING_HOURS", m_DRILLING_HOURS, 2);
    RFX_ExtText(pFX, "FORMATION", m_FORMATION);
    RFX_ExtDecimal(pFX, "DAILY_COST", m_DAILY_COST, 2);
    // The three long text columns pass 40000, where the other text columns take the default of
    // RFX_ExtText.
    RFX_ExtText(pFX, "OPERATIONAL_STATUS", m_OPERATIONAL_STATUS, 40000);
    RFX_ExtText(pFX, "OPERATIONAL_SUMMARY", m_OPERATIONAL_SUMMARY, 40000);
    RFX_ExtText(pFX, "REMARK", m_REMARK, 40000);
    RFX_Since(pFX, "3.2");
    RFX_ExtDecimal(pFX, "ACCUML_COST", m_ACCUML_COST, 0);
    RFX_Since(pFX, "6.0.0.0");
    RFX_ExtDecimal(pFX, "TVD_MORNING_DEPTH", m_TVD_MORNING_DEPTH, 2);
}

void CMorningReportSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CMorningReportSet::BuildKeyFilter()
{
    // A NULL report date, and one that needed repair when read (it is NULL then too), holds no
    // date and gives no filter, whatever the depth.
    m_strKeyFilter.Empty();
    // The test uses the same DateLiteral form that the key would contain, so an empty literal
    // leaves the key empty.
    if (DateLiteral(m_REPORT_DATE).IsEmpty())
        return;
    CKeyFilter filter;
    filter.Text("UWI = ", m_UWI).Date(" AND REPORT_DATE = ", *this, m_REPORT_DATE);
    // Depth refines the key only when present. Without it, "UWI = 'W1' AND REPORT_DATE = ..."
    // matches every report of that well on that date.
    if (!m_REPORT_DEPTH.m_strText.IsEmpty())
        filter.Number(" AND REPORT_DEPTH = ", m_REPORT_DEPTH);
    m_strKeyFilter = filter;
}

int CMorningReportSet::GetImportMethod()
{
    // Any value below 1, such as an unset 0 or a negative, becomes 2; values of 1 and above pass
    // through, e.g. 0 gives 2 and 3 gives 3.
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}

// ---------------------------------------------------------------------------------------------
// CDrillingScheduleSet

IMPLEMENT_DYNAMIC(CDrillingScheduleSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDrillingScheduleSet)

CDrillingScheduleSet::CDrillingScheduleSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDrillingScheduleSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDrillingScheduleSet::GetDefaultSQL()
{
    return "ZQ_DRILLING_SCHEDULE";
}

void CDrillingScheduleSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 0);
    RFX_ExtDate(pFX, "DRILLING_DATE", m_DRILLING_DATE);
    RFX_ExtText(pFX, "DISPLAY_FORMAT", m_DISPLAY_FORMAT);
}

void CDrillingScheduleSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CDrillingScheduleSet::ClearFields()
{
    // Only the text and number columns are emptied; DRILLING_DATE is not touched here.
    m_UWI.Empty();
    m_TOP_DEPTH.m_strText.Empty();
    m_DISPLAY_FORMAT.Empty();
}

void CDrillingScheduleSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // The key is the well and top depth; the date and format are not part of it, so two records at
    // the same depth give the same filter.
    if (!m_TOP_DEPTH.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Number(" AND TOP_DEPTH = ", m_TOP_DEPTH);
}

// ---------------------------------------------------------------------------------------------
// CWorkScheduleSet

IMPLEMENT_DYNAMIC(CWorkScheduleSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWorkScheduleSet)

CWorkScheduleSet::CWorkScheduleSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWorkScheduleSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWorkScheduleSet::GetDefaultSQL()
{
    return "ZQ_WORK_SCHEDULE";
}

void CWorkScheduleSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 0);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 0);
    RFX_ExtDate(pFX, "START_DATE", m_START_DATE);
    RFX_ExtDate(pFX, "END_DATE", m_END_DATE);
    RFX_ExtText(pFX, "CONTRACTOR", m_CONTRACTOR);
    RFX_ExtText(pFX, "WORKER", m_WORKER);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
}

void CWorkScheduleSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CWorkScheduleSet::ClearFields()
{
    // START_DATE and END_DATE are left as they are.
    m_UWI.Empty();
    m_OBJ_TYPE.Empty();
    m_TOP_DEPTH.m_strText.Empty();
    m_BASE_DEPTH.m_strText.Empty();
    m_CONTRACTOR.Empty();
    m_WORKER.Empty();
    m_REMARK.Empty();
}

void CWorkScheduleSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // BASE_DEPTH and the dates are not part of the key, and a record without TOP_DEPTH gets no key
    // even when OBJ_TYPE is set.
    if (!m_TOP_DEPTH.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("UWI = ", m_UWI)
                             .Text(" AND OBJ_TYPE = ", m_OBJ_TYPE)
                             .Number(" AND TOP_DEPTH = ", m_TOP_DEPTH);
}

// ---------------------------------------------------------------------------------------------
// CSlideRotateSet

IMPLEMENT_DYNAMIC(CSlideRotateSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSlideRotateSet)

CSlideRotateSet::CSlideRotateSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSlideRotateSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSlideRotateSet::GetDefaultSQL()
{
    return "ZQ_SLIDE_ROTATE";
}

void CSlideRotateSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // Bound in record order: the well, then the interval, then STATUS as text; this class builds
    // no key of its own here.
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtText(pFX, "STATUS", m_STATUS);
}

void CSlideRotateSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

int CSlideRotateSet::GetImportMethod()
{
    // Same rule as the morning report: values below 1 become 2, and all others are kept.
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}
