// Digital curves: one header row per curve with its points in DIGITS (ZQ_DIGITAL_CURVE), the
// points split into digit rows of at most 30000 bytes on SYBASE (ZQ_DIGITAL_CURVE_DIGIT),
// summary values per depth (ZQ_DIGITAL_CURVE_DATA), display scales per interval
// (ZQ_DIGITAL_CURVE_SCALE) and project curve sets (ZQ_PRJ_CURVE_SET).
#pragma once

#include "db/ExtRecordset.h"
#include "db/XYBinary.h"
#include "recordsets/ImportedKeys.h"

#include "platform/core/Collections.h"

#include <memory>

// ZQ_DIGITAL_CURVE. DIGITS is not fetched while m_bFetchLongBinary is FALSE.
//
// Where a curve's points live depends on the server kind: in DIGITS on MICROSOFT JET and ORACLE;
// on SYBASE in digit rows of at most 30000 bytes (SEQ_NO 1, 2, ...) with DIGITS NULL. The export
// record is the same for every kind (six texts, then the points); on SYBASE the points are
// gathered from and written back to the digit rows. On ORACLE an imported ID is upper-cased and
// renamed when the section already held a curve of that ID (GR, GR1, GR12...), and the curve
// follows the well imported earlier from the same file. A database error on the digit rows
// fails the section.
class CDigitalCurveSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDigitalCurveSet)
public:
    explicit CDigitalCurveSet(CDatabase* database);
    ~CDigitalCurveSet() override;
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // The base writer; on SYBASE (SQLite and PostgreSQL connections) the digit rows of all the
    // section's curves are read meanwhile in one query ordered by curve, walked beside the
    // curves, instead of one query per curve (see GatherDigitChunks). The bytes written are the
    // same either way.
    BOOL ExportTable(CArchive* ar, BOOL insertMode, CWnd* status) override;
    // "UWI = '<UWI>' AND ID = '<ID>'"; empty without an ID.
    void BuildKeyFilter() override;
    // SYBASE, loading: the digit rows of the curve just added are written.
    void PostInsertHook(CArchive& ar) override;

    // Fills m_digitBuffer from the curve's digit rows in SEQ_NO order (rows without data
    // skipped). A database error passes to the caller. During ExportTable the rows come from the
    // section's walk when it holds the curve's rows still ahead; otherwise (a curve the walk has
    // gone past, such as a second curve of the same UWI and ID, or a key the walk cannot compare
    // byte for byte) from a query of the curve's own.
    BOOL GatherDigitChunks();
    // Replaces the curve's digit rows (m_strDigitUWI and m_strDigitCurveID, or the columns
    // when those are empty) by m_digitBuffer in chunks of 30000 bytes. A database error passes
    // to the caller.
    BOOL WriteDigitChunks();
    // Writes the points into the curve row the set's filter selects (in DIGITS, or as digit rows
    // in a transaction of its own on SYBASE); a database error is shown and gives FALSE.
    BOOL StoreDigits(const CString& serverKind, CXYBinary& points);

    // Curve IDs read so far by this set during an ORACLE import.
    CStringArray m_astrLoadedIDs;
    CString m_UWI;
    CString m_ID;
    CString m_UNITS;
    CString m_DEPTH_UNITS;
    CDecimalString m_NULL_VALUE;
    CString m_REMARK;
    // The curve's point array.
    CXYBinary m_DIGITS;
    // UWI and ID of the last record read on SYBASE, and the points of its digit rows.
    CString m_strDigitUWI;
    CString m_strDigitCurveID;
    CXYBinary m_digitBuffer;

private:
    class CDigitWalk;
    std::unique_ptr<CDigitWalk> m_pDigitWalk;   // while ExportTable runs on SYBASE
    // Importing on SYBASE: the wells whose digit rows the table held none of when first met,
    // whether this set has written digit rows since, and whether the next WriteDigitChunks may
    // leave out its delete (set by PostInsertHook for one call).
    CImportedKeys m_importedKeys;
    bool m_bDigitRowsWritten = false;
    bool m_bSpareDigitDelete = false;

    // The ORACLE name of an imported curve ID: upper-cased, with a counter appended while the
    // section already holds the name.
    CString OracleCurveID(const CString& id) const;
};

// ZQ_DIGITAL_CURVE_DIGIT: a curve's points on SYBASE, SEQ_NO 1, 2, ... DIGITS is not
// fetched while m_bFetchLongBinary is FALSE.
class CDigitalCurveDigitSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDigitalCurveDigitSet)
public:
    explicit CDigitalCurveDigitSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;

    CString m_UWI;
    CString m_CURVE_ID;
    CDecimalString m_SEQ_NO;
    // Up to 30000 bytes of the curve's point array.
    CXYBinary m_DIGITS;
};

// ZQ_DIGITAL_CURVE_DATA: minimum, average and maximum of a curve per depth. On ORACLE an
// imported CURVE_ID is upper-cased.
class CDigitalCurveDataSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDigitalCurveDataSet)
public:
    explicit CDigitalCurveDataSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;

    CString m_UWI;
    CString m_CURVE_ID;
    CDecimalString m_DEPTH;
    CDecimalString m_MIN_VALUE;
    CDecimalString m_AVE_VALUE;
    CDecimalString m_MAX_VALUE;
};

// ZQ_DIGITAL_CURVE_SCALE. The members hold RIGHT_SCALE before LEFT_SCALE, as the export record
// does; the binding has LEFT_SCALE first. On ORACLE an imported scale follows its curve: CURVE_ID
// upper-cased, not stored when no curve of that ID exists, moved to the well imported earlier.
class CDigitalCurveScaleSet : public CExtRecordset {
    DECLARE_DYNAMIC(CDigitalCurveScaleSet)
public:
    explicit CDigitalCurveScaleSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    void Serialize(CArchive& ar) override;
    // "UWI = '<UWI>' AND TOP_DEPTH = <top>  AND BOTTOM_DEPTH = <bottom>"; empty without both depths.
    void BuildKeyFilter() override;
    BOOL AcceptImportedRecord() override { return m_bCurveFound; }

    CString m_UWI;
    CString m_CURVE_ID;
    CDecimalString m_TOP_DEPTH;
    CDecimalString m_BOTTOM_DEPTH;
    CString m_BACKUP_SCALE_TYPE;
    CString m_MATRIX;
    CString m_VERT_SCALE_RATIO;
    CString m_TRANSFORM_TYPE;
    CDecimalString m_RIGHT_SCALE;
    CDecimalString m_LEFT_SCALE;
    // FALSE when the curve of the scale just read is missing (ORACLE); such a scale is not stored.
    BOOL m_bCurveFound = TRUE;

protected:
    const char* GetRecordOrder() const override { return "RIGHT_SCALE LEFT_SCALE"; }
};

// ZQ_PRJ_CURVE_SET. LOG_RUN and PASS_NO are numbers kept as written. No export record.
class CPrjCurveSetSet : public CExtRecordset {
    DECLARE_DYNAMIC(CPrjCurveSetSet)
public:
    explicit CPrjCurveSetSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;
    // "ID = '<ID>'"; empty without an ID.
    void BuildKeyFilter() override;
    BOOL AssignNextID() override { return TRUE; }

    CString m_ID;
    CString m_SEQ_NO;
    CString m_CURVE_HEADING;
    CString m_CURVE_TYPE;
    CString m_WL_JOB_ID;
    CDecimalString m_LOG_RUN;
    CString m_CURVE_ID;
    CDecimalString m_PASS_NO;
    CString m_PRJ_DOC_LAYER_ID;
};
