// The table catalogue of the import: the table names an export file may carry and the class that
// reads each, the values a set is handed before it reads its section, and the corrections applied
// after a section for older files and for the server kinds.
#include "transfer/ImportExport.h"

#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"
#include "db/WellPin.h"
#include "recordsets/AnnotationSets.h"
#include "recordsets/Catalog.h"
#include "recordsets/PercentSets.h"
#include "recordsets/SymbolSets.h"
#include "recordsets/WellSets.h"
#include "recordsets/WellSymbolSets.h"

#include "platform/odbc/Database.h"
#include "platform/odbc/SqlText.h"

#include <memory>
#include <vector>

namespace {

struct CatalogEntry {
    const char* table;
    const char* className;
};

// Names are compared without regard to case; the first equal name decides. Two pairs of names
// read into one class (the older annotation and carbonate-texture names), and the rich-font
// class answers to its table's name as well as to the shorter one.
const CatalogEntry kCatalog[] = {
    {"ZQ_CORE_ANALYSIS_GROUP", "CCoreAnalysisGroupSet"},
    {"ZQ_CORE_ANALYSIS", "CCoreAnalysisSet"},
    {"ZQ_CORE_ANALYSIS_SECTIONS", "CCoreAnalysisSectionsSet"},
    {"ZQ_MDT_RUN", "CMdtRunSet"},
    {"ZQ_MDT", "CMDTSet"},
    {"ZQ_MULTICURVE_ARRAY_GROUP", "CMultiArrayGroupSet"},
    {"ZQ_MULTICURVE_ARRAY", "CMultiArraySet"},
    {"ZQ_RCH_FONT", "CRichFontSet"},
    {"ZQ_RCH_FONTS", "CRichFontSet"},
    {"ZQ_LAYER_DISPLAY", "CLayerDisplaySet"},
    {"ZQ_PROJECT", "CProjectSet"},
    {"ZQ_LOG_CONFIGURATION", "CLogConfigSet"},
    {"ZQ_LOG_TRACK", "CLogTrackSet"},
    {"ZQ_LOG_LAYER", "CLogLayerSet"},
    {"ZQ_WELL", "CWellSet"},
    {"ZQ_WELL_SECTION", "CWellSectionSet"},
    {"ZQ_MORNING_REPORT", "CMorningReportSet"},
    {"ZQ_LITH_DESC_SUMMARY", "CLithDescSummarySet"},
    {"ZQ_GAS_SUMMARY", "CGasSummarySet"},
    {"ZQ_ANNOTATION", "CRTFAnnotationSet"},
    {"ZQ_DRILLING_SCHEDULE", "CDrillingScheduleSet"},
    {"ZQ_DIGITAL_CURVE", "CDigitalCurveSet"},
    {"ZQ_DIGITAL_CURVE_SCALE", "CDigitalCurveScaleSet"},
    {"ZQ_DIGITAL_CURVE_DATA", "CDigitalCurveDataSet"},
    {"ZQ_SAMPLE_DESCRIPTION", "CSampleDescSet"},
    {"ZQ_SAMPLE_CATEGORY_DATA", "CSampleDataSet"},
    {"ZQ_GEOLOGY_DESC_TEXT", "CGeologyDescTextSet"},
    {"ZQ_LITH_LOG", "CLithLogSet"},
    {"ZQ_LITH_INTERVAL", "CLithIntervalSet"},
    {"ZQ_LITH_MAJOR_ROCK_TYPE", "CLithRockTypeSet"},
    {"ZQ_LITH_ROCK_COLOR", "CLithRockColorSet"},
    {"ZQ_LITH_GRAIN_SIZE", "CLithGrainSizeSet"},
    {"ZQ_LITH_CLASSIFICATION", "CLithRockClassSet"},
    {"ZQ_LITH_OIL_SHOW", "CLithOilShowSet"},
    {"ZQ_LITH_CATEGORY_SUBINTERVAL_1", "CLithCatSubInterval1Set"},
    {"ZQ_LITH_CATEGORY_SUBINTERVAL_2", "CLithCatSubInterval2Set"},
    {"ZQ_LITH_CATEGORY_TYPE", "CLithCatTypeSet"},
    {"ZQ_WELL_ABANDONMENT_PLUG", "CAbandonmentPlugSet"},
    {"ZQ_BIT_RECORD", "CBitRecordSet"},
    {"ZQ_WELL_CASING_STRING", "CCasingStringSet"},
    {"ZQ_WELL_CORE", "CWellCoreSet"},
    {"ZQ_DIRECTIONAL_SURVEY", "CDirSurveySet"},
    {"ZQ_DIRECTIONAL_SURVEY_POINT", "CDirSurveyPointSet"},
    {"ZQ_MASTER_DIR_SURVEY_GROUP", "CMasterDirSurveyGroupSet"},
    {"ZQ_FORMATION", "CFormationSet"},
    {"ZQ_MUD_TYPE", "CMudTypeSet"},
    {"ZQ_WELL_FORMATION_TEST", "CWellTestSet"},
    {"ZQ_WELL_TEST_PERIOD", "CWellTestPeriodSet"},
    {"ZQ_WELL_LOG_JOB", "CWirelineLoggingSet"},
    {"ZQ_WELL_LOG_TRIP", "CWirelineTripSet"},
    {"ZQ_WORK_SCHEDULE", "CWorkScheduleSet"},
    {"ZQ_GEOLOGY_DICTIONARY", "CGeologyDictSet"},
    {"ZQ_DET_LITHOLOGY_GROUP", "CDetLithologyGroupSet"},
    {"ZQ_DET_LITHOLOGY", "CDetLithologySet"},
    {"ZQ_DET_ACCESSARY", "CDetAccessorySet"},
    {"ZQ_DET_LITHOLOGY_SCALE", "CDetLithScaleSet"},
    {"ZQ_SLIDE_ROTATE", "CSlideRotateSet"},
    {"ZQ_CURVE_ANALYSIS", "CCurveAnalysisSet"},
    {"ZQ_CURVE_ANALYSIS_SCALE", "CCurveAnalysisScaleSet"},
    {"ZQ_NBR_SYMBOL", "CNBRSymbolSet"},
    {"ZQ_OIL_STAINS", "COilStainSet"},
    {"ZQ_GRAPHICS", "CGraphicsSet"},
    {"ZQ_WELL_SYMBOL_STAGING", "CWellSymbolStagingSet"},
    {"ZQ_SYMBOL", "CSymbolSet"},
    {"ZQ_CHOICE_LIST", "CChoiceListSet"},
    {"ZQ_SYMBOL_REFERENCE", "CSymbolRefSet"},
    {"ZQ_LITH_CARB_TEX", "CLithCarbonateTextureSet"},
    {"ZQ_LITH_CARB_TEXTURE", "CLithCarbonateTextureSet"},
    {"ZQ_GEO_PERMEABILITY", "CGeoPermeabilitySet"},
    {"ZQ_CORE_PERMEABILITY", "CCorePermeabilitySet"},
    {"ZQ_SIDEWALL_CORE", "CSideWallCoreSet"},
    {"ZQ_SIDEWALL_CORE_RUN", "CSideWallCoreRunSet"},
    {"ZQ_GENERIC_CATEGORY", "CGenericSet"},
    {"ZQ_GENERIC_CATEGORY_GROUP", "CGenericGroupSet"},
    {"ZQ_FACIES_FILL_TYPES", "CFillTypesSet"},
    {"ZQ_PERCENT_LAYER", "CPercentSet"},
    {"ZQ_PERCENT_FILL", "CPercentFillSet"},
    {"ZQ_CORE_HEADER", "CCoreHeaderSet"},
    {"ZQ_CORE_BOX_DATA", "CCoreBoxSet"},
    {"ZQ_CORE_ROW_DATA", "CCoreRowSet"},
    {"ZQ_LITH_INTERBEDS", "CLithInterbedSet"},
    {"ZQ_CORE_PLUG_DATA", "CCorePlugDataSet"},
    {"ZQ_CORE_PLUG_DATA_GROUP", "CCorePlugGroupSet"},
    {"ZQ_RTF_ANNOTATION", "CRTFAnnotationSet"},
    {"ZQ_DIP_METER", "CDipMeterSet"},
    {"ZQ_DIP_METER_GROUP", "CDipMeterGroupSet"},
    {"ZQ_VISUAL_RANGE", "CVisualRangeSet"},
    {"ZQ_VISUAL_RANGE_GROUP", "CVisualRangeGroupSet"},
    {"ZQ_FAVORITES", "CFavoritesSet"},
    {"ZQ_LINKS", "CLinksSet"},
    {"ZQ_RANGE_DATA", "CRangeDataSet"},
    {"ZQ_DEAN_STARK", "CDeanStarkDataSet"},
    {"ZQ_CORE_TEST", "CCoreTestSet"},
    {"ZQ_SEGMENTS", "CSegmentSet"},
    {"ZQ_STEER_REF", "CSteerRefSet"},
    {"ZQ_STEER_CURVES", "CSteerCurveSet"},
    {"ZQ_STEER_ZONES", "CSteerZoneSet"},
    {"ZQ_SURVEY_COORDS", "CSurveyCoordsSet"},
};

// The nine matrix textures that files up to 5.1.1 lack: code, name, symbol file.
struct MatrixEntry {
    const char* code;
    const char* name;
    const char* file;
};
const MatrixEntry kMatrix[] = {
    {"bafst", "Bafflestone", "BAFFLESTONE MATRIX.WMF"}, {"bndst", "Bindstone", "BINDSTONE MATRIX.WMF"},
    {"fltst", "Floatstone", "FLOATSTONE MATRIX.WMF"},   {"frmst", "Framestone", "FRAMESTONE MATRIX.WMF"},
    {"grnst", "Grainstone", "GRAINSTONE MATRIX.WMF"},   {"mdst", "Mudstone", "MUDSTONE MATRIX.WMF"},
    {"pkst", "Packstone", "PACKSTONE MATRIX.WMF"},      {"rudst", "Rudstone", "RUDSTONE MATRIX.WMF"},
    {"wkest", "Wackestone", "WACKESTONE MATRIX.WMF"},
};

const char kFiveTabs[] = "\t\t\t\t\t";

// The statements that give a file up to 5.1.1 today's permeability grades and matrix choices.
std::vector<CString> ChoiceListStatements()
{
    std::vector<CString> statements = {
        "DELETE FROM ZQ_CHOICE_LIST WHERE CATEGORY = 'permeability (g)'",
        "INSERT INTO ZQ_CHOICE_LIST(CATEGORY,SHORT_FORM,LONG_FORM,SEQ_NO) values ('permeability (g)', 'A', 'A',0)",
    };
    for (const char* grade : {"B", "C", "D", "II", "III"})
        statements.push_back(CString("INSERT INTO ZQ_CHOICE_LIST(CATEGORY,SHORT_FORM,LONG_FORM,SEQ_NO) values "
                                     "('permeability (g)', '") +
                             grade + "', '" + grade + "',0);");
    for (const MatrixEntry& m : kMatrix)
        statements.push_back(CString("DELETE FROM ZQ_CHOICE_LIST WHERE CATEGORY = 'matrix' AND SHORT_FORM = '") +
                             m.code + "'");
    for (const MatrixEntry& m : kMatrix)
        statements.push_back(CString("Insert into ZQ_CHOICE_LIST(CATEGORY,SHORT_FORM,LONG_FORM,SEQ_NO) ") + kFiveTabs +
                             "values('matrix', '" + m.code + "', '" + m.name + "',NULL);");
    return statements;
}

// The statements that give a file up to 5.1.1 today's matrix symbols.
std::vector<CString> MatrixSymbolStatements()
{
    std::vector<CString> statements;
    for (const MatrixEntry& m : kMatrix)
        statements.push_back(CString("DELETE FROM ZQ_SYMBOL WHERE CATEGORY = 'mtx' AND SHORT_FORM = '") + m.code +
                             "'");
    for (const MatrixEntry& m : kMatrix) {
        const CString code = m.code;
        const CString tabs = code == "frmst" ? "" : kFiveTabs;
        statements.push_back(CString("Insert into ZQ_SYMBOL (LONG_FORM, SHORT_FORM, CATEGORY, FILENAME, "
                                     "ORIGINAL_SCALE, WIDTH, HEIGHT, ") +
                             tabs + "REPEATABLE, MIN_SCREEN_SCALE, MIN_PRINTER_SCALE, ALIGNMENT, SCALING_X,SCALING_Y,"
                                    "BACKGROUND_COLOR)" +
                             tabs + "values ('" + m.name + "','" + m.code + "','mtx','" + m.file +
                             "',200,50,21,'y',200,240,'c','y','y', null)" + (code == "bafst" ? "" : ";"));
    }
    return statements;
}

} // namespace

