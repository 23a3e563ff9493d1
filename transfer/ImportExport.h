// CImportExport: the transfer engine. One object holds the settings of one export or import run,
// writes and reads export files and drives the record sets. A dialog handler constructs it on its
// stack, fills the settings, attaches the progress dialog and the cancel state, runs Export (or
// Import) and destroys it before returning.
//
// The export file (".exp") is a container of the compression library (platform/crush) holding one
// entry, "ombralog.dat": the inner stream, in the archive encodings of platform/core/Archive.h:
//   signature        text "VELMORANT EARTHWORKS LTD."
//   header           "[HEADER]", label/value pairs, "[EXPORT OPTIONS]", more pairs, two lists
//                    (SerializeHeader gives the fields in order)
//   survey views     zero or more blocks: "[VIEWS]", file name, byte array of the whole file
//   table sections   zero or more: "[TABLE]", table name, then what CExtRecordset::ExportTable
//                    writes (delete statement, "INSERT" or "UPDATE", WORD row count, rows)
//   end marker       text "[END]"
// The stream is written to and read from a temporary file of that name in a private folder of
// the engine object (GetTempDirectory), so two runs at once never share it.
//
// Where the code lives: container, header and versions in ExportFile.cpp, the export driver in
// ExportDriver.cpp, the body in ExportBody.cpp, construction, status, cancel and the small
// services in ImportExport.cpp; the import driver and its body in ImportDriver.cpp, the header
// read in ImportHeader.cpp, the table catalogue and the fix-ups in ImportCatalog.cpp, the
// transactions of the table sections in ImportSections.cpp.
#pragma once

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/Time.h"
#include "platform/os/ContainedFile.h"
#include "platform/os/TempFolder.h"
#include "recordsets/WellSymbolSets.h"

#include <chrono>
#include <vector>

class CArchive;
class CDatabase;
class CExtRecordset;
class CFileException;
class CKeyPresence;
class CProgressDlg;
class CWnd;
class CWellSymbolStagingSet;

// Texts of the inner stream.
inline constexpr const char EXP_SIGNATURE[] = "VELMORANT EARTHWORKS LTD.";
inline constexpr const char EXP_PRODUCT[] = "OMBRA*SUITE";
inline constexpr const char EXP_VERSION[] = "2016.0.2.0";     // the format version this system writes
inline constexpr const char EXP_STREAM_NAME[] = "ombralog.dat";
inline constexpr const char EXP_TAG_HEADER[] = "[HEADER]";
inline constexpr const char EXP_TAG_OPTIONS[] = "[EXPORT OPTIONS]";
inline constexpr const char EXP_TAG_VIEWS[] = "[VIEWS]";
inline constexpr const char EXP_TAG_TABLE[] = "[TABLE]";
inline constexpr const char EXP_TAG_END[] = "[END]";

// The temporary stream cannot be created or has no folder.
inline constexpr const char EXP_UNABLE_TO_OPEN[] = "Unable to open file";
// Kind tags that a library run puts in m_strStorageUnits; the header carries them unchanged.
inline constexpr const char EXP_UNITS_GEOLOGY_DICTIONARY[] = "GEO_DIC";
inline constexpr const char EXP_UNITS_SYSTEM_SYMBOLS[] = "SYS_SYM";
inline constexpr const char EXP_UNITS_GENERIC_CATEGORIES[] = "GEN_CAT";

// The status while a run may wait for a database that another program holds locked (shown as a
// table's transaction begins, and replaced as soon as it has begun).
inline constexpr const char EXP_WAITING_FOR_DATABASE[] = "Waiting for the database...";

// The cancel state value that asks the run to stop.
inline constexpr int EXP_CANCEL_REQUESTED = 2;

class CImportExport : public CObject {
    DECLARE_DYNCREATE(CImportExport)
public:
    // Sets every member to its default, then starts the compression library once for this object.
    CImportExport();
    // Shuts the compression library down once, then releases the members (the private temporary
    // folder goes with everything in it).
    ~CImportExport() override;
    CImportExport(const CImportExport&) = delete;
    CImportExport& operator=(const CImportExport&) = delete;

