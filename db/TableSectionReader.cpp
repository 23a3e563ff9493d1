// The table-section reader: CExtRecordset::ImportTable reads one table section (after its tag and
// table name) into the database, and the date rewriting of the delete statement it carries.
#include "db/DeleteStatement.h"
#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"
#include "db/TableSection.h"
#include "db/WellPin.h"

#include "platform/odbc/SqlText.h"
#include "platform/ui/CWnd.h"

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

void SetStatus(CWnd* status, const char* text)
{
    if (status)
        status->SetWindowText(text);
}

// The text between the first two apostrophes of `text` from `start` on; FALSE when one is missing.
// `after` receives the position after the closing apostrophe.
BOOL QuotedText(const CString& text, int start, char mark, CString& value, int* after = nullptr)
{
    int open = text.Find(mark, start);
    if (open < 0)
        return FALSE;
    int close = text.Find(mark, open + 1);
    if (close < 0)
        return FALSE;
    value = text.Mid(open + 1, close - open - 1);
    if (after)
        *after = close + 1;
    return TRUE;
}

// The version texts compared character by character, as plain texts ("10.0.0.0" < "9.0.0.0").
BOOL PlainVersionBefore(const CString& version, const char* literal)
{
    return std::strcmp(version.GetString(), literal) < 0;
}

} // namespace

CString CExtRecordset::ToOracleDate(const CString& date)
{
    int blank = date.Find(' ');
    int comma = date.Find(',');
    if (blank < 0 || comma < 0)
        return CString();
    CString month = date.Left(blank);
    CString day = comma > blank ? date.Mid(blank + 1, comma - blank - 1) : CString();
    CString year = date.Mid(comma + 1);
    year.Trim();
    return day + "-" + month + "-" + year;
}

void CExtRecordset::ToOracleBetween(CString& statement)
{
    int greater = statement.Find('>');
    if (greater < 0)
        return;
    CString head = statement.Left(greater);
    CString rest = statement.Mid(greater);
    CString first, second;
    if (!QuotedText(rest, 0, '#', first))
        return;
    int less = rest.Find('<');
    if (less < 0 || !QuotedText(rest, less, '#', second))
        return;
    statement = head + " BETWEEN '" + ToOracleDate(first) + "' AND '" + ToOracleDate(second) + "'";
}

void CExtRecordset::RewriteDates(CString& statement)
{
    if (statement.Find("DATE") < 0)
        return;
    BOOL between = statement.Find("BETWEEN") >= 0;
    if (!between && statement.Find("# AND REPORT_DATE <= #") < 0 && m_strFileVersion == "4.0")
        return;
    if (IsOracle()) {
        if (!between)
            ToOracleBetween(statement);
        return;
    }
    if (IsSybase())
        return;   // both forms run as they are (the dialect adapter reads "#date#" literals)
    if (!between)
        return;
    // MICROSOFT JET: the BETWEEN range becomes the "#" form.
    int at = statement.Find("BETWEEN");
    CString head = statement.Left(at);
    CString rest = statement.Mid(at + static_cast<int>(std::strlen("BETWEEN")));
    CString first, second;
    if (!QuotedText(rest, 0, '\'', first))
        return;
    int andAt = rest.Find("AND");
    if (andAt < 0 || !QuotedText(rest, andAt, '\'', second))
        return;
    statement = head + ">= #" + first + "# AND REPORT_DATE <= #" + second + "#";
}

namespace {

// TRUE when the key filter is one text column compared with one text literal ("UWI = 'W'"):
// `name` is the column and `literal` the literal, apostrophes included. The rows of many such
// keys are found with one "name IN (...)", which the database answers from the column's index
// (keys joined by OR it answers by reading the whole table).
bool SingleTextKey(std::string_view filter, BOOL backslashEscapes, std::string_view& name,
                   std::string_view& literal)
{
    size_t i = 0;
    auto isNameChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < filter.size() && isNameChar(filter[i]))
        ++i;
    if (i == 0 || std::isdigit(static_cast<unsigned char>(filter[0])))
        return false;
    name = filter.substr(0, i);
    while (i < filter.size() && filter[i] == ' ')
        ++i;
    if (i >= filter.size() || filter[i] != '=')
        return false;
    ++i;
    while (i < filter.size() && filter[i] == ' ')
        ++i;
    literal = filter.substr(i);
    if (literal.size() < 2 || literal.front() != '\'' || literal.back() != '\'')
        return false;
    // Inside, apostrophes come in pairs only; a backslash may escape on some servers: not this form.
    for (size_t k = 1; k + 1 < literal.size(); ++k) {
        if (literal[k] == '\\' && backslashEscapes)
            return false;
        if (literal[k] == '\'') {
            if (k + 2 >= literal.size() || literal[k + 1] != '\'')
                return false;
            ++k;
        }
    }
    return true;
}

} // namespace

