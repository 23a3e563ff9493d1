// The signature, header and end marker as the engine writes them, byte for byte, and the
// header's version parsing and comparison.
#include "transfer/ImportExport.h"

#include "tests/transfer/ExportFileTestSupport.h"
#include "db/SharedHelpers.h"
#include "platform/core/Archive.h"
#include "platform/core/File.h"
#include "platform/os/TempFolder.h"

#include <functional>

using namespace export_test;

namespace {

class ExportHeaderTest : public ::testing::Test {
protected:
    // SetUp runs before each test, so every test gets its own empty temporary folder for the
    // stream file that Written recreates.
    void SetUp() override { ASSERT_TRUE(m_folder.Create("hdr-test.")); }

    // What SerializeHeader (and SerializeEnd when asked) writes for the engine's settings.
    std::string Written(BOOL withEnd = FALSE) { return Written(engine, withEnd); }
    // Writes the header for the given engine's settings (and the end marker when withEnd is set)
    // into one file in the test folder, then reads it back whole. modeCreate truncates, so each
    // call sees only its own bytes.
    std::string Written(CImportExport& writer, BOOL withEnd = FALSE)
    {
        std::string path = m_folder.GetPath().str() + "/stream";
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(writer.SerializeHeader(ar, FALSE, FALSE));
        if (withEnd) {
            EXPECT_TRUE(writer.SerializeEnd(ar));
        }
        // The archive is closed before the file and before the read, so its buffered bytes are
        // part of what ReadFile returns.
        ar.Close();
        file.Close();
        return ReadFile(path);
    }

    // Only the application version is filled in here, from the module's file version. Every other
    // field keeps HeaderValues' own defaults, and each test overrides only what its settings
    // change.
    HeaderValues Defaults() const
    {
        HeaderValues v;
        v.appVersion = GetModuleFileVersion().str();
        return v;
    }

