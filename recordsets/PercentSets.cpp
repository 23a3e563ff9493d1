/*
 * Maps a well's percent layers and a log's percent fills to export records and rows. Before
 * deciding what its DELETE may remove, CPercentSet's GetDeleteStatement checks whether the
 * exported well has any layers, reusing its own open result when its state already answers that.
 * CPercentFillSet reads files before 7.1 in the older layout and gathers each such record as one
 * text in m_astrLegacyFills. It tracks the stream position so that a record read twice is
 * collected once, then blanks every column.
 */
#include "recordsets/PercentSets.h"

#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ShowMessage.h"

// CPercentSet

IMPLEMENT_DYNAMIC(CPercentSet, CExtRecordset)
REGISTER_TABLE_CLASS(CPercentSet)

CPercentSet::CPercentSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CPercentSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CPercentSet::GetDefaultSQL() { return "ZQ_PERCENT_LAYER"; }

void CPercentSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtDecimal(pFX, "TOP_DEPTH", m_TOP_DEPTH, 2);
    RFX_ExtDecimal(pFX, "BASE_DEPTH", m_BASE_DEPTH, 2);
    RFX_ExtDecimal(pFX, "PCTVAL", m_PCTVAL, 0);
}

CString CPercentSet::GetDeleteStatement()
{
    if (m_strUWI.IsEmpty())
        return CString();
    // This is built the same way as the export's whole-well filter, so the string comparison below
    // can tell whether the set is open on exactly this well.
    const CString wellFilter = CKeyFilter().Text("UWI = ", m_strUWI);
    BOOL hasLayers = FALSE;
    // A set open on an interval filter does not match here; it goes to the separate query, which
    // asks about the whole well.
    const bool open = IsOpen() && m_strFilter == wellFilter;
    const bool onFirst = open && m_lCurrentRecord == 0 && !IsBOF() && !IsEOF();
    // Example: a set open on "UWI = 'W1'" at record 0 with a row gives hasLayers TRUE; one open
    // with both BOF and EOF gives FALSE; any other state runs the query.
    if (onFirst || (open && IsBOF() && IsEOF())) {
        // The set is open on the well's layers and stands on the first of them, or found none
        // (the export asks so before it writes them): it knows already. A query of its own would
        // also stop the set's fetching ahead.
        hasLayers = onFirst;
    } else try {
        // A separate set on the same database, sharing m_pRowPresence so that SelectsNothing can
        // answer before any query is sent.
        CPercentSet layers(m_pDatabase);
        layers.m_strFilter = wellFilter;
        layers.m_pRowPresence = m_pRowPresence;
        // The chain stops at the first failing test: if SelectsNothing reports no rows, Open is
        // never called; an opened set sitting at BOF or EOF has no rows.
        hasLayers = !layers.SelectsNothing() && layers.Open(snapshot, nullptr, readOnly) && !layers.IsBOF() &&
                    !layers.IsEOF();
    } catch (CDBException& e) {
        // On a database error the message is shown and hasLayers stays FALSE, so the statement
        // falls back to the form that deletes nothing.
        ShowMessage(nullptr, e.m_strError, "", MB_OK);
    }
    const CString statement = "DELETE FROM " + GetDefaultSQL() + "  WHERE ";
    if (!hasLayers)
        return statement + "UWI = ''";
    // Example: with m_strUWI "W1", a filter naming chosen intervals is used as it is, while an
    // empty m_strFilter yields "DELETE FROM ZQ_PERCENT_LAYER  WHERE UWI = 'W1'".
    return statement + (m_strFilter.IsEmpty() ? wellFilter : m_strFilter);
}

void CPercentSet::Serialize(CArchive& ar)
{
    SerializeRecord(ar);
}

void CPercentSet::BuildKeyFilter()
{
    m_strKeyFilter.Empty();
    // The key depends only on an ID being present; UWI goes in even when it is empty.
    if (!m_ID.IsEmpty())
        m_strKeyFilter = CKeyFilter().Text("UWI = ", m_UWI).Text(" AND ID = ", m_ID);
}

BOOL CPercentSet::AcceptImportedRecord()
{
    return TRUE;
}

// CPercentFillSet

IMPLEMENT_DYNAMIC(CPercentFillSet, CExtRecordset)
REGISTER_TABLE_CLASS(CPercentFillSet)

CPercentFillSet::CPercentFillSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CPercentFillSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CPercentFillSet::GetDefaultSQL() { return "ZQ_PERCENT_FILL"; }

void CPercentFillSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_ExtText(pFX, "ID", m_ID);
    RFX_ExtText(pFX, "LOG_ID", m_LOG_ID);
    RFX_ExtDecimal(pFX, "BG_COLOR_RED", m_BG_COLOR_RED, 0);
    RFX_ExtDecimal(pFX, "BG_COLOR_GREEN", m_BG_COLOR_GREEN, 0);
    RFX_ExtDecimal(pFX, "BG_COLOR_BLUE", m_BG_COLOR_BLUE, 0);
    RFX_ExtDecimal(pFX, "FG_COLOR_RED", m_FG_COLOR_RED, 0);
    RFX_ExtDecimal(pFX, "FG_COLOR_GREEN", m_FG_COLOR_GREEN, 0);
    RFX_ExtDecimal(pFX, "FG_COLOR_BLUE", m_FG_COLOR_BLUE, 0);
    RFX_ExtText(pFX, "PATTERN", m_PATTERN);
    RFX_ExtText(pFX, "GRADIENT", m_GRADIENT);
}

void CPercentFillSet::Serialize(CArchive& ar)
{
    const BOOL legacy = ar.IsLoading() && CompareVersion("7.1", "<");
    ULONGLONG position = 0;
    if (legacy) {
        // Flush aligns the file position with what the archive has actually consumed, so
        // GetPosition gives where this record starts rather than where the read buffer ends.
        ar.Flush();
        position = ar.GetFile()->GetPosition();
    }
    // The older layout has the same ten fields in the same places; its second is not a log and is
    // dropped with the rest below.
    SerializeRecord(ar);
    if (!legacy)
        return;

    // The first record always differs from the initial ~0 and is collected; a later reading at the
    // same start position is skipped.
    if (position != m_nLastLegacyPosition) {
        CString text;
        // Joins nine values, each followed by "|", in this order: background blue, green, red,
        // foreground blue, green, red, GRADIENT, ID, PATTERN. LOG_ID is left out, e.g.
        // "0|0|255|0|0|0|G|7|P|".
        for (const CString* value : {&m_BG_COLOR_BLUE.m_strText, &m_BG_COLOR_GREEN.m_strText,
                                     &m_BG_COLOR_RED.m_strText, &m_FG_COLOR_BLUE.m_strText,
                                     &m_FG_COLOR_GREEN.m_strText, &m_FG_COLOR_RED.m_strText, &m_GRADIENT,
                                     &m_ID, &m_PATTERN})
            text += *value + "|";
        m_astrLegacyFills.Add(text);
        m_nLastLegacyPosition = position;
    }
    // Columns are cleared on every legacy reading, including the skipped repeat, so no value from
    // an old record survives into the columns.
    for (CString* value : {&m_ID, &m_LOG_ID, &m_PATTERN, &m_GRADIENT})
        value->Empty();
    for (CDecimalString* value : {&m_BG_COLOR_RED, &m_BG_COLOR_GREEN, &m_BG_COLOR_BLUE, &m_FG_COLOR_RED,
                                  &m_FG_COLOR_GREEN, &m_FG_COLOR_BLUE})
        value->m_strText.Empty();
}
