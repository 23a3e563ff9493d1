// Table classes for the tracks (ZQ_LOG_TRACK), layers (ZQ_LOG_LAYER) and layer display items
// (ZQ_LAYER_DISPLAY) of a log's display configuration, keyed by PRJ_ID, LOG_CONFIG_ID and the track
// and layer identifiers.
#pragma once

#include "db/ExtRecordset.h"

#include <map>

// CLogTrackSet (table ZQ_LOG_TRACK): the tracks of a configuration. The three border flags start as
// "Y".
class CLogTrackSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLogTrackSet)
public:
    explicit CLogTrackSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "PRJ_ID = '..' AND LOG_CONFIG_ID = '..' AND ID = '..'"; empty without an ID.
    void BuildKeyFilter() override;
    // Every column empty, the three borders "Y".
    void ClearFields() override;
    // The method handed in when it is 1 or more, else 2.
    int GetImportMethod() override;
    BOOL CopyFrom(CLogTrackSet* source) { return CopyColumnsFrom(*source); }

    CString m_PRJ_ID;
    CString m_LOG_CONFIG_ID;
    CString m_ID;
    CString m_REMARK;
    CDecimalString m_SEQ_NO;
    CDecimalString m_ORIGIN_X;
    CDecimalString m_ORIGIN_Y;
    CDecimalString m_WIDTH;
    CDecimalString m_LENGTH;
    CDecimalString m_DEPTH_OFFSET;
    CDecimalString m_FG_COLOR;
    CDecimalString m_BG_COLOR;
    CString m_DISPLAY;
    CString m_ACTIVE_LAYER_ID;
    CString m_HEADER_LINE_1;
    CString m_FMT_HEADER_LINE_1;
    CString m_HEADER_LINE_2;
    CString m_FMT_HEADER_LINE_2;
    CString m_HEADER_LINE_3;
    CString m_FMT_HEADER_LINE_3;
    CString m_LEFT_BORDER;
    CString m_RIGHT_BORDER;
    CString m_SHOW_HEADER_BORDER;
};

// CLogLayerSet (table ZQ_LOG_LAYER): the layers of a track: curves, lithology columns, annotations,
// symbols and the other items drawn in it.
class CLogLayerSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLogLayerSet)
public:
    explicit CLogLayerSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record has MDT_RUN_NO before MULTI_ID. Reading an older file: SCALE_INTERVAL follows
    // the settings' "Database Name" (200 for an imperial database, else 50) below 3.3; BITMASK
    // is derived below 5.0 and replaced up to 8.0.0.0 (horizontal logs looked up through
    // ZQ_PROJECT); below 11 a layer of type 26 gets FG_COLOR 11.
    void Serialize(CArchive& ar) override;
    // "PRJ_ID = '..' AND LOG_CONFIG_ID = '..' AND TRACK_ID = '..' AND ID = '..'"; empty without
    // an ID.
    void BuildKeyFilter() override;
    // Every column empty, BITMASK 5.
    void ClearFields() override;
    int GetImportMethod() override;
    BOOL CopyFrom(CLogLayerSet* source) { return CopyColumnsFrom(*source); }

    CString m_PRJ_ID;
    CString m_LOG_CONFIG_ID;
    CString m_TRACK_ID;
    CString m_ID;
    CString m_REMARK;
    CDecimalString m_OBJ_TYPE;
    CString m_DATASET;
    CDecimalString m_SEQ_NO;
    CDecimalString m_FG_COLOR;
    CDecimalString m_BG_COLOR;
    CString m_DISPLAY;
    CDecimalString m_DISPLAY_FORMAT;
    CDecimalString m_DEPTH_OFFSET;
    CString m_MEASURE_UNITS;
    CString m_Y_GRID_STYLE;
    CString m_Y_SCALE_DIRECTION;
    CString m_Y_GRID_ALIGNMENT;
    CDecimalString m_X_INC_CYCLE;
    CDecimalString m_X_MINOR_CYCLE;
    CDecimalString m_X_MAJOR_CYCLE;
    CString m_X_GRID_TYPE;
    CDecimalString m_X_GRID_CYCLE;
    CString m_X_GRID_STYLE;
    CString m_X_SCALE_DIRECTION;
    CString m_X_GRID_ALIGNMENT;
    CDecimalString m_X_GRID_LEFT_SCALE;
    CDecimalString m_X_GRID_RIGHT_SCALE;
    CString m_X_GRID_SCALE_UNITS;
    CString m_LINE_PATTERN;
    CDecimalString m_LINE_WIDTH;
    CString m_LINE_STYLE;
    CDecimalString m_LINE_COLOR;
    CString m_X_GRID_DISPLAY;
    CString m_Y_GRID_DISPLAY;
    CString m_X_SCALE_DISPLAY;
    CString m_ZQ_DIGITAL_CURVE_ID;
    CString m_PPDM_DIGITAL_CURVE_ID;
    CString m_LITH_LOG_ID;
    CString m_ANNOTATION_GROUP_ID;
    CString m_DIR_SURVEY_ID;
    CString m_UWI;
    CString m_SCALE_CHANGES;
    CString m_POINT_INDICATOR;
    CString m_BACKUP_SCALE;
    CDecimalString m_SCALE_INTERVAL;
    CDecimalString m_SCALE_START;
    CDecimalString m_BITMASK;
    CString m_LITHO_FACIES_ID;
    CString m_PERCENT_ID;
    CString m_GRAPHICS_ID;
    CString m_CORE_PLUG_DATA_ID;
    CString m_DIP_ID;
    CDecimalString m_X_GRID_LEFT_SCALE2;
    CDecimalString m_X_GRID_RIGHT_SCALE2;
    CString m_MULTI_ID;
    CDecimalString m_MDT_RUN_NO;
    CString m_VISUAL_GROUP_ID;
    CString m_GENERIC_SYMBOL_ID;
    CString m_DISPLAY_SCALE_LINE;
    CString m_CORE_ANALYSIS_GROUP_ID;

protected:
    const char* GetRecordOrder() const override { return "MDT_RUN_NO MULTI_ID"; }

private:
    // TRUE when the layer's log (ZQ_PROJECT) is horizontal; looked up once per log per set.
    BOOL IsHorizontalLog();
    std::map<CString, BOOL> m_horizontalLogs;
};

// CLayerDisplaySet (table ZQ_LAYER_DISPLAY): display items of a layer. OBJ_TYPE is a number kept as
// the text the database holds.
class CLayerDisplaySet : public CExtRecordset {
    DECLARE_DYNAMIC(CLayerDisplaySet)
public:
    explicit CLayerDisplaySet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // The record (from 9.0.0.6 on) has NUM1 to NUM5 before TXT1 to TXT5.
    void Serialize(CArchive& ar) override;
    // The layer's key and "AND OBJ_TYPE = '<type>'"; empty without an ID.
    void BuildKeyFilter() override;

    CString m_PRJ_ID;
    CString m_LOG_CONFIG_ID;
    CString m_TRACK_ID;
    CString m_ID;
    CDecimalString m_OBJ_TYPE;
    CString m_REF_ID;
    CString m_TXT1;
    CString m_TXT2;
    CString m_TXT3;
    CString m_TXT4;
    CString m_TXT5;
    CDecimalString m_NUM1;
    CDecimalString m_NUM2;
    CDecimalString m_NUM3;
    CDecimalString m_NUM4;
    CDecimalString m_NUM5;

protected:
    const char* GetRecordOrder() const override { return "NUM1 NUM2 NUM3 NUM4 NUM5 TXT1 TXT2 TXT3 TXT4 TXT5"; }
};
