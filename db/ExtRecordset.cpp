/*
 * Provides the shared base that every table recordset builds on. It picks the server kind from the
 * settings, forces dynaset opens when the connection asks, and runs AddNew and row movement
 * through overridable hooks. It also repairs dates read from files and switches to a five-column
 * table catalogue on request. Its record layout (bound columns, columns in file order and version
 * gates) comes from one DoFieldExchange pass with the extended exchange. That pass runs lazily the
 * first time any of the three layout getters is called, and its vectors are then shared.
 * SerializeRecord writes or reads that layout, and ReadRecord publishes the reading set in a
 * thread-local so that code running inside Serialize can find it.
 */
#include "db/ExtRecordset.h"

#include "db/FileVersion.h"
#include "db/SharedHelpers.h"
#include "db/ShowMessage.h"
#include "db/ArchiveFields.h"

#include "platform/core/GlobalMemory.h"
#include "platform/core/Time.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

IMPLEMENT_DYNAMIC(CExtRecordset, CDynaRecordset)

CString GetSettingsServerKind()
{
    // Without an application object there are no settings to read, so the default kind is used.
    CWinApp* app = AfxGetApp();
    if (!app)
        return SERVER_JET;
    return app->GetProfileString("Data Transfer Parameters", "Database Server", SERVER_JET);
}

CExtRecordset::CExtRecordset(CDatabase* database)
    : CDynaRecordset(database)
    , m_strServerKind(GetSettingsServerKind())
{
}

CExtRecordset::~CExtRecordset()
{
    // The table class's members are gone by now: a pending AddNew or Edit is dropped, not
    // restored into them.
    m_nEditMode = noMode;
    if (IsOpen())
        Close();
}

BOOL CExtRecordset::Open(UINT openType, const char* sql, DWORD options)
{
    if (!m_pDatabase)
        return FALSE;
    // The cast gives null on a plain CDatabase, so only a CDynaDatabase can override the requested
    // open type.
    if (auto* database = dynamic_cast<CDynaDatabase*>(m_pDatabase); database && database->m_bUseDynaset)
        openType = dynaset;
    return CDynaRecordset::Open(openType, sql, options);
}

BOOL CExtRecordset::SelectsNothing()
{
    // Without a row-presence object this is always FALSE, so the set is queried as usual; the
    // table is named by GetDefaultSQL.
    return m_pRowPresence && !m_pRowPresence->MayHoldRows(GetDefaultSQL(), m_strFilter);
}

void CExtRecordset::AddNew()
{
    CDynaRecordset::AddNew();
    // The hook runs after the library has reset the fields, so a class's defaults sit on top of
    // the fresh record; the deleted flag is cleared after it, so a hook cannot leave it set.
    AfterAddNew();
    m_bDeleted = FALSE;
}

BOOL CExtRecordset::Update()
{
    return CDynaRecordset::Update();
}

void CExtRecordset::DoFieldExchange(CFieldExchange* pFX)
{
    // Outside catalogue mode the base binds nothing; table classes bind their own columns in their
    // overrides.
    if (!m_bCatalog)
        return;
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "table_qualifier", m_strTableQualifier, 255, SQL_VARCHAR);
    RFX_Text(pFX, "table_owner", m_strTableOwner, 255, SQL_VARCHAR);
    RFX_Text(pFX, "table_name", m_strCatalogTableName, 255, SQL_VARCHAR);
    RFX_Text(pFX, "table_type", m_strTableType, 255, SQL_VARCHAR);
    RFX_Text(pFX, "remarks", m_strRemarks, 255, SQL_VARCHAR);
}

// Default hooks: empty texts, no query hook, nothing after an insert, every ID assignment and
// imported record accepted, and import method 1.
CString CExtRecordset::GetFieldCaption(const CString&) { return CString(); }
CString CExtRecordset::GetGroupKey() { return CString(); }
CString CExtRecordset::FormatRecordLine() { return CString(); }
CString CExtRecordset::GetWellUWI() { return CString(); }
CString CExtRecordset::GetWellName() { return CString(); }
BOOL CExtRecordset::QueryHook() { return FALSE; }
void CExtRecordset::PostInsertHook(CArchive&) {}
BOOL CExtRecordset::AssignNextID() { return TRUE; }
void CExtRecordset::AfterMove() {}
void CExtRecordset::AfterAddNew() {}
void CExtRecordset::ClearFields() {}
void CExtRecordset::BuildKeyFilter() { m_strKeyFilter = m_strFilter; }
int CExtRecordset::GetImportMethod() { return 1; }
BOOL CExtRecordset::AcceptImportedRecord() { return TRUE; }

