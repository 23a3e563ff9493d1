#include "recordsets/CurveSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ShowMessage.h"
#include "db/TableSection.h"

#include "platform/odbc/Database.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Points per digit row on SYBASE.
const SIZE_T kDigitChunk = 30000;

// Exchanges the blocks of two point arrays without copying their bytes.
void SwapPoints(CXYBinary& a, CXYBinary& b)
{
    std::swap(a.m_hData, b.m_hData);
    std::swap(a.m_dwDataLength, b.m_dwDataLength);
}

BOOL HasPoints(const CLongBinary& points)
{
    return points.m_hData != nullptr && points.m_dwDataLength > 0;
}

// Appends bytes to the point array, growing its block geometrically so that gathering many
// digit rows copies each byte a bounded number of times.
void AppendBytes(CXYBinary& points, const void* bytes, SIZE_T count)
{
    const SIZE_T used = points.m_hData ? points.m_dwDataLength : 0;
    const SIZE_T needed = used + count;
    if (!points.m_hData) {
        points.m_hData = GlobalAlloc(GHND, needed);
        if (!points.m_hData)
            AfxThrowMemoryException();
    } else if (GlobalSize(points.m_hData) < needed) {
        SIZE_T size = std::max(needed, GlobalSize(points.m_hData) * 2);
        if (!GlobalReAlloc(points.m_hData, size, GHND))
            AfxThrowMemoryException();
    }
    auto* to = static_cast<unsigned char*>(GlobalLock(points.m_hData));
    std::memcpy(to + used, bytes, count);
    GlobalUnlock(points.m_hData);
    points.m_dwDataLength = needed;
}

