/*
 * Moves well drawing symbols between ZQ_WELL_SYMBOL, the staging table ZQ_WELL_SYMBOL_STAGING and
 * archives. Each archived row carries the bytes of the symbol's file from both the SYMBOL and
 * SYMBOLM folders. The staging set reads those files from the folder root or a UWI subfolder and
 * writes them into the UWI subfolder. When m_pHeldDrawings is set, it queues the drawings for
 * later instead of writing them. The CopyFrom overloads fill a row from a collected symbol
 * description, a system symbol, a well symbol or a staging row, and they differ in which UWI wins.
 * CWellSymbolRefSet and CWellChoiceSet only bind columns.
 */
#include "recordsets/WellSymbolSets.h"

#include "recordsets/CarriedFiles.h"
#include "recordsets/Catalog.h"
#include "recordsets/SymbolDesc.h"
#include "recordsets/SymbolSets.h"

#include "db/ShowMessage.h"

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
    // A padded value such as "A.SYM   " becomes "A.SYM" before LoadSymbolFiles or WriteCarriedFile
    // builds a path from it.
    m_FILENAME.TrimRight();
}

void CWellSymbolStagingSet::Serialize(CArchive& ar)
{
    // Both branches handle the columns first, then the SYMBOL bytes, then the SYMBOLM bytes. The
    // reader depends on this order, so the two branches must change together.
    if (ar.IsStoring()) {
        // FALSE leaves the choice of folder to WELL_SPECIFIC alone.
        LoadSymbolFiles(FALSE);
        SerializeRecord(ar);
        m_SymbolFile.Serialize(ar);
        m_SymbolMFile.Serialize(ar);
        // The check runs after the record is written, so a row with an empty SYMBOL array stays in
        // the archive. Only SYMBOL is checked; an empty SYMBOLM array goes out without a message.
        if (m_SymbolFile.GetSize() == 0)
            ShowMessage(nullptr, "The file " + m_FILENAME + " was not found and cannot be exported", "Export Error",
                        MB_OK);
        return;
    }
    SerializeRecord(ar);
    // Trimmed again after SerializeRecord so the path built below does not end in blanks.
    m_FILENAME.TrimRight();
    m_SymbolFile.Serialize(ar);
    m_SymbolMFile.Serialize(ar);
    // Returning here leaves the writing of these drawings to whoever owns the vector.
    if (m_pHeldDrawings) {
        m_pHeldDrawings->push_back({m_UWI, m_FILENAME, m_SymbolFile, m_SymbolMFile});
        return;
    }
    // With no vector set, the files are written as each record is read.
    WriteSymbolFiles();
}

void CWellSymbolStagingSet::WriteSymbolFiles()
{
    CString failure;
    // The message shows the path as folder, UWI and file name joined by backslashes, for example
    // "SYM\W1\A.SYM" for folder "SYM", UWI "W1" and file "A.SYM".
    if (!WriteCarriedFile(*this, m_SymbolFile, m_strSymbolFolder, &m_UWI, m_FILENAME, FALSE))
        failure = "Failed to write file " + m_strSymbolFolder + "\\" + m_UWI + "\\" + m_FILENAME + ". Not found in EXP file";
    // This result is ignored, so SYMBOLM is written even after SYMBOL failed. The single message
    // appears only after both attempts.
    WriteCarriedFile(*this, m_SymbolMFile, m_strSymbolMFolder, &m_UWI, m_FILENAME, FALSE);
    if (!failure.IsEmpty())
        ShowMessage(nullptr, failure, "Import Error - User Defined Symbols", MB_OK);
}

void CWellSymbolStagingSet::LoadSymbolFiles(BOOL wellFolder)
{
    // || binds tighter than ?:, so the test is (wellFolder || WELL_SPECIFIC == "YES"). The
    // comparison is case-sensitive, so "yes" reads from the folder root.
    const CString* subfolder = wellFolder || m_WELL_SPECIFIC == "YES" ? &m_UWI : nullptr;
    ReadCarriedFile(m_SymbolFile, m_strSymbolFolder, subfolder, m_FILENAME);
    ReadCarriedFile(m_SymbolMFile, m_strSymbolMFolder, subfolder, m_FILENAME);
}