void CExtRecordset::MoveBy(long rows)
{
    if (IsBOF() && IsEOF()) {
        // No rows: stand on an empty record instead of raising an end-of-set error.
        ClearFieldFlags();
        m_bBOF = FALSE;
        m_bEOF = FALSE;
        m_lCurrentRecord = -1;
        return;
    }
    // With zero rows a relative fetch reads the current row again.
    Move(rows, SQL_FETCH_RELATIVE);
    // AfterMove sees only a real current row: it is skipped while browsing and at either end.
    if (!m_bBrowsing && !IsBOF() && !IsEOF())
        AfterMove();
}

BOOL CExtRecordset::SafeUpdate()
{
    // With no pending edit or insert there is nothing to store, so Update is not called.
    if (m_nEditMode != edit && m_nEditMode != addnew)
        return FALSE;
    try {
        Update();
    } catch (CDBException& e) {
        ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

namespace {

// One reading set per thread; ReadRecord saves and restores it, so nested reads give the outer set
// back when they finish.
thread_local CExtRecordset* t_pReadingSet = nullptr;

} // namespace

void CExtRecordset::ReadRecord(CArchive& ar)
{
    CExtRecordset* previous = t_pReadingSet;
    t_pReadingSet = this;
    try {
        Serialize(ar);
    } catch (...) {
        // Restored before rethrowing, so a failed read does not leave this set published after it
        // is gone.
        t_pReadingSet = previous;
        throw;
    }
    t_pReadingSet = previous;
}

CExtRecordset* CExtRecordset::GetReadingSet()
{
    return t_pReadingSet;
}

void CExtRecordset::SetNull(void* field, BOOL null)
{
    SetFieldNull(field, null);
    // A null field means every column, so AfterAddNew puts the class's defaults back after a full
    // clear.
    if (!field)
        AfterAddNew();
}

BOOL CExtRecordset::CompareVersion(const CString& literal, const CString& op) const
{
    return CompareVersionText(m_strFileVersion, literal, op);
}

void CExtRecordset::ParseVersion(int* a, int* b, int* c, int* d, const char* version) const
{
    ParseVersionText(version ? version : m_strFileVersion.GetString(), a, b, c, d);
}

BOOL CExtRecordset::FixTimestamp(TIMESTAMP_STRUCT* ts)
{
    if (!ts)
        return FALSE;
    BOOL intact = TRUE;
    // If the current year is Y, years up to Y+1 pass. Year 1900 itself is rewritten to 1900 and
    // reported as repaired, so it returns FALSE. Month and second are not checked.
    int latestYear = CTime::GetCurrentTime().GetYear() + 1;
    if (ts->year <= 1900 || ts->year > latestYear) {
        ts->year = 1900;
        intact = FALSE;
    }
    if (ts->day > 31) {
        ts->day = 1;
        intact = FALSE;
    }
    if (ts->hour > 24) {
        ts->hour = 24;
        intact = FALSE;
    }
    if (ts->minute > 59) {
        ts->minute = 59;
        intact = FALSE;
    }
    return intact;
}

void CExtRecordset::RepairDate(TIMESTAMP_STRUCT& ts)
{
    // The repaired values stay in the struct, but the column is marked NULL, so they are not
    // stored.
    if (!FixTimestamp(&ts))
        SetNull(&ts, TRUE);
}

void CExtRecordset::CleanText(CString& text, BOOL option)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        // Each character is checked on its own as a one-character string; a rejected one becomes
        // '-', so the length never changes.
        if (!CheckText(CString(text.GetAt(i)), "Txt", option, FALSE))
            text.SetAt(i, '-');
    }
}