// The filter of a curve's digit rows.
CString DigitRowsFilter(const CString& uwi, const CString& curveID)
{
    return CKeyFilter().Text("UWI = ", uwi).Text(" AND CURVE_ID = ", curveID);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The digit rows of a section's curves, read in one walk

// One query gives the digit rows of every curve the curve set's filter selects, grouped by the
// curve's UWI and ID as the curve's own query names them (a NULL as an empty text) and in SEQ_NO
// order within a curve; each distinct curve also gives one row without points, so that a curve
// without digit rows is known to have none. The curves and the digit rows are each read once and
// merged by the sort: the digit rows are looked up by the curves' wells (the table's index) and
// kept when their UWI and CURVE_ID are a chosen curve's, so that a filter choosing some curves of
// a well reads only their rows. The key test is written "IS TRUE" so that the server hashes the
// chosen keys once and probes them per row: as a join it is planned, on tables whose statistics
// are not gathered yet (a well just imported), as a scan of the well's digit rows per curve.
// The walk reads on until it meets the group a curve asks for and
// keeps the points of the groups it reads, up to kDigitCacheBytes in all, so that curves coming
// in any order (the curve set's rows are in the server's own order), and several curves of one
// UWI and ID, find their points without a query. A curve whose group was read but not kept, a
// key the walk cannot compare byte for byte, and a curve the walk does not hold answer "not
// here" and are read by a query of their own: the points gathered are the same either way.
class CDigitalCurveSet::CDigitWalk {
public:
    CDigitWalk(CDatabase* database, const CString& curveFilter)
        : m_rows(database)
    {
        const CString curves = " FROM ZQ_DIGITAL_CURVE" +
                               (curveFilter.IsEmpty() ? CString() : " WHERE " + curveFilter);
        m_strQuery = "SELECT UWI, ID, SEQ_NO, DIGITS FROM (SELECT c.UWI, c.ID, NULL AS SEQ_NO, NULL AS DIGITS "
                     "FROM (SELECT DISTINCT COALESCE(UWI, '') AS UWI, COALESCE(ID, '') AS ID" +
                     curves +
                     ") c UNION ALL SELECT UWI, CURVE_ID, SEQ_NO, DIGITS FROM ZQ_DIGITAL_CURVE_DIGIT "
                     "WHERE UWI IN (SELECT COALESCE(UWI, '')" +
                     curves + ") AND ((UWI, CURVE_ID) IN (SELECT COALESCE(UWI, ''), COALESCE(ID, '')" + curves +
                     ")) IS TRUE) w";
        m_rows.m_strSort = "UWI, ID, SEQ_NO";
    }

    // Appends the points of the curve row the set stands on to `points` and answers TRUE when
    // the walk holds them; FALSE (nothing appended) when the caller must query the curve's rows
    // itself. A key as long as a column's limit may be cut short and is never matched.
    bool Gather(CDigitalCurveSet& curve, CXYBinary& points)
    {
        if (!m_opened) {
            m_opened = true;
            m_rows.Open(CRecordset::snapshot, m_strQuery.GetString(), CRecordset::readOnly);
        }
        const CString& uwi = curve.m_UWI;
        const CString& curveID = curve.m_ID;
        if (!KeyComparesExactly(uwi) || !KeyComparesExactly(curveID) ||
            !KeyBelowLimit(uwi, curve.GetFieldMaxLength(&curve.m_UWI)) ||
            !KeyBelowLimit(curveID, curve.GetFieldMaxLength(&curve.m_ID)) ||
            !KeyBelowLimit(uwi, m_rows.GetFieldMaxLength(&m_rows.m_UWI)) ||
            !KeyBelowLimit(curveID, m_rows.GetFieldMaxLength(&m_rows.m_CURVE_ID)))
            return false;
        const std::string key = Key(uwi, curveID);
        for (;;) {
            const auto found = m_groups.find(key);
            if (found != m_groups.end()) {
                const Group& group = found->second;
                if (!group.kept)
                    return false;
                if (!group.bytes.empty())
                    AppendBytes(points, group.bytes.data(), group.bytes.size());
                return true;
            }
            if (!ReadGroup())
                return false;
        }
    }

private:
    static constexpr size_t kDigitCacheBytes = 8 * 1024 * 1024;

    struct Group {
        bool kept = true;                  // FALSE: read, but its points were not kept
        std::vector<unsigned char> bytes;  // the points of its rows with data, in SEQ_NO order
    };

    static std::string Key(const CString& uwi, const CString& curveID)
    {
        return uwi.str() + '\0' + curveID.str();
    }

    // Reads the walk's next group; FALSE at the walk's end.
    bool ReadGroup()
    {
        if (m_rows.IsEOF())
            return false;
        const std::string key = Key(m_rows.m_UWI, m_rows.m_CURVE_ID);
        Group group;
        for (; !m_rows.IsEOF() && Key(m_rows.m_UWI, m_rows.m_CURVE_ID) == key; m_rows.MoveNext()) {
            if (!group.kept || !HasPoints(m_rows.m_DIGITS))
                continue;
            const SIZE_T length = std::min(m_rows.m_DIGITS.m_dwDataLength, GlobalSize(m_rows.m_DIGITS.m_hData));
            if (m_keptBytes + group.bytes.size() + length > kDigitCacheBytes) {
                group.kept = false;
                std::vector<unsigned char>().swap(group.bytes);
                continue;
            }
            const auto* bytes = static_cast<const unsigned char*>(GlobalLock(m_rows.m_DIGITS.m_hData));
            group.bytes.insert(group.bytes.end(), bytes, bytes + length);
            GlobalUnlock(m_rows.m_DIGITS.m_hData);
        }
        const auto [at, added] = m_groups.try_emplace(key);
        if (!added) {
            // The same key in two places of the walk (texts the database groups otherwise):
            // neither answers.
            m_keptBytes -= at->second.bytes.size();
            at->second = Group{false, {}};
            return true;
        }
        m_keptBytes += group.bytes.size();
        at->second = std::move(group);
        return true;
    }

    CDigitalCurveDigitSet m_rows;
    CString m_strQuery;
    bool m_opened = false;
    std::map<std::string, Group> m_groups;
    size_t m_keptBytes = 0;
};

// ---------------------------------------------------------------------------------------------
// CDigitalCurveSet

IMPLEMENT_DYNAMIC(CDigitalCurveSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDigitalCurveSet)

CDigitalCurveSet::CDigitalCurveSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    m_DIGITS.FreeData();
}

