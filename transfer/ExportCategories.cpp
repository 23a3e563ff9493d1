// The data categories of a well: the interval-based ones (rows at depths, restricted to the
// selected intervals) and the record-based ones (whole tables of the well, curves and formations
// restricted to the selected sub-rows). Each category is a row of data: its name as the dialog
// lists it, its status text and its tables with their filters.
#include "transfer/ImportExport.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ExtRecordset.h"

#include "platform/core/Archive.h"

#include <memory>

namespace {

// How a table's filter is formed from the well: "UWI = 'x'" + extra + clause, with a blank
// before the clause for the "well, blank" form.
enum class Form { well, wellBlank };
// none adds no depth clause; range adds half-open terms from BuildRangeClause; between adds
// inclusive BETWEEN terms. When every interval category is exported, the clause is dropped
// whatever it is.
enum class Clause { none, range, between };

// One table of an interval category. RunIntervalCategory builds its filter from these fields and
// writes it.
struct CategoryTable {
    const char* className;
    Form form;
    Clause clause;
    const char* column;      // of the depth clause
    bool serverKind;         // hand the engine's server kind over
    // When true, the table is written with insert mode off. Only the Lithology log row and the
    // Detailed Lithology group row set it.
    bool update = false;     // written in update mode
    // The two annotation categories share CRTFAnnotationSet and split its rows with this term:
    // GROUP_ID <> 'lithtext' for Annotation and LIKE 'lithtext' for Lithology Description.
    const char* extra = "";  // after the UWI, before the blank and the clause
    const char* status = nullptr;   // a status text of its own, shown before this table
};

// name is compared with the selected interval entries; status is shown before the category's first
// table.
struct IntervalCategory {
    const char* name;
    const char* status;
    std::vector<CategoryTable> tables;
};

const std::vector<IntervalCategory>& IntervalCategories()
{
    using F = Form;
    using C = Clause;
    // This list's order is the writing order within a pass, and kFirstLaterCategory counts into
    // it. Example for "Date": well term + "" + " " + " AND ((TOP_DEPTH >= t AND TOP_DEPTH < b))".
    static const std::vector<IntervalCategory> categories = {
        {"Core Tests", "Core Tests", {{"CCoreTestSet", F::well, C::none, "", false}}},
        {"Core Photos", "Core Photos",
         {{"CCoreAnalysisGroupSet", F::well, C::none, "", true},
          {"CCoreAnalysisSet", F::well, C::none, "", true},
          {"CCoreAnalysisSectionsSet", F::well, C::none, "", true}}},
        {"MDT Runs", "Percent",
         {{"CMdtRunSet", F::well, C::none, "", true}, {"CMDTSet", F::well, C::range, "MEASURED_DEPTH", true}}},
        {"Range Data", "Range Data", {{"CRangeDataSet", F::well, C::between, "TOP_DEPTH", true}}},
        {"Dean Stark Intervals", "Dean Stark Intervals",
         {{"CDeanStarkDataSet", F::well, C::between, "TOP_DEPTH", true}}},
        {"Snieder Rock Type (C)", "Snieder Rock Type (C)",
         {{"CCorePermeabilitySet", F::well, C::range, "TOP_DEPTH", true}}},
        {"Snieder Rock Type (G)", "Snieder Rock Type (G)",
         {{"CGeoPermeabilitySet", F::well, C::range, "TOP_DEPTH", true}}},
        {"NBR Symbology", "NBR Symbology", {{"CNBRSymbolSet", F::well, C::range, "TOP_DEPTH", true}}},
        {"Oil Staining", "Oil Staining", {{"COilStainSet", F::well, C::range, "TOP_DEPTH", true}}},
        {"Graphics", "Graphics", {{"CGraphicsSet", F::well, C::range, "TOP_DEPTH", true}}},
        {"Annotation", "Annotation",
         {{"CRTFAnnotationSet", F::wellBlank, C::range, "TEXT_Y", true, false, " AND GROUP_ID <> 'lithtext'"}}},
        {"Date", "Drilling Schedule", {{"CDrillingScheduleSet", F::wellBlank, C::range, "TOP_DEPTH", true}}},
        {"Sample Description (Template)", "Sample Description (Template)",
         {{"CSampleDescSet", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CSampleDataSet", F::wellBlank, C::range, "TOP_DEPTH", true}}},
        {"Sample / Core Description", "Sample Description",
         {{"CGeologyDescTextSet", F::wellBlank, C::range, "TOP_DEPTH", true}}},
        {"Lithology", "Lithology Description",
         {{"CLithLogSet", F::well, C::none, "", true, true},
          {"CLithIntervalSet", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithRockTypeSet", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithRockColorSet", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithGrainSizeSet", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithRockClassSet", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithOilShowSet", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithCatSubInterval1Set", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithCatSubInterval2Set", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithCatTypeSet", F::wellBlank, C::range, "TOP_DEPTH", true},
          {"CLithCarbonateTextureSet", F::wellBlank, C::range, "TOP_DEPTH", true}}},
        {"Lithology Description", "Lithology Description",
         {{"CRTFAnnotationSet", F::wellBlank, C::range, "TEXT_Y", true, false, " AND GROUP_ID LIKE 'lithtext'"}}},
        {"Detailed Lithology", "Detailed Lithology",
         {{"CDetLithologyGroupSet", F::well, C::none, "", true, true},
          {"CDetLithologySet", F::wellBlank, C::range, "MD_1", true},
          {"CDetLithScaleSet", F::wellBlank, C::none, "", true},
          {"CDetAccessorySet", F::wellBlank, C::range, "MD", true}}},
        {"Slide / Rotate", "Slide / Rotate", {{"CSlideRotateSet", F::wellBlank, C::range, "TOP_DEPTH", true}}},
        {"Lithology Interbeds", "Lithology Interbeds",
         {{"CLithInterbedSet", F::well, C::range, "TOP_DEPTH", true}}},
        {"Core Box/Row Information", "Core Box Information",
         {{"CCoreBoxSet", F::well, C::range, "CORE_TOP_DEPTH", true},
          {"CCoreRowSet", F::well, C::none, "", true, false, "", "Core Row Information"}}},
        {"Energy Change", "Energy Change Information",
         {{"CVisualRangeGroupSet", F::well, C::none, "", true},
          {"CVisualRangeSet", F::well, C::range, "TOP_DEPTH", true}}},
    };
    return categories;
}

// Categories 15 and later are tested after the second cancel test of a pass.
const int kFirstLaterCategory = 14;
// The two categories the dialog lists among the record rows; they are written when selected there.
const char* const kIntervalCategoriesOfTheRecordList[] = {"Lithology Interbeds", "Core Box/Row Information"};

} // namespace

BOOL CImportExport::RunIntervalCategory(CArchive& ar, int category)
{
    // The index is not checked; callers pass 0 to count - 1.
    const IntervalCategory& c = IntervalCategories()[static_cast<size_t>(category)];
    // The category's status shows first. A table with a status of its own, such as the core rows,
    // replaces it just before that table.
    SetStatusText(c.status);
    for (const CategoryTable& t : c.tables) {
        if (t.status)
            SetStatusText(t.status);
        CString clause;
        // The depth clause is added only when not every interval category is exported; otherwise
        // every row of the well is taken.
        if (!m_bAllIntervalCategories && t.clause != Clause::none)
            clause = t.clause == Clause::range ? BuildRangeClause(t.column) : BuildBetweenClause(t.column);
        // Example for Annotation with one interval: the well term, then " AND GROUP_ID <>
        // 'lithtext'", then " ", then " AND ((TEXT_Y >= t AND TEXT_Y < b))".
        const CString filter = WellFilter() + t.extra + (t.form == Form::wellBlank ? " " : "") + clause;
        // Insert mode is the negation of update. A failed table ends the category, and the whole
        // interval export, with FALSE.
        if (!ExportClassTable(ar, t.className, filter, t.serverKind, !t.update))
            return FALSE;
    }
    return TRUE;
}

BOOL CImportExport::ExportIntervalCategories(CArchive& ar)
{
    // Cancel is tested once on entry, then again before category index 14 in each pass.
    TestCancel();
    // Without a well there is nothing to select, and TRUE lets the body go on.
    if (m_strUWI.IsEmpty())
        return TRUE;
    const std::vector<IntervalCategory>& categories = IntervalCategories();
    const int count = static_cast<int>(categories.size());
    // Each pass takes one selected entry, in the order given, and runs every category of that
    // name. So the entry order sets the file order, and an entry listed twice is written twice.
    // With every category exported, one pass runs them all and returns, and the record-row loop
    // below is not reached.
    for (INT_PTR index = 0;; ++index) {
        if (!m_bAllIntervalCategories && index >= m_arrIntervalData.GetSize())
            break;
        for (int c = 0; c < count; ++c) {
            // Index 14 is "Lithology", so the second cancel test comes just before the lithology
            // tables in every pass.
            if (c == kFirstLaterCategory)
                TestCancel();
            // m_arrIntervalData[index] is read only when not exporting all, since || stops at its
            // first operand. The break above then keeps index below the list's size.
            if (m_bAllIntervalCategories || m_arrIntervalData[index] == categories[static_cast<size_t>(c)].name)
                if (!RunIntervalCategory(ar, c))
                    return FALSE;
        }
        if (m_bAllIntervalCategories)
            return TRUE;
    }
    // Interbeds and core boxes selected among the record rows.
    for (INT_PTR index = 0; index < m_arrRecordData.GetSize(); ++index) {
        for (const char* name : kIntervalCategoriesOfTheRecordList) {
            if (m_arrRecordData[index] != name)
                continue;
            // The category is found by name, since the record entries carry no index into the
            // interval list.
            for (int c = 0; c < count; ++c)
                if (categories[static_cast<size_t>(c)].name == CString(name) && !RunIntervalCategory(ar, c))
                    return FALSE;
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Record-based categories

namespace {

struct RecordTable {
    const char* className;
    const char* name;   // compared with the entry (first table) and shown
};

// Curves and Formation have empty table lists; RunRecordCategory writes their sets itself.
struct RecordCategory {
    const char* name;
    std::vector<RecordTable> tables;
    bool laterUncompared;   // the later tables are written without comparing their names
};

const std::vector<RecordCategory>& RecordCategories()
{
    // Order within a pass follows this list. In Directional Survey, for instance, "Master Surveys"
    // and "Directional Survey Points" are never compared with the entry: laterUncompared writes
    // them whenever "Directional Survey" is selected.
    static const std::vector<RecordCategory> categories = {
        {"Survey Coordinate Data", {{"CSurveyCoordsSet", "Survey Coordinate Data"}}, false},
        {"OmbraSteer Data",
         {{"CSegmentSet", "OmbraSteer Data"},
          {"CSteerRefSet", "OmbraSteer Data"},
          {"CSteerCurveSet", "OmbraSteer Data"},
          {"CSteerZoneSet", "OmbraSteer Data"}},
         false},
        {"Multiple Array", {{"CMultiArrayGroupSet", "Multiple Array"}, {"CMultiArraySet", "Multiple Array"}}, false},
        {"Dip Meters", {{"CDipMeterGroupSet", "Dip Meters"}, {"CDipMeterSet", "Dip Meters"}}, false},
        {"Core Plugs", {{"CCorePlugGroupSet", "Core Plugs"}, {"CCorePlugDataSet", "Core Plugs"}}, false},
        {"Core Header Information", {{"CCoreHeaderSet", "Core Header Information"}}, false},
        {"Generic Fills",
         {{"CGenericGroupSet", "Generic Fills"}, {"CGenericSet", "Generic Fills"}, {"CFillTypesSet", "Fills Types"}},
         true},
        {"SideWall Cores", {{"CSideWallCoreRunSet", "SideWall Cores"}, {"CSideWallCoreSet", "SideWall Cores"}}, true},
        {"Abandonment Plug", {{"CAbandonmentPlugSet", "Abandonment Plug"}}, false},
        {"Bit Record", {{"CBitRecordSet", "Bit Record"}}, false},
        {"Casing String", {{"CCasingStringSet", "Casing String"}}, false},
        {"Core", {{"CWellCoreSet", "Core"}}, false},
        {"Curves", {}, false},
        {"Directional Survey",
         {{"CDirSurveySet", "Directional Survey"},
          {"CMasterDirSurveyGroupSet", "Master Surveys"},
          {"CDirSurveyPointSet", "Directional Survey Points"}},
         true},
        {"Formation", {}, false},
        {"Mud Type", {{"CMudTypeSet", "Mud Type"}}, false},
        {"Test", {{"CWellTestSet", "Test"}, {"CWellTestPeriodSet", "Test Period"}}, true},
        {"Wireline Logging",
         {{"CWirelineLoggingSet", "Wireline Logging"}, {"CWirelineTripSet", "Wireline Logging Trips"}},
         true},
        {"Work Schedule", {{"CWorkScheduleSet", "Work Schedule"}}, false},
        {"Curve Fills", {{"CCurveAnalysisSet", "Curve Fills"}, {"CCurveAnalysisScaleSet", "Curve Fills (scale)"}}, true},
        {"Links", {{"CLinksSet", "Links"}}, false},
    };
    return categories;
}

} // namespace

BOOL CImportExport::ExportRecordCategoryTable(int index, CExtRecordset* set, CArchive& ar, const CString& name,
                                              BOOL filterByWell)
{
    // This is the selection gate of one table. Unless all record categories are exported, it
    // writes nothing and returns TRUE unless the entry at index exists and equals name.
    if (!m_bAllRecordCategories && (index < 0 || index >= m_arrRecordData.GetSize() || m_arrRecordData[index] != name))
        return TRUE;
    SetStatusText(name);
    HandOver(*set, TRUE);
    // When filterByWell is FALSE, the set keeps whatever filter it holds.
    if (filterByWell)
        set->m_strFilter = WellFilter();
    if (!WriteTableSection(ar, *set, TRUE))
        return FALSE;
    // An opened set is closed once written; the caller still owns and destroys it.
    if (set->IsOpen())
        set->Close();
    return TRUE;
}

BOOL CImportExport::RunRecordCategory(CArchive& ar, int category, int index)
{
    const RecordCategory& c = RecordCategories()[static_cast<size_t>(category)];
    if (c.name == CString("Curves") || c.name == CString("Formation")) {
        // The entry at index must exist here. ExportRecordCategories passes only indexes below the
        // list's size when not exporting all.
        if (!m_bAllRecordCategories && m_arrRecordData[index] != c.name)
            return TRUE;
        SetStatusText(c.name);
        if (c.name == CString("Formation"))
            return ExportClassTable(ar, "CFormationSet",
                                    WellFilter() + (m_bAllRecordCategories ? CString() : BuildFormationFilter("ID")),
                                    TRUE);
        // The sub-rows are read under the first "Curves" entry wherever it stands. With none, the
        // filter is the well term alone and every curve of the well is written. The scale rows
        // match the same names by CURVE_ID, after an extra blank.
        return ExportClassTable(ar, "CDigitalCurveSet",
                                WellFilter() + (m_bAllRecordCategories ? CString() : BuildCurveFilter("ID")), TRUE) &&
               ExportClassTable(ar, "CDigitalCurveScaleSet",
                                WellFilter() + " " + (m_bAllRecordCategories ? CString() : BuildCurveFilter("CURVE_ID")),
                                TRUE);
    }
    // For laterUncompared categories the all flag is raised after the first table, so that
    // ExportRecordCategoryTable skips its name test. The saved value is put back after the loop.
    const BOOL saved = m_bAllRecordCategories;
    BOOL written = TRUE;
    for (size_t t = 0; t < c.tables.size() && written; ++t) {
        // Later tables of some categories run whenever the first did.
        if (t == 1 && c.laterUncompared) {
            // The first table's name decides: when it differs from the entry, no later table of
            // the category is written.
            if (!m_bAllRecordCategories && m_arrRecordData[index] != c.tables[0].name)
                break;
            m_bAllRecordCategories = TRUE;
        }
        const CRecordsetClass* entry = CRecordsetCatalog::FindClass(c.tables[t].className);
        if (!entry)
            return FALSE;
        std::unique_ptr<CExtRecordset> set(entry->Create(m_pDatabase));
        // The fill types follow the well's generic rows through their own writer.
        const BOOL byWell = CString(c.tables[t].className) != "CFillTypesSet";
        // written ends the loop at the first table that fails.
        written = ExportRecordCategoryTable(index, set.get(), ar, c.tables[t].name, byWell);
    }
    m_bAllRecordCategories = saved;
    return written;
}

BOOL CImportExport::ExportRecordCategories(CArchive& ar)
{
    // Cancel is tested once, before any record category.
    TestCancel();
    if (m_strUWI.IsEmpty())
        return TRUE;
    const int count = static_cast<int>(RecordCategories().size());
    // As in the interval pass, each selected entry runs every category in list order, and the
    // categories that do not match it return TRUE without writing. With every category exported,
    // one pass at index 0 runs them all and returns.
    for (INT_PTR index = 0;; ++index) {
        if (!m_bAllRecordCategories && index >= m_arrRecordData.GetSize())
            return TRUE;
        for (int c = 0; c < count; ++c)
            if (!RunRecordCategory(ar, c, static_cast<int>(index)))
                return FALSE;
        if (m_bAllRecordCategories)
            return TRUE;
    }
}