void CExtRecordset::SetCatalogMode()
{
    m_strTableQualifier.Empty();
    m_strTableOwner.Empty();
    m_strCatalogTableName.Empty();
    m_strTableType.Empty();
    m_strRemarks.Empty();
    m_strQualifierPattern.Empty();
    m_strOwnerPattern.Empty();
    m_strTableNamePattern.Empty();
    m_strTableTypePattern.Empty();
    // Five matches the five columns DoFieldExchange binds in catalogue mode; clearing the patterns
    // drops any left from an earlier listing.
    m_nFields = 5;
    m_bCatalog = TRUE;
}

BOOL CExtRecordset::OpenCatalog(UINT, const char*, DWORD)
{
    if (!m_pDatabase)
        return FALSE;
    try {
        // The open type, SQL and options are ignored: the listing comes only from the four pattern
        // members.
        return OpenTables(m_strQualifierPattern, m_strOwnerPattern, m_strTableNamePattern,
                          m_strTableTypePattern);
    } catch (...) {
        // Closing before rethrowing keeps a failed listing from leaving the set open.
        Close();
        throw;
    }
}

CString CExtRecordset::DateLiteral(const TIMESTAMP_STRUCT& date) const
{
    CString text;
    // When the date cannot be formatted the literal is empty, whatever the server kind.
    if (!FormatDateText(date, text, "MMM DD, YYYY"))
        return CString();
    if (IsOracle())
        return "'" + ToOracleDate(text) + "'";
    if (IsSybase())
        return "'" + text + "'";
    return "#" + text + "#";
}

// ---------------------------------------------------------------------------------------------
// Columns stated once: the initial record and the export record

void CExtRecordset::InitColumns()
{
    CExtFieldExchange fx(CExtFieldExchange::Init, this);
    DoFieldExchange(&fx);
    // The column count comes from the exchange's own count, so it matches what DoFieldExchange
    // bound.
    m_nFields = static_cast<UINT>(fx.m_nColumns);
}

void CExtRecordset::BuildRecordLayout()
{
    CExtFieldExchange fx(CExtFieldExchange::Layout, this);
    DoFieldExchange(&fx);
    m_recordGates = std::move(fx.m_gates);
    std::vector<CRecordField> fields = std::move(fx.m_fields);
    // The bound list is copied before any reordering, so GetBoundFields keeps binding order while
    // the record fields may differ.
    m_boundFields = fields;

    if (const char* order = GetRecordOrder()) {
        // The named columns, in file order, take the place of the run of binding positions
        // they span; every column of the run must be named.
        auto position = [&](const CString& name) {
            for (size_t i = 0; i < fields.size(); ++i)
                if (name == fields[i].name)
                    return static_cast<int>(i);
            throw std::logic_error(std::string(GetDefaultSQL()) + ": no column " + name.GetString());
        };
        std::vector<CRecordField> run;
        std::vector<bool> named(fields.size(), false);
        // first starts past the end and last before the start, so the first named column sets
        // both. For columns A B C D and the order "C -B A", the positions are 2, 1 and 0, giving
        // first 0, last 2 and the run [C, A]. Positions 0 to 2 are then replaced by C A, leaving
        // the record C A D; B is named but not in it.
        int first = static_cast<int>(fields.size()), last = -1;
        CString list(order);
        int start = 0;
        while (start < list.GetLength()) {
            int end = list.Find(' ', start);
            if (end < 0)
                end = list.GetLength();
            CString name = list.Mid(start, end - start);
            start = end + 1;
            if (name.IsEmpty())
                continue;
            // A leading '-' counts the column as covered by the run but keeps it out of the
            // record.
            bool omitted = name[0] == '-';
            if (omitted)
                name = name.Mid(1);
            int at = position(name);
            named[static_cast<size_t>(at)] = true;
            first = std::min(first, at);
            last = std::max(last, at);
            if (!omitted)
                run.push_back(fields[static_cast<size_t>(at)]);
        }
        // Every position between the lowest and highest named column must have been named, or the
        // layout is rejected.
        for (int i = first; i <= last; ++i)
            if (!named[static_cast<size_t>(i)])
                throw std::logic_error(std::string(GetDefaultSQL()) + ": record order leaves out "
                                       + fields[static_cast<size_t>(i)].name);
        fields.erase(fields.begin() + first, fields.begin() + last + 1);
        fields.insert(fields.begin() + first, run.begin(), run.end());
    }
    m_recordFields = std::move(fields);
    m_bRecordLayout = true;
}