const char* CImportExport::FindCatalogClass(const CString& tableName)
{
    for (const CatalogEntry& entry : kCatalog) {
        if (tableName.CompareNoCase(entry.table) == 0)
            return entry.className;
    }
    return nullptr;
}

CExtRecordset* CImportExport::CreateRecordset(const CString& tableName)
{
    const char* className = FindCatalogClass(tableName);
    const CRecordsetClass* entry = className ? CRecordsetCatalog::FindClass(className) : nullptr;
    if (!entry)
        return nullptr;
    CExtRecordset* set = entry->Create(nullptr);
    set->m_pDatabase = m_pDatabase;
    set->m_strServerKind = m_strServerKind;
    const CString symbolFolder = m_strHomeDirectory + "\\SYMBOL";
    const CString symbolMFolder = m_strHomeDirectory + "\\SYMBOLM";
    // A section of the older annotation table carries that table's records.
    if (auto* annotations = dynamic_cast<CRTFAnnotationSet*>(set))
        annotations->m_bOlderTableRecords = tableName.CompareNoCase("ZQ_ANNOTATION") == 0;
    if (auto* symbols = dynamic_cast<CSymbolSet*>(set)) {
        symbols->m_strSymbolFolder = symbolFolder;
        symbols->m_strSymbolMFolder = symbolMFolder;
    } else if (auto* staged = dynamic_cast<CWellSymbolStagingSet*>(set)) {
        staged->m_strSymbolFolder = symbolFolder;
        staged->m_strSymbolMFolder = symbolMFolder;
    }
    return set;
}

