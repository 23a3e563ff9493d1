// The table classes of logs, tracks, display types, links, lithology, rock types, grain size, oil
// shows, categories, NBR symbols, samples, geology texts, detailed lithology, generic fills,
// percent layers and ranges: what each binds, column kind by column kind, and that each opens and
// exchanges a full row on a database whose tables are made from the classes' own descriptors.
#include "recordsets/Catalog.h"
#include "recordsets/DisplaySets.h"
#include "recordsets/LogSets.h"
#include "recordsets/TrackSets.h"

#include "tests/recordsets/TableClassTestKit.h"
#include "tests/support/TestDatabase.h"

#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Kinds as the table descriptions write them: t (text 255), t1000, t40000, x (decimal text: a
// number bound as its text, so it is described as text 255), dN (decimal with N decimals), D
// (date), B (long binary).
const rs_test::ClassCase kClasses[] = {
    {"CProjectSet", "ZQ_PROJECT", true, "t:16 D:3"},
    {"CLogConfigSet", "ZQ_LOG_CONFIGURATION", true, "t:9 d0:8 d2:6 d5:4"},
    {"CLogTrackSet", "ZQ_LOG_TRACK", true, "t:15 d0:5 d2:3"},
    {"CLogLayerSet", "ZQ_LOG_LAYER", true, "t:40 d0:12 d2:2 d3:2 d5:4"},
    {"CLayerDisplaySet", "ZQ_LAYER_DISPLAY", true, "t:10 x:1 d5:5"},
    {"CColorTypeSet", "ZQ_COLOR_TYPE", true, "t:1 d0:4"},
    {"CLayerTypeSet", "ZQ_LAYER_TYPE", true, "t:1 d0:1"},
    {"CRichFontSet", "ZQ_RCH_FONTS", true, "t:7 d0:21"},
    {"CGraphicsSet", "ZQ_GRAPHICS", true, "t:3 d0:3 d2:3 d4:1 B:1"},
    {"CLinksSet", "ZQ_LINKS", true, "t:5 d2:2"},
    {"CLithLogSet", "ZQ_LITH_LOG", true, "t:3 d2:2 D:1"},
    {"CLithIntervalSet", "ZQ_LITH_INTERVAL", true, "t:8 d2:2"},
    {"CLithInterbedSet", "ZQ_LITH_INTERBEDS", true, "t:10 d2:4"},
    {"CLogIntervalSet", "ZQ_LITH_INTERVAL", false, "d2:2"},
    {"CLithRockTypeSet", "ZQ_LITH_MAJOR_ROCK_TYPE", true, "t:12 t40000:1 d0:2 d2:5"},
    {"CLithRockColorSet", "ZQ_LITH_ROCK_COLOR", true, "t:16 x:1 d2:4"},
    {"CMaxTopDepthMajorRockSet", "ZQ_LITH_MAJOR_ROCK_TYPE", false, "d2:1"},
    {"CLithGrainSizeSet", "ZQ_LITH_GRAIN_SIZE", true, "t:11 d2:4"},
    {"CLithRockClassSet", "ZQ_LITH_CLASSIFICATION", true, "t:9 d2:4"},
    {"CLithCarbonateTextureSet", "ZQ_LITH_CARB_TEXTURE", true, "t:10 d2:4"},
    {"CLithOilShowSet", "ZQ_LITH_OIL_SHOW", true, "t:40 d0:4 d2:4"},
    {"CLithCatSubInterval1Set", "ZQ_LITH_CATEGORY_SUBINTERVAL_1", true, "t:7 d0:2 d2:4"},
    {"CLithCatSubInterval2Set", "ZQ_LITH_CATEGORY_SUBINTERVAL_2", true, "t:9 t1000:2 d0:3 d2:4"},
    {"CLithCatTypeSet", "ZQ_LITH_CATEGORY_TYPE", true, "t:8 t1000:3 d0:2 d2:2"},
    {"CNBRSymbolSet", "ZQ_NBR_SYMBOL", true, "t:6 d0:1 d2:2 d5:1"},
    {"COilStainSet", "ZQ_OIL_STAINS", true, "t:2 d0:2 d2:2"},
    {"CSampleDescSet", "ZQ_SAMPLE_DESCRIPTION", true, "t:77 t40000:1 d0:17 d2:2"},
    {"CSampleDataSet", "ZQ_SAMPLE_CATEGORY_DATA", true, "t:6 d0:2 d2:2"},
    {"CMaxTopDepthSampleDescSet", "ZQ_SAMPLE_DESCRIPTION", false, "d2:1"},
    {"CSampleDescWithFormations", "ZQ_SAMPLE_DESC_FORMATION", true, "t:6 t40000:1 d0:1 d2:5"},
    {"CGeologyDescTextSet", "ZQ_GEOLOGY_DESC_TEXT", true, "t:7 t40000:2 d0:1 d2:2"},
    {"CLithDescSummarySet", "ZQ_LITH_DESC_SUMMARY", true, "t:1 t40000:1 d2:2 D:1"},
    {"CLithDescTpSet", "ZQ_LITH_DESC_TEMPLATE", true, "t:2 d0:2"},
    {"CDistinctLithDescTpSet", "ZQ_LITH_DESC_TEMPLATE", false, "t:1"},
    {"CMaxTopDepthGeologyDescTextSet", "ZQ_GEOLOGY_DESC_TEXT", false, "d2:1"},
    {"CPctUsedGeologyDescTextSet", "ZQ_GEOLOGY_DESC_TEXT", false, "d0:1"},
    {"CDetLithologyGroupSet", "ZQ_DET_LITHOLOGY_GROUP", true, "t:2"},
    {"CDetLithologySet", "ZQ_DET_LITHOLOGY", true, "t:5 d0:1 d2:8"},
    {"CDetLithScaleSet", "ZQ_DET_LITHOLOGY_SCALE", true, "t:3 d2:2 d5:2"},
    {"CDetAccessorySet", "ZQ_DET_ACCESSARY", true, "t:4 d2:2"},
    {"CFillTypesSet", "ZQ_FACIES_FILL_TYPES", true, "t:8 x:1 d0:6 d2:4"},
    {"CGenericGroupSet", "ZQ_GENERIC_CATEGORY_GROUP", true, "t:3"},
    {"CGenericSet", "ZQ_GENERIC_CATEGORY", true, "t:12 d2:3"},
    {"CPercentSet", "ZQ_PERCENT_LAYER", true, "t:2 d0:1 d2:2"},
    {"CPercentFillSet", "ZQ_PERCENT_FILL", true, "t:4 d0:6"},
    {"CRangeDataSet", "ZQ_RANGE_DATA", true, "t:2 d2:3"},
    {"CVisualRangeGroupSet", "ZQ_VISUAL_RANGE_GROUP", true, "t:2"},
    {"CVisualRangeSet", "ZQ_VISUAL_RANGE", true, "t:2 d0:1 d2:3"},
    {"CRockPropertySet", "ZQ_ROCK_PROPERTY", true, "t:1 d0:1"},
};