    // --- Export driver -------------------------------------------------------------------------

    // Writes the stream (signature and header, body, "[END]") to the temporary stream file, packs
    // it into m_strExportFile under m_strPassword and deletes the stream. TRUE when the body and
    // the packing succeeded. A failed body (which showed its own message) is not packed, and FALSE
    // is returned. "Unable to open file" (error icon) and FALSE when the stream cannot be created.
    // A stream that cannot be written (a full disk) is a failure of the export file: its message
    // (m_strFileError) is shown and FALSE returned. A cancel request or another exception leaves
    // without packing too: on every failure an
    // existing export file stays as it was; the stream file is deleted on every path.
    BOOL Export();
    // The export body: the sections between the header and the end marker. TRUE when every
    // section was written. Virtual, so that a run can be given another body.
    virtual BOOL ExportData(CArchive& ar);

    // --- Import driver ---------------------------------------------------------------------------

    // Reads m_strExportFile (or only its header) into the connected database. Results: 1 read,
    // 0 container rejected, -1 wrong password, -2 format not recognised, -3 storage units do not
    // suit the database, -4 header rejected or body failed. Virtual, so that a dialog can be run
    // against another engine.
    // Before anything is read the overrides of an earlier file are emptied, and an export path
    // that names no regular file (a pipe, a device, a folder) gives 0 ("Invalid export file.").
    // Results beyond the unpacking: -1 when no stream came out (the container leaves none under
    // a wrong password); -2 without the signature in the stream's first bytes, for a stream that
    // ends early or holds what no writer writes (read past its end, a tag other than "[END]"
    // after the sections: "Export file is damaged or incomplete.") and for a table the catalogue
    // does not know ("Unknown table in export file: <name>"); -3 when the units letter (compared
    // without regard to case) is neither the database's nor "G" or "S"; -4 when the header was
    // refused or the body failed, and also when every table was stored but a survey view was not
    // written (the file is imported in part). On every failure the open table is rolled back;
    // the stream file is deleted on every path, the user's cancel included.
    // The export upper-cases every password, so a file that does not open with m_strPassword is
    // tried with it in upper case before -1 is given; m_strPassword is then the one that opened it.
    // -1 shows nothing (the caller asks for the password); its error text is "Wrong password.
    // Password may be case sensitive.". m_bDamagedStream tells a damaged -2 from an unrecognised
    // one (no signature).
    // A header refused for its version copies the message shown to *errorText; a header declined
    // by the user (the entire-well question answered No) leaves *errorText as it was.
    // While the body is read, each read of the stream moves the progress dialog's bar to the
    // share of the stream read, and the cancel test runs at most every 100 ms: a long table
    // section stops at the cancel as well (its table rolled back). After a cancel or a failure,
    // m_arrStoredTables and m_strTableRolledBack say what the file left in the database,
    // m_arrViewsWritten which survey views it wrote.
    virtual int Import(BOOL headerOnly, BOOL quiet, CString* errorText);
    // Rebuilds the well's own symbols from the staging table after an import that carried it
    // (WellSymbolsImport.cpp). In one transaction: the well's rows of ZQ_WELL_SYMBOL,
    // ZQ_WELL_CHOICE_LIST and ZQ_WELL_SYMBOL_REFERENCE are deleted, and every staged symbol of the
    // well that the database does not hold as a system symbol with the same drawings is stored
    // again (AddWellSymbol). The well's copies of drawings equal to the system's are deleted; when
    // no symbol was stored, the well's symbol folders are removed if they hold no drawing. A
    // database error is shown (error icon), rolls everything back, so that the well keeps the
    // symbols it had, and gives FALSE.
    // The drawings the import read (m_heldDrawings) are compared in place of the well's copies,
    // and touch the folders only once the rebuild has committed: then the kept ones are written
    // and the copies equal to the system's deleted. A failed rebuild (or import) writes and
    // deletes no drawing. Drawings of a UWI other than the rebuilt well's are never written.
    BOOL ImportWellSymbols(CString UWI);
    // The staged symbols' drawings read by this import's staging section, for ImportWellSymbols.
    std::vector<CHeldDrawings> m_heldDrawings;
    // Stores one staged symbol as a well symbol with its choice-list entry and, for a rock
    // component (accessory, fossil, grain, texture), its reference. A database error drops this
    // symbol's rows silently and leaves the rest of the rebuild's transaction intact. Always TRUE.
    BOOL AddWellSymbol(CWellSymbolStagingSet* staged);
    // The body: survey views, then while the tag is "[TABLE]" one table section each, read
    // through the catalogue's class with the run's values and followed by the fix-ups; then the
    // end marker, the last table's commit and the well-symbol rebuild when a section of
    // ZQ_WELL_SYMBOL_STAGING was read and the file names a well. FALSE ends the file (the reason
    // shown unless quiet, in *errorText when given); a database error of a fix-up ends it the
    // same way. A survey view not written gives FALSE too, once every table is stored, with the
    // views' reports in *errorText: the file is imported in part.
    BOOL ImportTableSections(CArchive& ar, BOOL quiet, CString* errorText);
    // The "[VIEWS]" blocks while the tag is one: each bitmap is written whole (an older file of
    // the name is replaced) into <m_strHomeDirectory>\SurveyViews\<UWI>\, the UWI's pieces
    // between separators being folders, each found only as named (m_arrViewsWritten lists the
    // views written); a name or UWI that would leave that folder, a UWI with an empty piece, a
    // folder of the UWI that exists only in another letter case (another well's), or a file
    // that cannot be written, is reported (unless quiet) and skipped, and the blocks after it are
    // read. FALSE when a block was skipped; *errorText then holds the reports, one sentence each,
    // and the body goes on but ends FALSE after the last table. A view is copied from the
    // stream in bounded pieces; one longer than what is left of the stream raises the end-of-file
    // archive exception before anything of it is written, and a view not written whole leaves no
    // new file.
    BOOL ImportSurveyViews(CArchive& ar, BOOL quiet = FALSE, CString* errorText = nullptr);
    // A new set of the class the catalogue names for the table (names compared without regard
    // to case), constructed without connection and given m_pDatabase and m_strServerKind; the
    // symbol sets and the staging set also get the two symbol folders of m_strHomeDirectory. The
    // caller deletes it. NULL for a name the catalogue does not know.
    CExtRecordset* CreateRecordset(const CString& tableName);
    // The class name the catalogue gives the table, or NULL.
    static const char* FindCatalogClass(const CString& tableName);

