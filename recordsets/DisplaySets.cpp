#include "recordsets/DisplaySets.h"

#include "recordsets/Catalog.h"

// CColorTypeSet

IMPLEMENT_DYNAMIC(CColorTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CColorTypeSet)

CColorTypeSet::CColorTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CColorTypeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CColorTypeSet::GetDefaultSQL() { return "ZQ_COLOR_TYPE"; }

void CColorTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "NAME", m_NAME);
    RFX_ExtDecimal(pFX, "RED", m_RED, 0);
    RFX_ExtDecimal(pFX, "GREEN", m_GREEN, 0);
    RFX_ExtDecimal(pFX, "BLUE", m_BLUE, 0);
}

// CLayerTypeSet

IMPLEMENT_DYNAMIC(CLayerTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLayerTypeSet)

CLayerTypeSet::CLayerTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLayerTypeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLayerTypeSet::GetDefaultSQL() { return "ZQ_LAYER_TYPE"; }

void CLayerTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "ID", m_ID, 0);
    RFX_ExtText(pFX, "NAME", m_NAME);
}

// CRichFontSet

IMPLEMENT_DYNAMIC(CRichFontSet, CExtRecordset)
REGISTER_TABLE_CLASS(CRichFontSet)

CRichFontSet::CRichFontSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CRichFontSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CRichFontSet::GetDefaultSQL() { return "ZQ_RCH_FONTS"; }

void CRichFontSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
    RFX_ExtDecimal(pFX, "CB_SIZE", m_CB_SIZE, 0);
    RFX_ExtDecimal(pFX, "MASK", m_MASK, 0);
    RFX_ExtDecimal(pFX, "EFFECTS", m_EFFECTS, 0);
    RFX_ExtDecimal(pFX, "HEIGHT", m_HEIGHT, 0);
    RFX_ExtDecimal(pFX, "OFFSET", m_OFFSET, 0);
    RFX_ExtDecimal(pFX, "TXT_CLR", m_TXT_CLR, 0);
    RFX_ExtDecimal(pFX, "CHAR_SET", m_CHAR_SET, 0);
    RFX_ExtDecimal(pFX, "PITCH", m_PITCH, 0);
    RFX_ExtText(pFX, "FAMILY", m_FAMILY);
    RFX_ExtDecimal(pFX, "WEIGHT", m_WEIGHT, 0);
    RFX_ExtDecimal(pFX, "SPACING", m_SPACING, 0);
    RFX_ExtDecimal(pFX, "BK_CLR", m_BK_CLR, 0);
    RFX_ExtDecimal(pFX, "LCID", m_LCID, 0);
    RFX_ExtDecimal(pFX, "STYLE", m_STYLE, 0);
    RFX_ExtDecimal(pFX, "KERN", m_KERN, 0);
    RFX_ExtDecimal(pFX, "UNDERLINE", m_UNDERLINE, 0);
    RFX_ExtDecimal(pFX, "ANIM", m_ANIM, 0);
    RFX_ExtDecimal(pFX, "AUTH", m_AUTH, 0);
    RFX_ExtDecimal(pFX, "NUM1", m_NUM1, 0);
    RFX_ExtDecimal(pFX, "NUM2", m_NUM2, 0);
    RFX_ExtDecimal(pFX, "NUM3", m_NUM3, 0);
    RFX_ExtDecimal(pFX, "NUM4", m_NUM4, 0);
    RFX_ExtText(pFX, "TXT1", m_TXT1);
    RFX_ExtText(pFX, "TXT2", m_TXT2);
    RFX_ExtText(pFX, "TXT3", m_TXT3);
    RFX_ExtText(pFX, "TXT4", m_TXT4);
}

// CGraphicsSet

IMPLEMENT_DYNAMIC(CGraphicsSet, CExtRecordset)
REGISTER_TABLE_CLASS(CGraphicsSet)

CGraphicsSet::CGraphicsSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CGraphicsSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CGraphicsSet::GetDefaultSQL() { return "ZQ_GRAPHICS"; }

void CGraphicsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "SCALE", m_SCALE, 0);
    RFX_ExtDecimal(pFX, "ALIGNMENT", m_ALIGNMENT, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "LOCK_ASPECT", m_LOCK_ASPECT, 0);
    RFX_ExtDecimal(pFX, "LOCK_BOTTOM", m_LOCK_BOTTOM, 0);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    RFX_ExtDecimal(pFX, "GRAPHICS_POSX", m_GRAPHICS_POSX, 4);
    // Counting rows (m_bFetchLongBinary FALSE) does not fetch the picture.
    if (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary)
        RFX_ExtLongBinaryMax(pFX, "GRAPHIC", m_GRAPHIC);
}
