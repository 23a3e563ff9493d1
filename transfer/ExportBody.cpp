// The export body: the order of its sections, the pattern every section writer follows, the
// clauses that become the sets' filters (and so the file's delete statements), and the well, log
// and library sections. The interval and record categories are in ExportCategories.cpp.
#include "transfer/ImportExport.h"

#include "transfer/KeyPresence.h"
#include "transfer/ProgressDlg.h"

#include "recordsets/Catalog.h"
#include "recordsets/GenericFillSets.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/SymbolSets.h"

#include "db/ArchiveFields.h"
#include "db/DeleteStatement.h"
#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"

#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/odbc/SqlText.h"
#include "platform/os/FileFind.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <memory>
#include <vector>

BOOL CImportExport::ExportData(CArchive& ar)
{
    // An entire-well export selects every interval and record category and the morning report;
    // otherwise these flags keep the selection they hold.
    m_bAllIntervalCategories = m_bEntireWell;
    m_bAllRecordCategories = m_bEntireWell;
    if (m_bEntireWell)
        m_bMorningReport = TRUE;

    // The two library-only modes return here, so such a run writes one library section and none of
    // the well sections below.
    if (m_bSystemSymbolsOnly)
        return ExportSystemSymbols(ar);
    if (m_bGenericCategoriesOnly)
        return ExportGenericCategories(ar);
    // Survey views go first and their result is not looked at: a failed or missing view does not
    // keep the well's other sections from being written.
    if (m_bSurveyViews)
        ExportSurveyViews(ar);

    // The sections run in this order, and && stops at the first that returns FALSE, so the
    // sections after a failed one are not written. A switched-off section returns TRUE and lets
    // the chain go on.
    return ExportWellHeader(ar) && ExportLogConfiguration(ar) &&
           ExportMorningReport(ar, m_strMorningFrom, m_strMorningTo) && ExportIntervalCategories(ar) &&
           ExportRecordCategories(ar) && ExportLogTracks(ar) && ExportGeologyDictionary(ar) &&
           ExportWellSymbols(ar);
}

// ---------------------------------------------------------------------------------------------
// The pattern of a section writer

BOOL CImportExport::BeginSection(BOOL gate, const char* status)
{
    // The cancel test runs before the gate, so every section gives a chance to cancel, even one
    // that is switched off. Callers take FALSE as "nothing to write" and return TRUE, not as a
    // failure.
    TestCancel();
    if (!gate)
        return FALSE;
    if (status)
        SetStatusText(status);
    return TRUE;
}

void CImportExport::HandOver(CExtRecordset& set, BOOL serverKind)
{
    // Every set gets the run's well and log: the delete statements built from them remove exactly
    // what the section replaces.
    set.m_strUWI = m_strUWI;
    set.m_strLogID = m_strLogID;
    set.m_pRowPresence = m_pKeyPresence;
    // Sets handed FALSE keep the server kind they already hold; the fill-type set of the generic
    // categories relies on that.
    if (serverKind)
        set.m_strServerKind = m_strServerKind;
}

BOOL CImportExport::ExportClassTable(CArchive& ar, const char* className, const CString& filter, BOOL serverKind,
                                     BOOL insertMode)
{
    // A class name the catalogue does not know fails the section, and through ExportData's chain
    // it ends the body.
    const CRecordsetClass* entry = CRecordsetCatalog::FindClass(className);
    if (!entry)
        return FALSE;
    // The set lives only for this section and is destroyed when the call returns. The filter is
    // assigned after HandOver, which leaves it alone.
    std::unique_ptr<CExtRecordset> set(entry->Create(m_pDatabase));
    HandOver(*set, serverKind);
    set->m_strFilter = filter;
    return WriteTableSection(ar, *set, insertMode);
}

BOOL CImportExport::WriteTableSection(CArchive& ar, CExtRecordset& set, BOOL insertMode)
{
    // A set that selects nothing is written by ExportEmptyTable rather than ExportTable, with the
    // same insert mode and record line.
    if (set.SelectsNothing())
        return set.ExportEmptyTable(&ar, insertMode, GetRecordLine());
    return set.ExportTable(&ar, insertMode, GetRecordLine());
}

CString CImportExport::WellFilter() const
{
    // Every well filter starts with this term. The clauses below are appended to it, so each of
    // them begins with " AND ".
    return CKeyFilter().Text("UWI = ", m_strUWI);
}

