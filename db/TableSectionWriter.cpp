// The table-section writer: CExtRecordset::ExportTable writes the set's rows as table sections
// of the export stream, and GetDeleteStatement builds the statement with which an import first
// removes the rows a section replaces.
#include "db/DeleteStatement.h"
#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"
#include "db/TableSection.h"

#include "platform/odbc/SqlText.h"
#include "platform/odbc/TextException.h"
#include "platform/ui/CWnd.h"

namespace {

// The name without an owner prefix up to and including the first ".".
CString WithoutOwner(const CString& name)
{
    int dot = name.Find('.');
    return dot < 0 ? name : name.Mid(dot + 1);
}

// " WHERE " + the filter, or nothing for an empty filter.
CString WhereClause(const CString& filter)
{
    return filter.IsEmpty() ? CString() : " WHERE " + filter;
}

// Writes the section's fields up to its row count; returns the stream position of the count.
ULONGLONG WriteSectionHeader(CArchive& ar, const CString& name, const CString& statement,
                             const CString& mode, WORD rows)
{
    ar << CString(TABLE_SECTION_TAG);
    ar << name;
    ar << statement;
    ar << mode;
    ar.Flush();
    ULONGLONG countPosition = ar.GetFile()->GetPosition();
    ar << rows;
    return countPosition;
}

// Puts the number of rows written in place of the count written before them.
void CorrectRowCount(CArchive& ar, ULONGLONG countPosition, WORD rows)
{
    ar.Flush();
    CFile* file = ar.GetFile();
    ULONGLONG end = file->GetPosition();
    const BYTE bytes[2] = {static_cast<BYTE>(rows & 0xFF), static_cast<BYTE>(rows >> 8)};
    file->Seek(static_cast<LONGLONG>(countPosition), CFile::begin);
    file->Write(bytes, 2);
    file->Seek(static_cast<LONGLONG>(end), CFile::begin);
}

void SetStatus(CWnd* status, const char* text)
{
    if (status)
        status->SetWindowText(text);
}

const char* SectionMode(BOOL insertMode)
{
    return insertMode ? "INSERT" : "UPDATE";
}

// Writes the sections without rows that carry all delete statements of the table but its last
// (GetDeleteStatements), and returns that last one, for the table's first section of rows; the
// later sections carry "DELETE" (none). Update mode has no statement.
CString WriteLeadingStatements(CArchive& ar, CExtRecordset& set, BOOL insertMode)
{
    if (!insertMode)
        return "DELETE";
    std::vector<CString> statements = set.GetDeleteStatements();
    if (statements.empty())
        return CString();
    const CString name = SectionTableName(set.GetDefaultSQL());
    for (size_t i = 0; i + 1 < statements.size(); ++i)
        WriteSectionHeader(ar, name, statements[i], SectionMode(insertMode), 0);
    return statements.back();
}

} // namespace

CString SectionTableName(const CString& tableName)
{
    CString name = WithoutOwner(tableName);
    if (name.CompareNoCase("ZQ_LITH_CARB_TEX") == 0)
        name = "ZQ_LITH_CARB_TEXTURE";
    return name;
}

CString CExtRecordset::GetDeleteStatement()
{
    CString name = GetDefaultSQL();
    if (name.Find("DIGITAL_") >= 0)
        return "DELETE FROM " + WithoutOwner(name) + WhereClause(m_strFilter);
    if (name.CompareNoCase("ZQ_ANNOTATION") == 0)
        name = "ZQ_RTF_ANNOTATION";
    if (name.CompareNoCase("ZQ_RTF_ANNOTATION") == 0)
        return "DELETE FROM " + name + WhereClause(m_strFilter);
    if (name.CompareNoCase("ZQ_DIRECTIONAL_SURVEY_POINT") == 0)
        return "DELETE FROM " + name + "  WHERE UWI = " + AfxSqlQuoteText(m_strUWI);
    if (name.CompareNoCase("ZQ_PERCENT_FILL") == 0)
        return "DELETE FROM " + name + "  WHERE LOG_ID = " + AfxSqlQuoteText(m_strLogID);
    name = SectionTableName(name);
    if (name.CompareNoCase("ZQ_CHOICE_LIST") == 0 || name.CompareNoCase("ZQ_SYMBOL") == 0 ||
        name.CompareNoCase("ZQ_SYMBOL_REFERENCE") == 0)
        return "[RETAIN]";
    return "DELETE FROM " + name + WhereClause(m_strFilter);
}

std::vector<CString> CExtRecordset::GetDeleteStatements()
{
    return {GetDeleteStatement()};
}

BOOL CExtRecordset::ExportTable(CArchive* ar, BOOL insertMode, CWnd* status)
{
    SetStatus(status, "");
    if (!ar || ar->IsLoading())
        return FALSE;
    try {
        // Read-only: the query then selects no row identifier, one column less for the driver
        // to convert on every row; nothing here edits a row.
        // The walk only moves forward: the next block is fetched while this one is written
        // (asked before the query runs, which then may have its rows sent as they are stored).
        SetReadAhead(TRUE);
        if (!Open(snapshot, nullptr, readOnly))
            return FALSE;

        // One walk over the table: each section's count is written as 0 and set to the rows
        // written once the section is full or the table ends, so the rows are read only once.
        const CString name = SectionTableName(GetDefaultSQL());
        const CString mode = SectionMode(insertMode);
        CString statement = WriteLeadingStatements(*ar, *this, insertMode);
        // A table of more than 65535 rows goes out as consecutive sections of at most 65535
        // rows; only the first carries the delete statement.
        long written = 0;
        do {
            ULONGLONG countPosition = WriteSectionHeader(*ar, name, statement, mode, 0);
            statement = "DELETE";
            WORD i = 0;
            for (; i < TABLE_SECTION_MAX_ROWS && !IsBOF() && !IsEOF(); ++i) {
                ++written;
                if (status) {
                    CString text;
                    text.Format("Record [%ld]...", written);
                    status->SetWindowText(text);
                }
                Serialize(*ar);
                MoveNext();
            }
            if (i > 0)
                CorrectRowCount(*ar, countPosition, i);
        } while (!IsBOF() && !IsEOF());
        Close();
        return TRUE;
    } catch (CDBException& e) {
        ShowMessage(nullptr, PlacedError(e, *this), "", MB_ICONWARNING);
        return FALSE;
    }
}

CString PlacedError(CDBException& e, const CExtRecordset& set)
{
    if (auto* text = dynamic_cast<CDBTextException*>(&e)) {
        if (!set.m_strUWI.IsEmpty())
            text->AddPlace("well " + PinKeyText(set.m_strUWI));
        else if (!set.m_strLogID.IsEmpty())
            text->AddPlace("log " + PinKeyText(set.m_strLogID));
    }
    return e.m_strError;
}

BOOL CExtRecordset::ExportEmptyTable(CArchive* ar, BOOL insertMode, CWnd* status)
{
    SetStatus(status, "");
    if (!ar || ar->IsLoading())
        return FALSE;
    try {
        // The same fields as WriteSectionHeader, with the final count of 0; nothing to correct
        // later, so the archive is not flushed.
        const CString statement = WriteLeadingStatements(*ar, *this, insertMode);
        *ar << CString(TABLE_SECTION_TAG);
        *ar << SectionTableName(GetDefaultSQL());
        *ar << statement;
        *ar << CString(SectionMode(insertMode));
        *ar << static_cast<WORD>(0);
        return TRUE;
    } catch (CDBException& e) {
        ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
        return FALSE;
    }
}