TEST(DeclaredSetsB, RegisteredWithTheirTablesAndColumnKinds)
{
    for (const rs_test::ClassCase& c : kClasses)
        rs_test::CheckDeclaredClass(c);
}

bool IsDateOf(const TIMESTAMP_STRUCT& date, const CTime& time)
{
    return date.year == time.GetYear() && date.month == time.GetMonth() && date.day == time.GetDay();
}

TEST(DeclaredSetsB, ConstructorDefaults)
{
    CLogTrackSet track(nullptr);
    EXPECT_STREQ(track.m_LEFT_BORDER, "Y");
    EXPECT_STREQ(track.m_RIGHT_BORDER, "Y");
    EXPECT_STREQ(track.m_SHOW_HEADER_BORDER, "Y");
    EXPECT_TRUE(track.m_ID.IsEmpty());

    // The log's dates start on today (read on both sides of the construction, for midnight).
    const CTime before = CTime::GetCurrentTime();
    CProjectSet project(nullptr);
    const CTime after = CTime::GetCurrentTime();
    for (const TIMESTAMP_STRUCT* date : {&project.m_CREATION_DATE, &project.m_START_DATE, &project.m_END_DATE}) {
        EXPECT_TRUE(IsDateOf(*date, before) || IsDateOf(*date, after));
        EXPECT_EQ(date->hour + date->minute + date->second, 0);
        EXPECT_EQ(date->fraction, 0u);
    }
    EXPECT_TRUE(project.m_ID.IsEmpty());

    CGraphicsSet graphics(nullptr);
    EXPECT_EQ(graphics.m_GRAPHIC.m_hData, nullptr);
}

