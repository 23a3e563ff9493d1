// The last section of a well export: the symbol-name map, the collection of the symbols the well's
// data use, their staging in ZQ_WELL_SYMBOL_STAGING and the staging table's section, whose
// records carry the symbols' drawings.
#include "transfer/ImportExport.h"

#include "transfer/KeyPresence.h"
#include "transfer/SymbolCollection.h"

#include "recordsets/KeyFilter.h"
#include "recordsets/SymbolDesc.h"
#include "recordsets/SymbolSets.h"
#include "recordsets/WellSymbolSets.h"

#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"

namespace {

inline constexpr const char kWellSymbolsStatus[] = "Well Symbols";

// Owns the items of a result array: deletes them and empties the array on every path.
class CCollectedItems {
public:
    ~CCollectedItems() { Clear(); }
    void Clear()
    {
        for (INT_PTR i = 0; i < m_items.GetSize(); ++i)
            delete m_items[i];
        m_items.RemoveAll();
    }
    CObArray m_items;
};

} // namespace

void CImportExport::BuildSymbolNameMap(CString uwi)
{
    m_mapSymbolNames.RemoveAll();
    try {
        CSymbolRefSet references(m_pDatabase);
        references.m_strSort = "SHORT_FORM, CATEGORY";
        if (references.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly))
            for (; !references.IsEOF(); references.MoveNext())
                m_mapSymbolNames.SetAt(references.m_REF_SHORT_FORM + " " + references.m_REF_CATEGORY,
                                       references.m_SHORT_FORM + " " + references.m_CATEGORY);
        if (uwi.IsEmpty())
            return;
        CWellSymbolRefSet wellReferences(m_pDatabase);
        wellReferences.m_strFilter = CKeyFilter().Text("UWI = ", uwi);
        wellReferences.m_strSort = "SHORT_FORM, CATEGORY";
        if (!wellReferences.Open(CRecordset::snapshot, nullptr, CRecordset::readOnly))
            return;
        for (; !wellReferences.IsEOF(); wellReferences.MoveNext()) {
            const CString key =
                wellReferences.m_UWI + " " + wellReferences.m_REF_SHORT_FORM + " " + wellReferences.m_REF_CATEGORY;
            CString value;
            if (!m_mapSymbolNames.Lookup(key, value) || value.IsEmpty())
                m_mapSymbolNames.SetAt(key, wellReferences.m_SHORT_FORM + " " + wellReferences.m_CATEGORY);
        }
    } catch (CDBException& e) {
        ShowMessage(nullptr, e.m_strError, "", MB_OK);
    }
}

BOOL CImportExport::ExportWellSymbols(CArchive& ar)
{
    if (!BeginSection(!m_strUWI.IsEmpty(), nullptr))
        return TRUE;
    if (m_pKeyPresence) {
        // A well without rows the collectors start from collects nothing and writes nothing.
        BOOL any = FALSE;
        for (const CString& table : CSymbolCollection::SourceTables())
            any = any || m_pKeyPresence->MayHoldRows(table, WellFilter());
        if (!any)
            return TRUE;
    }
    BuildSymbolNameMap(m_strUWI);

    CCollectedItems collected;
    {
        CSymbolCollection collection(m_pDatabase);
        collection.SetUWI(m_strUWI);
        collection.SetSymbolNameMap(&m_mapSymbolNames);
        collection.m_strMode = "W";
        collection.Collect(collected.m_items, TRUE);
    }
    if (collected.m_items.GetSize() == 0)
        return TRUE;

    // The well's previous staging rows go in a transaction of their own; the new rows follow in a
    // second one. A failure while inserting leaves no staging row for the well.
    try {
        m_pDatabase->BeginTrans();
        m_pDatabase->ExecuteSQL("DELETE FROM ZQ_WELL_SYMBOL_STAGING WHERE " + WellFilter());
        m_pDatabase->CommitTrans();
        m_pDatabase->BeginTrans();
        CWellSymbolStagingSet staging(m_pDatabase);
        staging.m_strFilter = "1 = 2";
        staging.Open(CRecordset::snapshot, nullptr, CRecordset::none);
        for (INT_PTR i = 0; i < collected.m_items.GetSize(); ++i) {
            const auto* item = static_cast<const CSymbolDesc*>(collected.m_items[i]);
            if (!item)
                continue;
            staging.AddNew();
            staging.CopyFrom(*item, m_strUWI);
            staging.Update();
        }
        staging.Close();
        m_pDatabase->CommitTrans();
    } catch (CDBException& e) {
        MessageBox(nullptr, e.m_strError, nullptr, MB_ICONSTOP);
        if (m_pDatabase->IsInTransaction())
            m_pDatabase->Rollback();
        return FALSE;
    }
    collected.Clear();

    SetStatusText(kWellSymbolsStatus);
    CWellSymbolStagingSet staged(m_pDatabase);
    HandOver(staged, TRUE);
    staged.m_strSymbolFolder = m_strHomeDirectory + "\\SYMBOL";
    staged.m_strSymbolMFolder = m_strHomeDirectory + "\\SYMBOLM";
    staged.m_strFilter = WellFilter();
    if (!staged.ExportTable(&ar, TRUE, GetRecordLine()))
        return FALSE;
    staged.Close();
    return TRUE;
}