    // The clock member is declared before the engine, so it is built first and holds the time at
    // kExportTime for the whole test.
    FixedClock clock{kExportTime};
    CTempFolder m_folder;
    CImportExport engine;
};

// Every option is set at once. The given description wins over the default, "I" is written as
// "Imperial", and the morning dates are joined by " - ". Passing TRUE to Written makes the [END]
// tag follow the header.
TEST_F(ExportHeaderTest, WritesEveryFieldInOrderWithTheRunsValues) {
    engine.m_strDescription = "Core run, [x] 'quoted'";
    engine.m_strDefaultDescription = "not used when a description is given";
    engine.m_strLogID = "LOG-7";
    engine.m_strWellName = "Brandvlei 3";
    engine.m_strUWI = "100/06-21-045-07W5/00";
    engine.m_strStorageUnits = "I";
    engine.m_bLogConfiguration = TRUE;
    engine.m_bEntireWell = TRUE;
    engine.m_bTodaysInterval = TRUE;
    engine.m_dTodayTop = 1234.5;
    engine.m_dTodayBase = 1300.25;
    engine.m_strMorningFrom = "Jan 5, 2019";
    engine.m_strMorningTo = "Feb 12, 2019";
    engine.m_arrIntervalTops.Add("100.00");
    engine.m_arrIntervalBases.Add("200.00");
    engine.m_arrIntervalData.Add("Lithology");
    engine.m_arrIntervalData.Add("Oil Shows");
    engine.m_arrRecordData.Add("Curves");
    engine.m_arrRecordData.Add("   GR");
    engine.m_arrRecordData.Add("Formation");

    HeaderValues v = Defaults();
    v.description = "Core run, [x] 'quoted'";
    v.log = "LOG-7";
    v.wellName = "Brandvlei 3";
    v.uwi = "100/06-21-045-07W5/00";
    v.units = "Imperial";
    v.logConfiguration = "Yes";
    v.entireWell = "Yes";
    v.todaysInterval = "Yes";
    v.todayTop = 1234.5;
    v.todayBase = 1300.25;
    v.morningReport = "Jan 5, 2019 - Feb 12, 2019";
    // A single interval is written with a leading blank: " BETWEEN top AND base".
    v.interval = " BETWEEN 100.00 AND 200.00";
    v.intervalData = {"Lithology", "Oil Shows"};
    v.recordData = {"Curves", "   GR", "Formation"};
    EXPECT_EQ(Written(TRUE), ExpectedHeader(v).Text("[END]").str());
}

TEST_F(ExportHeaderTest, DefaultsWriteNoYesFlagsZeroDepthsAndEmptyTexts) {
    // A library run sets none of the options: "No" everywhere, today's depths 0.0 and 0.0.
    EXPECT_EQ(Written(), ExpectedHeader(Defaults()).str());
}

// Each case builds a fresh engine, not the fixture's, so settings from one case never carry into
// the next. arrange sets the inputs and expect edits the defaults to match.
TEST_F(ExportHeaderTest, FieldRules) {
    struct Case {
        const char* name;
        std::function<void(CImportExport&)> arrange;
        std::function<void(HeaderValues&)> expect;
    };
    // 255 is the first length that no longer fits the one-byte length prefix.
    const std::string longDescription(255, 'd');
    const Case cases[] = {
        {"empty description takes the default",
         [](CImportExport& e) { e.m_strDefaultDescription = "Well W-1 export"; },
         [](HeaderValues& v) { v.description = "Well W-1 export"; }},
        {"a 255-character description has the long length prefix",
         [&](CImportExport& e) { e.m_strDescription = longDescription.c_str(); },
         [&](HeaderValues& v) { v.description = longDescription; }},
        {"morning report: first date alone when the last is empty",
         [](CImportExport& e) { e.m_strMorningFrom = "Mar 3, 2018"; },
         [](HeaderValues& v) { v.morningReport = "Mar 3, 2018"; }},
        {"morning report: equal dates written once",
         [](CImportExport& e) { e.m_strMorningFrom = e.m_strMorningTo = "Mar 3, 2018"; },
         [](HeaderValues& v) { v.morningReport = "Mar 3, 2018"; }},
        {"morning report: empty when the first date is empty",
         [](CImportExport& e) { e.m_strMorningTo = "Mar 3, 2018"; },
         [](HeaderValues&) {}},
        {"interval: two intervals, two blanks between OR and BETWEEN",
         [](CImportExport& e) {
             // Two intervals are joined with " OR ". Because each interval text starts with a
             // blank, the result has two blanks before the second BETWEEN.
             e.m_arrIntervalTops.Add("100.00");
             e.m_arrIntervalBases.Add("200.00");
             e.m_arrIntervalTops.Add("300.5");
             e.m_arrIntervalBases.Add("410");
         },
         [](HeaderValues& v) { v.interval = " BETWEEN 100.00 AND 200.00 OR  BETWEEN 300.5 AND 410"; }},
        {"today's interval off still writes its depths",
         [](CImportExport& e) { e.m_dTodayTop = 5.0; e.m_dTodayBase = 6.0; },
         [](HeaderValues& v) { v.todayTop = 5.0; v.todayBase = 6.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImportExport fresh;
        c.arrange(fresh);
        HeaderValues v = Defaults();
        c.expect(v);
        EXPECT_EQ(Written(fresh), ExpectedHeader(v).str());
    }
}

// The three kind tags are written verbatim and only in exact case. "I" or "Imperial" in any case
// becomes "Imperial", and everything else, including empty and "Imp", becomes "Metric". The
// fixture's engine is reused, and only m_strStorageUnits changes between cases.
TEST_F(ExportHeaderTest, StorageUnitsRule) {
    struct Case {
        const char* units;
        const char* written;
    } cases[] = {
        {"GEO_DIC", "GEO_DIC"}, {"SYS_SYM", "SYS_SYM"}, {"GEN_CAT", "GEN_CAT"},
        {"gen_cat", "Metric"},   // kind tags are compared case-sensitively
        {"I", "Imperial"},       {"i", "Imperial"},     {"Imperial", "Imperial"}, {"IMPERIAL", "Imperial"},
        {"M", "Metric"},         {"Metric", "Metric"},  {"", "Metric"},           {"SurveyViews", "Metric"},
        {"Imp", "Metric"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        engine.m_strStorageUnits = c.units;
        HeaderValues v = Defaults();
        v.units = c.written;
        EXPECT_EQ(Written(), ExpectedHeader(v).str());
    }
}

TEST_F(ExportHeaderTest, LoadingReadsTheWrittenHeaderBack) {
    engine.m_strUWI = "W 7";
    // This is written as "Imperial" by the rule above and is read back as the short form "I".
    engine.m_strStorageUnits = "imperial";
    std::string path = m_folder.GetPath().str() + "/stream";
    WriteFile(path, Written());
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CImportExport reader;
    EXPECT_TRUE(reader.SerializeHeader(ar, TRUE, TRUE));
    EXPECT_EQ(reader.m_strUWI, "W 7");
    EXPECT_EQ(reader.m_strStorageUnits, "I");
    EXPECT_EQ(reader.m_strVersion, "2016.0.2.0");
}

// When loading, SerializeEnd reads the next tag into m_strSectionTag. The stream here holds
// nothing but that tag.
TEST_F(ExportHeaderTest, LoadingEndReadsTheNextTag) {
    std::string path = m_folder.GetPath().str() + "/stream";
    WriteFile(path, Bytes().Text("[END]").str());
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(engine.SerializeEnd(ar));
    EXPECT_EQ(engine.m_strSectionTag, "[END]");
}

// A lone number fills the second slot ("7" gives 0,7,0,0). Fields past the fourth are ignored,
// non-numeric fields become 0, and a number too large for int is held at 2147483647.
TEST(ExportVersionTest, ParseVersion) {
    struct Case {
        const char* text;
        int n[4];
    } cases[] = {
        {"2016.0.2.0", {2016, 0, 2, 0}}, {"3.1", {3, 1, 0, 0}},     {"1.92", {1, 92, 0, 0}},
        {"9.0.1.9", {9, 0, 1, 9}},       {"7", {0, 7, 0, 0}},       {"", {0, 0, 0, 0}},
        {"1.2.3.4.5", {1, 2, 3, 4}},     {"x.5.y.2", {0, 5, 0, 2}}, {"99999999999.1", {2147483647, 1, 0, 0}},
    };
    CImportExport engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from -1 shows that all four outputs are written, even for empty text, where all
        // four become 0.
        int n[4] = {-1, -1, -1, -1};
        engine.ParseVersion(n[0], n[1], n[2], n[3], c.text);
        EXPECT_EQ(std::vector<int>(n, n + 4), std::vector<int>(c.n, c.n + 4));
    }
    // Without a text, the header version last read.
    engine.m_strVersion = "6.0.1.2";
    int n[4];
    engine.ParseVersion(n[0], n[1], n[2], n[3]);
    EXPECT_EQ(std::vector<int>(n, n + 4), (std::vector<int>{6, 0, 1, 2}));
}

// The header version m_strVersion is the left side and the literal is the right side. An empty
// version, an empty literal or an empty operator each give FALSE.
TEST(ExportVersionTest, CompareVersionAgainstTheHeaderVersion) {
    struct Case {
        const char* file;
        const char* literal;
        const char* op;
        BOOL result;
    } cases[] = {
        // The newer-version rejection looks at the first number only.
        {"2016.0.9.9", "2016.0.2.0", ">", FALSE},
        {"2016.0.3.0", "2016.0.2.0", ">", FALSE},
        {"2017.0.0.0", "2016.0.2.0", ">", TRUE},
        // ">=" and "<=" compare the later numbers one by one.
        {"9.1.0.0", "9.0.1.9", ">=", FALSE},
        {"9.0.1.9", "9.0.1.9", ">=", TRUE},
        {"10.0.0.0", "9.0.1.9", ">=", TRUE},
        {"3.0.5.0", "3.1", ">=", FALSE},   // no Storage Units field: read as metric
        {"3.1", "3.1", ">=", TRUE},
        {"1.91", "1.92", ">=", FALSE},     // no Today's Interval field
        {"2016.0.2.0", "1.92", ">=", TRUE},
        {"9.0.1.9", "9.1.0.0", "<=", FALSE},   // 1 <= 0 fails on the third number
        {"9.1.0.0", "9.0.1.9", "<=", FALSE},
        {"8.5.5.5", "9.0.0.0", "<=", TRUE},
        {"8.9", "9.0", "<", TRUE},
        {"9.9", "9.0", "<", FALSE},
        {"6.0.0.0", "6.0.0.0", "=", TRUE},
        {"6.0.0.0", "6.0.0.1", "=", FALSE},
        {"6.0.0.0", "6.0.0.0", "!=", FALSE},
        {"", "1.0", "<", FALSE},
        {"1.0", "", ">", FALSE},
        {"1.0", "1.0", "", FALSE},
    };
    CImportExport engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.op + " " + c.literal);
        // Each case overwrites m_strVersion, so one engine serves every case.
        engine.m_strVersion = c.file;
        EXPECT_EQ(engine.CompareVersion(c.literal, c.op), c.result);
    }
}

} // namespace