void CWellSymbolStagingSet::RemoveSymbolFile()
{
    // Always uses the UWI subfolder, whatever WELL_SPECIFIC says, unlike LoadSymbolFiles.
    RemoveCarriedFile(m_strSymbolFolder, &m_UWI, m_FILENAME);
}

void CWellSymbolStagingSet::RemoveSymbolMFile()
{
    RemoveCarriedFile(m_strSymbolMFolder, &m_UWI, m_FILENAME);
}

void CWellSymbolStagingSet::CopyFrom(const CSymbolDesc& item, const CString& uwi)
{
    // A description with its own UWI keeps it. Given an empty item UWI and uwi "W7", m_UWI becomes
    // "W7".
    m_UWI = item.m_strUWI.IsEmpty() ? uwi : item.m_strUWI;
    m_SHORT_FORM = item.m_strShortForm;
    m_CATEGORY = item.m_strCategory;
    m_LONG_FORM = item.m_strLongForm;
    m_FILENAME = item.m_strFileName;
    m_ORIGINAL_SCALE = item.m_OriginalScale;
    m_WIDTH = item.m_Width;
    m_HEIGHT = item.m_Height;
    m_REPEATABLE = item.m_strRepeatable;
    m_MIN_SCREEN_SCALE = item.m_MinScreenScale;
    m_MIN_PRINTER_SCALE = item.m_MinPrinterScale;
    m_ALIGNMENT = item.m_strAlignment;
    m_SCALING_X = item.m_strScalingX;
    m_SCALING_Y = item.m_strScalingY;
    m_BACKGROUND_COLOR = item.m_strBackgroundColor;
    m_SYMBOL_TYPE = item.m_strSymbolType;
    // WELL_SPECIFIC follows the item's UWI, not the resulting m_UWI. A system symbol staged under
    // well "W7" still gets "NO".
    m_WELL_SPECIFIC = item.m_strUWI.IsEmpty() ? "NO" : "YES";
}

namespace {

// The fifteen symbol columns every symbol table shares, from any of them into a staging row.
template <class Source>
void CopySymbolColumns(CWellSymbolStagingSet& to, const Source& from)
{
    // Source must have members with exactly these names, which CSymbolSet and CWellSymbolSet both
    // provide. UWI and WELL_SPECIFIC are left for each caller to set.
    to.m_SHORT_FORM = from.m_SHORT_FORM;
    to.m_CATEGORY = from.m_CATEGORY;
    to.m_LONG_FORM = from.m_LONG_FORM;
    to.m_FILENAME = from.m_FILENAME;
    to.m_ORIGINAL_SCALE = from.m_ORIGINAL_SCALE;
    to.m_WIDTH = from.m_WIDTH;
    to.m_HEIGHT = from.m_HEIGHT;
    to.m_REPEATABLE = from.m_REPEATABLE;
    to.m_MIN_SCREEN_SCALE = from.m_MIN_SCREEN_SCALE;
    to.m_MIN_PRINTER_SCALE = from.m_MIN_PRINTER_SCALE;
    to.m_ALIGNMENT = from.m_ALIGNMENT;
    to.m_SCALING_X = from.m_SCALING_X;
    to.m_SCALING_Y = from.m_SCALING_Y;
    to.m_BACKGROUND_COLOR = from.m_BACKGROUND_COLOR;
    to.m_SYMBOL_TYPE = from.m_SYMBOL_TYPE;
}

} // namespace

void CWellSymbolStagingSet::CopyFrom(const CSymbolSet& symbol, const CString& uwi)
{
    // The system symbol has no UWI column of its own, so the caller's well is used.
    m_UWI = uwi;
    CopySymbolColumns(*this, symbol);
    m_WELL_SPECIFIC = "NO";
}

