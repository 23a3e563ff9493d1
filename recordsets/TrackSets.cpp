/*
 * Maps the tracks, layers and layer display items of a log configuration to record classes and
 * adapts records read from older files. Each DoFieldExchange binds its columns, and RFX_Since
 * marks divide them into the groups that older file versions lack. Serialize passes the record
 * through SerializeRecord; only the layer set then adjusts a loaded record by file version.
 * BuildKeyFilter turns the current record's key columns into a filter, or leaves it empty when ID
 * is empty. CLogLayerSet keeps, for each set, a cache of which logs are horizontal, filled from
 * ZQ_PROJECT while records load.
 */
#include "recordsets/TrackSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"
#include "recordsets/LogSets.h"

#include "platform/ui/WinApp.h"

// CLogTrackSet

IMPLEMENT_DYNAMIC(CLogTrackSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLogTrackSet)

CLogTrackSet::CLogTrackSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    // These are the same "Y" that RFX_Since supplies for files predating the border columns, so a
    // new track and a track from an old file start alike.
    m_LEFT_BORDER = m_RIGHT_BORDER = m_SHOW_HEADER_BORDER = "Y";
}

CString CLogTrackSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLogTrackSet::GetDefaultSQL() { return "ZQ_LOG_TRACK"; }

void CLogTrackSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "PRJ_ID", m_PRJ_ID);
    RFX_ExtText(pFX, "LOG_CONFIG_ID", m_LOG_CONFIG_ID);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtDecimal(pFX, "ORIGIN_X", m_ORIGIN_X, 0);
    RFX_ExtDecimal(pFX, "ORIGIN_Y", m_ORIGIN_Y, 0);
    RFX_ExtDecimal(pFX, "WIDTH", m_WIDTH, 2);
    RFX_ExtDecimal(pFX, "LENGTH", m_LENGTH, 2);
    RFX_ExtDecimal(pFX, "DEPTH_OFFSET", m_DEPTH_OFFSET, 2);
    RFX_ExtDecimal(pFX, "FG_COLOR", m_FG_COLOR, 0);
    RFX_ExtDecimal(pFX, "BG_COLOR", m_BG_COLOR, 0);
    RFX_ExtText(pFX, "DISPLAY", m_DISPLAY);
    RFX_ExtText(pFX, "ACTIVE_LAYER_ID", m_ACTIVE_LAYER_ID);
    RFX_ExtText(pFX, "HEADER_LINE_1", m_HEADER_LINE_1);
    RFX_ExtText(pFX, "FMT_HEADER_LINE_1", m_FMT_HEADER_LINE_1);
    RFX_ExtText(pFX, "HEADER_LINE_2", m_HEADER_LINE_2);
    RFX_ExtText(pFX, "FMT_HEADER_LINE_2", m_FMT_HEADER_LINE_2);
    RFX_ExtText(pFX, "HEADER_LINE_3", m_HEADER_LINE_3);
    RFX_ExtText(pFX, "FMT_HEADER_LINE_3", m_FMT_HEADER_LINE_3);
    // Fields after this mark are read only from files of 3.3 on; older files leave them "Y".
    RFX_Since(pFX, "3.3", "Y");
    RFX_ExtText(pFX, "LEFT_BORDER", m_LEFT_BORDER);
    RFX_ExtText(pFX, "RIGHT_BORDER", m_RIGHT_BORDER);
    RFX_Since(pFX, "10.0.0.11", "Y");
    RFX_ExtText(pFX, "SHOW_HEADER_BORDER", m_SHOW_HEADER_BORDER);
}

void CLogTrackSet::Serialize(CArchive& ar)
{
    // Tracks need no version adjustment after the exchange.
    SerializeRecord(ar);
}

void CLogTrackSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // For PRJ_ID "P1", configuration "C1" and ID "T1" the filter reads PRJ_ID = 'P1' AND
    // LOG_CONFIG_ID = 'C1' AND ID = 'T1'. PRJ_ID and LOG_CONFIG_ID are never used as a key without
    // ID.
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("PRJ_ID = ", m_PRJ_ID)
                             .Text(" AND LOG_CONFIG_ID = ", m_LOG_CONFIG_ID)
                             .Text(" AND ID = ", m_ID);
}

void CLogTrackSet::ClearFields()
{
    // InitColumns alone would leave the borders empty, so the constructor's defaults are repeated
    // here.
    InitColumns();
    m_LEFT_BORDER = m_RIGHT_BORDER = m_SHOW_HEADER_BORDER = "Y";
}

int CLogTrackSet::GetImportMethod()
{
    // A method of 0 or below falls back to 2; 1 and higher pass through, so 0 gives 2 and 3 gives
    // 3.
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}

// CLogLayerSet

