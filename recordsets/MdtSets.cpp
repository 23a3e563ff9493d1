/*
 * Implements four table classes for a well's operations records on CExtRecordset. The MDT run and
 * point classes share the version mark and RunKeyFilter, and both group by run number alone. The
 * gas summary key takes the report date in the set's own date form, plus the top depth when one is
 * given. The gas summary also picks a default import method, and the mud type class clears its
 * four columns by hand.
 */
#include "recordsets/MdtSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include <initializer_list>

namespace {

// MDT records are in files from this version on; an older file's MDT records carry no fields.
const char kMdtRecordSince[] = "9.0.0.5";

// Well and run: the key of a run and of each of its points.
CString RunKeyFilter(const CString& uwi, const CDecimalString& runNo)
{
    // A partial key gives no filter at all; for example, a UWI with an empty run number returns
    // empty rather than a filter for the whole well.
    if (uwi.IsEmpty() || runNo.m_strText.IsEmpty())
        return CString();
    // The run number goes in as a number and the UWI as quoted text.
    return CKeyFilter().Text("UWI = ", uwi).Number(" AND RUN_NO = ", runNo);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CMdtRunSet

IMPLEMENT_DYNAMIC(CMdtRunSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMdtRunSet)

CMdtRunSet::CMdtRunSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMdtRunSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMdtRunSet::GetDefaultSQL()
{
    return "ZQ_MDT_RUN";
}

void CMdtRunSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The mark comes before the key columns, so the whole record, keys included, is missing from
    // older files.
    RFX_Since(pFX, kMdtRecordSince);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "RUN_NO", m_RUN_NO, 0);
    RFX_AsRead(pFX);
    RFX_ExtDate(pFX, "TEST_DATE", m_TEST_DATE);
    RFX_ExtText(pFX, "GEOLOGIST", m_GEOLOGIST);
    RFX_ExtText(pFX, "TOOL_TYPE", m_TOOL_TYPE);
    RFX_ExtText(pFX, "SERVICE_COMPANY", m_SERVICE_COMPANY);
    RFX_ExtText(pFX, "SERVICE_REP", m_SERVICE_REP);
    // 40000 gives the comment a length limit of its own; the same limit is used for ZQ_MDT's
    // comment.
    RFX_ExtText(pFX, "COMMENT", m_COMMENT, 40000);
    RFX_ExtText(pFX, "DISPLAY", m_DISPLAY);
}

void CMdtRunSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

CString CMdtRunSet::GetGroupKey()
{
    // The UWI is not part of the key, so equal run numbers from different wells share a group.
    return m_RUN_NO.m_strText;
}

void CMdtRunSet::BuildKeyFilter()
{
    m_strKeyFilter = RunKeyFilter(m_UWI, m_RUN_NO);
}

// ---------------------------------------------------------------------------------------------
// CMDTSet

IMPLEMENT_DYNAMIC(CMDTSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMDTSet)

CMDTSet::CMDTSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMDTSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMDTSet::GetDefaultSQL()
{
    return "ZQ_MDT";
}

void CMDTSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, kMdtRecordSince);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "RUN_NO", m_RUN_NO, 0);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtDecimal(pFX, "MEASURED_DEPTH", m_MEASURED_DEPTH, 2);
    RFX_ExtDecimal(pFX, "TVD_DEPTH", m_TVD_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SSL_DEPTH", m_SSL_DEPTH, 2);
    RFX_ExtDecimal(pFX, "DISPLAY_DEPTH", m_DISPLAY_DEPTH, 2);
    // From HP_BEFORE through MOB_MDCP values carry four decimals, while the depths above carry
    // two.
    RFX_ExtDecimal(pFX, "HP_BEFORE", m_HP_BEFORE, 4);
    RFX_ExtDecimal(pFX, "HP_AFTER", m_HP_AFTER, 4);
    RFX_ExtDecimal(pFX, "FORM_P", m_FORM_P, 4);
    RFX_ExtDecimal(pFX, "EFW_CC", m_EFW_CC, 4);
    RFX_ExtDecimal(pFX, "TEMPERATURE", m_TEMPERATURE, 4);
    RFX_ExtDecimal(pFX, "MOB_MDCP", m_MOB_MDCP, 4);
    RFX_ExtText(pFX, "FORMATION", m_FORMATION);
    RFX_ExtText(pFX, "COMMENT", m_COMMENT, 40000);
}

void CMDTSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

CString CMDTSet::GetGroupKey()
{
    return m_RUN_NO.m_strText;
}

void CMDTSet::BuildKeyFilter()
{
    m_strKeyFilter = RunKeyFilter(m_UWI, m_RUN_NO);
}

// ---------------------------------------------------------------------------------------------
// CGasSummarySet

IMPLEMENT_DYNAMIC(CGasSummarySet, CExtRecordset)
REGISTER_TABLE_CLASS(CGasSummarySet)

CGasSummarySet::CGasSummarySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CGasSummarySet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CGasSummarySet::GetDefaultSQL()
{
    return "ZQ_GAS_SUMMARY";
}

void CGasSummarySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDate(pFX, "REPORT_DATE", m_REPORT_DATE);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "TG_MIN", m_TG_MIN, 3);
    RFX_ExtDecimal(pFX, "TG_MAX", m_TG_MAX, 3);
    RFX_ExtDecimal(pFX, "C1_MIN", m_C1_MIN, 3);
    RFX_ExtDecimal(pFX, "C1_MAX", m_C1_MAX, 3);
    RFX_ExtDecimal(pFX, "C2_MIN", m_C2_MIN, 3);
    RFX_ExtDecimal(pFX, "C2_MAX", m_C2_MAX, 3);
    RFX_ExtDecimal(pFX, "C3_MIN", m_C3_MIN, 3);
    RFX_ExtDecimal(pFX, "C3_MAX", m_C3_MAX, 3);
    RFX_ExtDecimal(pFX, "IC4_MIN", m_IC4_MIN, 3);
    RFX_ExtDecimal(pFX, "IC4_MAX", m_IC4_MAX, 3);
    RFX_ExtDecimal(pFX, "NC4_MIN", m_NC4_MIN, 3);
    RFX_ExtDecimal(pFX, "NC4_MAX", m_NC4_MAX, 3);
    RFX_ExtDecimal(pFX, "IC5_MIN", m_IC5_MIN, 3);
    RFX_ExtDecimal(pFX, "IC5_MAX", m_IC5_MAX, 3);
    RFX_ExtDecimal(pFX, "NC5_MIN", m_NC5_MIN, 3);
    RFX_ExtDecimal(pFX, "NC5_MAX", m_NC5_MAX, 3);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
}

void CGasSummarySet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CGasSummarySet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // A NULL or invalid date has no literal, so no filter is built; the UWI is not checked and
    // goes in even when it is empty.
    if (DateLiteral(m_REPORT_DATE).IsEmpty())
        return;
    CKeyFilter filter;
    // The date literal depends on this recordset's connection, so it is passed as well as the
    // value.
    filter.Text("UWI = ", m_UWI).Date(" AND REPORT_DATE = ", *this, m_REPORT_DATE);
    // Without a top depth the filter matches every interval of that well and date, not one row.
    if (!m_TOP_DEPTH.m_strText.IsEmpty())
        filter.Number(" AND TOP_DEPTH = ", m_TOP_DEPTH);
    m_strKeyFilter = filter;
}

int CGasSummarySet::GetImportMethod()
{
    // Any value below 1 counts as unset; for example, 0 gives 2, while 1 and 3 are returned as
    // they are.
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}

// ---------------------------------------------------------------------------------------------
// CMudTypeSet

IMPLEMENT_DYNAMIC(CMudTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CMudTypeSet)

CMudTypeSet::CMudTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CMudTypeSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CMudTypeSet::GetDefaultSQL()
{
    return "ZQ_MUD_TYPE";
}

void CMudTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    // Zero decimals, so depths bind as whole numbers.
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 0);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 0);
    RFX_ExtText(pFX, "NAME", m_NAME);
}

void CMudTypeSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CMudTypeSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Only the top depth is tested, so the UWI goes in even when it is empty.
    if (!m_TOP_DEPTH.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Number(" AND TOP_DEPTH = ", m_TOP_DEPTH);
}

void CMudTypeSet::ClearFields()
{
    // Each column's text is emptied directly instead of through InitColumns.
    m_UWI.Empty();
    m_TOP_DEPTH.m_strText.Empty();
    m_BASE_DEPTH.m_strText.Empty();
    m_NAME.Empty();
}
