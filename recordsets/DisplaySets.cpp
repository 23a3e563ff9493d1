#include "recordsets/DisplaySets.h"

#include "recordsets/Catalog.h"

// CColorTypeSet

IMPLEMENT_DYNAMIC(CColorTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CColorTypeSet)

CColorTypeSet::CColorTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 5;
    m_ID.SetDecimals(0);
    m_RED.SetDecimals(0);
    m_GREEN.SetDecimals(0);
    m_BLUE.SetDecimals(0);
}

CString CColorTypeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CColorTypeSet::GetDefaultSQL() { return "ZQ_COLOR_TYPE"; }

void CColorTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "NAME", m_NAME);
    RFX_ExtDecimal(pFX, "RED", m_RED);
    RFX_ExtDecimal(pFX, "GREEN", m_GREEN);
    RFX_ExtDecimal(pFX, "BLUE", m_BLUE);
}

// CLayerTypeSet

IMPLEMENT_DYNAMIC(CLayerTypeSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLayerTypeSet)

CLayerTypeSet::CLayerTypeSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 2;
    m_ID.SetDecimals(0);
}

CString CLayerTypeSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLayerTypeSet::GetDefaultSQL() { return "ZQ_LAYER_TYPE"; }

void CLayerTypeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtDecimal(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "NAME", m_NAME);
}

// CRichFontSet

IMPLEMENT_DYNAMIC(CRichFontSet, CExtRecordset)
REGISTER_TABLE_CLASS(CRichFontSet)

CRichFontSet::CRichFontSet(CDatabase* database)
    : CExtRecordset(database)
{
    m_nFields = 28;
    m_CB_SIZE.SetDecimals(0);
    m_MASK.SetDecimals(0);
    m_EFFECTS.SetDecimals(0);
    m_HEIGHT.SetDecimals(0);
    m_OFFSET.SetDecimals(0);
    m_TXT_CLR.SetDecimals(0);
    m_CHAR_SET.SetDecimals(0);
    m_PITCH.SetDecimals(0);
    m_WEIGHT.SetDecimals(0);
    m_SPACING.SetDecimals(0);
    m_BK_CLR.SetDecimals(0);
    m_LCID.SetDecimals(0);
    m_STYLE.SetDecimals(0);
    m_KERN.SetDecimals(0);
    m_UNDERLINE.SetDecimals(0);
    m_ANIM.SetDecimals(0);
    m_AUTH.SetDecimals(0);
    m_NUM1.SetDecimals(0);
    m_NUM2.SetDecimals(0);
    m_NUM3.SetDecimals(0);
    m_NUM4.SetDecimals(0);
}

CString CRichFontSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CRichFontSet::GetDefaultSQL() { return "ZQ_RCH_FONTS"; }

void CRichFontSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "TYPE", m_TYPE);
    RFX_ExtDecimal(pFX, "CB_SIZE", m_CB_SIZE);
    RFX_ExtDecimal(pFX, "MASK", m_MASK);
    RFX_ExtDecimal(pFX, "EFFECTS", m_EFFECTS);
    RFX_ExtDecimal(pFX, "HEIGHT", m_HEIGHT);
    RFX_ExtDecimal(pFX, "OFFSET", m_OFFSET);
    RFX_ExtDecimal(pFX, "TXT_CLR", m_TXT_CLR);
    RFX_ExtDecimal(pFX, "CHAR_SET", m_CHAR_SET);
    RFX_ExtDecimal(pFX, "PITCH", m_PITCH);
    RFX_ExtText(pFX, "FAMILY", m_FAMILY);
    RFX_ExtDecimal(pFX, "WEIGHT", m_WEIGHT);
    RFX_ExtDecimal(pFX, "SPACING", m_SPACING);
    RFX_ExtDecimal(pFX, "BK_CLR", m_BK_CLR);
    RFX_ExtDecimal(pFX, "LCID", m_LCID);
    RFX_ExtDecimal(pFX, "STYLE", m_STYLE);
    RFX_ExtDecimal(pFX, "KERN", m_KERN);
    RFX_ExtDecimal(pFX, "UNDERLINE", m_UNDERLINE);
    RFX_ExtDecimal(pFX, "ANIM", m_ANIM);
    RFX_ExtDecimal(pFX, "AUTH", m_AUTH);
    RFX_ExtDecimal(pFX, "NUM1", m_NUM1);
    RFX_ExtDecimal(pFX, "NUM2", m_NUM2);
    RFX_ExtDecimal(pFX, "NUM3", m_NUM3);
    RFX_ExtDecimal(pFX, "NUM4", m_NUM4);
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
    m_nFields = 11;
    m_TOP_DEPTH.SetDecimals(2);
    m_SCALE.SetDecimals(0);
    m_ALIGNMENT.SetDecimals(2);
    m_BASE_DEPTH.SetDecimals(2);
    m_LOCK_ASPECT.SetDecimals(0);
    m_LOCK_BOTTOM.SetDecimals(0);
    m_GRAPHICS_POSX.SetDecimals(4);
}

CString CGraphicsSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CGraphicsSet::GetDefaultSQL() { return "ZQ_GRAPHICS"; }

void CGraphicsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "GROUP_ID", m_GROUP_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH);
    RFX_ExtDecimal(pFX, "SCALE", m_SCALE);
    RFX_ExtDecimal(pFX, "ALIGNMENT", m_ALIGNMENT);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH);
    RFX_ExtDecimal(pFX, "LOCK_ASPECT", m_LOCK_ASPECT);
    RFX_ExtDecimal(pFX, "LOCK_BOTTOM", m_LOCK_BOTTOM);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    RFX_ExtDecimal(pFX, "GRAPHICS_POSX", m_GRAPHICS_POSX);
    // Counting rows (m_bFetchLongBinary FALSE) does not fetch the picture.
    if (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary)
        RFX_ExtLongBinaryMax(pFX, "GRAPHIC", m_GRAPHIC);
}
