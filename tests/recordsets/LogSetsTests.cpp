// Logs, configurations, tracks, layers and layer display items: the records of older files (the
// layer reader's gates out of file order, the mask rules with the horizontal-log lookup, the
// scale interval from the settings, the type-26 colour), record orders, key filters, the copy
// helpers, and a configured log carried through both databases.
#include "recordsets/LogSets.h"
#include "recordsets/TrackSets.h"

#include "platform/ui/WinApp.h"
#include "tests/recordsets/TableClassTestKit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using rs_test::DateField;
using rs_test::HandMadeRecord;
using rs_test::LoadRecord;
using rs_test::StoreRecord;
using rs_test::TextField;

TEST(LogSets, ProjectRecordsOfOlderFiles)
{
    CProjectSet log(nullptr);
    log.m_ID = "L1";
    log.m_START_DATE = TIMESTAMP_STRUCT{1850, 1, 1, 0, 0, 0, 0};
    const std::string record = StoreRecord(log);
    // ID ... OUTPUT_LITH_TP_ID (14 texts), then the three dates, then SURVEY_SYS and TP_NAME.
    EXPECT_EQ(record.substr(record.size() - 2 - 48, 16), DateField(log.m_CREATION_DATE));

    struct Case {
        const char* version;
        size_t trailing;   // fields of the full record left unread
    };
    for (const Case& c : {Case{"3.1", 2}, Case{"3.2", 1}, Case{"12.0.0.0", 0}}) {
        SCOPED_TRACE(c.version);
        CProjectSet read(nullptr);
        read.m_SURVEY_SYS = read.m_TP_NAME = "stale";
        read.m_strFileVersion = c.version;
        EXPECT_EQ(LoadRecord(read, record), c.trailing);
        EXPECT_TRUE(read.m_TP_NAME.IsEmpty());
        EXPECT_EQ(read.m_START_DATE.month, 0);                       // 1850: NULL
        EXPECT_EQ(read.m_CREATION_DATE.year, log.m_CREATION_DATE.year);   // today: kept
    }
}

TEST(LogSets, TrackAndDisplayRecordsOfOlderFiles)
{
    struct Case {
        const char* version;
        size_t fields;
        const char* borders;
    };
    for (const Case& c : {Case{"3.2", 20, "YYY"}, Case{"3.3", 22, "ffY"}, Case{"10.0.0.11", 23, "fff"}}) {
        SCOPED_TRACE(c.version);
        CLogTrackSet track(nullptr);
        track.m_strFileVersion = c.version;
        track.m_LEFT_BORDER = track.m_SHOW_HEADER_BORDER = "stale";
        EXPECT_EQ(LoadRecord(track, HandMadeRecord(track, c.fields)), 0u);
        const CString borders = track.m_LEFT_BORDER.Left(1) + track.m_RIGHT_BORDER.Left(1)
                                + track.m_SHOW_HEADER_BORDER.Left(1);
        EXPECT_STREQ(borders, c.borders);
    }

    CLayerDisplaySet display(nullptr);
    display.m_strFileVersion = "9.0.0.5";
    EXPECT_EQ(LoadRecord(display, TextField("next")), TextField("next").size());
    EXPECT_TRUE(display.IsRecordEmpty());
    display.m_TXT1 = "t";
    display.m_NUM1.m_strText = "1";
    const std::string record = StoreRecord(display);
    EXPECT_NE(record.find(TextField("1") + TextField("") + TextField("") + TextField("") + TextField("")
                          + TextField("t")),
              std::string::npos);
}

TEST(LogSets, KeyFilters)
{
    CLogConfigSet config(nullptr);
    config.m_PRJ_ID = "L1";
    config.BuildKeyFilter();
    EXPECT_TRUE(config.m_strKeyFilter.IsEmpty());
    config.m_ID = "2";
    config.BuildKeyFilter();
    EXPECT_STREQ(config.m_strKeyFilter, "PRJ_ID = 'L1' AND ID = '2'");

    CLayerDisplaySet display(nullptr);
    display.m_PRJ_ID = "L'1";
    display.m_LOG_CONFIG_ID = "1";
    display.m_TRACK_ID = "T";
    display.m_ID = "4";
    display.m_OBJ_TYPE.m_strText = "3";
    display.BuildKeyFilter();
    EXPECT_STREQ(display.m_strKeyFilter,
                 "PRJ_ID = 'L''1' AND LOG_CONFIG_ID = '1' AND TRACK_ID = 'T' AND ID = '4' AND OBJ_TYPE = '3'");

    CProjectSet log(nullptr);
    log.m_ID = "L1";
    log.BuildKeyFilter();
    EXPECT_STREQ(log.m_strKeyFilter, "ID = 'L1'");

    CLogLayerSet layer(nullptr);
    EXPECT_EQ(layer.GetImportMethod(), 2);
    layer.m_nImportMethod = 1;
    EXPECT_EQ(layer.GetImportMethod(), 1);
    layer.ClearFields();
    EXPECT_STREQ(layer.m_BITMASK.m_strText, "5");
    CLogTrackSet track(nullptr);
    track.m_ID = "x";
    track.ClearFields();
    EXPECT_TRUE(track.m_ID.IsEmpty());
    EXPECT_STREQ(track.m_RIGHT_BORDER, "Y");
}