// Reads the next records (at most `left`) for their keys, up to kWindowRecords of them or
// kWindowBytes of the stream, and builds the query that finds the rows of those whose key is one
// text column compared with a text literal (SingleTextKey). A record whose key comes again ends
// the window before it, so that its look-up sees what the earlier record stored. The archive is
// left at the window's end.
void CExtRecordset::ReadWindowKeys(CArchive& ar, UINT left, WindowKeys& keys)
{
    keys.records.clear();
    keys.index.clear();
    keys.asked.clear();
    keys.askedCount = 0;
    keys.column.clear();
    keys.start = ar.GetMark();
    const BOOL backslashEscapes = m_pDatabase->GetDialect().BackslashEscapes();
    std::string joined;   // " IN ('a', 'b', ..."
    while (keys.records.size() < left && keys.records.size() < kWindowRecords &&
           ar.GetMark().position - keys.start.position < kWindowBytes) {
        const CArchive::Mark mark = ar.GetMark();
        ReadRecord(ar);
        BuildKeyFilter();
        if (!m_strKeyFilter.IsEmpty() && !keys.index.emplace(m_strKeyFilter.str(), keys.records.size()).second) {
            ar.ReturnTo(mark);
            break;
        }
        keys.records.push_back({m_strKeyFilter, -1});
        keys.asked.push_back(false);
        const std::string key = m_strKeyFilter.str();
        std::string_view name, literal;
        // A key the server would read otherwise is looked up (and refused) on its own.
        if (SingleTextKey(key, backslashEscapes, name, literal) &&
            (keys.column.empty() || name == keys.column) &&
            m_pDatabase->FindByteStoredOtherwise(key) == std::string_view::npos) {
            keys.column = name;
            joined += joined.empty() ? " IN (" : ", ";
            joined += literal;
            keys.asked.back() = true;
            ++keys.askedCount;
        }
    }
    keys.end = ar.GetMark();
    keys.query = keys.column + joined + ")";
}