class DeclaredSetsBDatabase : public xfer_test::DatabaseTest {
protected:
    CString Name(const CColumnDescriptor& column) { return rs_test::ColumnName(Db(), column); }
    void CreateTable(CExtRecordset& set) { rs_test::CreateTable(Db(), set); }

    // A value for column number i that no other column of the row has; long binaries stay NULL.
    static CString Literal(const CColumnDescriptor& column, int i)
    {
        CString value;
        switch (column.kind) {
        case CColumnDescriptor::kindText: value.Format("'v%d'", i); break;
        case CColumnDescriptor::kindDecimal: value.Format("%d", i); break;
        case CColumnDescriptor::kindDate: value.Format("'2001-02-%02d 03:04:05'", 1 + i % 28); break;
        default: break;
        }
        return value;
    }
};

// Each table class reads a row whose every column holds its own value and writes all its members
// back (every field marked changed): the row is unchanged only when every column travels through
// a member of its own. Each query class then opens over the tables so filled.
TEST_P(DeclaredSetsBDatabase, OpensAndExchangesEveryColumn)
{
    for (const rs_test::ClassCase& c : kClasses) {
        if (!c.definesTable)
            continue;
        std::unique_ptr<CExtRecordset> set = rs_test::Create(c.className, &Db());
        ASSERT_NE(set, nullptr) << c.className;
        CreateTable(*set);
    }

    for (const rs_test::ClassCase& c : kClasses) {
        if (!c.definesTable)
            continue;
        SCOPED_TRACE(c.className);
        std::unique_ptr<CExtRecordset> set = rs_test::Create(c.className, &Db());
        CString names, values, condition;
        int i = 0;
        for (const CColumnDescriptor& column : rs_test::Columns(*set)) {
            ++i;
            const CString literal = Literal(column, i);
            if (literal.IsEmpty())
                continue;
            names += (names.IsEmpty() ? "" : ", ") + Name(column);
            values += (values.IsEmpty() ? "" : ", ") + literal;
            condition += (condition.IsEmpty() ? "" : " AND ") + Name(column) + " = " + literal;
        }
        Execute({"INSERT INTO " + set->GetDefaultSQL() + " (" + names + ") VALUES (" + values + ")"});

        ASSERT_TRUE(set->Open(CRecordset::dynaset));
        ASSERT_FALSE(set->IsEOF());
        set->Edit();
        set->SetFieldDirty(nullptr, TRUE);
        set->Update();
        set->Close();
        EXPECT_EQ(CountRows(c.table, condition), 1);
        EXPECT_EQ(CountRows(c.table), 1);
    }

    for (const rs_test::ClassCase& c : kClasses) {
        if (c.definesTable)
            continue;
        SCOPED_TRACE(c.className);
        std::unique_ptr<CExtRecordset> set = rs_test::Create(c.className, &Db());
        ASSERT_TRUE(set->Open());
        EXPECT_FALSE(set->IsEOF());
    }
}

// A fetch made while m_bFetchLongBinary is FALSE (the row count of an export) leaves the picture
// alone; the other columns are read.
TEST_P(DeclaredSetsBDatabase, PictureNotFetchedWhileCountingRows)
{
    CGraphicsSet set(&Db());
    CreateTable(set);
    Execute({CString("INSERT INTO ZQ_GRAPHICS (UWI, GRAPHIC) VALUES ('W1', ") +
             (IsSQLite() ? "X'0A0B0C'" : "decode('0A0B0C', 'hex')") + ")"});

    set.m_bFetchLongBinary = FALSE;
    ASSERT_TRUE(set.Open());
    EXPECT_STREQ(set.m_UWI, "W1");
    EXPECT_EQ(set.m_GRAPHIC.m_hData, nullptr);

    set.m_bFetchLongBinary = TRUE;
    set.Requery();
    ASSERT_NE(set.m_GRAPHIC.m_hData, nullptr);
    ASSERT_EQ(set.m_GRAPHIC.m_dwDataLength, 3u);
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(set.m_GRAPHIC.m_hData));
    EXPECT_EQ(bytes[0], 0x0A);
    EXPECT_EQ(bytes[2], 0x0C);
    GlobalUnlock(set.m_GRAPHIC.m_hData);
}

INSTANTIATE_TEST_SUITE_P(Databases, DeclaredSetsBDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
