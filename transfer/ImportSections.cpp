// The import of table sections: the transaction that keeps the delete statement and every section
// of one table together, so that a failed import leaves each table as it was.
#include "transfer/ImportExport.h"

#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"
#include "db/TableSection.h"
#include "platform/odbc/Database.h"
#include "transfer/ProgressDlg.h"

BOOL CImportExport::ImportTableSection(CExtRecordset& set, CArchive& ar, const CString& tableName, BOOL quiet,
                                       CString* errorText)
{
    if (!CommitGroupBefore(tableName, quiet, errorText))
        return FALSE;
    if (m_strSectionGroup.IsEmpty()) {
        // The table the rows go to: a section of an older table may fill its successor.
        m_strSectionGroupTable = set.GetDefaultSQL();
        m_arrGroupsBegun.Add(m_strSectionGroupTable);
        // Beginning takes the database's write lock: while another program holds it, the status
        // bar says what the run waits for, until the connection's bounded wait ends.
        const CString previous = m_pProgressDlg ? m_pProgressDlg->m_wndStatus.GetText() : CString();
        SetStatusText(EXP_WAITING_FOR_DATABASE);
        try {
            m_pDatabase->BeginTrans();
        } catch (CDBException& e) {
            NoteGroupLeft(m_strSectionGroupTable);
            if (errorText)
                *errorText = e.m_strError;
            if (!quiet)
                ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
            return FALSE;
        }
        SetStatusText(previous);
        m_strSectionGroup = tableName;
    }
    BOOL read = FALSE;
    try {
        read = set.ImportTable(&ar, GetRecordLine(), quiet, errorText);
    } catch (...) {
        // The reader has rolled the group back.
        NoteGroupLeft(m_strSectionGroupTable);
        m_strSectionGroup.Empty();
        throw;
    }
    if (!read) {
        NoteGroupLeft(m_strSectionGroupTable);
        m_strSectionGroup.Empty();
    }
    return read;
}

BOOL CImportExport::CommitGroupBefore(const CString& tableName, BOOL quiet, CString* errorText)
{
    // A section of another table ends the group before: its sections are complete.
    if (m_strSectionGroup.IsEmpty() || m_strSectionGroup == tableName)
        return TRUE;
    return CommitTableSections(quiet, errorText);
}

BOOL CImportExport::CommitTableSections(BOOL quiet, CString* errorText)
{
    if (m_strSectionGroup.IsEmpty())
        return TRUE;
    const CString table = m_strSectionGroupTable;
    m_strSectionGroup.Empty();
    try {
        m_pDatabase->CommitTrans();
    } catch (CDBException& e) {
        NoteGroupLeft(table);
        try {
            m_pDatabase->Rollback();
        } catch (CDBException&) {
        }
        if (errorText)
            *errorText = e.m_strError;
        if (!quiet)
            ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
        return FALSE;
    }
    NoteTableStored(table);
    if (CWnd* line = GetRecordLine())
        line->SetWindowText(TABLE_SECTION_LOADED);
    return TRUE;
}

void CImportExport::AbandonTableSections()
{
    if (m_strSectionGroup.IsEmpty())
        return;
    NoteGroupLeft(m_strSectionGroupTable);
    m_strSectionGroup.Empty();
    try {
        m_pDatabase->Rollback();
    } catch (CDBException&) {
    }
}

void CImportExport::NoteTableStored(const CString& table)
{
    for (INT_PTR i = 0; i < m_arrStoredTables.GetSize(); ++i)
        if (m_arrStoredTables[i] == table)
            return;
    m_arrStoredTables.Add(table);
}

void CImportExport::NoteGroupLeft(const CString& table)
{
    m_strTableRolledBack = table;
    m_nTablePartRolledBack = 0;
    for (INT_PTR i = 0; i < m_arrGroupsBegun.GetSize(); ++i)
        if (m_arrGroupsBegun[i] == table)
            ++m_nTablePartRolledBack;
}