// Reads the next records (at most `left`) ahead and back again (ReadWindowKeys), and finds the
// rows of those whose key the window's query asks for with that one query. A row the query
// returns is kept (KeepRow) for the record whose key filter it builds itself, the only row that
// does so. Every other record finds its row with a look-up of its own, as without the window: one
// whose key no row repeats (absent, or a key the database compares otherwise than by its text:
// case, trailing blanks), one that several rows repeat (its own look-up takes the first, in the
// server's order), and every record of a window whose query returned a row that repeats no asked
// key (the database matched a key by other than its text).
// The keys of the window after this one are read too, and its query runs while this window's
// records are stored, after the changes of the window before (StartSendingUpdates). Its rows are
// used when the records stored meanwhile all kept their rows, and so touched the database only
// by their held changes, which are checked for as for a query run then; those changes are sent
// while its rows are walked, when the rows were read ahead with it.
void CExtRecordset::FillWindow(CArchive& ar, UINT left, std::vector<WindowRecord>& window)
{
    bool aheadUsable = m_bNextWindow;
    for (const WindowRecord& record : window)
        aheadUsable = aheadUsable && record.kept >= 0;
    window.clear();
    ForgetKeptRows();
    WindowKeys current;
    const CArchive::Mark start = ar.GetMark();
    if (m_bNextWindow && m_nextWindow.start.position == start.position) {
        std::swap(current, m_nextWindow);
        ar.ReturnTo(current.end);
    } else {
        aheadUsable = false;
        ReadWindowKeys(ar, left, current);
    }
    m_bNextWindow = false;
    if (current.askedCount >= 2 && current.records.size() < left) {
        ReadWindowKeys(ar, left - static_cast<UINT>(current.records.size()), m_nextWindow);
        m_bNextWindow = true;
    }
    ar.ReturnTo(start);
    window = std::move(current.records);
    if (current.askedCount < 2)
        return;
    // The last window's changed rows, still held, are sent while this window's records are
    // stored (StartSendingUpdates). Until then the query reads rows as they were before those
    // changes: it runs after them when they change the key's column, and again after them when
    // it reads one of their rows.
    const std::string& column = current.column;
    const std::string& query = current.query;
    struct Holding {
        CExtRecordset& set;
        bool on;
        void Set(bool hold) { set.KeepUpdatesWhileReading(on = hold); }
        ~Holding() { Set(false); }
    } holding{*this, false};
    holding.Set(!HeldUpdatesChange(column.c_str()));
    const bool lookAhead = m_bNextWindow && m_nextWindow.askedCount >= 2;
    const char* const nextQuery = lookAhead ? m_nextWindow.query.c_str() : nullptr;
    if (!holding.on || !aheadUsable || !TakeLookupAhead(query.c_str()))
        RequeryFilter(query.c_str());
    else
        StartSendingBesideWalk(nextQuery);   // the rows are in memory: the walk uses no connection
    std::vector<bool> several(window.size(), false);
    for (; !IsEOF(); MoveNext()) {
        if (holding.on && IsUpdateHeld()) {
            holding.Set(false);
            ForgetKeptRows();
            for (WindowRecord& record : window)
                record.kept = -1;
            several.assign(window.size(), false);
            RequeryFilter(query.c_str());
            if (IsEOF())
                break;
        }
        BuildKeyFilter();
        auto at = current.index.find(m_strKeyFilter.str());
        if (at == current.index.end() || !current.asked[at->second]) {
            for (WindowRecord& record : window)
                record.kept = -1;
            break;
        }
        WindowRecord& record = window[at->second];
        if (record.kept >= 0 || several[at->second]) {
            record.kept = -1;
            several[at->second] = true;
        } else {
            record.kept = KeepRow();
        }
    }
    for (size_t i = 0; i < window.size(); ++i)
        if (several[i])
            window[i].kept = -1;
    holding.Set(false);
    StartSendingUpdates(nextQuery);   // nothing to do when the walk left that run going
}

