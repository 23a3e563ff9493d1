// CRecordset::KeepRow / ReturnToKeptRow: rows of a run copied aside and made the current row
// again later, as a lookup that found them would have left the set.
#include "platform/odbc/RecordsetImpl.h"

#include <strings.h>

int CRecordset::KeepRow()
{
    CRecordsetImpl& impl = *m_pImpl;
    if (!IsOpen() || m_bBOF || m_bEOF || m_bDeleted || m_nEditMode != noMode)
        return -1;
    if (impl.keptCount == impl.keptRows.size())
        impl.keptRows.emplace_back();
    CRecordsetImpl::KeptRow& row = impl.keptRows[impl.keptCount];
    row.values.resize(impl.fields.size());
    for (size_t i = 0; i < impl.fields.size(); ++i) {
        const FieldInfo& f = impl.fields[i];
        CRecordsetImpl::KeptValue& v = row.values[i];
        v.isNull = f.isNull;
        switch (f.valueType) {
        case CFieldExchange::valueText: v.text = f.Value<CString>(); break;   // into the spare text's buffer
        case CFieldExchange::valueLong: v.integer = f.Value<LONG>(); break;
        case CFieldExchange::valueInt: v.integer = f.Value<int>(); break;
        case CFieldExchange::valueDouble: v.real = f.Value<double>(); break;
        case CFieldExchange::valueTimestamp: v.stamp = f.Value<TIMESTAMP_STRUCT>(); break;
        case CFieldExchange::valueTime: v.integer = f.Value<CTime>().GetTime(); break;
        default: return -1;   // a long binary's block is not copied
        }
    }
    row.rowId = impl.rowId;
    row.haveRowId = impl.haveRowId;
    return static_cast<int>(impl.keptCount++);
}

void CRecordset::ReturnToKeptRow(int row)
{
    CRecordsetImpl& impl = *m_pImpl;
    if (row < 0 || static_cast<size_t>(row) >= impl.keptCount)
        AfxThrowDBException(AFX_SQL_ERROR_NO_CURRENT_RECORD, "There is no current record.");
    if (m_nEditMode != noMode)
        CancelUpdate();
    const CRecordsetImpl::KeptRow& kept = impl.keptRows[static_cast<size_t>(row)];
    for (size_t i = 0; i < impl.fields.size(); ++i) {
        FieldInfo& f = impl.fields[i];
        const CRecordsetImpl::KeptValue& v = kept.values[i];
        switch (f.valueType) {
        case CFieldExchange::valueText: f.Value<CString>() = v.text; break;
        case CFieldExchange::valueLong: f.Value<LONG>() = static_cast<LONG>(v.integer); break;
        case CFieldExchange::valueInt: f.Value<int>() = static_cast<int>(v.integer); break;
        case CFieldExchange::valueDouble: f.Value<double>() = v.real; break;
        case CFieldExchange::valueTimestamp: f.Value<TIMESTAMP_STRUCT>() = v.stamp; break;
        case CFieldExchange::valueTime: f.Value<CTime>() = CTime(static_cast<time_t>(v.integer)); break;
        default: break;
        }
        f.isNull = v.isNull;
        f.isDirty = false;
    }
    impl.rowId = kept.rowId;
    impl.haveRowId = kept.haveRowId;
    // The run's walk is left where it stands; only this copy is the row Edit acts on.
    impl.pos = -1;
    impl.rowRead = impl.hasLongData;
    m_bBOF = FALSE;
    m_bEOF = FALSE;
    m_bDeleted = FALSE;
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
    return impl.haveRowId && impl.pendingUpdateIds.count(impl.rowId.str()) != 0;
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