IMPLEMENT_DYNAMIC(CLogLayerSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLogLayerSet)

CLogLayerSet::CLogLayerSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLogLayerSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLogLayerSet::GetDefaultSQL() { return "ZQ_LOG_LAYER"; }

void CLogLayerSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "PRJ_ID", m_PRJ_ID);
    RFX_ExtText(pFX, "LOG_CONFIG_ID", m_LOG_CONFIG_ID);
    RFX_ExtText(pFX, "TRACK_ID", m_TRACK_ID);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    RFX_ExtDecimal(pFX, "OBJ_TYPE", m_OBJ_TYPE, 0);
    RFX_ExtText(pFX, "DATASET", m_DATASET);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    RFX_ExtDecimal(pFX, "FG_COLOR", m_FG_COLOR, 0);
    RFX_ExtDecimal(pFX, "BG_COLOR", m_BG_COLOR, 0);
    RFX_ExtText(pFX, "DISPLAY", m_DISPLAY);
    RFX_ExtDecimal(pFX, "DISPLAY_FORMAT", m_DISPLAY_FORMAT, 0);
    RFX_ExtDecimal(pFX, "DEPTH_OFFSET", m_DEPTH_OFFSET, 2);
    RFX_ExtText(pFX, "MEASURE_UNITS", m_MEASURE_UNITS);
    RFX_ExtText(pFX, "Y_GRID_STYLE", m_Y_GRID_STYLE);
    RFX_ExtText(pFX, "Y_SCALE_DIRECTION", m_Y_SCALE_DIRECTION);
    RFX_ExtText(pFX, "Y_GRID_ALIGNMENT", m_Y_GRID_ALIGNMENT);
    RFX_ExtDecimal(pFX, "X_INC_CYCLE", m_X_INC_CYCLE, 0);
    RFX_ExtDecimal(pFX, "X_MINOR_CYCLE", m_X_MINOR_CYCLE, 0);
    RFX_ExtDecimal(pFX, "X_MAJOR_CYCLE", m_X_MAJOR_CYCLE, 0);
    RFX_ExtText(pFX, "X_GRID_TYPE", m_X_GRID_TYPE);
    RFX_ExtDecimal(pFX, "X_GRID_CYCLE", m_X_GRID_CYCLE, 0);
    RFX_ExtText(pFX, "X_GRID_STYLE", m_X_GRID_STYLE);
    RFX_ExtText(pFX, "X_SCALE_DIRECTION", m_X_SCALE_DIRECTION);
    RFX_ExtText(pFX, "X_GRID_ALIGNMENT", m_X_GRID_ALIGNMENT);
    RFX_ExtDecimal(pFX, "X_GRID_LEFT_SCALE", m_X_GRID_LEFT_SCALE, 5);
    RFX_ExtDecimal(pFX, "X_GRID_RIGHT_SCALE", m_X_GRID_RIGHT_SCALE, 5);
    RFX_ExtText(pFX, "X_GRID_SCALE_UNITS", m_X_GRID_SCALE_UNITS);
    RFX_ExtText(pFX, "LINE_PATTERN", m_LINE_PATTERN);
    RFX_ExtDecimal(pFX, "LINE_WIDTH", m_LINE_WIDTH, 2);
    RFX_ExtText(pFX, "LINE_STYLE", m_LINE_STYLE);
    RFX_ExtDecimal(pFX, "LINE_COLOR", m_LINE_COLOR, 0);
    RFX_ExtText(pFX, "X_GRID_DISPLAY", m_X_GRID_DISPLAY);
    RFX_ExtText(pFX, "Y_GRID_DISPLAY", m_Y_GRID_DISPLAY);
    RFX_ExtText(pFX, "X_SCALE_DISPLAY", m_X_SCALE_DISPLAY);
    RFX_ExtText(pFX, "ZQ_DIGITAL_CURVE_ID", m_ZQ_DIGITAL_CURVE_ID);
    RFX_ExtText(pFX, "PPDM_DIGITAL_CURVE_ID", m_PPDM_DIGITAL_CURVE_ID);
    RFX_ExtText(pFX, "LITH_LOG_ID", m_LITH_LOG_ID);
    RFX_ExtText(pFX, "ANNOTATION_GROUP_ID", m_ANNOTATION_GROUP_ID);
    RFX_ExtText(pFX, "DIR_SURVEY_ID", m_DIR_SURVEY_ID);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_Since(pFX, "3.2", "Y");
    RFX_ExtText(pFX, "SCALE_CHANGES", m_SCALE_CHANGES);
    RFX_Since(pFX, "3.3");
    RFX_ExtText(pFX, "POINT_INDICATOR", m_POINT_INDICATOR);
    RFX_Since(pFX, "3.3", "N");
    RFX_ExtText(pFX, "BACKUP_SCALE", m_BACKUP_SCALE);
    RFX_Since(pFX, "3.3", CAbsent::Keep());   // set by the reader from the settings
    RFX_ExtDecimal(pFX, "SCALE_INTERVAL", m_SCALE_INTERVAL, 3);
    RFX_Since(pFX, "3.3", "0");
    RFX_ExtDecimal(pFX, "SCALE_START", m_SCALE_START, 3);
    RFX_Since(pFX, "5.0", CAbsent::Keep());          // derived by the reader
    RFX_ExtDecimal(pFX, "BITMASK", m_BITMASK, 0);
    RFX_Since(pFX, "5.2");
    RFX_ExtText(pFX, "LITHO_FACIES_ID", m_LITHO_FACIES_ID);
    RFX_Since(pFX, "5.2.0");
    RFX_ExtText(pFX, "PERCENT_ID", m_PERCENT_ID);
    RFX_Since(pFX, "6.0");
    RFX_ExtText(pFX, "GRAPHICS_ID", m_GRAPHICS_ID);
    RFX_Since(pFX, "7.1");
    RFX_ExtText(pFX, "CORE_PLUG_DATA_ID", m_CORE_PLUG_DATA_ID);
    RFX_Since(pFX, "9.0");
    RFX_ExtText(pFX, "DIP_ID", m_DIP_ID);
    RFX_ExtDecimal(pFX, "X_GRID_LEFT_SCALE2", m_X_GRID_LEFT_SCALE2, 5);
    RFX_ExtDecimal(pFX, "X_GRID_RIGHT_SCALE2", m_X_GRID_RIGHT_SCALE2, 5);
    RFX_Since(pFX, "9.0.0.8");
    RFX_ExtText(pFX, "MULTI_ID", m_MULTI_ID);
    RFX_Since(pFX, "9.0.0.5");
    RFX_ExtDecimal(pFX, "MDT_RUN_NO", m_MDT_RUN_NO, 0);
    RFX_Since(pFX, "10.0.0.6");
    RFX_ExtText(pFX, "VISUAL_GROUP_ID", m_VISUAL_GROUP_ID);
    RFX_Since(pFX, "10.0.0.4");
    RFX_ExtText(pFX, "GENERIC_SYMBOL_ID", m_GENERIC_SYMBOL_ID);
    RFX_Since(pFX, "10.0.0.13", "Y");
    RFX_ExtText(pFX, "DISPLAY_SCALE_LINE", m_DISPLAY_SCALE_LINE);
    RFX_Since(pFX, "2015.0.0.0");
    RFX_ExtText(pFX, "CORE_ANALYSIS_GROUP_ID", m_CORE_ANALYSIS_GROUP_ID);
}