BOOL CExtRecordset::ImportTable(CArchive* ar, CWnd* status, BOOL quiet, CString* errorText)
{
    SetStatus(status, "");
    if (!ar || ar->IsStoring() || !m_pDatabase)
        return FALSE;
    CDatabase& db = *m_pDatabase;
    // A record left in AddNew or Edit mode by a failure is given up while the set is whole: the
    // set may be destroyed next, and giving it up touches the members. Then the transaction goes,
    // the section's own or the caller's: a failed section must leave its table as it was, and
    // a transaction left open would be committed with a later section.
    auto abandon = [this, &db] {
        if (m_nEditMode != noMode)
            CancelUpdate();
        DiscardInserts();
        SetUpdateBatch(FALSE);
        SetInsertBatch(FALSE);
        try {
            db.Rollback();
        } catch (CDBException&) {
        }
    };
    // A refused section: nothing of it stays, the reason is reported, and the caller ends the
    // import of this file.
    auto refuse = [this, &abandon, quiet, errorText](const CString& reason) {
        const CString text = "The table " + SectionTableName(GetDefaultSQL()) + " was not imported: " + reason +
                             ".\nNothing of this table was deleted or stored.";
        if (errorText)
            *errorText = text;
        abandon();
        if (!quiet)
            ShowMessage(nullptr, text, "", MB_ICONWARNING);
        return FALSE;
    };
    // A record of another well or log than the file's, met while the rows are stored.
    struct RecordRefused {
        CString reason;
    };
    // The delete statement and the rows run in one transaction: the caller's when it has one open
    // (the sections of a table split into several), else one of the section's own, committed at
    // its end.
    const BOOL ownTransaction = !db.IsInTransaction();
    try {
        // A statement longer than any this system writes is refused before it is read.
        CString statement;
        const BOOL tooLong = !ar->ReadText(statement, DELETE_STATEMENT_MAX_LENGTH);
        CString upper = statement;
        upper.MakeUpper();

        // Files of 9.0.0.0 and later: a statement on the rich-text annotations that names a group
        // of the well itself (GROUP_ID beginning with its UWI) deletes nothing.
        CString uwiGroup = AfxSqlQuoteText(m_strUWI);
        uwiGroup = "GROUP_ID = " + uwiGroup.Left(uwiGroup.GetLength() - 1);
        uwiGroup.MakeUpper();
        if (!PlainVersionBefore(m_strFileVersion, "9.0.0.0") && upper.Find("ZQ_RTF_ANNOTATION") >= 0 &&
            upper.Find(uwiGroup) >= 0)
            statement = "DELETE";

        const CString table = GetDefaultSQL();
        const BOOL fillTypes = table == "ZQ_FACIES_FILL_TYPES";
        if (statement.Find("DATE") >= 0)
            RewriteDates(statement);

        if (statement != "DELETE") {
            if ((statement.Find("ZQ_SYMBOL") >= 0 || statement.Find("ZQ_SYMBOL_REFERENCE") >= 0 ||
                 statement.Find("ZQ_CHOICE_LIST") >= 0) &&
                PlainVersionBefore(m_strFileVersion, "6.0.2.0"))
                statement = "[RETAIN]";
            if (CompareVersion("7.0.1.0", "<=") && statement.Find("ZQ_PERCENT_FILL") >= 0 &&
                statement.Find("UWI") >= 0)
                statement = "[RETAIN]";
            if (CompareVersion("9.0.0.0", "<") && statement.Find("ZQ_ANNOTATION") >= 0 &&
                statement.Find("UWI") >= 0)
                statement.Replace("ZQ_ANNOTATION", "ZQ_RTF_ANNOTATION");
            SetStatus(status, statement.Find("RETAIN") >= 0 ? "Filtering new records in..." : "Deleting...");
        }

        // A file changes rows of its own well and its logs only (see WellPin.h).
        const CWellPin pin(*this);
        if (!fillTypes || tooLong) {
            const CDeleteStatementWell& well = pin.Statement();
            std::vector<CColumnDescriptor> columns;
            GetColumnDescriptors(columns);
            const BOOL backslashEscapes = db.GetDialect().BackslashEscapes();
            CString reason = tooLong ? DeleteStatementTooLong() : CString();
            DeleteStatementAction action = tooLong ? DeleteStatementAction::Refused
                                                   : ValidateDeleteStatement(statement, table, &reason,
                                                                             backslashEscapes, &well);
            // The server must read the statement as it was checked.
            const size_t otherwise = db.FindByteStoredOtherwise(statement.str());
            if (action == DeleteStatementAction::Execute && otherwise != std::string_view::npos) {
                action = DeleteStatementAction::Refused;
                reason.Format("a text in it holds the byte 0x%02X, which the database would not read as written",
                              static_cast<unsigned>(static_cast<unsigned char>(statement[static_cast<int>(otherwise)])));
            }
            // Month-name date literals are read as dates only where they meet a date column.
            std::vector<CString> dateColumns;
            for (const CColumnDescriptor& column : columns)
                if (column.kind == CColumnDescriptor::kindDate)
                    dateColumns.push_back(column.name);
            switch (action) {
            case DeleteStatementAction::Execute:
                // Files of earlier versions name a survey without ID as (ID = ''), which the import
                // stores as NULL: in their statements the term finds either, as the statements
                // written now do.
                if (table == "ZQ_DIRECTIONAL_SURVEY")
                    statement = OlderSurveyStatementMatchesNull(statement, backslashEscapes);
                if (ownTransaction)
                    db.BeginTrans();
                // A long list of rows joined by OR runs regrouped, on every server alike.
                db.ExecuteSQL(RegroupLongOrChains(statement, backslashEscapes), &dateColumns);
                if (IsOracle()) {
                    // The upper-cased statement runs only where it still keeps to the well: an
                    // upper-cased UWI would name another well on a case-sensitive server.
                    CString second = statement;
                    second.MakeUpper();
                    if (second != statement &&
                        ValidateDeleteStatement(second, table, nullptr, backslashEscapes, &well) ==
                            DeleteStatementAction::Execute)
                        db.ExecuteSQL(RegroupLongOrChains(second, backslashEscapes), &dateColumns);
                }
                break;
            case DeleteStatementAction::Refused:
                // Nothing of the section runs or is stored. Its rows are left unread: only the
                // table's record reader could skip them, and some readers write carried files
                // while reading. The caller ends the import of this file on FALSE.
                return refuse("its delete statement is not one this program writes (" + reason + ")");
            case DeleteStatementAction::None:
            case DeleteStatementAction::Retain:
                break;
            }
        }

        CString mode;
        WORD rows = 0;
        if (!ar->ReadText(mode, 16))
            AfxThrowArchiveException(CArchiveException::badSchema);
        *ar >> rows;
        if (rows == 0) {
            if (ownTransaction)
                db.CommitTrans();
            return TRUE;
        }

        SetStatus(status, "Opening...");
        BuildKeyFilter();
        m_strFilter = "1 = 2";
        if (!Open(snapshot)) {
            abandon();
            return FALSE;
        }
        m_strFilter = m_strKeyFilter;
        if (ownTransaction)
            db.BeginTrans();
        // Added rows go to the database many per statement; anything that reads them sends them first.
        SetInsertBatch(TRUE);
        const BOOL update = mode == "UPDATE";
        // Changed rows likewise, many per statement where the server takes them so.
        SetUpdateBatch(update);
        const char* prefix = update ? "Updating" : "Inserting";
        // Update mode on a set whose records may be read ahead: the rows of a window of records
        // are found with one query (FillWindow); the records are then stored one by one in file
        // order, as below.
        const BOOL readAhead = update && ReadsRecordsAhead();
        // Every record stored keeps to the file's well and log; one that does not refuses the
        // table.
        auto store = [this, &pin, update] {
            CString refused = pin.CheckRecord();
            if (refused.IsEmpty() && update)
                refused = pin.CheckKey();
            if (!refused.IsEmpty())
                throw RecordRefused{refused};
            Update();
        };
        std::vector<WindowRecord> window;
        size_t next = 0;
        m_bNextWindow = false;
        for (UINT n = 1; n <= rows; ++n) {
            if (status) {
                CString text;
                text.Format("%s Record [%u]...", prefix, n);
                status->SetWindowText(text);
            }
            if (update) {
                // An empty key filter would select the whole table: the record is added instead,
                // so that no unrelated row is overwritten. So is a record whose row found is not
                // the file's to replace (CWellPin::MayReplaceRow).
                BOOL lookUp = TRUE;
                if (readAhead) {
                    if (next == window.size()) {
                        FillWindow(*ar, rows - n + 1, window);
                        next = 0;
                    }
                    const WindowRecord& record = window[next++];
                    m_strKeyFilter = record.key;
                    if (record.kept >= 0) {
                        m_strFilter = m_strKeyFilter;
                        ReturnToKeptRow(record.kept);
                        lookUp = FALSE;
                        if (pin.MayReplaceRow()) {
                            EditKeptRow(record.kept);
                            ReadRecord(*ar);
                            store();
                            continue;
                        }
                    }
                } else {
                    // Read the record once for its key, then again into the row it finds.
                    const CArchive::Mark mark = ar->GetMark();
                    ReadRecord(*ar);
                    ar->ReturnTo(mark);
                    BuildKeyFilter();
                }
                if (lookUp && !m_strKeyFilter.IsEmpty()) {
                    // A look-up the server would read otherwise does not run.
                    if (m_pDatabase->FindByteStoredOtherwise(m_strKeyFilter.str()) != std::string_view::npos)
                        throw RecordRefused{pin.CheckKey()};
                    RequeryFilter(m_strKeyFilter);
                    if (!IsBOF() && !IsEOF() && pin.MayReplaceRow()) {
                        Edit();
                        ReadRecord(*ar);
                        store();
                        continue;
                    }
                }
            }
            AddNew();
            ReadRecord(*ar);
            // A record with no column set (an old file's record without fields) is not stored.
            if (AcceptImportedRecord() && !IsRecordEmpty())
                store();
            PostInsertHook(*ar);
        }
        ForgetKeptRows();
        SetUpdateBatch(FALSE);
        SetInsertBatch(FALSE);
        Close();
        if (ownTransaction) {
            db.CommitTrans();
            SetStatus(status, TABLE_SECTION_LOADED);
        }
        return TRUE;
    } catch (RecordRefused& refused) {
        return refuse(refused.reason);
    } catch (CDBException& e) {
        abandon();
        const CString error = PlacedError(e, *this);
        if (errorText)
            *errorText = error;
        if (!quiet)
            ShowMessage(nullptr, error, "", MB_ICONWARNING);
        return FALSE;
    } catch (...) {
        // A damaged stream, the user's cancel or any other failure: nothing of this section stays
        // half stored.
        abandon();
        throw;
    }
}