void CWellSymbolStagingSet::CopyFrom(const CWellSymbolSet& symbol)
{
    m_UWI = symbol.m_UWI;
    // The well symbol's UWI is kept and the row is marked "YES", so a later LoadSymbolFiles reads
    // from that UWI's subfolder.
    CopySymbolColumns(*this, symbol);
    m_WELL_SPECIFIC = "YES";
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

// This exchange lists LONG_FORM before SHORT_FORM, unlike the staging set. The copy functions
// assign by name, so the different order does not affect them.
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
    // Trimmed on every exchange, as in the staging set, before any path is built from it.
    m_FILENAME.TrimRight();
}

void CWellSymbolSet::Serialize(CArchive& ar)
{
    // Files are read from the folder root (no subfolder) before the record is written. Unlike the
    // staging set, no message appears when a file is missing.
    if (ar.IsStoring()) {
        ReadCarriedFile(m_SymbolFile, m_strSymbolFolder, nullptr, m_FILENAME);
        ReadCarriedFile(m_SymbolMFile, m_strSymbolMFolder, nullptr, m_FILENAME);
        SerializeRecord(ar);
        m_SymbolFile.Serialize(ar);
        m_SymbolMFile.Serialize(ar);
        return;
    }
    SerializeRecord(ar);
    m_FILENAME.TrimRight();
    m_SymbolFile.Serialize(ar);
    m_SymbolMFile.Serialize(ar);
    // Files go to the folder roots, and both results are ignored, so a failed write produces no
    // message here.
    WriteCarriedFile(*this, m_SymbolFile, m_strSymbolFolder, nullptr, m_FILENAME, TRUE);
    WriteCarriedFile(*this, m_SymbolMFile, m_strSymbolMFolder, nullptr, m_FILENAME, TRUE);
}

void CWellSymbolSet::CopyFrom(const CWellSymbolStagingSet& staging, const CString& uwi)
{
    // Here a non-empty uwi argument wins over the row's UWI, the opposite of
    // CopyFrom(CSymbolDesc). A row with UWI "W1" copied with uwi "W2" becomes "W2".
    m_UWI = uwi.IsEmpty() ? staging.m_UWI : uwi;
    m_SHORT_FORM = staging.m_SHORT_FORM;
    m_CATEGORY = staging.m_CATEGORY;
    m_LONG_FORM = staging.m_LONG_FORM;
    m_FILENAME = staging.m_FILENAME;
    m_ORIGINAL_SCALE = staging.m_ORIGINAL_SCALE;
    m_WIDTH = staging.m_WIDTH;
    m_HEIGHT = staging.m_HEIGHT;
    m_REPEATABLE = staging.m_REPEATABLE;
    m_MIN_SCREEN_SCALE = staging.m_MIN_SCREEN_SCALE;
    m_MIN_PRINTER_SCALE = staging.m_MIN_PRINTER_SCALE;
    m_ALIGNMENT = staging.m_ALIGNMENT;
    m_SCALING_X = staging.m_SCALING_X;
    m_SCALING_Y = staging.m_SCALING_Y;
    m_BACKGROUND_COLOR = staging.m_BACKGROUND_COLOR;
    m_SYMBOL_TYPE = staging.m_SYMBOL_TYPE;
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
    // A reference row holds the UWI plus two category/short-form pairs: the REF_ pair and the
    // plain pair.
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
    // A choice-list entry holds UWI, CATEGORY, SHORT_FORM and LONG_FORM, plus SEQ_NO exchanged as
    // a decimal with 0 as its last argument.
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "CATEGORY", m_CATEGORY);
    RFX_ExtText(pFX, "SHORT_FORM", m_SHORT_FORM);
    RFX_ExtText(pFX, "LONG_FORM", m_LONG_FORM);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
}
