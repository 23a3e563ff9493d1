// The catalogue against the list of the 139 table classes with their tables and bound-column
// counts: every registered class is on the list with its table and its number of columns, binds
// exactly that many columns, and registers as defining its table or as a query as it should; one
// class defines each table. Classes not registered yet are named and skipped until the catalogue
// holds 139 classes; from then on every class of the list must be there.
#include "recordsets/Catalog.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Checks the recordset catalogue against the expected list in kClasses. The list is first indexed
// by class name. Then each class from CRecordsetCatalog::GetClasses is looked up in that index.
// Its table text and table-defining flag are compared with the list, and a fresh instance's column
// descriptors and m_nFields are compared with the listed count. Defining classes are also
// collected per upper-cased table name, so that two owners of one table are caught. The names seen
// in the catalogue are then compared with the whole list to decide between hard failures and a
// printed skip list.
struct ClassEntry {
    const char* className;
    const char* table;
    unsigned columns;
};

// Each table string is compared verbatim with m_strTableName, so a join class keeps its
// comma-separated text as written. Several classes name the same table, for example ZQ_FORMATION
// for both CFormationSet and CFormationMaxIDSet. Only one class per table may be outside
// kQueryClasses.
const ClassEntry kClasses[] = {
        {"CAbandonmentPlugSet", "ZQ_WELL_ABANDONMENT_PLUG", 14},
        {"CAccCtlGranteeSet", "ZQ_ACCESS_CONTROL_LIST", 1},
        {"CAccCtlWellSet", "ZQ_ACCESS_CONTROL_LIST, ZQ_WELL", 4},
        {"CAccessCtlListSet", "ZQ_ACCESS_CONTROL_LIST", 3},
        {"CAnnotationGroupSet", "ZQ_RTF_ANNOTATION", 1},
        {"CAnnotationMaxIDSet", "ZQ_ANNOTATION", 1},
        {"CAnnotationSet", "ZQ_ANNOTATION", 31},
        {"CBitRecordSet", "ZQ_BIT_RECORD", 87},
        {"CBusinessAssociateSet", "ZQ_BUSINESS_ASSOCIATE", 9},
        {"CCasingStringSet", "ZQ_WELL_CASING_STRING", 20},
        {"CChoiceListSet", "ZQ_CHOICE_LIST", 5},
        {"CColorTypeSet", "ZQ_COLOR_TYPE", 5},
        {"CCommentSet", "ZQ_COMMENT", 4},
        {"CCoreAnalysisGroupSet", "ZQ_CORE_ANALYSIS_GROUP", 6},
        {"CCoreAnalysisSectionsSet", "ZQ_CORE_ANALYSIS_SECTIONS", 15},
        {"CCoreAnalysisSet", "ZQ_CORE_ANALYSIS", 13},
        {"CCoreBoxSet", "ZQ_CORE_BOX_DATA", 6},
        {"CCoreHeaderSet", "ZQ_CORE_HEADER", 15},
        {"CCorePermeabilitySet", "ZQ_CORE_PERMEABILITY", 10},
        {"CCorePlugDataSet", "ZQ_CORE_PLUG_DATA", 29},
        {"CCorePlugGroupSet", "ZQ_CORE_PLUG_DATA_GROUP", 3},
        {"CCoreRowSet", "ZQ_CORE_ROW_DATA", 8},
        {"CCoreTestSet", "ZQ_CORE_TEST", 8},
        {"CCurveAnalysisScaleSet", "ZQ_CURVE_ANALYSIS_SCALE", 7},
        {"CCurveAnalysisSet", "ZQ_CURVE_ANALYSIS", 13},
        {"CDLSNTSSet", "node_dls_nts", 20},
        {"CDeanStarkDataSet", "ZQ_DEAN_STARK", 5},
        {"CDetAccessorySet", "ZQ_DET_ACCESSARY", 6},
        {"CDetLithScaleSet", "ZQ_DET_LITHOLOGY_SCALE", 7},
        {"CDetLithologyGroupSet", "ZQ_DET_LITHOLOGY_GROUP", 2},
        {"CDetLithologySet", "ZQ_DET_LITHOLOGY", 14},
        {"CDigitalCurveDataSet", "ZQ_DIGITAL_CURVE_DATA", 6},
        {"CDigitalCurveDigitSet", "ZQ_DIGITAL_CURVE_DIGIT", 4},
        {"CDigitalCurveScaleSet", "ZQ_DIGITAL_CURVE_SCALE", 10},
        {"CDigitalCurveSet", "ZQ_DIGITAL_CURVE", 7},
        {"CDipMeterGroupSet", "ZQ_DIP_METER_GROUP", 2},
        {"CDipMeterSet", "ZQ_DIP_METER", 9},
        {"CDirSurveyPointSet", "ZQ_DIRECTIONAL_SURVEY_POINT", 17},
        {"CDirSurveySet", "ZQ_DIRECTIONAL_SURVEY", 41},
        {"CDistinctLithDescTpSet", "ZQ_LITH_DESC_TEMPLATE", 1},
        {"CDrillingScheduleSet", "ZQ_DRILLING_SCHEDULE", 4},
        {"CFavoritesSet", "ZQ_FAVORITES", 3},
        {"CFillTypesSet", "ZQ_FACIES_FILL_TYPES", 19},
        {"CFormationMaxIDSet", "ZQ_FORMATION", 1},
        {"CFormationSet", "ZQ_FORMATION", 31},
        {"CGasSummarySet", "ZQ_GAS_SUMMARY", 21},
        {"CGenericGroupSet", "ZQ_GENERIC_CATEGORY_GROUP", 3},
        {"CGenericSet", "ZQ_GENERIC_CATEGORY", 15},
        {"CGeoPermeabilitySet", "ZQ_GEO_PERMEABILITY", 5},
        {"CGeologyDescTextSet", "ZQ_GEOLOGY_DESC_TEXT", 12},
        {"CGeologyDictSet", "ZQ_GEOLOGY_DICTIONARY", 4},
        {"CGraphicsSet", "ZQ_GRAPHICS", 11},
        {"CLayerDisplaySet", "ZQ_LAYER_DISPLAY", 16},
        {"CLayerTypeSet", "ZQ_LAYER_TYPE", 2},
        {"CLinksSet", "ZQ_LINKS", 7},
        {"CLithCarbonateTextureSet", "ZQ_LITH_CARB_TEXTURE", 14},
        {"CLithCatSubInterval1Set", "ZQ_LITH_CATEGORY_SUBINTERVAL_1", 13},
        {"CLithCatSubInterval2Set", "ZQ_LITH_CATEGORY_SUBINTERVAL_2", 18},
        {"CLithCatTypeSet", "ZQ_LITH_CATEGORY_TYPE", 15},
        {"CLithDescSummarySet", "ZQ_LITH_DESC_SUMMARY", 5},
        {"CLithDescTpSet", "ZQ_LITH_DESC_TEMPLATE", 4},
        {"CLithGrainSizeSet", "ZQ_LITH_GRAIN_SIZE", 15},
        {"CLithInterbedSet", "ZQ_LITH_INTERBEDS", 14},
        {"CLithIntervalSet", "ZQ_LITH_INTERVAL", 10},
        {"CLithLogSet", "ZQ_LITH_LOG", 6},
        {"CLithOilShowSet", "ZQ_LITH_OIL_SHOW", 48},
        {"CLithRockClassSet", "ZQ_LITH_CLASSIFICATION", 13},
        {"CLithRockColorSet", "ZQ_LITH_ROCK_COLOR", 21},
        {"CLithRockTypeSet", "ZQ_LITH_MAJOR_ROCK_TYPE", 20},
        {"CLogConfigSet", "ZQ_LOG_CONFIGURATION", 27},
        {"CLogIntervalSet", "ZQ_LITH_INTERVAL", 2},
        {"CLogLayerSet", "ZQ_LOG_LAYER", 60},
        {"CLogTrackSet", "ZQ_LOG_TRACK", 23},
        {"CMDTSet", "ZQ_MDT", 15},
        {"CMasterDirSurveyGroupSet", "ZQ_MASTER_DIR_SURVEY_GROUP", 5},
        {"CMaxTopDepthGeologyDescTextSet", "ZQ_GEOLOGY_DESC_TEXT", 1},
        {"CMaxTopDepthMajorRockSet", "ZQ_LITH_MAJOR_ROCK_TYPE", 1},
        {"CMaxTopDepthSampleDescSet", "ZQ_SAMPLE_DESCRIPTION", 1},
        {"CMdtRunSet", "ZQ_MDT_RUN", 9},
        {"CMetesBoundsSet", "node_m_b", 12},
        {"CMorningReportSet", "ZQ_MORNING_REPORT", 13},
        {"CMudResistivitiesSet", "mud_resistivities", 9},
        {"CMudSamplesSet", "mud_samples", 13},
        {"CMudTypeSet", "ZQ_MUD_TYPE", 4},
        {"CMultiArrayGroupSet", "ZQ_MULTICURVE_ARRAY_GROUP", 10},
        {"CMultiArraySet", "ZQ_MULTICURVE_ARRAY", 4},
        {"CNBRSymbolSet", "ZQ_NBR_SYMBOL", 10},
        {"CNodeSet", "nodes", 11},
        {"COilStainSet", "ZQ_OIL_STAINS", 6},
        {"CPctUsedGeologyDescTextSet", "ZQ_GEOLOGY_DESC_TEXT", 1},
        {"CPercentFillSet", "ZQ_PERCENT_FILL", 10},
        {"CPercentSet", "ZQ_PERCENT_LAYER", 5},
        {"CPrjCurveSetSet", "ZQ_PRJ_CURVE_SET", 9},
        {"CProjectSet", "ZQ_PROJECT", 19},
        {"CRTFAnnotationMaxIDSet", "ZQ_RTF_ANNOTATION", 1},
        {"CRTFAnnotationSet", "ZQ_RTF_ANNOTATION", 34},
        {"CRangeDataSet", "ZQ_RANGE_DATA", 5},
        {"CRichFontSet", "ZQ_RCH_FONTS", 28},
        {"CRockPropertySet", "ZQ_ROCK_PROPERTY", 2},
        {"CSampleDataSet", "ZQ_SAMPLE_CATEGORY_DATA", 10},
        {"CSampleDescSet", "ZQ_SAMPLE_DESCRIPTION", 97},
        {"CSampleDescWithFormations", "ZQ_SAMPLE_DESC_FORMATION", 13},
        {"CSegmentSet", "ZQ_SEGMENTS", 10},
        {"CSequenceSet", "ZQ_SEQUENCE", 6},
        {"CSideWallCoreRunSet", "ZQ_SIDEWALL_CORE_RUN", 12},
        {"CSideWallCoreSet", "ZQ_SIDEWALL_CORE", 14},
        {"CSlideRotateSet", "ZQ_SLIDE_ROTATE", 4},
        {"CSteerCurveSet", "ZQ_STEER_CURVES", 13},
        {"CSteerRefSet", "ZQ_STEER_REF", 8},
        {"CSteerZoneSet", "ZQ_STEER_ZONES", 8},
        {"CSurveyCoordsSet", "ZQ_SURVEY_COORDS", 24},
        {"CSymbolRefSet", "ZQ_SYMBOL_REFERENCE", 4},
        {"CSymbolSet", "ZQ_SYMBOL", 16},
        {"CSystemOptionSet", "ZQ_SYSTEM_OPTION", 4},
        {"CSystemSetupSet", "ZQ_SYSTEM_SETUP", 6},
        {"CVisualRangeGroupSet", "ZQ_VISUAL_RANGE_GROUP", 2},
        {"CVisualRangeSet", "ZQ_VISUAL_RANGE", 6},
        {"CWell2Set", "ZQ_WELL_2", 1},
        {"CWell3Set", "ZQ_WELL_3", 1},
        {"CWellChoiceSet", "ZQ_WELL_CHOICE_LIST", 5},
        {"CWellCoreSet", "ZQ_WELL_CORE", 18},
        {"CWellLogCrvDigitsSet", "well_log_crv_digits", 8},
        {"CWellLogCrvScaleSet", "well_log_crv_scale", 15},
        {"CWellLogCurveIntSet", "well_log_curve_int", 11},
        {"CWellLogCurvesSet", "well_log_curves", 8},
        {"CWellLogDigitCrvSet", "well_log_digit_crv", 15},
        {"CWellLogJobsSet", "well_log_jobs", 9},
        {"CWellLogToolsSet", "well_log_tools", 4},
        {"CWellLogTripsSet", "well_log_trips", 14},
        {"CWellSectionSet", "ZQ_WELL_SECTION", 9},
        {"CWellSet", "ZQ_WELL", 78},
        {"CWellSymbolRefSet", "ZQ_WELL_SYMBOL_REFERENCE", 5},
        {"CWellSymbolSet", "ZQ_WELL_SYMBOL", 16},
        {"CWellSymbolStagingSet", "ZQ_WELL_SYMBOL_STAGING", 17},
        {"CWellTestPeriodSet", "ZQ_WELL_TEST_PERIOD", 14},
        {"CWellTestSet", "ZQ_WELL_FORMATION_TEST", 29},
        {"CWirelineLoggingSet", "ZQ_WELL_LOG_JOB", 24},
        {"CWirelineTripSet", "ZQ_WELL_LOG_TRIP", 26},
        {"CWorkScheduleSet", "ZQ_WORK_SCHEDULE", 9},
};

