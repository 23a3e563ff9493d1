// CWellPin: the well and log an export file's section may change (see WellPin.h).
#include "db/WellPin.h"

#include "db/ExtRecordset.h"
#include "db/TableSection.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/FieldExchange.h"
#include "platform/odbc/Recordset.h"
#include "platform/odbc/SqlText.h"

#include <cctype>
#include <map>
#include <string_view>
#include <utility>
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
        m_textColumns.emplace_back(column.name, member);
        if (column.name == "UWI")
            m_pUWI = member;
        else if (column.name == m_statement.m_strLogColumn)
            m_pLog = member;
        else if (column.name == "PRIMARY_UWI")
            m_pOwner = member;
    }
    m_bWholeFile = CWellPinScope::Active(set.m_pDatabase);
    m_statement.m_bLogOfOtherWell = m_bWholeFile && !m_statement.m_strLogColumn.IsEmpty() &&
                                    LogOfOtherWell(*set.m_pDatabase, set.m_strLogID, set.m_strUWI);
    // The header's UWI, and the one the import stores the well under where it is the same well.
    m_statement.m_arrUWIs = {set.m_strUWI};
    if (!set.m_strWellUWI.IsEmpty() && SamePinKey(set.m_strWellUWI, set.m_strUWI))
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

// One text column of the rows a query selects (the owners of a log, a well of ZQ_WELL).
class CKeyColumnSet : public CRecordset {
public:
    CKeyColumnSet(CDatabase* db, const char* column, CString sql)
        : CRecordset(db), m_pColumn(column), m_strSql(std::move(sql))
    {
    }
    CString GetDefaultSQL() override { return m_strSql; }
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        RFX_Text(pFX, m_pColumn, m_strValue, 255);
    }
    const char* m_pColumn;
    CString m_strSql;
    CString m_strValue;
};

// The values of `column` in the rows of `table` whose `key` is `value` (compared by the server,
// exactly). FALSE when the database cannot be asked.
BOOL SelectKeyColumn(CDatabase& db, const char* column, const char* table, const char* key, const CString& value,
                     std::vector<CString>& values)
{
    values.clear();
    try {
        CKeyColumnSet rows(&db, column,
                           CString("SELECT ") + column + " FROM " + table + " WHERE " + key + " = " +
                               AfxSqlQuoteText(value, db.GetDialect().BackslashEscapes()));
        if (!rows.Open(CRecordset::forwardOnly, nullptr, CRecordset::readOnly))
            return FALSE;
        for (; !rows.IsEOF(); rows.MoveNext())
            values.push_back(rows.m_strValue);
        rows.Close();
        return TRUE;
    } catch (CDBException&) {
        return FALSE;
    }
}

} // namespace

BOOL CWellPin::LogOfOtherWell(CDatabase& db, const CString& logId, const CString& uwi)
{
    if (logId.IsEmpty())
        return FALSE;
    // A log that cannot be looked up is not the file's to change.
    std::vector<CString> owners;
    if (!SelectKeyColumn(db, "PRIMARY_UWI", "ZQ_PROJECT", "ID", logId, owners))
        return TRUE;
    for (const CString& owner : owners)
        if (!OwnerIsFiles(db, owner, uwi))
            return TRUE;
    return FALSE;
}

BOOL CWellPin::OwnerIsFiles(CDatabase& db, const CString& owner, const CString& uwi)
{
    if (!uwi.IsEmpty())
        return SamePinKey(owner, uwi);
    if (owner.IsEmpty())
        return TRUE;
    // A well that cannot be looked up counts as one the database holds.
    std::vector<CString> wells;
    return SelectKeyColumn(db, "UWI", "ZQ_WELL", "UWI", owner, wells) && wells.empty();
}

CString CWellPin::Value(const CString* column)
{
    return column ? *column : CString();
}

CString CWellPin::FileWellText() const
{
    return m_set.m_strUWI.IsEmpty() ? CString("the file, which names no well")
                                    : "the file's well " + PinKeyText(m_set.m_strUWI);
}

CString CWellPin::KeyStoredOtherwise(const CDatabase& db, const CString& key)
{
    const size_t at = db.FindByteStoredOtherwise(key.str());
    if (at == std::string_view::npos)
        return CString();
    CString byte;
    byte.Format("0x%02X", static_cast<unsigned>(static_cast<unsigned char>(key[static_cast<int>(at)])));
    return PinKeyText(key) + ", which holds the byte " + byte + " that the database would not store as written";
}

