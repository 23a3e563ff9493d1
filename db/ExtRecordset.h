// CExtRecordset: the base of every table class. It carries what the transfer engine hands a set
// (server kind, file version, well, log, import method), the key filter of the record just read,
// and the added virtual operations through which the engine and the table-section writer and
// reader call into each table class. Its Open refuses a set without a connection and honours the
// connection's dynaset switch; its Update keeps the values just inserted in the members.
#pragma once

#include "db/Connection.h"
#include "db/ExtFieldExchange.h"

#include "platform/core/Archive.h"
#include "platform/core/Collections.h"
#include "platform/core/Timestamp.h"

#include <string>
#include <unordered_map>
#include <vector>

class CWnd;

// The three server kinds; any other text counts as MICROSOFT JET.
#define SERVER_JET "MICROSOFT JET"
#define SERVER_ORACLE "ORACLE"
#define SERVER_SYBASE "SYBASE"

// What a run knows of the tables' contents beforehand (a batch of exports reads it once): lets a
// set leave out a query that can give no row.
class CRowPresence {
public:
    virtual ~CRowPresence() = default;
    // FALSE only when `table` holds no row that `filter` selects.
    virtual BOOL MayHoldRows(const CString& table, const CString& filter) = 0;
};

class CExtRecordset : public CDynaRecordset {
    DECLARE_DYNAMIC(CExtRecordset)
public:
    // Reads the server kind from the settings ("Data Transfer Parameters", "Database Server",
    // default "MICROSOFT JET"); the engine overwrites it with its connection's kind.
    explicit CExtRecordset(CDatabase* database);
    ~CExtRecordset() override;

    // FALSE without a connection; on a CDynaDatabase whose m_bUseDynaset is TRUE the open type
    // becomes dynaset whatever was asked.
    BOOL Open(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char* sql = nullptr,
              DWORD options = none) override;
    // The class library's AddNew, then AfterAddNew; the deleted flag is cleared.
    void AddNew() override;
    // The class library's Update: after an insert the members still hold the record just added.
    BOOL Update() override;
    CString GetDefaultConnect() override { return CString(); }
    CString GetDefaultSQL() override { return CString(); }
    // Exchanges the five catalogue columns while in catalogue mode, nothing otherwise.
    void DoFieldExchange(CFieldExchange* pFX) override;

    // The eighteen added operations, in their order.
    virtual CString GetFieldCaption(const CString& column);
    virtual CString GetGroupKey();
    virtual CString FormatRecordLine();
    virtual CString GetWellUWI();
    virtual CString GetWellName();
    virtual BOOL QueryHook();
    virtual void PostInsertHook(CArchive& ar);
    virtual BOOL AssignNextID();
    virtual void AfterMove();
    // No rows: stands on an empty record without raising; otherwise moves relative to the
    // current row. Then, unless browsing or at either end, AfterMove.
    virtual void MoveBy(long rows);
    virtual void AfterAddNew();
    virtual void ClearFields();
    // Base: the key filter is the set's filter.
    virtual void BuildKeyFilter();
    virtual int GetImportMethod();
    virtual BOOL AcceptImportedRecord();
    // TRUE when ReadRecord only sets the set's members (no ID renumbered, no carried file
    // written, no query run), so that the update-mode import may read records ahead and find the
    // rows of many with one query. FALSE unless a class says so.
    virtual BOOL ReadsRecordsAhead() const { return FALSE; }
    // Only in edit or AddNew mode (else FALSE at once): Update, TRUE; a database error is shown
    // in a warning box and gives FALSE.
    virtual BOOL SafeUpdate();
    // The statement with which an import removes the rows the section replaces.
    virtual CString GetDeleteStatement();
    // The statements that remove the rows the table's sections replace, in order: the one of
    // GetDeleteStatement for most tables; several where one statement that lists rows would grow
    // past DELETE_STATEMENT_WRITTEN_MAX_LENGTH. Each statement but the last goes out in a section
    // of its own without rows, ahead of the sections of the rows (see TableSection.h).
    virtual std::vector<CString> GetDeleteStatements();
    // Writes the set's rows as one table section (see TableSection.h).
    virtual BOOL ExportTable(CArchive* ar, BOOL insertMode, CWnd* status);
    // Writes the section ExportTable writes for a set without rows, without querying the set:
    // for a caller that knows the set's filter selects nothing.
    BOOL ExportEmptyTable(CArchive* ar, BOOL insertMode, CWnd* status);