CDigitalCurveSet::~CDigitalCurveSet() = default;

CString CDigitalCurveSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDigitalCurveSet::GetDefaultSQL()
{
    return "ZQ_DIGITAL_CURVE";
}

BOOL CDigitalCurveSet::ExportTable(CArchive* ar, BOOL insertMode, CWnd* status)
{
    const CSqlDialect::Dbms dbms = m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetDialect().GetDbms()
                                                                        : CSqlDialect::dbmsOther;
    // Only where the walk's grouping compares texts as the per-curve query does.
    if (IsSybase() && (dbms == CSqlDialect::dbmsSQLite || dbms == CSqlDialect::dbmsPostgreSQL))
        m_pDigitWalk = std::make_unique<CDigitWalk>(m_pDatabase, m_strFilter);
    struct EndWalk {
        std::unique_ptr<CDigitWalk>& walk;
        ~EndWalk() { walk.reset(); }
    } endWalk{m_pDigitWalk};
    return CExtRecordset::ExportTable(ar, insertMode, status);
}

void CDigitalCurveSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "UNITS", m_UNITS);
    RFX_ExtText(pFX, "DEPTH_UNITS", m_DEPTH_UNITS);
    RFX_ExtDecimal(pFX, "NULL_VALUE", m_NULL_VALUE, 5);
    RFX_ExtText(pFX, "REMARK", m_REMARK);
    // Curve points are not fetched while rows are only counted or listed.
    if (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary)
        RFX_ExtLongBinaryMax(pFX, "DIGITS", m_DIGITS);
}

void CDigitalCurveSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (IsSybase()) {
            // The record carries the points of the digit rows in place of DIGITS.
            GatherDigitChunks();
            SwapPoints(m_DIGITS, m_digitBuffer);
            try {
                SerializeRecord(ar);
            } catch (...) {
                SwapPoints(m_DIGITS, m_digitBuffer);
                throw;
            }
            SwapPoints(m_DIGITS, m_digitBuffer);
        } else {
            SerializeRecord(ar);
        }
        return;
    }

    SerializeRecord(ar);
    if (IsSybase()) {
        SwapPoints(m_DIGITS, m_digitBuffer);
        m_DIGITS.FreeData();
        m_strDigitUWI = m_UWI;
        m_strDigitCurveID = m_ID;
        SetNull(&m_DIGITS, TRUE);
        SetFieldDirty(&m_DIGITS, TRUE);
        // A curve that updates an existing row gets its digit rows rewritten too.
        if (m_nEditMode == edit)
            WriteDigitChunks();
        return;
    }
    if (IsOracle()) {
        m_ID = OracleCurveID(m_ID);
        // The probe read of an update section is not stored: only a stored record's name counts.
        if (m_nEditMode == edit || m_nEditMode == addnew)
            m_astrLoadedIDs.Add(m_ID);
        if (!m_strWellUWI.IsEmpty() && m_strWellUWI != m_UWI)
            m_UWI = m_strWellUWI;
    }
    if (!HasPoints(m_DIGITS))
        SetNull(&m_DIGITS, TRUE);
    SetFieldDirty(&m_DIGITS, TRUE);
}

CString CDigitalCurveSet::OracleCurveID(const CString& id) const
{
    CString name = id;
    name.MakeUpper();
    int counter = 1;
    for (INT_PTR i = 0; i < m_astrLoadedIDs.GetSize();) {
        if (m_astrLoadedIDs[i] == name) {
            CString suffix;
            suffix.Format("%d", counter++);
            name += suffix;
            i = 0;
        } else {
            ++i;
        }
    }
    return name;
}

void CDigitalCurveSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND ID = ", m_ID);
}

void CDigitalCurveSet::PostInsertHook(CArchive& ar)
{
    if (!IsSybase() || !ar.IsLoading())
        return;
    // The curve's digit rows need no delete where the table certainly holds none: it held no
    // digit row of the well when the section first met it, and this set has written none since.
    const CString uwi = m_strDigitUWI.IsEmpty() ? m_UWI : m_strDigitUWI;
    m_bSpareDigitDelete = !m_bDigitRowsWritten && m_importedKeys.WellStartedEmpty(uwi, [this, &uwi] {
        CDigitalCurveDigitSet rows(m_pDatabase);
        rows.m_strFilter = CKeyFilter().Text("UWI = ", uwi);
        rows.m_bFetchLongBinary = FALSE;
        rows.Open(snapshot);
        return !rows.IsBOF() && !rows.IsEOF();
    });
    WriteDigitChunks();
}

BOOL CDigitalCurveSet::GatherDigitChunks()
{
    m_digitBuffer.FreeData();
    if (m_pDigitWalk && m_pDigitWalk->Gather(*this, m_digitBuffer))
        return TRUE;
    CDigitalCurveDigitSet rows(m_pDatabase);
    rows.m_strFilter = DigitRowsFilter(m_UWI, m_ID);
    rows.m_strSort = "SEQ_NO";
    rows.Open(snapshot);
    while (!rows.IsBOF() && !rows.IsEOF()) {
        if (HasPoints(rows.m_DIGITS)) {
            const SIZE_T length = std::min(rows.m_DIGITS.m_dwDataLength, GlobalSize(rows.m_DIGITS.m_hData));
            const void* bytes = GlobalLock(rows.m_DIGITS.m_hData);
            AppendBytes(m_digitBuffer, bytes, length);
            GlobalUnlock(rows.m_DIGITS.m_hData);
        }
        rows.MoveNext();
    }
    rows.Close();
    return TRUE;
}

BOOL CDigitalCurveSet::WriteDigitChunks()
{
    const CString uwi = m_strDigitUWI.IsEmpty() ? m_UWI : m_strDigitUWI;
    const CString curveID = m_strDigitCurveID.IsEmpty() ? m_ID : m_strDigitCurveID;
    const CString filter = DigitRowsFilter(uwi, curveID);
    if (!m_bSpareDigitDelete)
        m_pDatabase->ExecuteSQL("DELETE FROM ZQ_DIGITAL_CURVE_DIGIT WHERE " + filter);
    m_bSpareDigitDelete = false;
    if (!HasPoints(m_digitBuffer))
        return TRUE;
    m_bDigitRowsWritten = true;

    CDigitalCurveDigitSet rows(m_pDatabase);
    rows.m_strFilter = filter;
    rows.m_bFetchLongBinary = FALSE;
    rows.Open(snapshot);
    const SIZE_T total = std::min(m_digitBuffer.m_dwDataLength, GlobalSize(m_digitBuffer.m_hData));
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(m_digitBuffer.m_hData));
    try {
        int seq = 0;
        for (SIZE_T at = 0; at < total; at += kDigitChunk) {
            const SIZE_T length = std::min(kDigitChunk, total - at);
            rows.AddNew();
            rows.m_UWI = uwi;
            rows.m_CURVE_ID = curveID;
            rows.m_SEQ_NO.SetValue(++seq);
            rows.m_DIGITS.m_hData = GlobalAlloc(GMEM_MOVEABLE, length);
            if (!rows.m_DIGITS.m_hData)
                AfxThrowMemoryException();
            std::memcpy(GlobalLock(rows.m_DIGITS.m_hData), bytes + at, length);
            GlobalUnlock(rows.m_DIGITS.m_hData);
            rows.m_DIGITS.m_dwDataLength = length;
            rows.Update();
            rows.m_DIGITS.FreeData();
        }
    } catch (...) {
        GlobalUnlock(m_digitBuffer.m_hData);
        throw;
    }
    GlobalUnlock(m_digitBuffer.m_hData);
    rows.Close();
    return TRUE;
}

