#include "recordsets/SymbolSets.h"

#include "recordsets/Catalog.h"

// ---------------------------------------------------------------------------------------------
// CSymbolSet

IMPLEMENT_DYNAMIC(CSymbolSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSymbolSet)

CSymbolSet::CSymbolSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSymbolSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSymbolSet::GetDefaultSQL()
{
    return "ZQ_SYMBOL";
}

void CSymbolSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtText(pFX, "FILENAME", m_FILENAME);
    RFX_ExtDecimal(pFX, "ORIGINAL_SCALE", m_ORIGINAL_SCALE, 0);
    RFX_ExtDecimal(pFX, "WIDTH", m_WIDTH, 0);
    RFX_ExtDecimal(pFX, "HEIGHT", m_HEIGHT, 0);
    RFX_ExtText(pFX, "REPEATABLE", m_REPEATABLE);
    RFX_ExtDecimal(pFX, "MIN_SCREEN_SCALE", m_MIN_SCREEN_SCALE, 0);
    RFX_ExtDecimal(pFX, "MIN_PRINTER_SCALE", m_MIN_PRINTER_SCALE, 0);
    RFX_ExtText(pFX, "ALIGNMENT", m_ALIGNMENT);
    RFX_ExtText(pFX, "SCALING_X", m_SCALING_X);
    RFX_ExtText(pFX, "SCALING_Y", m_SCALING_Y);
    RFX_ExtText(pFX, "BACKGROUND_COLOR", m_BACKGROUND_COLOR);
    RFX_ExtText(pFX, "SYMBOL_TYPE", m_SYMBOL_TYPE);
    RFX_ExtText(pFX, "UDC", m_UDC);
    m_FILENAME.TrimRight();
}

// ---------------------------------------------------------------------------------------------
// CSymbolRefSet

IMPLEMENT_DYNAMIC(CSymbolRefSet, CExtRecordset)
REGISTER_TABLE_CLASS(CSymbolRefSet)

CSymbolRefSet::CSymbolRefSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CSymbolRefSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CSymbolRefSet::GetDefaultSQL()
{
    return "ZQ_SYMBOL_REFERENCE";
}

void CSymbolRefSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "REF_SHORT_FORM", m_REF_SHORT_FORM);
    RFX_ExtText(pFX, "REF_CATEGORY", m_REF_CATEGORY);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
}

// ---------------------------------------------------------------------------------------------
// CChoiceListSet

IMPLEMENT_DYNAMIC(CChoiceListSet, CExtRecordset)
REGISTER_TABLE_CLASS(CChoiceListSet)

CChoiceListSet::CChoiceListSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CChoiceListSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CChoiceListSet::GetDefaultSQL()
{
    return "ZQ_CHOICE_LIST";
}

void CChoiceListSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtText(pFX, "UD", m_UD);
}

// ---------------------------------------------------------------------------------------------
// CFavoritesSet

IMPLEMENT_DYNAMIC(CFavoritesSet, CExtRecordset)
REGISTER_TABLE_CLASS(CFavoritesSet)

CFavoritesSet::CFavoritesSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CFavoritesSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CFavoritesSet::GetDefaultSQL()
{
    return "ZQ_FAVORITES";
}

void CFavoritesSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
}

// ---------------------------------------------------------------------------------------------
// CGeologyDictSet

IMPLEMENT_DYNAMIC(CGeologyDictSet, CExtRecordset)
REGISTER_TABLE_CLASS(CGeologyDictSet)

CGeologyDictSet::CGeologyDictSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CGeologyDictSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CGeologyDictSet::GetDefaultSQL()
{
    return "ZQ_GEOLOGY_DICTIONARY";
}

void CGeologyDictSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "STYLE", m_STYLE);
}