    // Reads one table section after its name into the database (see TableSection.h). The
    // section's delete statement and its rows run in one transaction: the caller's when the
    // connection is in one (the caller then commits it, so that the sections of a split table
    // are stored together), else one of its own, committed when the section is read. The status
    // line says TABLE_SECTION_LOADED only after its own commit: the caller's transaction may still
    // be rolled back. FALSE or an exception: that transaction, the caller's included, has been
    // rolled back, so the table is as it was before.
    BOOL ImportTable(CArchive* ar, CWnd* status, BOOL quiet, CString* errorText);
    // Adapts the date literals of a carried delete statement to the set's server kind.
    void RewriteDates(CString& statement);
    // Turns a "#" date range into an ORACLE BETWEEN range.
    void ToOracleBetween(CString& statement);
    // "MMM DD, YYYY" into "DD-MMM-YYYY"; empty when the blank or the comma is missing.
    static CString ToOracleDate(const CString& date);

    // Reads one record from the stream with the set's Serialize. While it reads, a text read into
    // one of the set's text columns is cut to the column's binding maximum, as the column would
    // cut it when stored, so that key filters and hooks see the stored text.
    void ReadRecord(CArchive& ar);
    // The set whose ReadRecord runs on this thread, or NULL.
    static CExtRecordset* GetReadingSet();

    // The export record of a class that has one: writes the columns in record order with their
    // stream helpers, or reads them, honouring the gates DoFieldExchange states (see
    // ExtFieldExchange.h). A class's Serialize calls it, with its own code around it. A class that
    // exchanges the first fields of its record itself passes the number of them as `firstField`.
    void SerializeRecord(CArchive& ar, size_t firstField = 0);
    // TRUE when every column of the export record is NULL (empty texts and numbers, NULL dates,
    // no long-binary block): such a record read from a file is not stored.
    BOOL IsRecordEmpty();
    // The columns of the export record in file order, each with its gate.
    const std::vector<CRecordField>& GetRecordFields();
    const std::vector<CRecordGate>& GetRecordGates();

    // SetFieldNull; with field NULL (all fields) AfterAddNew follows.
    void SetNull(void* field, BOOL null);

    // The file-version test of the record readers: the set's file version against the literal
    // by the operator "=", "<", "<=", ">" or ">=" (any other text: FALSE).
    BOOL CompareVersion(const CString& literal, const CString& op) const;
    // Splits a version text (the set's file version when NULL) into four numbers.
    void ParseVersion(int* a, int* b, int* c, int* d, const char* version = nullptr) const;

    // Repairs a date read from a file: TRUE when nothing needed repair; FALSE when something was
    // repaired (year 1900 or before, or beyond next year, becomes 1900; day above 31 becomes 1;
    // hour above 24 becomes 24; minute above 59 becomes 59) or ts is NULL.
    BOOL FixTimestamp(TIMESTAMP_STRUCT* ts);
    // Repairs the date and sets its column NULL when it needed repair.
    void RepairDate(TIMESTAMP_STRUCT& ts);
    // Passes each character through the shared text check; the text comes out unchanged.
    void CleanText(CString& text, BOOL option);
    // Writes a file carried in an export record to `path`, which must lie inside `folder` (both
    // the system's paths, with "\"): a path whose rest after the folder holds "..", a drive or an
    // absolute part, or that meets a link on its way, is refused with a message and nothing is
    // written; so is a name that is a pipe, device or folder (only regular files are written). The
    // file is opened from the folder's descriptor without following links (AfxOpenContainedFile),
    // so a link swapped in while it is written cannot redirect it. An identical file is left alone; a differing one is replaced or kept as
    // the rules of the symbol folders say (m_bReplaceFiles carries a Yes to the second copy).
    BOOL WriteEmbeddedFile(CByteArray* data, const CString& path, const CString& folder);

    // Catalogue mode: the set lists the tables of the data source.
    void SetCatalogMode();
    BOOL OpenCatalog(UINT openType = AFX_DB_USE_DEFAULT_TYPE, const char* sql = nullptr, DWORD options = none);