const std::vector<CRecordField>& CExtRecordset::GetRecordFields()
{
    // Built on first use; later calls reuse the cached vectors.
    if (!m_bRecordLayout)
        BuildRecordLayout();
    return m_recordFields;
}

const std::vector<CRecordField>& CExtRecordset::GetBoundFields()
{
    if (!m_bRecordLayout)
        BuildRecordLayout();
    return m_boundFields;
}

BOOL CExtRecordset::CopyColumnsFrom(CExtRecordset& source)
{
    try {
        if (!source.IsOpen()) {
            // A closed source is opened as a snapshot; with no current row the result is TRUE and
            // no record is added.
            if (!source.Open(snapshot) || source.IsBOF() || source.IsEOF())
                return TRUE;
        }
        AddNew();
        const std::vector<CRecordField>& from = source.GetBoundFields();
        const std::vector<CRecordField>& to = GetBoundFields();
        // Columns pair by binding position up to the shorter list, which matches column for column
        // when both sets are the same class.
        for (size_t i = 0; i < to.size() && i < from.size(); ++i) {
            const CRecordField& f = to[i];
            switch (f.kind) {
            case CRecordField::text:
                *static_cast<CString*>(f.address) = *static_cast<const CString*>(from[i].address);
                break;
            case CRecordField::decimal:
                *static_cast<CDecimalString*>(f.address) = *static_cast<const CDecimalString*>(from[i].address);
                break;
            case CRecordField::date:
                *static_cast<TIMESTAMP_STRUCT*>(f.address) = *static_cast<const TIMESTAMP_STRUCT*>(from[i].address);
                break;
            case CRecordField::longBinary: {
                auto& lb = *static_cast<CLongBinary*>(f.address);
                const auto& other = *static_cast<const CLongBinary*>(from[i].address);
                // The target's old block is freed first. The copy length is the smaller of the
                // recorded length and the source block's size, so it never reads past the source
                // block.
                if (lb.m_hData)
                    GlobalFree(lb.m_hData);
                lb.m_hData = nullptr;
                lb.m_dwDataLength = 0;
                if (other.m_hData) {
                    const SIZE_T length = std::min(other.m_dwDataLength, GlobalSize(other.m_hData));
                    lb.m_hData = GlobalAlloc(GMEM_MOVEABLE, length);
                    if (!lb.m_hData)
                        AfxThrowMemoryException();
                    if (length > 0) {
                        std::memcpy(GlobalLock(lb.m_hData), GlobalLock(other.m_hData), length);
                        GlobalUnlock(other.m_hData);
                        GlobalUnlock(lb.m_hData);
                    }
                    lb.m_dwDataLength = length;
                }
                break;
            }
            }
            // The NULL state is copied after the value, so a NULL source column stays NULL in the
            // new record.
            SetNull(f.address, source.IsFieldNull(from[i].address));
        }
        return TRUE;
    } catch (CDBException& e) {
        ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
        MoveBy(0);
        return FALSE;
    }
}

const std::vector<CRecordGate>& CExtRecordset::GetRecordGates()
{
    if (!m_bRecordLayout)
        BuildRecordLayout();
    return m_recordGates;
}