// Classes that bind an expression or name a join: they define no table of their own.
const std::set<std::string> kQueryClasses = {
    "CAccCtlGranteeSet", "CAccCtlWellSet", "CAnnotationGroupSet", "CAnnotationMaxIDSet",
    "CDistinctLithDescTpSet", "CFormationMaxIDSet", "CLogIntervalSet", "CMaxTopDepthGeologyDescTextSet",
    "CMaxTopDepthMajorRockSet", "CMaxTopDepthSampleDescSet", "CPctUsedGeologyDescTextSet",
    "CRTFAnnotationMaxIDSet",
};

TEST(CatalogTest, RegisteredClassesMatchTheClassList)
{
    // The map points into the static kClasses array, so the pointers stay valid for the whole
    // test. A repeated class name would collapse to one key and leave fewer than 139 entries.
    std::map<std::string, const ClassEntry*> list;
    for (const ClassEntry& entry : kClasses)
        list[entry.className] = &entry;
    // This is an ASSERT, so a duplicate name or a wrong entry count stops the test before any
    // catalogue class is checked.
    ASSERT_EQ(list.size(), 139u);

    std::set<std::string> registered;
    std::map<std::string, std::string> tableOwners;   // upper-cased table -> defining class
    for (const CRecordsetClass* cls : CRecordsetCatalog::GetClasses()) {
        // Every failure raised inside this iteration carries the class name, so a mismatch points
        // at its class without naming it in each message.
        SCOPED_TRACE(cls->m_lpszClassName);
        // The name is recorded before the list lookup. A class missing from the list therefore
        // still counts toward registered.size() in the threshold at the end.
        registered.insert(cls->m_lpszClassName);
        auto it = list.find(cls->m_lpszClassName);
        // An unlisted class is one failure, and its remaining checks are skipped because there is
        // no expected entry to compare against.
        if (it == list.end()) {
            ADD_FAILURE() << "registered class not on the list";
            continue;
        }
        const ClassEntry& entry = *it->second;
        EXPECT_EQ(cls->m_strTableName, entry.table);
        // m_bDefinesTable is compared with exactly FALSE or TRUE: FALSE for the twelve names in
        // kQueryClasses, TRUE for every other listed class.
        EXPECT_EQ(cls->m_bDefinesTable, kQueryClasses.count(entry.className) ? FALSE : TRUE);
        // The instance is created with no database, and the unique_ptr deletes it at the end of
        // the iteration. Only its column layout and connect string are read.
        std::unique_ptr<CExtRecordset> set(cls->Create(nullptr));
        std::vector<CColumnDescriptor> columns;
        // Both the descriptor count and m_nFields must equal the listed count; CWellSet, for
        // example, must report 78 from each.
        set->GetColumnDescriptors(columns);
        EXPECT_EQ(columns.size(), entry.columns);
        EXPECT_EQ(set->m_nFields, entry.columns);
        // Every class, query classes included, must return this same connect string.
        EXPECT_EQ(set->GetDefaultConnect(), "ODBC;DSN=ZQGEOLOGY;");
        // Only defining classes take part in the ownership map. Query classes may share a defining
        // class's table, as CAnnotationMaxIDSet does with CAnnotationSet.
        if (cls->m_bDefinesTable) {
            CString key = cls->m_strTableName;
            // The key is upper-cased, so two defining classes whose table names differ only in
            // case still collide.
            key.MakeUpper();
            // emplace leaves an existing entry in place and returns it. On a collision,
            // owner->second is the first class that claimed the table.
            auto [owner, fresh] = tableOwners.emplace(key.str(), entry.className);
            EXPECT_TRUE(fresh) << "the table is defined by " << owner->second << " too";
            // FindTable must map the table name back to this very class object, not merely to a
            // class with the same name.
            EXPECT_EQ(CRecordsetCatalog::FindTable(cls->m_strTableName), cls);
        }
        // FindClass is checked for every registered class, including those that define no table.
        EXPECT_EQ(CRecordsetCatalog::FindClass(cls->m_lpszClassName), cls);
    }

    std::vector<std::string> missing;
    // Map iteration is ordered by name, so the missing list comes out alphabetically.
    for (const auto& [name, entry] : list) {
        if (!registered.count(name))
            missing.push_back(name);
    }
    // The full checks apply once at least 139 names are registered; before that, missing classes
    // are only printed.
    if (registered.size() >= list.size()) {
        // gtest evaluates the streamed message only when the check fails, so front() is called
        // only when missing is not empty.
        EXPECT_TRUE(missing.empty()) << "not registered: " << missing.front();
        // 127 is the 139 listed classes minus the 12 query classes, with one table owned by each
        // remaining class.
        EXPECT_EQ(tableOwners.size(), 127u);
    } else if (!missing.empty()) {
        // These names are written to standard output rather than reported as failures, so the test
        // passes while the catalogue is still partial.
        std::cout << "Not registered yet, skipped:";
        for (const std::string& name : missing)
            std::cout << " " << name;
        std::cout << std::endl;
    }
}

} // namespace
