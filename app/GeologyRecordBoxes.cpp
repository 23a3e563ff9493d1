// Filters and item texts of the record combo boxes over geology, lithology, cores and fills.
#include "app/GeologyRecordBoxes.h"

#include "recordsets/KeyFilter.h"

#include "platform/core/CLocale.h"

// Builds the filter that names one lithology interval by its six key members. Text members go in
// through Text, while the two depths are added as bare numbers through AfxSqlNumberValue. The
// doubled blanks before the depth and rock type conditions match the form given in
// GeologyRecordBoxes.h. The CATEGORY variant is made by callers appending to this result.
CString CLithIntervalKey::IntervalFilter() const {
    return CKeyFilter()
        .Text("UWI = ", m_strUWI)
        .Text(" AND LITH_LOG_ID = ", m_strLithLogID)
        .Literal(" AND TOP_DEPTH = ")
        .Literal(AfxSqlNumberValue(m_strTopDepth))
        .Literal("  AND BASE_DEPTH = ")
        .Literal(AfxSqlNumberValue(m_strBaseDepth))
        .Text("  AND MAJOR_ROCK_TYPE = ", m_strMajorRockType)
        .Text(" AND BEDDING_TYPE = ", m_strBeddingType);
}

namespace {

// Joins two item texts with " - ", so a top of "1200" and a base of "1210" give "1200 - 1210".
// Most interval boxes below use it for their item text.
template <class TTop, class TBase>
CString SubInterval(const TTop& top, const TBase& base) {
    return ItemText(top) + " - " + ItemText(base);
}

}  // namespace

void CFillTypeBox::SetFilter() { PrepareFilter(); }
void CFillTypeBox::FormatItem(CString& text) { text = ItemText(m_set.m_GROUP_ID); }

void CGenericGroupsBox::SetFilter() { PrepareFilter(); }
// Records each ID in m_mapListed as it is formatted. When an ID is already in the map, text is
// returned as it came in, without being set here. The map is never cleared in this file, so an ID
// is remembered across every later page of the box.
void CGenericGroupsBox::FormatItem(CString& text) {
    CString listed;
    if (m_mapListed.Lookup(m_set.m_ID, listed))
        return;
    m_mapListed.SetAt(m_set.m_ID, m_set.m_ID);
    text = ItemText(m_set.m_ID);
}

void CRecCoreBoxRecordBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecCoreBoxRecordBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_CORE_TOP_DEPTH) + " to " + ItemText(m_set.m_CORE_BASE_DEPTH) + " -- " + "Core No. " +
           ItemText(m_set.m_CORE_NUMBER) + ", " + "Box No. " + ItemText(m_set.m_BOX_NUMBER);
}

void CRecCorePlugRecordBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecCorePlugRecordBox::FormatItem(CString& text) {
    // The sample number is appended straight after the code only when the two differ. Code "A"
    // with number "3" gives "A3 -  [100 to 101]". Code "A" with number "A" gives "A -  [100 to
    // 101]".
    text = ItemText(m_set.m_SAMPLE_CODE);
    if (ItemText(m_set.m_SAMPLE_NO) != ItemText(m_set.m_SAMPLE_CODE))
        text += ItemText(m_set.m_SAMPLE_NO);
    text += " -  [" + ItemText(m_set.m_TOP_DEPTH) + " to " + ItemText(m_set.m_BASE_DEPTH) + "]";
}

void CRecDetLithologyBox::SetFilter() {
    PrepareFilter();
    CString typed = GetTypedText();
    CKeyFilter filter;
    filter.Text("UWI = ", m_strUWI).Text(" AND GROUP_ID = ", m_strGroupID);
    // Only a typed text that scans as a number narrows the group. "1234.5" adds " AND MD_1 >= "
    // and the number at two decimals. "abc" scans nothing, so the filter keeps only UWI and
    // GROUP_ID.
    double depth = 0;
    if (!typed.IsEmpty() && AfxScanC(typed, "%lf", &depth) >= 1)
        filter.Literal(" AND MD_1 >= ").Literal(CDecimalString(depth, 2).m_strText);
    m_set.m_strFilter = filter;
}
void CRecDetLithologyBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_MAJOR_ROCK_TYPE) + " - " + ItemText(m_set.m_SEQ_NO) + " (" + ItemText(m_set.m_MD_1) + ", " +
           ItemText(m_set.m_TVD_1) + ", " + ItemText(m_set.m_MD_3) + ", " + ItemText(m_set.m_TVD_2) + ")";
}

void CRecDetLithologyGroupBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecDetLithologyGroupBox::FormatItem(CString& text) { text = ItemText(m_set.m_GROUP_ID); }

void CRecGeologyDescTextBox::SetFilter() {
    PrepareFilter();
    CString typed;
    // When GetTypedBound gives FALSE, this method leaves m_strFilter as PrepareFilter left it. The
    // same pattern holds in every box below that calls GetTypedBound.
    if (!GetTypedBound(typed))
        return;
    CString filter = WellFilter(m_strUWI);
    // The kind is compared case by case as written. "sample" keeps rows whose DESC_TYPE is NULL or
    // empty, "all" adds nothing, and any other text keeps only type 'C'.
    if (m_strDescKind == "sample")
        filter += " AND (DESC_TYPE IS NULL OR DESC_TYPE = '')";
    else if (m_strDescKind != "all")
        filter += " AND DESC_TYPE = 'C'";
    if (!typed.IsEmpty())
        filter += " AND TOP_DEPTH >= " + AfxSqlNumberValue(typed);
    m_set.m_strFilter = filter;
}
void CRecGeologyDescTextBox::FormatItem(CString& text) {
    // A non-empty description type leads the text followed by a blank. Otherwise the text starts
    // at the interval, as in "100 - 110 Sandstone (40%)".
    if (!m_set.m_DESC_TYPE.IsEmpty())
        text = ItemText(m_set.m_DESC_TYPE) + " ";
    text += SubInterval(ItemText(m_set.m_TOP_DEPTH), ItemText(m_set.m_BASE_DEPTH)) + " " + ItemText(m_set.m_HEADING) + " (" +
            ItemText(m_set.m_ROCK_PCT) + "%)";
}

void CRecGeologyDictBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    // An empty typed text leaves the filter empty, so every dictionary row is read in CATEGORY,
    // LONG_FORM order.
    m_set.m_strFilter = typed.IsEmpty() ? CString() : CString(CKeyFilter().Text("LONG_FORM >= ", typed));
}
void CRecGeologyDictBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_LONG_FORM) + " [" + ItemText(m_set.m_SHORT_FORM) + "] " + ItemText(m_set.m_CATEGORY);
}

void CRecLithCatSubInterval1Box::SetFilter() {
    PrepareFilter();
    // Appends " AND CATEGORY = '<category>'" to the interval filter, giving the variant described
    // in GeologyRecordBoxes.h.
    m_set.m_strFilter = IntervalFilter() + CString(CKeyFilter().Text(" AND CATEGORY = ", m_strCategory));
}
void CRecLithCatSubInterval1Box::FormatItem(CString& text) {
    text = SubInterval(ItemText(m_set.m_SUB_TOP_DEPTH), ItemText(m_set.m_SUB_BASE_DEPTH)) + " (" + ItemText(m_set.m_TOTAL_FROM);
    // An empty TOTAL_TO gives "1200 - 1210 (5%)". A set TOTAL_TO gives "1200 - 1210 (5 - 10%)".
    if (!ItemText(m_set.m_TOTAL_TO).IsEmpty())
        text += " - " + ItemText(m_set.m_TOTAL_TO);
    text += "%)";
}