BOOL CDigitalCurveSet::StoreDigits(const CString& serverKind, CXYBinary& points)
{
    const BOOL sybase = serverKind == SERVER_SYBASE;
    if (!sybase && serverKind != SERVER_ORACLE && serverKind != SERVER_JET)
        return TRUE;
    BOOL inTransaction = FALSE;
    try {
        m_bFetchLongBinary = FALSE;
        Open(snapshot);
        BOOL stored = TRUE;
        if (!IsBOF() && !IsEOF()) {
            if (sybase) {
                inTransaction = m_pDatabase->BeginTrans();
                m_digitBuffer = points;
                m_strDigitUWI = m_UWI;
                m_strDigitCurveID = m_ID;
                stored = WriteDigitChunks();
                if (inTransaction)
                    m_pDatabase->CommitTrans();
                inTransaction = FALSE;
            } else {
                Edit();
                m_DIGITS = points;
                if (!HasPoints(m_DIGITS))
                    SetNull(&m_DIGITS, TRUE);
                SetFieldDirty(&m_DIGITS, TRUE);
                Update();
            }
        }
        Close();
        return stored;
    } catch (CDBException& e) {
        if (inTransaction)
            m_pDatabase->Rollback();
        ShowMessage(nullptr, PlacedError(e, *this), "", MB_ICONSTOP);
        if (IsOpen())
            Close();
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------------
// CDigitalCurveDigitSet

IMPLEMENT_DYNAMIC(CDigitalCurveDigitSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDigitalCurveDigitSet)

CDigitalCurveDigitSet::CDigitalCurveDigitSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
    m_DIGITS.FreeData();
}

CString CDigitalCurveDigitSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDigitalCurveDigitSet::GetDefaultSQL()
{
    return "ZQ_DIGITAL_CURVE_DIGIT";
}

void CDigitalCurveDigitSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtDecimal(pFX, "SEQ_NO", m_SEQ_NO, 0);
    // Curve points are not fetched while rows are only counted or listed.
    if (pFX->m_nOperation != CFieldExchange::Fixup || m_bFetchLongBinary)
        RFX_ExtLongBinaryMax(pFX, "DIGITS", m_DIGITS);
}

void CDigitalCurveDigitSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    if (ar.IsLoading()) {
        if (!HasPoints(m_DIGITS))
            SetNull(&m_DIGITS, TRUE);
        SetFieldDirty(&m_DIGITS, TRUE);
        if (IsOracle())
            m_CURVE_ID.MakeUpper();
    }
}

// ---------------------------------------------------------------------------------------------
// CDigitalCurveDataSet

IMPLEMENT_DYNAMIC(CDigitalCurveDataSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDigitalCurveDataSet)

CDigitalCurveDataSet::CDigitalCurveDataSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDigitalCurveDataSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDigitalCurveDataSet::GetDefaultSQL()
{
    return "ZQ_DIGITAL_CURVE_DATA";
}

void CDigitalCurveDataSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtDecimal(pFX, "DEPTH", m_DEPTH, 2);
    RFX_ExtDecimal(pFX, "MIN_VALUE", m_MIN_VALUE, 5);
    RFX_ExtDecimal(pFX, "AVE_VALUE", m_AVE_VALUE, 5);
    RFX_ExtDecimal(pFX, "MAX_VALUE", m_MAX_VALUE, 5);
}

void CDigitalCurveDataSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    if (ar.IsLoading() && IsOracle())
        m_CURVE_ID.MakeUpper();
}