    // --- Import of table sections ----------------------------------------------------------------

    // Reads one table section into the database through `set` (a table class on m_pDatabase
    // with the run's settings), after the driver has read the section's "[TABLE]" tag and its
    // table name `tableName`. The record line of the progress dialog shows the section's steps.
    // Consecutive sections of one table form a group: the group's transaction opens at its first
    // section and holds the delete statement and the rows of every section of the group; it is
    // committed when a section of another table begins, or by CommitTableSections. Opening it
    // may wait for another program's lock (bounded by the connection's busy timeout); the status
    // bar shows EXP_WAITING_FOR_DATABASE meanwhile and its text before once the wait is over; a
    // wait that ends without the lock is a failure whose text says that another program is
    // using the database.
    // FALSE (the reason copied to *errorText, shown unless quiet) or an exception: the group's
    // transaction has been rolled back, so the table is as it was before the import, and the
    // driver ends the import of this file.
    BOOL ImportTableSection(CExtRecordset& set, CArchive& ar, const CString& tableName, BOOL quiet,
                            CString* errorText);
    // Commits the open group, if any: the driver calls it at "[END]". Its table is then added to
    // m_arrStoredTables and the record line says TABLE_SECTION_LOADED. A database error rolls the
    // group back, is copied to *errorText, shown unless quiet, and gives FALSE.
    BOOL CommitTableSections(BOOL quiet, CString* errorText);
    // Commits the open group when it holds another table than `tableName` (a section of that
    // table begins); TRUE when nothing was to be committed.
    BOOL CommitGroupBefore(const CString& tableName, BOOL quiet, CString* errorText);
    // Rolls the open group back, if any (the driver's own failure between sections). The
    // destructor does the same, so no group outlives the run uncommitted.
    void AbandonTableSections();