void CExtRecordset::SerializeRecord(CArchive& ar, size_t firstField)
{
    const std::vector<CRecordField>& all = GetRecordFields();
    // A firstField beyond the layout gives an empty span instead of reaching past the end.
    const size_t first = std::min(firstField, all.size());
    const std::span<const CRecordField> fields(all.data() + first, all.size() - first);
    // Storing writes every field of the span; gates apply only when reading.
    if (ar.IsStoring()) {
        for (const CRecordField& f : fields) {
            switch (f.kind) {
            case CRecordField::text: ArchiveWriteText(ar, *static_cast<CString*>(f.address)); break;
            case CRecordField::decimal:
                ArchiveWriteText(ar, static_cast<CDecimalString*>(f.address)->m_strText);
                break;
            case CRecordField::date: ArchiveWriteTimestamp(ar, *static_cast<TIMESTAMP_STRUCT*>(f.address)); break;
            case CRecordField::longBinary: ArchiveWriteLongBinary(ar, *static_cast<CLongBinary*>(f.address)); break;
            }
        }
        return;
    }

    // Gate results are worked out again on the first read or when the file version changes. Each
    // one is the version test, inverted when the gate's unless is set. For example, ">=" with
    // "2.0" passes on a file of version 2.1; with unless set, the same gate fails there.
    if (m_gatePasses.size() != m_recordGates.size() || m_strGateVersion != m_strFileVersion) {
        m_gatePasses.clear();
        for (const CRecordGate& gate : m_recordGates)
            m_gatePasses.push_back((CompareVersion(gate.version, gate.op) != FALSE) != gate.unless);
        m_strGateVersion = m_strFileVersion;
    }
    for (const CRecordField& f : fields) {
        // A negative gate means the field is always read; a failing gate reads nothing from the
        // stream and fills the field as absent.
        if (f.gate >= 0 && !m_gatePasses[static_cast<size_t>(f.gate)]) {
            SetAbsent(f);
            continue;
        }
        switch (f.kind) {
        case CRecordField::text:
        case CRecordField::decimal: {
            CString& text = f.kind == CRecordField::text ? *static_cast<CString*>(f.address)
                                                         : static_cast<CDecimalString*>(f.address)->m_strText;
            ar >> text;
            // With maxLength 10, a 12-character text keeps its first 10 characters, as the column
            // would store it.
            if (text.GetLength() > f.maxLength)
                text = text.Left(f.maxLength);
            break;
        }
        case CRecordField::date: {
            auto& ts = *static_cast<TIMESTAMP_STRUCT*>(f.address);
            ArchiveReadTimestamp(ar, ts);
            // Fields marked as read keep their date untouched; the others are repaired, and set
            // NULL if they needed it.
            if (!f.asRead)
                RepairDate(ts);
            break;
        }
        case CRecordField::longBinary: ArchiveReadLongBinary(ar, *static_cast<CLongBinary*>(f.address)); break;
        }
    }
}

BOOL CExtRecordset::IsRecordEmpty()
{
    for (const CRecordField& f : GetRecordFields()) {
        switch (f.kind) {
        case CRecordField::text:
            if (!static_cast<CString*>(f.address)->IsEmpty())
                return FALSE;
            break;
        case CRecordField::decimal:
            if (!static_cast<CDecimalString*>(f.address)->m_strText.IsEmpty())
                return FALSE;
            break;
        case CRecordField::date: {
            // A NULL date (also one set NULL by the date repair) has month and day 0.
            const auto& ts = *static_cast<const TIMESTAMP_STRUCT*>(f.address);
            // A date counts as filled only when both month and day are non-zero.
            if (ts.month != 0 && ts.day != 0)
                return FALSE;
            break;
        }
        case CRecordField::longBinary:
            if (static_cast<CLongBinary*>(f.address)->m_hData)
                return FALSE;
            break;
        }
    }
    return TRUE;
}

void CExtRecordset::SetAbsent(const CRecordField& f)
{
    // keep leaves whatever the member already holds.
    if (f.absent.kind == CAbsent::keep)
        return;
    switch (f.kind) {
    case CRecordField::text:
        *static_cast<CString*>(f.address) = f.absent.kind == CAbsent::text ? f.absent.pszText : "";
        break;
    case CRecordField::decimal: {
        auto& value = *static_cast<CDecimalString*>(f.address);
        if (f.absent.kind == CAbsent::value)
            value.SetValue(f.absent.dValue);
        else
            value.m_strText = f.absent.kind == CAbsent::text ? f.absent.pszText : "";
        break;
    }
    case CRecordField::date:
        // A date absent from the file is NULL: zero, which a new row leaves unchanged and an
        // updated row stores as NULL.
        std::memset(f.address, 0, sizeof(TIMESTAMP_STRUCT));
        break;
    case CRecordField::longBinary: {
        auto& lb = *static_cast<CLongBinary*>(f.address);
        if (lb.m_hData) {
            GlobalFree(lb.m_hData);
            lb.m_hData = nullptr;
        }
        lb.m_dwDataLength = 0;
        break;
    }
    }
}