    // Catalogue output columns and search patterns.
    CString m_strTableQualifier, m_strTableOwner, m_strCatalogTableName, m_strTableType, m_strRemarks;
    CString m_strQualifierPattern, m_strOwnerPattern, m_strTableNamePattern, m_strTableTypePattern;
    BOOL m_bCatalog = FALSE;

    int m_nImportMethod = -1;
    CString m_strServerKind;
    CString m_strKeyFilter;
    CString m_strFileVersion;
    CString m_strUWI;
    CString m_strWellUWI;
    CString m_strWellName;
    CString m_strLogID;
    BOOL m_bAcceptRecord = TRUE;
    BOOL m_bReplaceFiles = FALSE;
    BOOL m_bBrowsing = FALSE;
    BOOL m_bFetchLongBinary = TRUE;
    // The run's knowledge of the tables' contents, or NULL; not owned.
    CRowPresence* m_pRowPresence = nullptr;
    // TRUE when m_pRowPresence knows that the set's filter selects no row of its table, so that
    // opening it would give an empty set.
    BOOL SelectsNothing();

    // TRUE when the server kind is exactly "ORACLE" / "SYBASE"; anything else is MICROSOFT JET.
    BOOL IsOracle() const { return m_strServerKind == SERVER_ORACLE; }
    BOOL IsSybase() const { return m_strServerKind == SERVER_SYBASE; }
    BOOL IsJet() const { return !IsOracle() && !IsSybase(); }

protected:
    // Sets every column NULL (texts empty, dates zero), gives each decimal column its number of
    // decimals and counts the columns into m_nFields, all from DoFieldExchange. Table classes
    // call it first in their constructor.
    void InitColumns();
    // Where the file order of the export record differs from binding order: the names of a run
    // of consecutive columns, blank-separated, in file order. A column of the run written
    // "-NAME" is not in the record. NULL when the record follows binding order.
    virtual const char* GetRecordOrder() const { return nullptr; }
    // Starts a new record (AddNew) filled from the source's current record, a set of the same
    // class: every column's value and NULL state. A closed source is opened first; when it
    // cannot be opened or has no rows, TRUE and no new record. A database error is shown and
    // gives FALSE. Update is the caller's.
    BOOL CopyColumnsFrom(CExtRecordset& source);
    // The columns in binding order, as DoFieldExchange states them.
    const std::vector<CRecordField>& GetBoundFields();

public:

    // The date as it stands in a key filter or a date range of this server kind: "#MMM DD, YYYY#"
    // on MICROSOFT JET, 'MMM DD, YYYY' on SYBASE, 'DD-MMM-YYYY' on ORACLE; empty when the date
    // is out of range.
    CString DateLiteral(const TIMESTAMP_STRUCT& date) const;
private:
    // Update-mode import, records read ahead (see TableSectionReader.cpp): a record's key filter
    // and its row kept by the window's query (KeepRow), or -1 when it looks its row up itself.
    struct WindowRecord {
        CString key;
        int kept = -1;
    };
    static constexpr size_t kWindowRecords = 1000;
    static constexpr ULONGLONG kWindowBytes = 1024 * 1024;
    // A window's records as read for their keys, and the query that finds their rows: `column`
    // IN (the keys that are one text literal each, `asked`).
    struct WindowKeys {
        std::vector<WindowRecord> records;
        std::unordered_map<std::string, size_t> index;   // a key filter -> its record
        std::vector<bool> asked;
        size_t askedCount = 0;
        std::string column;
        std::string query;
        CArchive::Mark start;
        CArchive::Mark end;   // where the record after the window begins
    };
    void ReadWindowKeys(CArchive& ar, UINT left, WindowKeys& keys);
    void FillWindow(CArchive& ar, UINT left, std::vector<WindowRecord>& window);
    // The window after the one being stored (m_bNextWindow), its keys read before its rows are
    // looked up; its query runs while the records before it are stored (StartSendingUpdates).
    WindowKeys m_nextWindow;
    bool m_bNextWindow = false;
    void BuildRecordLayout();
    void SetAbsent(const CRecordField& field);
    std::vector<CRecordField> m_recordFields;
    std::vector<CRecordField> m_boundFields;
    std::vector<CRecordGate> m_recordGates;
    bool m_bRecordLayout = false;
    // The gates' results for the file version they were computed for.
    CString m_strGateVersion;
    std::vector<bool> m_gatePasses;
};

// The server kind the settings name, "MICROSOFT JET" when none.
CString GetSettingsServerKind();
