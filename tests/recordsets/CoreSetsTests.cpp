// Core data: the header's record with its date after REMARKS, the layouts of older files (header
// below 5.2.0, 7.1.0.0 and 10.0.0.0; boxes and rows below 7.0; fill colour below 12.0.0.0; photo
// columns below 2015.0.0.1), the key filters, and a cored well carried through both databases.
#include "recordsets/CoreSets.h"

#include "tests/recordsets/WellTablesRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

// The stored header record is fifteen fields, and every member left unset still takes an empty
// text field, so each field keeps its place.
TEST(CoreSets, HeaderRecordCarriesItsDateAfterRemarks)
{
    CCoreHeaderSet header(nullptr);
    header.m_UWI = "W1";
    header.m_LOGGED_BY = "me";
    header.m_REMARKS = "long";
    header.m_CORE_DATE = rs_test::DateFor(3);
    header.m_PROJECT = "P";
    // The date is the ninth field, right after REMARKS in the eighth, and PROJECT is the
    // fifteenth, after five empty text fields.
    const std::string record = TextField("W1") + TextField("me") + TextField("") + TextField("") + TextField("")
                               + TextField("") + TextField("") + TextField("long") + DateField(rs_test::DateFor(3))
                               + TextField("") + TextField("") + TextField("") + TextField("") + TextField("")
                               + TextField("P");
    EXPECT_EQ(StoreRecord(header), record);
}

TEST(CoreSets, OlderLayouts)
{
    {
        // 7.0.0.0: no date, nothing from TOTAL_CORE_RECOV on.
        CCoreHeaderSet header(nullptr);
        header.m_strFileVersion = "7.0.0.0";
        // PROJECT is set beforehand so the load must be seen to clear a field that the older
        // layout lacks.
        header.m_PROJECT = "stale";
        const std::string record = TextField("W1") + TextField("me") + TextField("1") + TextField("2")
                                   + TextField("") + TextField("") + TextField("") + TextField("r");
        EXPECT_EQ(LoadRecord(header, record), 0u);
        EXPECT_STREQ(header.m_REMARKS, "r");
        // A month of 0 is how an unset date shows.
        EXPECT_EQ(header.m_CORE_DATE.month, 0);
        EXPECT_TRUE(header.m_PROJECT.IsEmpty());
        // Below 5.2.0 the record has no fields at all.
        header.m_strFileVersion = "5.1.1";
        // No field is read, so the whole "next" field is left over, and the UWI loaded above is
        // cleared.
        EXPECT_EQ(LoadRecord(header, TextField("next")), TextField("next").size());
        EXPECT_TRUE(header.m_UWI.IsEmpty());
        EXPECT_TRUE(header.IsRecordEmpty());
    }
    {
        CWellCoreSet core(nullptr);
        core.m_strFileVersion = "11.0.0.0";
        LoadRecord(core, HandMadeRecord(core, 17, {{"CORING_DATE", DateField({1850, 1, 1, 0, 0, 0, 0})}}));
        EXPECT_STREQ(core.m_FILL_RGB.m_strText, "0");
        EXPECT_EQ(core.m_CORING_DATE.month, 0);   // repaired: NULL
        // The last field still reaches ZQ_DIGITAL_CURVE_ID, so the missing fill colour shifts no
        // later field.
        EXPECT_STREQ(core.m_ZQ_DIGITAL_CURVE_ID, "f17");
    }
    {
        CCoreAnalysisSet analysis(nullptr);
        // 2015.0.0.0 is below 2015.0.0.1, so the analysis record is eight fields and the group
        // record two. The photo columns TXT2 and LOSTCORECLR stay empty.
        analysis.m_strFileVersion = "2015.0.0.0";
        EXPECT_EQ(LoadRecord(analysis, HandMadeRecord(analysis, 8)), 0u);
        EXPECT_STREQ(analysis.m_SCALE_PCT.m_strText, "8.5");
        EXPECT_TRUE(analysis.m_TXT2.IsEmpty());
        CCoreAnalysisGroupSet group(nullptr);
        group.m_strFileVersion = "2015.0.0.0";
        EXPECT_EQ(LoadRecord(group, HandMadeRecord(group, 2)), 0u);
        EXPECT_TRUE(group.m_LOSTCORECLR.m_strText.IsEmpty());
    }
    // 6.9 is below 7.0, so box and row records carry nothing and an empty record is read whole. At
    // 7.0 a box has six fields and a row eight.
    for (const char* version : {"6.9", "7.0"}) {
        SCOPED_TRACE(version);
        CCoreBoxSet box(nullptr);
        CCoreRowSet row(nullptr);
        box.m_strFileVersion = row.m_strFileVersion = version;
        const bool full = CString(version) == "7.0";
        EXPECT_EQ(LoadRecord(box, full ? HandMadeRecord(box, 6) : ""), 0u);
        EXPECT_EQ(LoadRecord(row, full ? HandMadeRecord(row, 8) : ""), 0u);
        EXPECT_EQ(bool(row.IsRecordEmpty()), !full);
        if (full) {
            EXPECT_STREQ(row.m_ROW_BASE_DEPTH.m_strText, "8.5");
        }
    }
}