// ---------------------------------------------------------------------------------------------
// Clauses

namespace {

using IntervalTerm = CString (*)(const CString& column, const CString& top, const CString& base);

// Pairs tops[i] with bases[i] up to the shorter of the two arrays, quotes both as numbers and
// joins the terms with OR. With a column the list is wrapped as " AND (...)" so that it can follow
// a well filter. With no pairs the result is empty and the filter stays the well's alone. Example,
// range form on TOP_DEPTH, tops {t1, t2}, bases {b1, b2}: " AND ((TOP_DEPTH >= t1 AND TOP_DEPTH <
// b1) OR (TOP_DEPTH >= t2 AND TOP_DEPTH < b2))".
CString BuildIntervalClause(const CStringArray& tops, const CStringArray& bases, const CString& column,
                            IntervalTerm term)
{
    CString list;
    for (INT_PTR i = 0; i < tops.GetSize() && i < bases.GetSize(); ++i) {
        if (i > 0)
            list += " OR ";
        list += term(column, AfxSqlQuoteNumber(tops[i]), AfxSqlQuoteNumber(bases[i]));
    }
    if (!column.IsEmpty() && !list.IsEmpty())
        return " AND (" + list + ")";
    return list;
}

} // namespace

CString CImportExport::BuildBetweenClause(const CString& column)
{
    return BuildIntervalClause(m_arrIntervalTops, m_arrIntervalBases, column,
                               [](const CString& c, const CString& top, const CString& base) {
                                   // BETWEEN includes both ends, so a row at an interval's base
                                   // depth is selected.
                                   return c + " BETWEEN " + top + " AND " + base;
                               });
}

CString CImportExport::BuildRangeClause(const CString& column)
{
    return BuildIntervalClause(m_arrIntervalTops, m_arrIntervalBases, column,
                               [](const CString& c, const CString& top, const CString& base) {
                                   // Half-open: the top is included and the base is not, so a row
                                   // exactly at one interval's base is taken only if another
                                   // interval covers it.
                                   return "(" + c + " >= " + top + " AND " + c + " < " + base + ")";
                               });
}

// Finds the first entry equal to head, then takes the entries after it that begin with a blank as
// its sub-rows. It stops at the first entry that is empty or has no leading blank. When head is
// absent, the index runs past the end and the list stays empty.
CString CImportExport::SubRowList(const char* head, const CString& column, BOOL firstWord)
{
    CString list;
    INT_PTR i = 0;
    while (i < m_arrRecordData.GetSize() && m_arrRecordData[i] != head)
        ++i;
    for (++i; i < m_arrRecordData.GetSize(); ++i) {
        const CString& entry = m_arrRecordData[i];
        if (entry.IsEmpty() || entry[0] != ' ')
            break;
        CString rest = entry;
        // Each sub-row is trimmed of its leading blanks. With firstWord only the text up to its
        // first blank is kept, and a sub-row of blanks only adds nothing.
        rest.TrimLeft(" ");
        if (firstWord && rest.Find(' ') >= 0)
            rest = rest.Left(rest.Find(' '));
        if (rest.IsEmpty())
            continue;
        // Values are quoted as text; the first gets a leading blank and the others ", ". Example:
        // "Formation" followed by "  F1 top" and "  F2", with firstWord and column ID, gives " AND
        // ID IN ( q(F1), q(F2))", where q is AfxSqlQuoteText.
        list += (list.IsEmpty() ? " " : ", ") + AfxSqlQuoteText(rest);
    }
    if (!column.IsEmpty() && !list.IsEmpty())
        return " AND " + column + " IN (" + list + ")";
    return list;
}

CString CImportExport::BuildCurveFilter(const CString& column)
{
    return SubRowList("Curves", column, FALSE);
}

CString CImportExport::BuildFormationFilter(const CString& column)
{
    // Formation sub-rows count by their first word only, while curve sub-rows are taken whole.
    return SubRowList("Formation", column, TRUE);
}

