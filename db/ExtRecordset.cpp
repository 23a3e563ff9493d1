#include "db/ExtRecordset.h"

#include "db/FileVersion.h"
#include "db/SharedHelpers.h"
#include "db/ShowMessage.h"

#include "platform/core/Time.h"
#include "platform/ui/WinApp.h"

IMPLEMENT_DYNAMIC(CExtRecordset, CDynaRecordset)

CString GetSettingsServerKind()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return SERVER_JET;
    return app->GetProfileString("Data Transfer Parameters", "Database Server", SERVER_JET);
}

CExtRecordset::CExtRecordset(CDatabase* database)
    : CDynaRecordset(database)
    , m_strServerKind(GetSettingsServerKind())
{
}

CExtRecordset::~CExtRecordset()
{
    // The table class's members are gone by now: a pending AddNew or Edit is dropped, not
    // restored into them.
    m_nEditMode = noMode;
    if (IsOpen())
        Close();
}

BOOL CExtRecordset::Open(UINT openType, const char* sql, DWORD options)
{
    if (!m_pDatabase)
        return FALSE;
    if (auto* database = dynamic_cast<CDynaDatabase*>(m_pDatabase); database && database->m_bUseDynaset)
        openType = dynaset;
    return CDynaRecordset::Open(openType, sql, options);
}

void CExtRecordset::AddNew()
{
    CDynaRecordset::AddNew();
    AfterAddNew();
    m_bDeleted = FALSE;
}

BOOL CExtRecordset::Update()
{
    return CDynaRecordset::Update();
}

void CExtRecordset::DoFieldExchange(CFieldExchange* pFX)
{
    if (!m_bCatalog)
        return;
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "table_qualifier", m_strTableQualifier, 255, SQL_VARCHAR);
    RFX_Text(pFX, "table_owner", m_strTableOwner, 255, SQL_VARCHAR);
    RFX_Text(pFX, "table_name", m_strCatalogTableName, 255, SQL_VARCHAR);
    RFX_Text(pFX, "table_type", m_strTableType, 255, SQL_VARCHAR);
    RFX_Text(pFX, "remarks", m_strRemarks, 255, SQL_VARCHAR);
}

CString CExtRecordset::GetFieldCaption(const CString&) { return CString(); }
CString CExtRecordset::GetGroupKey() { return CString(); }
CString CExtRecordset::FormatRecordLine() { return CString(); }
CString CExtRecordset::GetWellUWI() { return CString(); }
CString CExtRecordset::GetWellName() { return CString(); }
BOOL CExtRecordset::QueryHook() { return FALSE; }
void CExtRecordset::PostInsertHook(CArchive&) {}
BOOL CExtRecordset::AssignNextID() { return TRUE; }
void CExtRecordset::AfterMove() {}
void CExtRecordset::AfterAddNew() {}
void CExtRecordset::ClearFields() {}
void CExtRecordset::BuildKeyFilter() { m_strKeyFilter = m_strFilter; }
int CExtRecordset::GetImportMethod() { return 1; }
BOOL CExtRecordset::AcceptImportedRecord() { return TRUE; }

void CExtRecordset::MoveBy(long rows)
{
    if (IsBOF() && IsEOF()) {
        // No rows: stand on an empty record instead of raising an end-of-set error.
        ClearFieldFlags();
        m_bBOF = FALSE;
        m_bEOF = FALSE;
        m_lCurrentRecord = -1;
        return;
    }
    Move(rows, SQL_FETCH_RELATIVE);
    if (!m_bBrowsing && !IsBOF() && !IsEOF())
        AfterMove();
}

BOOL CExtRecordset::SafeUpdate()
{
    if (m_nEditMode != edit && m_nEditMode != addnew)
        return FALSE;
    try {
        Update();
    } catch (CDBException& e) {
        ShowMessage(nullptr, e.m_strError, "", MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

namespace {

thread_local CExtRecordset* t_pReadingSet = nullptr;

} // namespace

void CExtRecordset::ReadRecord(CArchive& ar)
{
    CExtRecordset* previous = t_pReadingSet;
    t_pReadingSet = this;
    try {
        Serialize(ar);
    } catch (...) {
        t_pReadingSet = previous;
        throw;
    }
    t_pReadingSet = previous;
}

CExtRecordset* CExtRecordset::GetReadingSet()
{
    return t_pReadingSet;
}

void CExtRecordset::SetNull(void* field, BOOL null)
{
    SetFieldNull(field, null);
    if (!field)
        AfterAddNew();
}

BOOL CExtRecordset::CompareVersion(const CString& literal, const CString& op) const
{
    return CompareVersionText(m_strFileVersion, literal, op);
}

void CExtRecordset::ParseVersion(int* a, int* b, int* c, int* d, const char* version) const
{
    ParseVersionText(version ? version : m_strFileVersion.GetString(), a, b, c, d);
}

BOOL CExtRecordset::FixTimestamp(TIMESTAMP_STRUCT* ts)
{
    if (!ts)
        return FALSE;
    BOOL intact = TRUE;
    int latestYear = CTime::GetCurrentTime().GetYear() + 1;
    if (ts->year <= 1900 || ts->year > latestYear) {
        ts->year = 1900;
        intact = FALSE;
    }
    if (ts->day > 31) {
        ts->day = 1;
        intact = FALSE;
    }
    if (ts->hour > 24) {
        ts->hour = 24;
        intact = FALSE;
    }
    if (ts->minute > 59) {
        ts->minute = 59;
        intact = FALSE;
    }
    return intact;
}

void CExtRecordset::RepairDate(TIMESTAMP_STRUCT& ts)
{
    if (!FixTimestamp(&ts))
        SetNull(&ts, TRUE);
}

void CExtRecordset::CleanText(CString& text, BOOL option)
{
    for (int i = 0; i < text.GetLength(); ++i) {
        if (!CheckText(CString(text.GetAt(i)), "Txt", option, FALSE))
            text.SetAt(i, '-');
    }
}

void CExtRecordset::SetCatalogMode()
{
    m_strTableQualifier.Empty();
    m_strTableOwner.Empty();
    m_strCatalogTableName.Empty();
    m_strTableType.Empty();
    m_strRemarks.Empty();
    m_strQualifierPattern.Empty();
    m_strOwnerPattern.Empty();
    m_strTableNamePattern.Empty();
    m_strTableTypePattern.Empty();
    m_nFields = 5;
    m_bCatalog = TRUE;
}

BOOL CExtRecordset::OpenCatalog(UINT, const char*, DWORD)
{
    if (!m_pDatabase)
        return FALSE;
    try {
        return OpenTables(m_strQualifierPattern, m_strOwnerPattern, m_strTableNamePattern,
                          m_strTableTypePattern);
    } catch (...) {
        Close();
        throw;
    }
}

CString CExtRecordset::DateLiteral(const TIMESTAMP_STRUCT& date) const
{
    CString text;
    if (!FormatDateText(date, text, "MMM DD, YYYY"))
        return CString();
    if (IsOracle())
        return "'" + ToOracleDate(text) + "'";
    if (IsSybase())
        return "'" + text + "'";
    return "#" + text + "#";
}