// ---------------------------------------------------------------------------------------------
// CDigitalCurveScaleSet

IMPLEMENT_DYNAMIC(CDigitalCurveScaleSet, CExtRecordset)
REGISTER_TABLE_CLASS(CDigitalCurveScaleSet)

CDigitalCurveScaleSet::CDigitalCurveScaleSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CDigitalCurveScaleSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CDigitalCurveScaleSet::GetDefaultSQL()
{
    return "ZQ_DIGITAL_CURVE_SCALE";
}

void CDigitalCurveScaleSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 5);
    RFX_ExtDecimal(pFX, "BOTTOM_DEPTH", m_BOTTOM_DEPTH, 5);
    RFX_ExtText(pFX, "BACKUP_SCALE_TYPE", m_BACKUP_SCALE_TYPE);
    RFX_ExtText(pFX, "MATRIX", m_MATRIX);
    RFX_ExtText(pFX, "VERT_SCALE_RATIO", m_VERT_SCALE_RATIO);
    RFX_ExtText(pFX, "TRANSFORM_TYPE", m_TRANSFORM_TYPE);
    RFX_ExtDecimal(pFX, "LEFT_SCALE", m_LEFT_SCALE, 5);
    RFX_ExtDecimal(pFX, "RIGHT_SCALE", m_RIGHT_SCALE, 5);
}

void CDigitalCurveScaleSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
    if (!ar.IsLoading() || !IsOracle())
        return;
    m_CURVE_ID.MakeUpper();
    CDigitalCurveSet curve(m_pDatabase);
    curve.m_strFilter = CKeyFilter().Text("ID = ", m_CURVE_ID);
    curve.m_bFetchLongBinary = FALSE;   // only whether the curve exists
    curve.Open(snapshot);
    m_bCurveFound = !curve.IsBOF() && !curve.IsEOF();
    curve.Close();
    if (!m_strWellUWI.IsEmpty() && m_strWellUWI != m_UWI)
        m_UWI = m_strWellUWI;
}

void CDigitalCurveScaleSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (!m_TOP_DEPTH.m_strText.IsEmpty() && !m_BOTTOM_DEPTH.m_strText.IsEmpty())
        m_strKeyFilter = CKeyFilter()
                             .Text("UWI = ", m_UWI)
                             .Number(" AND TOP_DEPTH = ", m_TOP_DEPTH)
                             .Number("  AND BOTTOM_DEPTH = ", m_BOTTOM_DEPTH);
}

// ---------------------------------------------------------------------------------------------
// CPrjCurveSetSet

IMPLEMENT_DYNAMIC(CPrjCurveSetSet, CExtRecordset)
REGISTER_TABLE_CLASS(CPrjCurveSetSet)

CPrjCurveSetSet::CPrjCurveSetSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CPrjCurveSetSet::GetDefaultConnect()
{
    return kTableDefaultConnect;
}

CString CPrjCurveSetSet::GetDefaultSQL()
{
    return "ZQ_PRJ_CURVE_SET";
}

void CPrjCurveSetSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "SEQ_NO", m_SEQ_NO);
    RFX_ExtText(pFX, "CURVE_HEADING", m_CURVE_HEADING);
    RFX_ExtText(pFX, "CURVE_TYPE", m_CURVE_TYPE);
    RFX_ExtText(pFX, "WL_JOB_ID", m_WL_JOB_ID);
    RFX_ExtText(pFX, "LOG_RUN", m_LOG_RUN.m_strText);
    RFX_ExtText(pFX, "CURVE_ID", m_CURVE_ID);
    RFX_ExtText(pFX, "PASS_NO", m_PASS_NO.m_strText);
    RFX_ExtText(pFX, "PRJ_DOC_LAYER_ID", m_PRJ_DOC_LAYER_ID);
}

void CPrjCurveSetSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("ID = ", m_ID);
}