CString CWellPin::CheckRecord() const
{
    if (!m_bWholeFile)
        return CString();
    // The keys first: any comparison of a key the server would store otherwise means nothing.
    const struct {
        const CString* member;
        const char* names;
        CString column;
    } keys[] = {{m_pUWI, " names the well ", "UWI"},
                {m_pLog, " names the log ", m_statement.m_strLogColumn},
                {m_pOwner, " gives its log to the well ", "PRIMARY_UWI"}};
    for (const auto& key : keys) {
        if (!key.member)
            continue;
        const CString refused = KeyStoredOtherwise(*m_set.m_pDatabase, *key.member);
        if (!refused.IsEmpty())
            return "a record of " + m_strTable + key.names + "in its column " + key.column + ", " + refused;
    }
    const CString& fileWell = m_set.m_strUWI;
    if (!m_statement.m_strLogColumn.IsEmpty()) {
        const CString log = Value(m_pLog);
        if (!log.IsEmpty()) {
            if (!SamePinKey(log, m_set.m_strLogID))
                return "a record of " + m_strTable + " belongs to the log " + PinKeyText(log) +
                       ", not to the file's log " + PinKeyText(m_set.m_strLogID) + " of " + FileWellText();
            if (m_statement.m_bLogOfOtherWell)
                return "a record of " + m_strTable + " belongs to the log " + PinKeyText(log) +
                       ", which the database gives to another well than " + FileWellText();
        }
        // A log's own row gives the log to a well: the file's.
        if (m_statement.m_strLogColumn == "ID") {
            const CString owner = Value(m_pOwner);
            if (owner.IsEmpty() && !fileWell.IsEmpty())
                return "a record of " + m_strTable + " gives its log to no well, not to " + FileWellText();
            if (!OwnerIsFiles(*m_set.m_pDatabase, owner, fileWell))
                return "a record of " + m_strTable + " gives its log to the well " + PinKeyText(owner) +
                       ", not to " + FileWellText();
        }
        return CString();
    }
    if (m_statement.m_bTableHasUWI) {
        const CString uwi = Value(m_pUWI);
        if (!uwi.IsEmpty() && !SamePinKey(uwi, fileWell))
            return "a record of " + m_strTable + " belongs to the well " + PinKeyText(uwi) + ", not to " +
                   FileWellText();
    }
    return CString();
}

namespace {

// TRUE when the filter names the column: the name as a word of its own.
bool NamesColumn(const std::string& filter, const std::string& name)
{
    auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = filter.find(name); at != std::string::npos; at = filter.find(name, at + 1)) {
        const size_t end = at + name.size();
        if ((at == 0 || !isNameChar(filter[at - 1])) && (end == filter.size() || !isNameChar(filter[end])))
            return true;
    }
    return false;
}

} // namespace

CString CWellPin::CheckKey() const
{
    const CString& filter = m_set.m_strKeyFilter;
    if (filter.IsEmpty())
        return CString();
    const CDatabase& db = *m_set.m_pDatabase;
    // The values of the columns the filter names, so that the refusal names the column; then the
    // filter itself (built of the values up to a NUL).
    for (const auto& [name, value] : m_textColumns) {
        if (db.FindByteStoredOtherwise(value->str()) == std::string_view::npos || !NamesColumn(filter.str(), name.str()))
            continue;
        return "a record of " + m_strTable + " has the key " + name + " = " + KeyStoredOtherwise(db, *value);
    }
    if (db.FindByteStoredOtherwise(filter.str()) != std::string_view::npos)
        return "a record of " + m_strTable + " has the key " + KeyStoredOtherwise(db, filter);
    return CString();
}

BOOL CWellPin::MayReplaceRow() const
{
    if (!m_bWholeFile)
        return TRUE;
    if (!m_statement.m_strLogColumn.IsEmpty()) {
        const CString log = Value(m_pLog);
        if (log.IsEmpty() || !SamePinKey(log, m_set.m_strLogID) || m_statement.m_bLogOfOtherWell)
            return FALSE;
        return m_statement.m_strLogColumn != "ID" || OwnerIsFiles(*m_set.m_pDatabase, Value(m_pOwner), m_set.m_strUWI);
    }
    if (m_statement.m_bTableHasUWI) {
        const CString uwi = Value(m_pUWI);
        if (uwi.IsEmpty())
            return FALSE;
        for (const CString& well : m_statement.m_arrUWIs)
            if (!well.IsEmpty() && SamePinKey(uwi, well))
                return TRUE;
        return FALSE;
    }
    return TRUE;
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