    // --- Export body (ExportBody.cpp, ExportCategories.cpp) ------------------------------------
    // Each section writer lets waiting messages run, honours a cancel request, tests its gate
    // (TRUE without writing when it is closed), shows its status text and writes one [TABLE]
    // section per table; the first table that cannot be written ends it with FALSE.

    // One [VIEWS] block per bitmap of <Home Directory>\SurveyViews\<UWI>; FALSE when there is
    // none or one could not be written (an unreadable bitmap is reported and skipped).
    BOOL ExportSurveyViews(CArchive& ar);
    BOOL ExportWellHeader(CArchive& ar);
    BOOL ExportLogConfiguration(CArchive& ar);
    BOOL ExportMorningReport(CArchive& ar, CString from, CString to);
    BOOL ExportIntervalCategories(CArchive& ar);
    BOOL ExportRecordCategories(CArchive& ar);
    BOOL ExportLogTracks(CArchive& ar);
    BOOL ExportGeologyDictionary(CArchive& ar);
    // The well's symbols (WellSymbolsExport.cpp): collected for the whole well, staged as the
    // well's rows of ZQ_WELL_SYMBOL_STAGING (replacing the rows of its previous export) and
    // written as that table's section with each symbol's drawings. TRUE without a UWI or when the
    // well uses no symbol (nothing staged, no section); FALSE after a database error while
    // staging (shown with the stop icon) or when the section could not be written.
    BOOL ExportWellSymbols(CArchive& ar);
    // Fills m_mapSymbolNames: every symbol reference ("REF_SHORT_FORM REF_CATEGORY" to
    // "SHORT_FORM CATEGORY", a later row replacing an earlier one), then, for a UWI, the well's
    // references under keys led by the UWI and a blank (the first row of a key wins). A database
    // error is shown (empty caption); the entries made so far stay.
    void BuildSymbolNameMap(CString uwi);
    BOOL ExportSystemSymbols(CArchive& ar);
    BOOL ExportGenericCategories(CArchive& ar);
    // The one-table writer of the record categories: writes the set when the category runs
    // (every category, or entry `index` of the Record Data selection equal to `name`), with the
    // filter "UWI = '<UWI>'" when filterByWell is set, through the set's own ExportTable.
    BOOL ExportRecordCategoryTable(int index, CExtRecordset* set, CArchive& ar, const CString& name,
                                   BOOL filterByWell);

    // Depth clauses over the intervals (tops and bases as numbers; any other text is quoted):
    // column + " BETWEEN " + top + " AND " + base (inclusive), or "(" + column + " >= " + top +
    // " AND " + column + " < " + base + ")" (half-open), joined by " OR ". With a column and at
    // least one interval the text is " AND (" ... ")"; otherwise the bare list (empty without
    // intervals).
    CString BuildBetweenClause(const CString& column);
    CString BuildRangeClause(const CString& column);
    // The sub-rows that follow "Curves" / "Formation" in the Record Data selection as
    // " AND " + column + " IN ( 'A', 'B')" (a formation sub-row gives its first word); the bare
    // list without a column; empty when no sub-row follows.
    CString BuildCurveFilter(const CString& column);
    CString BuildFormationFilter(const CString& column);
    // " AND REPORT_DATE >= #from# AND REPORT_DATE <= #to#" on MICROSOFT JET, " AND REPORT_DATE
    // BETWEEN 'from' AND 'to'" otherwise (ORACLE dates as DD-MMM-YYYY); empty with Entire Well or
    // an empty date.
    CString BuildReportDateClause(CString from, CString to);

    // --- Container -----------------------------------------------------------------------------

