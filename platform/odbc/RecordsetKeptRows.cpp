// CRecordset::KeepRow / ReturnToKeptRow / EditKeptRow: rows of a run copied aside and made the
// current row again later, as a lookup that found them would have left the set.
#include "platform/odbc/RecordsetImpl.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

namespace {

template <class T> void Put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T> T Take(const char*& p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    p += sizeof value;
    return value;
}

} // namespace

int CRecordset::KeepRow()
{
    CRecordsetImpl& impl = *m_pImpl;
    if (!IsOpen() || m_bBOF || m_bEOF || m_bDeleted || m_nEditMode != noMode)
        return -1;
    if (impl.keptCount == impl.keptRows.size())
        impl.keptRows.emplace_back();
    CRecordsetImpl::KeptRow& row = impl.keptRows[impl.keptCount];
    std::string& out = row.values;   // the spare row's buffer, filled again
    out.clear();
    for (const FieldInfo& f : impl.fields) {
        out += static_cast<char>(f.isNull);
        switch (f.valueType) {
        case CFieldExchange::valueText: {
            const std::string& text = f.Value<CString>().str();
            Put(out, static_cast<uint32_t>(text.size()));
            out += text;
            break;
        }
        case CFieldExchange::valueLong: Put(out, f.Value<LONG>()); break;
        case CFieldExchange::valueInt: Put(out, f.Value<int>()); break;
        case CFieldExchange::valueDouble: Put(out, f.Value<double>()); break;
        case CFieldExchange::valueTimestamp: Put(out, f.Value<TIMESTAMP_STRUCT>()); break;
        case CFieldExchange::valueTime: Put(out, f.Value<CTime>().GetTime()); break;
        default: return -1;   // a long binary's block is not copied
        }
    }
    row.rowId = impl.rowId;
    row.haveRowId = impl.haveRowId;
    return static_cast<int>(impl.keptCount++);
}

void CRecordset::ReturnToKeptRow(int row)
{
    m_pImpl->ReturnToKept(row, false);
}

void CRecordset::EditKeptRow(int row)
{
    CRecordsetImpl& impl = *m_pImpl;
    impl.ReturnToKept(row, true);
    try {
        Edit();
    } catch (...) {
        impl.ReleaseSaved();   // the handed-over values are not Edit's
        throw;
    }
}

// Makes the kept row the current row. `handOver`: its values also become the ones Edit
// remembers, Edit following at once, instead of Edit copying them from the members.
void CRecordsetImpl::ReturnToKept(int row, bool handOver)
{
    if (row < 0 || static_cast<size_t>(row) >= keptCount)
        AfxThrowDBException(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record.");
    if (rs.m_nEditMode != CRecordset::noMode)
        rs.CancelUpdate();
    ReleaseSaved();
    const KeptRow& kept = keptRows[static_cast<size_t>(row)];
    const char* p = kept.values.data();
    for (FieldInfo& f : fields) {
        f.isNull = f.savedNull = *p++ != 0;
        f.isDirty = false;
        switch (f.valueType) {
        case CFieldExchange::valueText: {
            const auto length = Take<uint32_t>(p);
            std::memcpy(f.Value<CString>().GetBufferSetLength(static_cast<int>(length)), p, length);
            if (handOver)
                std::memcpy(f.savedText.GetBufferSetLength(static_cast<int>(length)), p, length);
            p += length;
            break;
        }
        case CFieldExchange::valueLong: f.Value<LONG>() = f.savedLong = Take<LONG>(p); break;
        case CFieldExchange::valueInt: f.Value<int>() = f.savedInt = Take<int>(p); break;
        case CFieldExchange::valueDouble: f.Value<double>() = f.savedDouble = Take<double>(p); break;
        case CFieldExchange::valueTimestamp:
            f.Value<TIMESTAMP_STRUCT>() = f.savedTimestamp = Take<TIMESTAMP_STRUCT>(p);
            break;
        case CFieldExchange::valueTime:
            f.savedTime = Take<time_t>(p);
            f.Value<CTime>() = CTime(f.savedTime);
            break;
        default: break;
        }
    }
    rowId = kept.rowId;
    haveRowId = kept.haveRowId;
    keptHandedOver = handOver;
    // The run's walk is left where it stands; only this copy is the row Edit acts on.
    pos = -1;
    rowRead = hasLongData;
    rs.m_bBOF = FALSE;
    rs.m_bEOF = FALSE;
    rs.m_bDeleted = FALSE;
}

// Edit's remembered values: those handed over by EditKeptRow, else the members' own.
void CRecordsetImpl::RememberForEdit()
{
    if (!keptHandedOver) {
        ReleaseSaved();
        CFieldExchange fx(CFieldExchange::MarkForEdit, &rs);
        rs.DoFieldExchange(&fx);
    }
    keptHandedOver = false;
    savedValid = true;
}

void CRecordset::ForgetKeptRows()
{
    m_pImpl->keptCount = 0;
}

void CRecordset::KeepUpdatesWhileReading(BOOL keep)
{
    m_pImpl->readsKeepUpdates = keep != FALSE;
}

BOOL CRecordset::IsUpdateHeld() const
{
    const CRecordsetImpl& impl = *m_pImpl;
    return impl.haveRowId && (impl.pendingUpdateIds.count(impl.rowId.str()) != 0 ||
                              impl.sendingUpdateIds.count(impl.rowId.str()) != 0);
}

BOOL CRecordset::HeldUpdatesChange(const char* column) const
{
    const CRecordsetImpl& impl = *m_pImpl;
    if (impl.pendingUpdates.empty())
        return FALSE;
    for (int i : impl.updateFields)
        if (strcasecmp(impl.fields[static_cast<size_t>(i)].name.GetString(), column) == 0)
            return TRUE;
    return FALSE;
}