TEST(CoreSets, KeyFilters)
{
    CWellCoreSet core(nullptr);
    core.m_UWI = "W1";
    // With no ID the filter stays empty rather than matching every core of the well.
    core.BuildKeyFilter();
    EXPECT_TRUE(core.m_strKeyFilter.IsEmpty());   // no ID
    // The single quote is doubled in the filter.
    core.m_ID = "C'1";
    core.BuildKeyFilter();
    EXPECT_STREQ(core.m_strKeyFilter, "UWI = 'W1' AND ID = 'C''1'");

    CCoreAnalysisSectionsSet section(nullptr);
    section.m_UWI = "W1";
    section.m_GROUP_ID = "G";
    section.m_CORE_ANALYSIS_ID = "A";
    section.m_GRAPHIC_FILE = "p.bmp";
    // All four key columns are joined by AND, with GRAPHIC_FILE last.
    section.BuildKeyFilter();
    EXPECT_STREQ(section.m_strKeyFilter,
                 "UWI = 'W1' AND GROUP_ID = 'G' AND CORE_ANALYSIS_ID = 'A' AND GRAPHIC_FILE ='p.bmp'");

    CCoreTestSet test(nullptr);
    test.m_UWI = "W1";
    // A test record is keyed by UWI alone, and the expected filter keeps its trailing space.
    test.BuildKeyFilter();
    EXPECT_STREQ(test.m_strKeyFilter, "UWI = 'W1' ");

    struct BoxCase {
        const char* uwi;
        const char* top;
        const char* filter;
    };
    // A top depth is written unquoted, and an empty depth becomes IS NULL. A negative depth drops
    // the depth term, and with an empty UWI as well the filter is empty. An empty UWI with a depth
    // still keeps UWI = ''.
    const BoxCase boxes[] = {
        {"W1", "12.5", "UWI = 'W1' AND CORE_TOP_DEPTH = 12.5"},
        {"W1", "", "UWI = 'W1' AND CORE_TOP_DEPTH IS NULL"},
        {"W1", "-3", "UWI = 'W1'"},
        {"", "7", "UWI = '' AND CORE_TOP_DEPTH = 7"},   // never another well's box of that depth
        {"", "", "UWI = '' AND CORE_TOP_DEPTH IS NULL"},
        {"", "-1", ""},
    };
    for (const BoxCase& c : boxes) {
        CCoreBoxSet box(nullptr);
        box.m_UWI = c.uwi;
        box.m_CORE_TOP_DEPTH.m_strText = c.top;
        // ParseText turns the text into the value that BuildKeyFilter reads, so it must run first.
        box.m_CORE_TOP_DEPTH.ParseText();
        box.BuildKeyFilter();
        EXPECT_STREQ(box.m_strKeyFilter, c.filter) << c.uwi << " " << c.top;
    }
}

class CoreSetsDatabase : public rs_test::WellTablesDatabase {};

// Every core table of one well goes out and comes back, other wells untouched; box and row
// records of a file before 7.0 store nothing.
TEST_P(CoreSetsDatabase, CoredWellRoundTrip)
{
    CWellCoreSet core(&Db());
    CCoreHeaderSet header(&Db());
    CCoreAnalysisGroupSet group(&Db());
    CCoreAnalysisSet analysis(&Db());
    CCoreAnalysisSectionsSet sections(&Db());
    CCoreBoxSet box(&Db());
    CCoreRowSet row(&Db());
    CCoreTestSet test(&Db());
    CDeanStarkDataSet deanStark(&Db());
    // All nine core tables of one well go through one round trip.
    RoundTrip({&core, &header, &group, &analysis, &sections, &box, &row, &test, &deanStark});

    // A box section of a 6.x file: records without fields, nothing stored.
    rs_test::ScratchFile old;
    {
        // The section is written by hand: its tag, table name, DELETE and INSERT modes and a count
        // of 2, with no record bytes after them because a 6.x box has no fields.
        CFile file(old.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << CString("[TABLE]") << CString("ZQ_CORE_BOX_DATA") << CString("DELETE") << CString("INSERT")
           << static_cast<WORD>(2);
        ar.Close();
    }
    ASSERT_TRUE(rs_test::ImportSections(old.Path(), Db(), ServerKind(), "6.0.0.0", "f1"));
    EXPECT_EQ(CountRows("ZQ_CORE_BOX_DATA"), 2);   // the well's row and the other well's
}

// The round trip runs once for each database kind.
INSTANTIATE_TEST_SUITE_P(Databases, CoreSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