    // Packs the stream file into the export file. A file already there is replaced only once the
    // new one is complete and verified, so a failure leaves the old one intact. Messages (error
    // icon, always shown): "Failed to remove compressed file." (the export path names a folder),
    // "Failed to generate compressed file." (cannot be created), "Failed to Create the export
    // file. Disk may be full." (writing or the verification failed); each followed by a line with
    // the file's path and, when the system can tell, what stood in the way ("File name too long",
    // "Permission denied"...), which replaces "Disk may be full.". The message is also kept in
    // m_strFileError.
    BOOL CompressExportFile(const CString& exportFile, const CString& streamFile, const CString& password);
    // The message of the export file's failure in the last export: its packing, or the writing of
    // its stream (a full disk; Export shows it, error icon, and gives FALSE). Empty when it was
    // written or the export failed elsewhere (the database).
    CString m_strFileError;
    // Removes a stale stream file and unpacks the export file's entry into the temporary folder,
    // checking the file in the same pass; streamFile becomes the stream's path. Failures: "Invalid export file."
    // (not a container), "Corrupted export file." (damaged, or without an entry), "Unable to open
    // file" (no temporary folder), "Failed to expand the export file: the disk of the temporary
    // folder is full (<folder>)." and "Failed to expand the export file: cannot write to the
    // temporary folder (<folder>)." (the stream cannot be written): copied to *errorText when
    // given, shown with the error icon unless quiet, FALSE; no stream file is left. A wrong
    // password is not detected here: it leaves no stream file, which the caller finds when it
    // opens the stream. Virtual so that a fuzz target can hand the import the stream itself.
    virtual BOOL ExpandExportFile(const CString& exportFile, CString& streamFile, const CString& password, BOOL quiet,
                          CString* errorText);
    // TRUE when the archive lists at least one entry and every entry tests intact. Needs no
    // password.
    BOOL CheckPackedFile(const CString& archivePath);
    // This object's private temporary folder (created at the first call, mode 0700, removed with
    // the object), without a trailing separator; empty when it cannot be created.
    CString GetTempDirectory();
    // The temporary stream file: GetTempDirectory() + "\ombralog.dat"; empty without a folder.
    CString GetTempStreamPath();

    // --- Stream --------------------------------------------------------------------------------

    // Storing: writes the signature and the header from the engine's settings; TRUE. Loading:
    // reads the header (the import driver's part).
    BOOL SerializeHeader(CArchive& ar, BOOL headerOnly, BOOL quiet);
    // Storing writes "[END]"; loading reads one text into m_strSectionTag. Always TRUE.
    BOOL SerializeEnd(CArchive& ar);
    // The four numbers of a version text (m_strVersion when none is given); see
    // ParseVersionText in db/FileVersion.h.
    void ParseVersion(int& major, int& minor, int& release, int& build, const char* version = nullptr);
    // The header test of m_strVersion against a literal: "<" and ">" on the first number only,
    // "<=" and ">=" number by number, "=" all four; FALSE for an empty side or another operator.
    BOOL CompareVersion(const CString& literal, const CString& op);

    // --- Status, cancel and small services -----------------------------------------------------

    // Shows a step's text in the progress dialog's status bar; nothing without a dialog.
    void SetStatusText(const CString& text);
    // The progress dialog's record line, the status window of the record-set code; NULL without
    // a dialog.
    CWnd* GetRecordLine() const;
    // The cancel test of every long step: lets waiting messages run (so Cancel can be pressed),
    // then raises the user abort (CUserException) when the cancel state holds 2. The state is
    // never reset here.
    void TestCancel();
    // Appends line + "\r\n" to the header echo window's text; nothing without one.
    void AppendLog(const CString& line);
    // TRUE when the well of m_strUWI has a survey-view bitmap: a file matching
    // <"Home Directory" of [General]>\SurveyViews\<UWI>\*.bmp, the well's folder as
    // WellViewsFolders names it.
    BOOL HasSurveyViews();
    // The folders of a well's survey views below the survey-views folder, the one rule of export
    // and import: the UWI's pieces between "\" and "/", each a folder found only as named (every
    // table compares UWIs exactly: a folder of another letter case is another well's). FALSE when
    // a piece is empty (a separator at either end, two together, no UWI): such a UWI is another
    // well than the one its pieces name, and has no folder. A piece such as ".." is kept and
    // refused by the containment check.
    static BOOL WellViewsFolders(const CString& uwi, CStringArray& components);
    // Enters the well's survey-views folder below <home>\SurveyViews as WellViewsFolders names
    // it, never through a link (CContainedFolder::OpenExact): `opened`; `failed` when the well
    // has none; `outside` when its UWI holds a NUL or a link (or a file) stands for a folder on
    // the way, which is never read as the well's.
    ContainedOpen OpenWellViewsFolder(const CString& home, CContainedFolder& folder) const;
    // Runs the statement in a transaction of its own and commits. Nothing runs unless that
    // transaction could be begun (not inside another one, which it would commit). A database
    // error rolls back, shows its text in a box without owner or icon and gives FALSE.
    BOOL ExecuteInTransaction(CString statement);

