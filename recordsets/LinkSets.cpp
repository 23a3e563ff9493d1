#include "recordsets/LinkSets.h"

#include "recordsets/Catalog.h"

// CLinksSet

IMPLEMENT_DYNAMIC(CLinksSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLinksSet)

CLinksSet::CLinksSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLinksSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLinksSet::GetDefaultSQL() { return "ZQ_LINKS"; }

void CLinksSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LOG_ID", m_LOG_ID);
    RFX_ExtDecimal(pFX, "LINKDEPTH", m_LINKDEPTH, 2);
    RFX_ExtDecimal(pFX, "LINKXPOS", m_LINKXPOS, 2);
    RFX_ExtText(pFX, "LINK_PATH", m_LINK_PATH);
    RFX_ExtText(pFX, "LINK_FILE", m_LINK_FILE);
    RFX_ExtText(pFX, "LINK_REMARK", m_LINK_REMARK);
}