class LogSetsDatabase : public xfer_test::DatabaseTest {};

// The layer reader against hand-made records of several versions, with the log looked up in the
// database (horizontal or not, or missing) and the settings' database name.
TEST_P(LogSetsDatabase, LayerReaderRules)
{
    CProjectSet logs(&Db());
    CreateTable(Db(), logs);
    Execute({"INSERT INTO ZQ_PROJECT (ID, OBJ_TYPE) VALUES ('L1', 'HORZ')",
             "INSERT INTO ZQ_PROJECT (ID, OBJ_TYPE) VALUES ('L2', 'vert')"});

    struct Case {
        const char* version;
        size_t fields;
        const char* log;
        const char* type;
        const char* maskInFile;
        const char* mask;
    };
    const Case cases[] = {
        // Below 5.0 the file has no mask (46 fields); up to 8.0.0.0 it is replaced; later kept.
        {"4.0", 46, "L1", "1", "", "5"},  {"4.0", 46, "L2", "7", "", "5"},   {"4.0", 46, "L1", "7", "", "6"},
        {"4.0", 46, "L9", "1", "", "4"},  {"7.0", 50, "L1", "12", "9", "2"}, {"7.0", 50, "L1", "11", "9", "1"},
        {"7.0", 50, "L2", "12", "9", "1"}, {"9.0", 54, "L1", "12", "9", "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.log + " type " + c.type);
        CLogLayerSet layer(&Db());
        layer.m_strFileVersion = c.version;
        const std::string record = HandMadeRecord(layer, c.fields,
                                {{"PRJ_ID", TextField(c.log)}, {"OBJ_TYPE", TextField(c.type)},
                                 {"BITMASK", TextField(c.maskInFile)}});
        EXPECT_EQ(LoadRecord(layer, record), 0u);
        EXPECT_STREQ(layer.m_BITMASK.m_strText, c.mask);
    }

    // Below 11: type 26 gets colour 11; from 11 on the colour is kept. Gates out of file order:
    // a 10.0.0.4 file carries GENERIC_SYMBOL_ID but not VISUAL_GROUP_ID.
    for (const char* version : {"10.0.0.4", "11.0.0.0"}) {
        CLogLayerSet layer(&Db());
        layer.m_strFileVersion = version;
        const bool eleven = CString(version) == "11.0.0.0";
        // In the file MDT_RUN_NO (binding 56) comes before MULTI_ID (55).
        const std::string record = HandMadeRecord(layer, 54, {{"PRJ_ID", TextField("L1")}, {"OBJ_TYPE", TextField("26")},
                                            {"FG_COLOR", TextField("255")}})
                 + TextField("56") + TextField("55") + (eleven ? TextField("57") : "") + TextField("58")
                 + (eleven ? TextField("59") : "");
        EXPECT_EQ(LoadRecord(layer, record), 0u);
        EXPECT_STREQ(layer.m_FG_COLOR.m_strText, eleven ? "255" : "11");
        EXPECT_STREQ(layer.m_MDT_RUN_NO.m_strText, "56");
        EXPECT_STREQ(layer.m_MULTI_ID, "55");
        EXPECT_STREQ(layer.m_VISUAL_GROUP_ID, eleven ? "57" : "");
        EXPECT_STREQ(layer.m_GENERIC_SYMBOL_ID, "58");
        EXPECT_STREQ(layer.m_DISPLAY_SCALE_LINE, eleven ? "59" : "Y");
    }
}

// Below 3.3 the scale interval follows the settings' database name.
TEST_P(LogSetsDatabase, ScaleIntervalOfOldFilesFollowsTheDatabaseName)
{
    const std::string ini = xfer_test::ScratchFolder() + "/" + xfer_test::UniqueName("layer") + ".ini";
    CProjectSet logs(&Db());
    CreateTable(Db(), logs);   // the mask of an old record looks up the log
    CWinApp app("layer test");
    app.m_pszProfileName = ini.c_str();
    std::remove(ini.c_str());
    struct Case {
        const char* name;
        const char* interval;
    };
    for (const Case& c : {Case{"Geo_Imperial", "200"}, Case{"GeoMetric", "50"}, Case{nullptr, "50"}}) {
        if (c.name)
            app.WriteProfileString("General", "Database Name", c.name);
        else
            std::remove(ini.c_str());
        CLogLayerSet layer(&Db());
        layer.m_strFileVersion = "3.1";
        EXPECT_EQ(LoadRecord(layer, HandMadeRecord(layer, 41)), 0u);
        EXPECT_STREQ(layer.m_SCALE_INTERVAL.m_strText, c.interval);
        EXPECT_STREQ(layer.m_BACKUP_SCALE, "N");
        EXPECT_STREQ(layer.m_SCALE_START.m_strText, "0");
        EXPECT_STREQ(layer.m_SCALE_CHANGES, "Y");
        EXPECT_STREQ(layer.m_DISPLAY_SCALE_LINE, "Y");
    }
    std::remove(ini.c_str());
}

// A configured log goes out and comes back; the copy helpers copy values and NULL states.
TEST_P(LogSetsDatabase, ConfiguredLogRoundTripAndCopies)
{
    std::vector<std::unique_ptr<CExtRecordset>> sets;
    sets.emplace_back(new CProjectSet(&Db()));
    sets.emplace_back(new CLogConfigSet(&Db()));
    sets.emplace_back(new CLogTrackSet(&Db()));
    sets.emplace_back(new CLogLayerSet(&Db()));
    sets.emplace_back(new CLayerDisplaySet(&Db()));
    std::vector<CString> rows;
    rs_test::ScratchFile stream;
    {
        CFile file(stream.Path(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        for (auto& set : sets) {
            CreateTable(Db(), *set);
            rows.push_back(rs_test::InsertDistinctRow(Db(), *set));
            set->m_strFilter = set->GetDefaultSQL() == "ZQ_PROJECT" ? "ID = 'f1'" : "PRJ_ID = 'f1'";
            ASSERT_TRUE(set->ExportTable(&ar, TRUE, nullptr));
        }
        ar.Close();
    }
    for (auto& set : sets)
        Execute({"DELETE FROM " + set->GetDefaultSQL()});
    // The file's log is f1: the statements that clear a log's rows keep to it.
    ASSERT_TRUE(rs_test::ImportSections(stream.Path(), Db(), ServerKind(), "2016.0.2.0", "f1", nullptr,
                                        [](CExtRecordset& set) { set.m_strLogID = "f1"; }));
    for (size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(sets[i]->GetDefaultSQL().GetString());
        EXPECT_EQ(CountRows(sets[i]->GetDefaultSQL(), rows[i]), 1);
    }

    CLogLayerSet source(&Db()), target(&Db());
    source.m_strFilter = "PRJ_ID = 'f1'";
    target.m_strFilter = "1 = 2";
    ASSERT_TRUE(target.Open());
    ASSERT_TRUE(target.CopyFrom(&source));
    target.m_ID = "copy";
    ASSERT_TRUE(target.Update());
    target.Close();
    EXPECT_EQ(CountRows("ZQ_LOG_LAYER", "ID = 'copy' AND CORE_ANALYSIS_GROUP_ID = 'f60' AND BITMASK = 47.5"), 1);

    CLogConfigSet empty(&Db()), config(&Db());
    empty.m_strFilter = "1 = 2";
    config.m_strFilter = "1 = 2";
    ASSERT_TRUE(config.Open());
    EXPECT_TRUE(config.CopyFrom(&empty));
    EXPECT_FALSE(config.SafeUpdate());   // no new record was started for an empty source
    config.Close();

    CProjectSet log(&Db()), copy(&Db());
    log.m_strFilter = "ID = 'f1'";
    ASSERT_TRUE(log.Open());
    copy.m_CLIENT = "stale";
    EXPECT_TRUE(log.CopyTo(&copy));
    EXPECT_STREQ(copy.m_ID, "f1");
    EXPECT_STREQ(copy.m_CLIENT, "f8");
}

INSTANTIATE_TEST_SUITE_P(Databases, LogSetsDatabase, ::testing::ValuesIn(xfer_test::DatabaseKindCases()),
                         xfer_test::DatabaseCaseName);

} // namespace