    // --- Members ---------------------------------------------------------------------------------

    BOOL m_bSurveyViews;                  // write the well's survey-view bitmaps as [VIEWS] blocks
    CDatabase* m_pDatabase;               // the connection, not owned
    CString m_strServerKind;              // "MICROSOFT JET", "ORACLE" or "SYBASE"
    CString m_strDatabaseUnits;           // storage-units letter of the connected database
    CString m_strExportFile;              // full path of the .exp file
    CString m_strSectionTag;              // the tag last read from an import stream
    CString m_strProduct;                 // Product of the header last read
    CString m_strVersion;                 // Version of the header last read
    CString m_strDefaultDescription;      // written when m_strDescription is empty
    BOOL m_bLogConfiguration;
    CString m_strLogID;
    CString m_strWellName;
    CString m_strUWI;
    CString m_strStorageUnits;            // export: units text or kind tag; after a header read its first letter
    BOOL m_bEntireWell;
    BOOL m_bMorningReport;
    BOOL m_bSystemSymbolsOnly;
    BOOL m_bGeologyDictionary;
    BOOL m_bGenericCategoriesOnly;
    BOOL m_bTodaysInterval;
    double m_dTodayTop;
    double m_dTodayBase;
    CString m_strMorningFrom;             // "MMM DD, YYYY"
    CString m_strMorningTo;
    CStringArray m_arrIntervalTops;       // one top and one base text per interval
    CStringArray m_arrIntervalBases;
    CStringArray m_arrIntervalData;       // Interval Data selection
    CStringArray m_arrRecordData;         // Record Data selection (names and blank-led sub-rows)
    BOOL m_bAllIntervalCategories;        // working flags of the export body
    BOOL m_bAllRecordCategories;
    CString m_strDescription;
    CWnd* m_pHeaderEdit;                  // receives the header echo lines; not owned
    CTime m_timeExport;                   // Time of Export of the header last read
    CString m_strTimeOfExport;            // that time as "%04d/%02d/%02d %02d:%02d"
    CString m_strPassword;                // password of the container; never shown or logged
    CString m_strSignature;               // signature read from the stream
    int* m_pCancelState;                  // the run's cancel state; 2 asks to cancel; not owned
    int m_nImportMethod;
    CProgressDlg* m_pProgressDlg;         // not owned
    CKeyPresence* m_pKeyPresence;         // a batch's table contents, or NULL; not owned
    BOOL m_bAskEntireWell;
    // TRUE when the run imports two or more files: only then does the entire-well question offer
    // to be left out for the files that follow.
    BOOL m_bSeveralFiles = FALSE;
    CString m_strHomeDirectory;           // the suite's home directory, no trailing backslash
    CMapStringToString m_mapSymbolNames;
    CString m_strWellUWIOverride;
    CString m_strWellNameOverride;
    CStringArray m_arrPercentFills;
    // The import of one file: the tables it changed for good so far, in order (each table whose
    // sections were committed, and each table a correction after a section wrote), and the last
    // table whose sections were rolled back or could not begin (after a failure or a cancel), with
    // which of that table's groups of sections in the file it was (1 for its first: a table can
    // stand at several places of a file, each place its own transaction); emptied as each import
    // begins.
    CStringArray m_arrStoredTables;
    CStringArray m_arrViewsWritten;       // the survey views the file's import wrote, by name
    CString m_strTableRolledBack;
    int m_nTablePartRolledBack = 0;
    // The last import gave -2 for a stream that is damaged or cut, or holds what no writer writes
    // (its error text says which), not for a file without the signature.
    BOOL m_bDamagedStream = FALSE;

private:
    BOOL StoreHeader(CArchive& ar);
    // "Failed to Create the export file." with the export file's path and what stood in the way of
    // writing its stream (the file the exception names).
    CString StreamFailure(const CFileException& e) const;
    // Drains the message queue, honours a cancel request; then FALSE when the gate is closed,
    // else shows the status text and gives TRUE.
    BOOL BeginSection(BOOL gate, const char* status);
    // Creates the set of the class, hands it the connection, the run's UWI and log id (and the
    // server kind when asked), sets the filter and writes it as one table section.
    BOOL ExportClassTable(CArchive& ar, const char* className, const CString& filter, BOOL serverKind,
                          BOOL insertMode = TRUE);
    // Writes the set as its table section; a set that m_pKeyPresence knows to select nothing is
    // written without its query.
    BOOL WriteTableSection(CArchive& ar, CExtRecordset& set, BOOL insertMode);
    // Hands a set what every exported set gets: connection, the run's UWI and log id.
    void HandOver(CExtRecordset& set, BOOL serverKind);
    // "UWI = '<UWI>'" with the UWI quoted.
    CString WellFilter() const;
    CString SubRowList(const char* head, const CString& column, BOOL firstWord);
    BOOL RunIntervalCategory(CArchive& ar, int category);
    BOOL RunRecordCategory(CArchive& ar, int category, int index);
    // The Storage Units value the header carries for m_strStorageUnits.
    CString StorageUnitsText() const;
    // The Morning Report value: the report-date range as text.
    CString MorningReportText() const;