namespace {

// Layer types whose mask, in files from 5.0 up to 8.0.0.0, depends on a horizontal log.
const char* const kHorizontalMaskTypes[] = {
    "3",  "4",  "6",  "9",  "12", "13", "14", "15", "16", "17", "18", "19", "21", "22", "23", "24", "26",
    "31", "32", "33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "48", "50",
    "51", "52", "53", "54", "55", "56", "57", "59", "60", "61", "62", "63", "64", "65", "66",
};

} // namespace

void CLogLayerSet::Serialize(CArchive& ar)
{
    // The record is read first, so the version tests below apply to the file just read and the
    // adjustments overwrite values it loaded.
    SerializeRecord(ar);
    // Only loaded records are adjusted; writing stores the fields as they are.
    if (!ar.IsLoading())
        return;
    // For example, a database name of "Imperial_db" becomes IMPERIAL_DB, contains IMPERIAL and
    // gives 200. With no application object the name stays METRIC and gives 50.
    if (!CompareVersion("3.3", ">=")) {
        CString database = "METRIC";
        if (CWinApp* app = AfxGetApp())
            database = app->GetProfileString("General", "Database Name", "METRIC");
        database.MakeUpper();
        m_SCALE_INTERVAL.m_strText = database.Find("IMPERIAL") >= 0 ? "200" : "50";
    }
    const CString& type = m_OBJ_TYPE.m_strText;
    // Before 5.0 the mask is derived: type "1" gets 5 on a horizontal log and 4 otherwise; any
    // other type gets 6 or 5.
    if (!CompareVersion("5.0", ">=")) {
        const BOOL horizontal = IsHorizontalLog();
        if (type == "1")
            m_BITMASK.SetValue(horizontal ? 5 : 4);
        else
            m_BITMASK.SetValue(horizontal ? 6 : 5);
    } else if (CompareVersion("8.0.0.0", "<=")) {
        BOOL listed = FALSE;
        // Once a match sets listed, the || skips the remaining string comparisons.
        for (const char* t : kHorizontalMaskTypes)
            listed = listed || type == t;
        // The && checks the list first, so IsHorizontalLog, which may query the database, runs
        // only for listed types. A listed type on a horizontal log gets 2, and anything else gets
        // 1.
        m_BITMASK.SetValue(listed && IsHorizontalLog() ? 2 : 1);
    }
    if (CompareVersion("11.0.0.0", "<") && type == "26")
        m_FG_COLOR.SetValue(11);
}