void CImportExport::HandOverForImport(CExtRecordset& set)
{
    set.m_strFileVersion = m_strVersion;
    set.m_strUWI = m_strUWI;
    set.m_nImportMethod = m_nImportMethod;
    set.m_strLogID = m_strLogID;
    if (!m_strWellUWIOverride.IsEmpty())
        set.m_strWellUWI = m_strWellUWIOverride;
    if (!m_strWellNameOverride.IsEmpty())
        set.m_strWellName = m_strWellNameOverride;
}

BOOL CImportExport::ApplyImportFixUps(CExtRecordset& set, const CString& tableName, BOOL quiet, CString* errorText)
{
    // Old percent fills: the texts the set collected while reading an older layout. The set keeps
    // them only for that layout, whatever the exact version of the file.
    if (tableName.Find("ZQ_PERCENT_FILL") >= 0) {
        if (auto* fills = dynamic_cast<CPercentFillSet*>(&set))
            m_arrPercentFills.Append(fills->m_astrLegacyFills);
    }

    const BOOL percentFills = tableName.Find("ZQ_PROJECT") >= 0 && m_arrPercentFills.GetSize() > 0;
    const BOOL well = tableName == "ZQ_WELL";
    const BOOL serverWithOverrides = m_strServerKind == SERVER_ORACLE || m_strServerKind == SERVER_SYBASE;
    const BOOL choiceList = tableName == "ZQ_CHOICE_LIST" && CompareVersion("5.1.1", "<=");
    const BOOL matrixSymbols = tableName == "ZQ_SYMBOL" && CompareVersion("5.1.1", "<=");

    if (well && serverWithOverrides) {
        m_strWellUWIOverride = set.GetWellUWI();
        m_strWellNameOverride = set.GetWellName();
    }

    // The corrections below write outside the section's own transaction: the section's rows are
    // committed first, so that they run on the table as the section left it.
    if (!percentFills && !(well && !serverWithOverrides) && !choiceList && !matrixSymbols)
        return TRUE;
    if (!CommitTableSections(quiet, errorText))
        return FALSE;

    if (percentFills && !InsertOldPercentFills(quiet, errorText))
        return FALSE;
    if (well && !serverWithOverrides)
        AddWellExtensionRows(set.m_strUWI);
    if (choiceList)
        for (const CString& statement : ChoiceListStatements())
            m_pDatabase->ExecuteSQL(statement);
    if (matrixSymbols)
        for (const CString& statement : MatrixSymbolStatements())
            m_pDatabase->ExecuteSQL(statement);
    return TRUE;
}

