// The rebuild of a well's own symbols after an import that carried the symbol staging table: the
// well's symbols, choice-list entries and references are replaced by the staged symbols that the
// database does not already hold as system symbols with the same drawings, and the well's copies
// of drawings equal to the system's are removed.
#include "transfer/ImportExport.h"

#include "recordsets/CarriedFiles.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/SymbolSets.h"
#include "recordsets/WellSymbolSets.h"

#include "db/ShowMessage.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/SqlText.h"
#include "platform/os/FileFind.h"
#include "platform/os/Files.h"

#include <algorithm>

namespace {

// Two drawings are the same when they have the same bytes (two empty ones are the same).
BOOL SameBytes(const CByteArray& a, const CByteArray& b)
{
    return a.GetSize() == b.GetSize() && std::equal(a.begin(), a.end(), b.begin());
}

// Removes the well's subfolder of a symbol folder when it holds no drawing. A UWI that is not one
// plain folder name names no subfolder.
void RemoveEmptyWellFolder(const CString& symbolFolder, const CString& uwi)
{
    CString folder;
    if (!CarriedFilePath(symbolFolder, nullptr, uwi, folder))
        return;
    CFileFind find;
    if (!find.FindFile(folder + "\\*.wmf"))
        AfxRemoveFolder(folder);
}

// A savepoint around one symbol's statements, so that a failing symbol is dropped alone: on a
// server where a failed statement spoils the open transaction, rolling back to the savepoint
// keeps the rest of the rebuild. Nothing outside a transaction.
class CSymbolSavepoint {
public:
    explicit CSymbolSavepoint(CDatabase& db) : m_db(db), m_bActive(db.IsInTransaction())
    {
        if (m_bActive)
            m_db.ExecuteSQL("SAVEPOINT well_symbol");
    }
    void Release()
    {
        if (m_bActive)
            m_db.ExecuteSQL("RELEASE SAVEPOINT well_symbol");
        m_bActive = FALSE;
    }
    void RollBack()
    {
        if (!m_bActive)
            return;
        m_db.ExecuteSQL("ROLLBACK TO SAVEPOINT well_symbol");
        m_db.ExecuteSQL("RELEASE SAVEPOINT well_symbol");
        m_bActive = FALSE;
    }

private:
    CDatabase& m_db;
    BOOL m_bActive;
};

} // namespace

BOOL CImportExport::ImportWellSymbols(CString UWI)
{
    const CString symbolFolder = m_strHomeDirectory + "\\SYMBOL";
    const CString symbolMFolder = m_strHomeDirectory + "\\SYMBOLM";
    const CString wellFilter = CKeyFilter().Text("UWI = ", UWI);
    // The drawings this import read; they reach the folders only after the commit below.
    std::vector<CHeldDrawings> held = std::move(m_heldDrawings);
    m_heldDrawings.clear();
    // What the commit lets happen to each staged row's files: the drawings to write, and the
    // well's copies to delete (a side equal to the system's).
    struct FileStep {
        CString uwi;
        CString fileName;
        const CHeldDrawings* drawings;   // NULL: the row's drawings were not read by this import
        BOOL removeSymbol;
        BOOL removeSymbolM;
    };
    std::vector<FileStep> steps;
    BOOL added = FALSE;
    BOOL staged = FALSE;
    try {
        // The deletes and the rebuild form one transaction: a failure leaves the well's symbols
        // as they were.
        m_pDatabase->BeginTrans();
        for (const char* table : {"ZQ_WELL_SYMBOL", "ZQ_WELL_CHOICE_LIST", "ZQ_WELL_SYMBOL_REFERENCE"})
            m_pDatabase->ExecuteSQL(CString("DELETE FROM ") + table + " WHERE " + wellFilter);

        CWellSymbolStagingSet row(m_pDatabase);
        row.m_strSymbolFolder = symbolFolder;
        row.m_strSymbolMFolder = symbolMFolder;
        row.m_strFilter = wellFilter;
        if (row.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly)) {
            for (; !row.IsEOF(); row.MoveNext()) {
                staged = TRUE;
                // The drawings read with the row's record (the last of that name), else the well's
                // copies in the folders.
                auto read = std::find_if(held.rbegin(), held.rend(), [&](const CHeldDrawings& h) {
                    return h.uwi == row.m_UWI && h.fileName == row.m_FILENAME;
                });
                FileStep step{row.m_UWI, row.m_FILENAME, read == held.rend() ? nullptr : &*read, FALSE, FALSE};
                if (step.drawings) {
                    row.m_SymbolFile.Copy(step.drawings->symbol);
                    row.m_SymbolMFile.Copy(step.drawings->symbolM);
                } else {
                    row.LoadSymbolFiles(TRUE);
                }
                CSymbolSet system(m_pDatabase);
                system.m_strSymbolFolder = symbolFolder;
                system.m_strSymbolMFolder = symbolMFolder;
                system.m_strFilter =
                    CKeyFilter().Text("CATEGORY = ", row.m_CATEGORY).Text(" AND SHORT_FORM = ", row.m_SHORT_FORM);
                if (!system.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly) || system.IsEOF()) {
                    AddWellSymbol(&row);
                    added = TRUE;
                    steps.push_back(step);
                    continue;
                }
                // Each side whose drawing equals the system's (or was not carried) loses the
                // well's copy, even when the symbol is stored for the other side.
                system.LoadSymbolFiles();
                step.removeSymbol = row.m_SymbolFile.GetSize() == 0 || SameBytes(row.m_SymbolFile, system.m_SymbolFile);
                step.removeSymbolM =
                    row.m_SymbolMFile.GetSize() == 0 || SameBytes(row.m_SymbolMFile, system.m_SymbolMFile);
                if (!step.removeSymbol || !step.removeSymbolM) {
                    AddWellSymbol(&row);
                    added = TRUE;
                }
                steps.push_back(step);
            }
            row.Close();
        }
        m_pDatabase->CommitTrans();
    } catch (CDBException& e) {
        MessageBox(nullptr, e.m_strError, nullptr, MB_ICONERROR);
        if (m_pDatabase->IsInTransaction())
            m_pDatabase->Rollback();
        return FALSE;
    }

    // Committed: the drawings read are written into the well's folders (as reading the records
    // would have written them), then the copies equal to the system's go.
    for (const FileStep& step : steps) {
        CWellSymbolStagingSet files(m_pDatabase);
        files.m_strSymbolFolder = symbolFolder;
        files.m_strSymbolMFolder = symbolMFolder;
        files.m_UWI = step.uwi;
        files.m_FILENAME = step.fileName;
        if (step.drawings) {
            files.m_SymbolFile.Copy(step.drawings->symbol);
            files.m_SymbolMFile.Copy(step.drawings->symbolM);
            files.WriteSymbolFiles();
        }
        if (step.removeSymbol)
            files.RemoveSymbolFile();
        if (step.removeSymbolM)
            files.RemoveSymbolMFile();
    }

    // The well's symbol folders go when every staged symbol was the system's and no drawing is
    // left in them.
    if (staged && !added && !m_strHomeDirectory.IsEmpty()) {
        RemoveEmptyWellFolder(symbolFolder, UWI);
        RemoveEmptyWellFolder(symbolMFolder, UWI);
    }
    return TRUE;
}

