/*
 * Binds the symbol library tables to recordsets: symbols, symbol references, choice lists,
 * favorites and the geology dictionary. Each class exchanges its columns in archive order.
 * CSymbolSet also carries two drawing files per row, read from the SYMBOL and SYMBOLM folders when
 * storing and written back to them when loading. On import, the symbol, reference and choice-list
 * sets skip a record when IsStoredAlready finds its two key columns already present in the
 * receiving database. The choice list also rejects canstrat and wentworth categories outright.
 */
#include "recordsets/SymbolSets.h"

#include "recordsets/CarriedFiles.h"
#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ShowMessage.h"

namespace {

// The duplicate check of the merged libraries: TRUE when `probe`, a second set of the record's
// class on the same connection, finds a row where both columns hold the record's values. An
// empty value restricts nothing. A database error is shown, and the record is then stored.
BOOL IsStoredAlready(CExtRecordset& probe, const char* first, const CString& firstValue, const char* second,
                     const CString& secondValue)
{
    // For example, SHORT_FORM "A" and CATEGORY "B" give the filter SHORT_FORM = 'A' AND CATEGORY =
    // 'B'; with only the second value given, CATEGORY = 'B'.
    CKeyFilter filter;
    // When both values are empty the filter stays empty, and any row in the table counts as found.
    if (!firstValue.IsEmpty())
        filter.Text((CString(first) + " = ").GetString(), firstValue);
    if (!secondValue.IsEmpty())
        filter.Text((CString(firstValue.IsEmpty() ? "" : " AND ") + second + " = ").GetString(), secondValue);
    probe.m_strFilter = filter;
    try {
        probe.Open(CRecordset::snapshot);
        const BOOL found = !probe.IsBOF() && !probe.IsEOF();
        // The probe is closed on both paths, so the caller can reuse it or let it go out of scope
        // without an open cursor.
        probe.Close();
        return found;
    } catch (CDBException& e) {
        ShowMessage(nullptr, e.m_strError, e.m_strStateNativeOrigin, MB_OK);
        if (probe.IsOpen())
            probe.Close();
        // After an error, FALSE means "not found", so the caller's AcceptImportedRecord returns
        // TRUE and the record is imported.
        return FALSE;
    }
}

} // namespace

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
    RFX_Since(pFX, "10.0.0.8");
    RFX_ExtText(pFX, "UDC", m_UDC);
    // The name is trimmed after every exchange, so trailing blanks from a fixed-width column never
    // reach the file lookups that use m_FILENAME.
    m_FILENAME.TrimRight();
}

void CSymbolSet::LoadSymbolFiles()
{
    // Both files are looked up by the same trimmed FILENAME, one in the SYMBOL folder and one in
    // the SYMBOLM folder.
    ReadCarriedFile(m_SymbolFile, m_strSymbolFolder, nullptr, m_FILENAME);
    ReadCarriedFile(m_SymbolMFile, m_strSymbolMFolder, nullptr, m_FILENAME);
}

void CSymbolSet::Serialize(CArchive& ar)
{
    // The storing order is the record, then the SYMBOL file, then the SYMBOLM file. Loading reads
    // in this same order, so the two branches must stay in step.
    if (ar.IsStoring()) {
        LoadSymbolFiles();
        SerializeRecord(ar);
        m_SymbolFile.Serialize(ar);
        m_SymbolMFile.Serialize(ar);
        return;
    }
    SerializeRecord(ar);
    // The name is looked up trimmed wherever the row is read; the file is written under it.
    m_FILENAME.TrimRight();
    // An empty LONG_FORM is kept as "\n" rather than left empty.
    if (m_LONG_FORM.IsEmpty())
        m_LONG_FORM = "\n";
    m_SymbolFile.Serialize(ar);
    m_SymbolMFile.Serialize(ar);
    // The SYMBOL copy first: a Yes to replacing it lets a differing SYMBOLM copy be replaced too.
    WriteCarriedFile(*this, m_SymbolFile, m_strSymbolFolder, nullptr, m_FILENAME, TRUE);
    WriteCarriedFile(*this, m_SymbolMFile, m_strSymbolMFolder, nullptr, m_FILENAME, TRUE);
}

BOOL CSymbolSet::AcceptImportedRecord()
{
    // The duplicate probe runs on the receiving database: a symbol counts as stored when a row has
    // the same SHORT_FORM and CATEGORY.
    CSymbolSet probe(m_pDatabase);
    return !IsStoredAlready(probe, "SHORT_FORM", m_SHORT_FORM, "CATEGORY", m_CATEGORY);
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

void CSymbolRefSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

BOOL CSymbolRefSet::AcceptImportedRecord()
{
    CSymbolRefSet probe(m_pDatabase);
    // A reference counts as stored by the symbol it refers to: REF_SHORT_FORM and REF_CATEGORY,
    // not its own columns.
    return !IsStoredAlready(probe, "REF_SHORT_FORM", m_REF_SHORT_FORM, "REF_CATEGORY", m_REF_CATEGORY);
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
    // UD is carried only by 2016.0.1.0 files.
    RFX_Since(pFX, "2016.0.1.0");
    RFX_ExtText(pFX, "UD", m_UD);
}

void CChoiceListSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

BOOL CChoiceListSet::AcceptImportedRecord()
{
    // Find is a case-sensitive substring test: "lith_canstrat" is rejected, while "Canstrat" goes
    // on to the duplicate check.
    if (m_CATEGORY.Find("canstrat") >= 0 || m_CATEGORY.Find("wentworth") >= 0)
        return FALSE;
    CChoiceListSet probe(m_pDatabase);
    return !IsStoredAlready(probe, "CATEGORY", m_CATEGORY, "SHORT_FORM", m_SHORT_FORM);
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

void CFavoritesSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CFavoritesSet::BuildKeyFilter()
{
    // Favorites never get a key filter, whatever their columns hold.
    m_strKeyFilter.Empty();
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

void CGeologyDictSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CGeologyDictSet::BuildKeyFilter()
{
    // The dictionary is keyed on SHORT_FORM alone; an empty one leaves the filter empty.
    m_strKeyFilter.Empty();
    if (!m_SHORT_FORM.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("SHORT_FORM = ", m_SHORT_FORM);
}

int CGeologyDictSet::GetImportMethod()
{
    // As for the survey stations, a method below 1 falls back to 2.
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}
