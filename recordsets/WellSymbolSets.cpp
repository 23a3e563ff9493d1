#include "recordsets/WellSymbolSets.h"

#include "recordsets/Catalog.h"

// ---------------------------------------------------------------------------------------------
// CWellSymbolStagingSet

IMPLEMENT_DYNAMIC(CWellSymbolStagingSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellSymbolStagingSet)

CWellSymbolStagingSet::CWellSymbolStagingSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWellSymbolStagingSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellSymbolStagingSet::GetDefaultSQL()
{
    return "ZQ_WELL_SYMBOL_STAGING";
}

void CWellSymbolStagingSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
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
    RFX_ExtText(pFX, "WELL_SPECIFIC", m_WELL_SPECIFIC);
    m_FILENAME.TrimRight();
}

// ---------------------------------------------------------------------------------------------
// CWellSymbolSet

IMPLEMENT_DYNAMIC(CWellSymbolSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellSymbolSet)

CWellSymbolSet::CWellSymbolSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWellSymbolSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellSymbolSet::GetDefaultSQL()
{
    return "ZQ_WELL_SYMBOL";
}

void CWellSymbolSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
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
    m_FILENAME.TrimRight();
}

// ---------------------------------------------------------------------------------------------
// CWellSymbolRefSet

IMPLEMENT_DYNAMIC(CWellSymbolRefSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellSymbolRefSet)

CWellSymbolRefSet::CWellSymbolRefSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWellSymbolRefSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellSymbolRefSet::GetDefaultSQL()
{
    return "ZQ_WELL_SYMBOL_REFERENCE";
}

void CWellSymbolRefSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "REF_SHORT_FORM", m_REF_SHORT_FORM);
    RFX_ExtText(pFX, "REF_CATEGORY", m_REF_CATEGORY);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
}

// ---------------------------------------------------------------------------------------------
// CWellChoiceSet

IMPLEMENT_DYNAMIC(CWellChoiceSet, CExtRecordset)
REGISTER_TABLE_CLASS(CWellChoiceSet)

CWellChoiceSet::CWellChoiceSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CWellChoiceSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CWellChoiceSet::GetDefaultSQL()
{
    return "ZQ_WELL_CHOICE_LIST";
}

void CWellChoiceSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
}