CString CImportExport::BuildReportDateClause(CString from, CString to)
{
    // An entire-well export, or a date range with an empty end, adds no date restriction, so the
    // reports are then selected by well alone.
    if (m_bEntireWell)
        return CString();
    if (m_strServerKind == SERVER_ORACLE) {
        from = CExtRecordset::ToOracleDate(from);
        to = CExtRecordset::ToOracleDate(to);
    }
    // The emptiness test follows the Oracle conversion, so an end that converts to an empty text
    // also drops the clause.
    if (from.IsEmpty() || to.IsEmpty())
        return CString();
    // Servers other than Oracle and Sybase get "#"-delimited date literals. Both bounds are
    // inclusive in either form.
    if (m_strServerKind != SERVER_ORACLE && m_strServerKind != SERVER_SYBASE) {
        // A date between "#" signs may hold no "#" of its own.
        if (from.Find('#') >= 0 || to.Find('#') >= 0)
            return CString();
        return " AND REPORT_DATE >= #" + from + "# AND REPORT_DATE <= #" + to + "#";
    }
    // Oracle and Sybase compare the quoted date texts with BETWEEN, again including both ends.
    return " AND REPORT_DATE BETWEEN " + AfxSqlQuoteText(from) + " AND " + AfxSqlQuoteText(to);
}

// ---------------------------------------------------------------------------------------------
// Well, log and library sections

BOOL CImportExport::ExportSurveyViews(CArchive& ar)
{
    // The home directory comes from the application profile; with no application object it stays
    // empty.
    CString home;
    if (CWinApp* app = AfxGetApp())
        home = app->GetProfileString("General", "Home Directory", "");
    // The folder and its files are read only as the well's own: never through a link, which
    // would give another well's views (or a folder outside the store) as this one's.
    CContainedFolder folder;
    const ContainedOpen opened = OpenWellViewsFolder(home, folder);
    // Only a folder refused as outside is reported. Any other result that is not "opened" returns
    // FALSE without a message.
    if (opened == ContainedOpen::outside) {
        ShowMessage(nullptr,
                    "The survey views of the well " + PinKeyText(m_strUWI) + " were not exported: its UWI holds a NUL, "
                    "or a link stands for its folder below " + home + "\\SurveyViews.",
                    "", MB_ICONSTOP);
        return FALSE;
    }
    if (opened != ContainedOpen::opened)
        return FALSE;
    // The bitmaps in name order, so that the file does not depend on the folder's own order.
    const std::vector<CString> names = folder.List("*.bmp");
    // With no bitmaps nothing is written and FALSE is returned, which ExportData ignores.
    if (names.empty())
        return FALSE;
    // all turns FALSE on the first skipped view, but the loop goes on, so the result says only
    // whether every view was written.
    BOOL all = TRUE;
    for (const CString& name : names) {
        const CString path = folder.GetPath() + "\\" + name;
        CFile file;
        const ContainedOpen view = folder.OpenFile(name, file);
        CByteArray bytes;
        // A bitmap that cannot be read is reported and skipped; the others still travel.
        if (view == ContainedOpen::outside || view == ContainedOpen::notRegular) {
            ShowMessage(nullptr,
                        "The survey view " + path + " of the well " + PinKeyText(m_strUWI) +
                            " was not exported: it is a link or not a file.",
                        "", MB_ICONSTOP);
            all = FALSE;
            continue;
        }
        if (view != ContainedOpen::opened || !ReadOpenFileBytes(bytes, file)) {
            ShowMessage(nullptr, "Failed to open " + path, "", MB_ICONSTOP);
            all = FALSE;
            continue;
        }
        // Each view is written as a "[VIEWS]" marker, then its file name, then its bytes as
        // CByteArray serializes them.
        ar << CString("[VIEWS]") << name;
        bytes.Serialize(ar);
    }
    return all;
}

BOOL CImportExport::ExportWellHeader(CArchive& ar)
{
    // Without a UWI the section is skipped and reported as done.
    if (!BeginSection(!m_strUWI.IsEmpty(), "Well header"))
        return TRUE;
    // The well table is written with insert mode off; the well-sections table takes the call's
    // default mode.
    return ExportClassTable(ar, "CWellSet", WellFilter(), TRUE, FALSE) &&
           ExportClassTable(ar, "CWellSectionSet", WellFilter(), TRUE);
}