    // Import (ImportHeader.cpp, ImportCatalog.cpp, ImportDriver.cpp).
    BOOL LoadHeader(CArchive& ar, BOOL headerOnly, BOOL quiet);
    // The values of the run a set gets before it reads its section: file version, UWI, import
    // method, log id, and the overrides when they are set.
    void HandOverForImport(CExtRecordset& set);
    // The corrections after a section was read (old percent fills, the well's extension rows,
    // the well overrides, the choice lists and matrix symbols of old files). Those that write
    // commit the section's table first and run outside its transaction. FALSE when that commit
    // failed; database errors of the statements raise.
    BOOL ApplyImportFixUps(CExtRecordset& set, const CString& tableName, BOOL quiet, CString* errorText);
    // Stores the old percent fills collected; FALSE (nothing stored, the refusal reported) when
    // one names another log than the file's, or the file's log is one of another well.
    BOOL InsertOldPercentFills(BOOL quiet, CString* errorText);
    void AddWellExtensionRows(CString uwi);
    BOOL WriteSurveyView(CArchive& ar, const CString& name, DWORD length, CString& failure);
    // A read of the stream of an import run reached `position` of `length` bytes: the bar shows
    // the share read; the cancel test runs when the last one is 100 ms past.
    void FollowStreamRead(ULONGLONG position, ULONGLONG length);
    CString m_strHeaderRefusal;           // the message of a header refused for its version
    std::chrono::steady_clock::time_point m_lastCancelTest;

    CTempFolder m_tempFolder;             // the private folder of the temporary stream
    CString m_strSectionGroup;            // the table whose sections the open transaction holds
    CString m_strSectionGroupTable;       // the table those sections write
    CStringArray m_arrGroupsBegun;        // the table each group of sections of this file wrote
    // Adds the table to m_arrStoredTables once: every write of a table for good reports it here.
    void NoteTableStored(const CString& table);
    // The group of the table's sections last begun was rolled back, or could not begin.
    void NoteGroupLeft(const CString& table);
};