BOOL CImportExport::AddWellSymbol(CWellSymbolStagingSet* staged)
{
    CSymbolSavepoint savepoint(*m_pDatabase);
    try {
        CWellSymbolSet symbol(m_pDatabase);
        symbol.m_strFilter = "1 = 2";
        symbol.Open(CRecordset::snapshot, nullptr, CRecordset::none);
        symbol.AddNew();
        symbol.CopyFrom(*staged, CString());
        symbol.Update();
        symbol.Close();

        // The choice list files rock components under "rc <category>" with a reference, and
        // tbd objects under "tbd" with the object's word after the short form.
        CString category = staged->m_CATEGORY;
        CString shortForm = staged->m_SHORT_FORM;
        CString referenceCategory;
        for (const char* component : {"accessory", "fossil", "grain", "texture"})
            if (category.CompareNoCase(component) == 0) {
                referenceCategory = "rkc";
                category = "rc " + category;
                break;
            }
        if (category.CompareNoCase("cmt") == 0)
            category = "cement";
        if (category.CompareNoCase("mtx") == 0)
            category = "matrix";
        for (const char* object : {"breccia", "clasts", "stringers", "nodules", "pebbles"})
            if (category.CompareNoCase(object) == 0) {
                shortForm = shortForm + " " + category;
                category = "tbd";
                break;
            }
        m_pDatabase->ExecuteSQL("Insert into ZQ_WELL_CHOICE_LIST (UWI,CATEGORY,SHORT_FORM,LONG_FORM,SEQ_NO) values(" +
                                AfxSqlQuoteText(staged->m_UWI) + " ," + AfxSqlQuoteText(category) + " ," +
                                AfxSqlQuoteText(shortForm) + " ," + AfxSqlQuoteText(staged->m_LONG_FORM) +
                                " ,(NULL))");
        if (referenceCategory == "rkc")
            m_pDatabase->ExecuteSQL(
                "Insert into ZQ_WELL_SYMBOL_REFERENCE (UWI, REF_SHORT_FORM, REF_CATEGORY, CATEGORY, SHORT_FORM) values(" +
                AfxSqlQuoteText(staged->m_UWI) + " ," + AfxSqlQuoteText(staged->m_SHORT_FORM) + " ," +
                AfxSqlQuoteText("rkc") + " ," + AfxSqlQuoteText(staged->m_CATEGORY) + " ," +
                AfxSqlQuoteText(staged->m_SHORT_FORM) + ")");
        savepoint.Release();
    } catch (CDBException&) {
        // The symbol's rows are dropped silently; the rebuild goes on with the next one.
        savepoint.RollBack();
    }
    return TRUE;
}