BOOL CImportExport::InsertOldPercentFills(BOOL quiet, CString* errorText)
{
    // Each text holds, each followed by "|", the six colours (blue, green, red of the background,
    // then of the foreground), GRADIENT, ID and PATTERN, and possibly a log after the last "|".
    // An empty piece leaves its column NULL; the next column takes the next piece. A fill
    // without a log of its own belongs to the file's log: its section was exported for that log.
    std::vector<CStringArray> fills(static_cast<size_t>(m_arrPercentFills.GetSize()));
    const BOOL logOfOtherWell = CWellPin::LogOfOtherWell(*m_pDatabase, m_strLogID, m_strUWI);
    for (INT_PTR i = 0; i < m_arrPercentFills.GetSize(); ++i) {
        CStringArray& pieces = fills[static_cast<size_t>(i)];
        CString rest = m_arrPercentFills[i];
        for (int bar = rest.Find('|'); bar >= 0; bar = rest.Find('|')) {
            pieces.Add(rest.Left(bar));
            rest = rest.Mid(bar + 1);
        }
        pieces.Add(rest);
        // The fills are the file's log's only, as the records of the table are (db/WellPin.h).
        const CString log = pieces.GetSize() > 9 ? pieces[9] : CString();
        if ((!log.IsEmpty() && !SamePinKey(log, m_strLogID)) ||
            (logOfOtherWell && (!log.IsEmpty() || !m_strLogID.IsEmpty()))) {
            m_arrPercentFills.RemoveAll();
            const CString text = "The table ZQ_PERCENT_FILL was not imported: a fill belongs to the log " +
                                 PinKeyText(log.IsEmpty() ? m_strLogID : log) + ", not to a log of the file's well " +
                                 PinKeyText(m_strUWI) + ".\nNothing of this table was stored.";
            if (errorText)
                *errorText = text;
            if (!quiet)
                ShowMessage(nullptr, text, "", MB_ICONWARNING);
            return FALSE;
        }
    }
    for (const CStringArray& pieces : fills) {
        auto piece = [&pieces](INT_PTR n) { return n < pieces.GetSize() ? pieces[n] : CString(); };

        CPercentFillSet fill(m_pDatabase);
        fill.m_strFilter = "1 = 2";
        fill.Open();
        fill.AddNew();
        CDecimalString* colours[] = {&fill.m_BG_COLOR_BLUE, &fill.m_BG_COLOR_GREEN, &fill.m_BG_COLOR_RED,
                                     &fill.m_FG_COLOR_BLUE, &fill.m_FG_COLOR_GREEN, &fill.m_FG_COLOR_RED};
        for (INT_PTR c = 0; c < 6; ++c)
            if (!piece(c).IsEmpty())
                colours[c]->SetText(piece(c));
        fill.m_GRADIENT = piece(6);
        fill.m_ID = piece(7);
        fill.m_PATTERN = piece(8);
        fill.m_LOG_ID = piece(9).IsEmpty() ? m_strLogID : piece(9);
        if (!fill.m_ID.IsEmpty() && !fill.m_LOG_ID.IsEmpty()) {
            fill.Update();
            NoteTableStored(fill.GetDefaultSQL());
        } else
            fill.CancelUpdate();
        fill.Close();
    }
    // Each fill is stored once, at the first log configuration that follows it.
    m_arrPercentFills.RemoveAll();
    return TRUE;
}

void CImportExport::AddWellExtensionRows(CString uwi)
{
    // One row per well in each of the two extension tables, added when missing, never changed.
    uwi.TrimRight();
    const CString filter = "UWI = " + AfxSqlQuoteText(uwi, m_pDatabase->GetDialect().BackslashEscapes());
    auto addOnce = [&](CExtRecordset& rows, CString& column) {
        rows.m_strFilter = filter;
        try {
            if (!rows.Open())
                return;
        } catch (CDBException&) {
            return;   // a table that cannot be opened stays as it is
        }
        if (rows.IsEOF()) {
            rows.AddNew();
            column = uwi;
            rows.Update();
            NoteTableStored(rows.GetDefaultSQL());
        }
        rows.Close();
    };
    CWell2Set well2(m_pDatabase);
    addOnce(well2, well2.m_UWI);
    CWell3Set well3(m_pDatabase);
    addOnce(well3, well3.m_UWI);
}
