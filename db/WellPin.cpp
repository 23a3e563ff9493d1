// CWellPin: the well and log an export file's section may change (see WellPin.h).
#include "db/WellPin.h"

#include "db/ExtRecordset.h"
#include "db/TableSection.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/FieldExchange.h"
#include "platform/odbc/Recordset.h"
#include "platform/odbc/SqlText.h"

#include <map>
#include <vector>

CWellPin::CWellPin(CExtRecordset& set) : m_set(set), m_strTable(SectionTableName(set.GetDefaultSQL()))
{
    std::vector<CColumnDescriptor> columns;
    set.GetColumnDescriptors(columns);
    std::vector<CString> names;
    for (const CColumnDescriptor& column : columns) {
        names.push_back(column.name);
        m_statement.m_bTableHasUWI = m_statement.m_bTableHasUWI || column.name == "UWI";
    }
    m_statement.m_strLogColumn = LogKeyColumn(m_strTable, names);
    // The members the record is read into, for the key columns.
    for (const CColumnDescriptor& column : columns) {
        if (column.kind != CColumnDescriptor::kindText || !column.address)
            continue;
        const auto* member = static_cast<const CString*>(column.address);
        if (column.name == "UWI")
            m_pUWI = member;
        else if (column.name == m_statement.m_strLogColumn)
            m_pLog = member;
        else if (column.name == "PRIMARY_UWI")
            m_pOwner = member;
    }
    m_bWholeFile = CWellPinScope::Active(set.m_pDatabase);
    m_statement.m_bLogOfOtherWell = m_bWholeFile && !m_statement.m_strLogColumn.IsEmpty() &&
                                    LogOfOtherWell(*set.m_pDatabase, set.m_strLogID, set.m_strUWI, set.m_strServerKind);
    // The header's UWI, and the one the import stores the well under where it is the same well.
    m_statement.m_arrUWIs = {set.m_strUWI};
    if (!set.m_strWellUWI.IsEmpty() && SameKey(set.m_strWellUWI, set.m_strUWI, set.m_strServerKind))
        m_statement.m_arrUWIs.push_back(set.m_strWellUWI);
    m_statement.m_arrLogIDs = {set.m_strLogID};
}

namespace {

// The connections on which a file's import runs, each with its number of scopes.
std::map<const CDatabase*, int>& Scopes()
{
    static std::map<const CDatabase*, int> scopes;
    return scopes;
}

// The wells ZQ_PROJECT gives one log to.
class CLogOwnerSet : public CRecordset {
public:
    CLogOwnerSet(CDatabase* db, CString sql) : CRecordset(db), m_strSql(std::move(sql)) {}
    CString GetDefaultSQL() override { return m_strSql; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, "PRIMARY_UWI", m_strOwner, 255);
    }
    CString m_strSql;
    CString m_strOwner;
};

} // namespace

BOOL CWellPin::LogOfOtherWell(CDatabase& db, const CString& logId, const CString& uwi, const CString& serverKind)
{
    if (logId.IsEmpty())
        return FALSE;
    try {
        CLogOwnerSet owners(&db, "SELECT PRIMARY_UWI FROM ZQ_PROJECT WHERE ID = " +
                                     AfxSqlQuoteText(logId, db.GetDialect().BackslashEscapes()));
        if (!owners.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly))
            return TRUE;
        BOOL other = FALSE;
        for (; !owners.IsEOF(); owners.MoveNext())
            other = other || owners.m_strOwner.IsEmpty() || !SameKey(owners.m_strOwner, uwi, serverKind);
        owners.Close();
        return other;
    } catch (CDBException&) {
        return TRUE;   // a log that cannot be looked up is not the file's to change
    }
}

BOOL CWellPin::SameKey(CString a, CString b, const CString& serverKind)
{
    a.TrimRight();
    b.TrimRight();
    if (serverKind == SERVER_ORACLE) {
        a.MakeUpper();
        b.MakeUpper();
    }
    return a == b;
}

CString CWellPin::Value(const CString* column)
{
    return column ? *column : CString();
}

CString CWellPin::CheckRecord() const
{
    if (!m_bWholeFile)
        return CString();
    const CString& kind = m_set.m_strServerKind;
    const CString& fileWell = m_set.m_strUWI;
    auto wellRefusal = [&](const CString& uwi) {
        return "a record of " + m_strTable + " belongs to the well " + uwi + ", not to the file's well " + fileWell;
    };
    if (!m_statement.m_strLogColumn.IsEmpty()) {
        const CString log = Value(m_pLog);
        if (!log.IsEmpty()) {
            if (!SameKey(log, m_set.m_strLogID, kind))
                return "a record of " + m_strTable + " belongs to the log " + log + ", not to the file's log " +
                       m_set.m_strLogID + " of the well " + fileWell;
            if (m_statement.m_bLogOfOtherWell)
                return "a record of " + m_strTable + " belongs to the log " + log +
                       ", which the database gives to another well than the file's well " + fileWell;
        }
        // A log's own row gives the log to a well: the file's.
        if (m_statement.m_strLogColumn == "ID") {
            const CString owner = Value(m_pOwner);
            if (owner.IsEmpty())
                return "a record of " + m_strTable + " gives its log to no well, not to the file's well " + fileWell;
            if (!SameKey(owner, fileWell, kind))
                return wellRefusal(owner);
        }
        return CString();
    }
    if (m_statement.m_bTableHasUWI) {
        const CString uwi = Value(m_pUWI);
        if (!uwi.IsEmpty() && !SameKey(uwi, fileWell, kind))
            return wellRefusal(uwi);
    }
    return CString();
}

CWellPinScope::CWellPinScope(CDatabase* db) : m_pDatabase(db)
{
    ++Scopes()[m_pDatabase];
}

CWellPinScope::~CWellPinScope()
{
    auto found = Scopes().find(m_pDatabase);
    if (found != Scopes().end() && --found->second <= 0)
        Scopes().erase(found);
}

BOOL CWellPinScope::Active(const CDatabase* db)
{
    return db && Scopes().count(db) > 0;
}