BOOL CLogLayerSet::IsHorizontalLog()
{
    // The cache is keyed by PRJ_ID and lasts as long as the set, so loading many layers of one log
    // queries ZQ_PROJECT once.
    auto known = m_horizontalLogs.find(m_PRJ_ID);
    if (known != m_horizontalLogs.end())
        return known->second;
    BOOL horizontal = FALSE;
    // Without a database the answer is FALSE, and that FALSE is cached as well, so later calls on
    // this set do not retry.
    if (m_pDatabase) {
        CProjectSet log(m_pDatabase);
        log.m_strFilter = CKeyFilter().Text("ID =", m_PRJ_ID);
        // A failed Open or a missing row counts as not horizontal. The "horz" comparison ignores
        // case, so "HORZ" also qualifies.
        if (log.Open(snapshot)) {
            horizontal = !log.IsBOF() && !log.IsEOF() && log.m_OBJ_TYPE.CompareNoCase("horz") == 0;
            log.Close();
        }
    }
    m_horizontalLogs[m_PRJ_ID] = horizontal;
    return horizontal;
}

void CLogLayerSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // This is the track key with TRACK_ID added, so layers with the same ID on different tracks
    // stay apart.
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("PRJ_ID = ", m_PRJ_ID)
                             .Text(" AND LOG_CONFIG_ID = ", m_LOG_CONFIG_ID)
                             .Text(" AND TRACK_ID = ", m_TRACK_ID)
                             .Text(" AND ID = ", m_ID);
}

void CLogLayerSet::ClearFields()
{
    InitColumns();
    // A cleared layer gets BITMASK 5, unlike a freshly constructed one, whose constructor only
    // calls InitColumns.
    m_BITMASK.SetValue(5);
}

int CLogLayerSet::GetImportMethod()
{
    return m_nImportMethod >= 1 ? m_nImportMethod : 2;
}

// CLayerDisplaySet

IMPLEMENT_DYNAMIC(CLayerDisplaySet, CExtRecordset)
REGISTER_TABLE_CLASS(CLayerDisplaySet)

CLayerDisplaySet::CLayerDisplaySet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    m_OBJ_TYPE.SetDecimals(0);
}

CString CLayerDisplaySet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLayerDisplaySet::GetDefaultSQL() { return "ZQ_LAYER_DISPLAY"; }

void CLayerDisplaySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, "9.0.0.6");   // older files carry no fields for display items
    RFX_ExtText(pFX, "PRJ_ID", m_PRJ_ID);
    RFX_ExtText(pFX, "LOG_CONFIG_ID", m_LOG_CONFIG_ID);
    RFX_ExtText(pFX, "TRACK_ID", m_TRACK_ID);
    RFX_ExtText(pFX, "ID", m_ID);
    // OBJ_TYPE's text is bound directly, so BuildKeyFilter quotes it exactly as stored.
    RFX_ExtText(pFX, "OBJ_TYPE", m_OBJ_TYPE.m_strText);
    RFX_ExtText(pFX, "REF_ID", m_REF_ID);
    RFX_ExtText(pFX, "TXT1", m_TXT1);
    RFX_ExtText(pFX, "TXT2", m_TXT2);
    RFX_ExtText(pFX, "TXT3", m_TXT3);
    RFX_ExtText(pFX, "TXT4", m_TXT4);
    RFX_ExtText(pFX, "TXT5", m_TXT5);
    RFX_ExtDecimal(pFX, "NUM1", m_NUM1, 5);
    RFX_ExtDecimal(pFX, "NUM2", m_NUM2, 5);
    RFX_ExtDecimal(pFX, "NUM3", m_NUM3, 5);
    RFX_ExtDecimal(pFX, "NUM4", m_NUM4, 5);
    RFX_ExtDecimal(pFX, "NUM5", m_NUM5, 5);
}

void CLayerDisplaySet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CLayerDisplaySet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // Display items use the layer's full key plus OBJ_TYPE, so items of different types under the
    // same layer and ID match separately.
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("PRJ_ID = ", m_PRJ_ID)
                             .Text(" AND LOG_CONFIG_ID = ", m_LOG_CONFIG_ID)
                             .Text(" AND TRACK_ID = ", m_TRACK_ID)
                             .Text(" AND ID = ", m_ID)
                             .Text(" AND OBJ_TYPE = ", m_OBJ_TYPE.m_strText);
}