void CRecLithCatSubInterval2Box::SetFilter() {
    PrepareFilter();
    m_set.m_strFilter = IntervalFilter() + CString(CKeyFilter().Text(" AND CATEGORY = ", m_strCategory));
}
void CRecLithCatSubInterval2Box::FormatItem(CString& text) {
    // The category is compared without case, so "PRM" and "prm" both take millidarcies, and any
    // other category takes percent.
    const char* unit = m_set.m_CATEGORY.CompareNoCase("prm") == 0 ? "mD" : "%";
    const CString& from = ItemText(m_set.m_TOTAL_FROM);
    const CString& to = ItemText(m_set.m_TOTAL_TO);
    CString totals;
    // The totals part is built as follows. From "10" with no to gives " 10mD)". No from with to
    // "20" gives " - 20mD)". From "10" with to "20" gives " 10 - 20mD)". Neither gives ")", which
    // also drops the unit.
    if (from.IsEmpty() && to.IsEmpty()) {
        totals = ")";
    } else {
        if (!from.IsEmpty())
            totals = " " + from;
        totals += to.IsEmpty() ? CString(unit) : " - " + to + unit;
        totals += ")";
    }
    // The second object type is shown only when present, as " - <type>". The result is then placed
    // between OBJ_TYPE and the totals.
    CString type = ItemText(m_set.m_OBJ_TYPE_TO).IsEmpty() ? CString() : " - " + ItemText(m_set.m_OBJ_TYPE_TO);
    text = SubInterval(ItemText(m_set.m_SUB_TOP_DEPTH), ItemText(m_set.m_SUB_BASE_DEPTH)) + " (" + ItemText(m_set.m_OBJ_TYPE) + type + totals;
}

void CRecLithDescSummaryBox::SetFilter() {
    PrepareFilter();
    // The filter comes wholly from ReportDateFilter, built from the well and the report date.
    m_set.m_strFilter = ReportDateFilter(m_set, m_strUWI, m_tsReportDate);
}
void CRecLithDescSummaryBox::FormatItem(CString& text) { text = SubInterval(ItemText(m_set.m_TOP_DEPTH), ItemText(m_set.m_BASE_DEPTH)); }

void CRecLithDescTpBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    // An empty typed text leaves the filter empty, so every TP_ID is listed. A typed text starts
    // the list at that ID.
    m_set.m_strFilter = typed.IsEmpty() ? CString() : CString(CKeyFilter().Text("TP_ID >= ", typed));
}
void CRecLithDescTpBox::FormatItem(CString& text) { text = ItemText(m_set.m_TP_ID); }

void CRecLithGrainSizeBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = IntervalFilter(); }
void CRecLithGrainSizeBox::FormatItem(CString& text) { text = SubInterval(ItemText(m_set.m_SUB_TOP_DEPTH), ItemText(m_set.m_SUB_BASE_DEPTH)); }

namespace {

// "UWI = '<uwi>' AND LITH_LOG_ID = '<log>'", then " AND TOP_DEPTH >= " and a typed number.
CString LithLogFilter(const CString& uwi, const CString& log, const CString& typed) {
    // Shared by CRecLithIntervalBox and CRecLithRockTypeBox. The typed depth goes in as a bare
    // number through AfxSqlNumberValue.
    CString filter = CKeyFilter().Text("UWI = ", uwi).Text(" AND LITH_LOG_ID = ", log);
    if (!typed.IsEmpty())
        filter += " AND TOP_DEPTH >= " + AfxSqlNumberValue(typed);
    return filter;
}

}  // namespace

void CRecLithIntervalBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (GetTypedBound(typed))
        m_set.m_strFilter = LithLogFilter(m_strUWI, m_strLithLogID, typed);
}
void CRecLithIntervalBox::FormatItem(CString& text) { text = SubInterval(ItemText(m_set.m_TOP_DEPTH), ItemText(m_set.m_BASE_DEPTH)); }

void CRecLithLogBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecLithLogBox::FormatItem(CString& text) {
    // Shows the log's ID followed by its depth range in parentheses, for example "L1 (100 - 900)".
    text = ItemText(m_set.m_ID) + " (" + SubInterval(ItemText(m_set.m_TOP_DEPTH), ItemText(m_set.m_BASE_DEPTH)) + ")";
}

void CRecLithOilShowBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = IntervalFilter(); }
void CRecLithOilShowBox::FormatItem(CString& text) { text = SubInterval(ItemText(m_set.m_SUB_TOP_DEPTH), ItemText(m_set.m_SUB_BASE_DEPTH)); }

void CRecLithRockClassBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = IntervalFilter(); }
void CRecLithRockClassBox::FormatItem(CString& text) { text = SubInterval(ItemText(m_set.m_SUB_TOP_DEPTH), ItemText(m_set.m_SUB_BASE_DEPTH)); }

void CRecLithRockColorBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = IntervalFilter(); }
void CRecLithRockColorBox::FormatItem(CString& text) { text = SubInterval(ItemText(m_set.m_SUB_TOP_DEPTH), ItemText(m_set.m_SUB_BASE_DEPTH)); }

void CRecLithRockTypeBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (GetTypedBound(typed))
        m_set.m_strFilter = LithLogFilter(m_strUWI, m_strLithLogID, typed);
}
void CRecLithRockTypeBox::FormatItem(CString& text) {
    // Joins the interval, the major rock type, the bedding type and the percentage. An example is
    // "100 - 110 SS massive (60%)".
    text = SubInterval(ItemText(m_set.m_TOP_DEPTH), ItemText(m_set.m_BASE_DEPTH)) + " " + ItemText(m_set.m_MAJOR_ROCK_TYPE) + " " +
           m_set.m_BEDDING_TYPE + " (" + ItemText(m_set.m_MAJOR_ROCK_TYPE_PCT) + "%)";
}

void CRecSampleDescBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    CString filter = WellFilter(m_strUWI);
    // A typed depth starts the list at that TOP_DEPTH. An empty one lists every description of the
    // well.
    if (!typed.IsEmpty())
        filter += " AND TOP_DEPTH >= " + AfxSqlNumberValue(typed);
    m_set.m_strFilter = filter;
}
void CRecSampleDescBox::FormatItem(CString& text) {
    text = SubInterval(ItemText(m_set.m_TOP_DEPTH), ItemText(m_set.m_BASE_DEPTH)) + " " + ItemText(m_set.m_ROCK_TYPE) + " (" +
           ItemText(m_set.m_ROCK_PCT) + "%)";
}

void CRecSneiderRockGRecordBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecSneiderRockGRecordBox::FormatItem(CString& text) {
    // Lists the six type percentages in the order A, B, C, D, one, two, each separated by " | ".
    text = ItemText(m_set.m_TOP_DEPTH) + " to " + ItemText(m_set.m_BASE_DEPTH) + " -- " + ItemText(m_set.m_A_TYPE_PCT) +
           " | " + ItemText(m_set.m_B_TYPE_PCT) + " | " + ItemText(m_set.m_C_TYPE_PCT) + " | " +
           ItemText(m_set.m_D_TYPE_PCT) + " | " + ItemText(m_set.m_ONE_TYPE_PCT) + " | " + ItemText(m_set.m_TWO_TYPE_PCT);
}

void CRecWellCoreBox::SetFilter() { PrepareFilter(); m_set.m_strFilter = WellFilter(m_strUWI); }
void CRecWellCoreBox::FormatItem(CString& text) {
    text = ItemText(m_set.m_ID) + " (" + ItemText(m_set.m_TOP_DEPTH) + ", " + ItemText(m_set.m_BASE_DEPTH) + ")";
}

void CVisualRangeBox::SetFilter() {
    PrepareFilter();
    CString typed;
    if (!GetTypedBound(typed))
        return;
    CKeyFilter filter;
    // With no typed text, the box lists its own group. A typed "B" instead gives "GROUP_ID >= 'B'
    // AND UWI = '<uwi>'", so the typed text replaces the group.
    if (typed.IsEmpty())
        filter.Text("GROUP_ID = ", m_strGroupID);
    else
        filter.Text("GROUP_ID >= ", typed);
    filter.Text(" AND UWI = ", m_strUWI);
    m_set.m_strFilter = filter;
}
void CVisualRangeBox::FormatItem(CString& text) {
    CDecimalString direction = m_set.m_DIR_TYPE;
    direction.ParseText();
    // A DIR_TYPE that is empty, or that parses to 0, shows "Decreasing". Any other value, such as
    // "1", shows "Increasing".
    BOOL decreasing = direction.m_strText.IsEmpty() || direction.m_dValue == 0;
    text = SubInterval(ItemText(m_set.m_TOP_DEPTH), ItemText(m_set.m_BASE_DEPTH)) + " [ " + (decreasing ? "Decreasing ]" : "Increasing ]");
}