BOOL CImportExport::ExportLogConfiguration(CArchive& ar)
{
    // The section needs both the log-configuration choice and a log ID; the same gate guards the
    // log tracks.
    if (!BeginSection(m_bLogConfiguration && !m_strLogID.IsEmpty(), "Log Configuration"))
        return TRUE;
    // The project row is keyed by ID and the configuration rows by PRJ_ID, both equal to the run's
    // log ID. A failure of either stops the section.
    if (!ExportClassTable(ar, "CProjectSet", CKeyFilter().Text("ID = ", m_strLogID), TRUE) ||
        !ExportClassTable(ar, "CLogConfigSet", CKeyFilter().Text("PRJ_ID = ", m_strLogID), TRUE))
        return FALSE;
    // Percent rows follow only when every interval category is exported or "Percent" is among the
    // selected interval entries. The loop stops at the first match.
    BOOL percent = m_bAllIntervalCategories;
    for (INT_PTR i = 0; i < m_arrIntervalData.GetSize() && !percent; ++i)
        percent = m_arrIntervalData[i] == "Percent";
    if (!percent)
        return TRUE;
    SetStatusText("Percent");
    // Unless everything is exported, the percent rows are bounded by the selected intervals on
    // TOP_DEPTH, half-open. Example: well term + " AND ((TOP_DEPTH >= t AND TOP_DEPTH < b))".
    const CString range = m_bAllIntervalCategories ? CString() : BuildRangeClause("TOP_DEPTH");
    if (!ExportClassTable(ar, "CPercentSet", WellFilter() + range, TRUE))
        return FALSE;
    SetStatusText("Percent");
    // The percent fills are selected by log ID, not by well or interval.
    return ExportClassTable(ar, "CPercentFillSet", CKeyFilter().Text("LOG_ID = ", m_strLogID), TRUE);
}

BOOL CImportExport::ExportMorningReport(CArchive& ar, CString from, CString to)
{
    if (!BeginSection(m_bMorningReport && !m_strUWI.IsEmpty(), "Morning Report"))
        return TRUE;
    // All three report tables share one filter: the well term plus the date clause.
    const CString filter = WellFilter() + BuildReportDateClause(from, to);
    for (const char* className : {"CMorningReportSet", "CLithDescSummarySet", "CGasSummarySet"})
        if (!ExportClassTable(ar, className, filter, TRUE))
            return FALSE;
    return TRUE;
}

BOOL CImportExport::ExportLogTracks(CArchive& ar)
{
    if (!BeginSection(m_bLogConfiguration && !m_strLogID.IsEmpty(), "Log Tracks"))
        return TRUE;
    // Tracks, layers and layer displays are all selected by the log's ID in PRJ_ID.
    const CString filter = CKeyFilter().Text("PRJ_ID = ", m_strLogID);
    for (const char* className : {"CLogTrackSet", "CLogLayerSet", "CLayerDisplaySet"})
        if (!ExportClassTable(ar, className, filter, TRUE))
            return FALSE;
    return TRUE;
}

BOOL CImportExport::ExportGeologyDictionary(CArchive& ar)
{
    if (!BeginSection(m_bGeologyDictionary, "Geology Dictionary"))
        return TRUE;
    // The dictionary gets an empty filter, so neither the well nor the log restricts it.
    return ExportClassTable(ar, "CGeologyDictSet", CString(), TRUE);
}

BOOL CImportExport::ExportSystemSymbols(CArchive& ar)
{
    // ExportData calls this only when m_bSystemSymbolsOnly is set, so the gate passes there.
    if (!BeginSection(m_bSystemSymbolsOnly, "System Symbols"))
        return TRUE;
    // The symbols carry their two drawings from the home directory's symbol folders.
    CSymbolSet symbols(m_pDatabase);
    HandOver(symbols, TRUE);
    // The drawing folders come from the engine's home directory, not from the profile value the
    // survey views read.
    symbols.m_strSymbolFolder = m_strHomeDirectory + "\\SYMBOL";
    symbols.m_strSymbolMFolder = m_strHomeDirectory + "\\SYMBOLM";
    if (!symbols.ExportTable(&ar, TRUE, GetRecordLine()))
        return FALSE;
    // The reference, choice-list and favourites tables follow with empty filters, and each one
    // stops the section if it fails.
    for (const char* className : {"CSymbolRefSet", "CChoiceListSet", "CFavoritesSet"})
        if (!ExportClassTable(ar, className, CString(), TRUE))
            return FALSE;
    return TRUE;
}

BOOL CImportExport::ExportGenericCategories(CArchive& ar)
{
    if (!BeginSection(m_bGenericCategoriesOnly, "Generic Categories"))
        return TRUE;
    // The whole fill-type library in one section; the set keeps the server kind it read.
    CFillTypesSet fills(m_pDatabase);
    HandOver(fills, FALSE);
    fills.m_bExportWholeTable = TRUE;
    return fills.ExportTable(&ar, TRUE, GetRecordLine());
}
