/*
 * Binds the ZQ_LINKS table and moves each link's outside file through an export archive together
 * with its columns. Storing reads the file at LINK_PATH plus LINK_FILE into m_LinkFile, then
 * writes the record followed by the bytes. Loading reads them back in the same order, points
 * LINK_PATH at a Linked_Files folder under the configured home directory and writes the bytes
 * there.
 */
#include "recordsets/LinkSets.h"

#include "recordsets/CarriedFiles.h"
#include "recordsets/Catalog.h"
#include "recordsets/KeyFilter.h"

#include "db/ArchiveFields.h"
#include "db/ShowMessage.h"

#include "platform/ui/WinApp.h"

namespace {

// The first version whose files carry links.
constexpr char kLinksSince[] = "12.0.0.0";

// Reads the "Home Directory" entry of the "General" profile section. It returns empty when there
// is no application object or no entry, and Serialize reports that as an INI error.
CString HomeDirectory()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString("General", "Home Directory", "") : CString();
}

} // namespace

// CLinksSet

IMPLEMENT_DYNAMIC(CLinksSet, CExtRecordset)
REGISTER_TABLE_CLASS(CLinksSet)

CLinksSet::CLinksSet(CDatabase* database)
    : CExtRecordset(database)
{
    InitColumns();
}

CString CLinksSet::GetDefaultConnect() { return kTableDefaultConnect; }
CString CLinksSet::GetDefaultSQL() { return "ZQ_LINKS"; }

void CLinksSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Since(pFX, kLinksSince);
    RFX_ExtText(pFX, "UWI", m_UWI);
    RFX_ExtText(pFX, "LOG_ID", m_LOG_ID);
    RFX_ExtDecimal(pFX, "LINKDEPTH", m_LINKDEPTH, 2);
    RFX_ExtDecimal(pFX, "LINKXPOS", m_LINKXPOS, 2);
    RFX_ExtText(pFX, "LINK_PATH", m_LINK_PATH);
    RFX_ExtText(pFX, "LINK_FILE", m_LINK_FILE);
    RFX_ExtText(pFX, "LINK_REMARK", m_LINK_REMARK);
}

void CLinksSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The bytes are gathered before the record is written, and they follow it in the archive,
        // which is the order the loading branch reads them back.
        ReadFileBytes(m_LinkFile, m_LINK_PATH + m_LINK_FILE);
        SerializeRecord(ar);
        m_LinkFile.Serialize(ar);
        return;
    }
    // Cleared first so that a record from an archive older than kLinksSince, which returns before
    // reading bytes, carries no bytes left over from the previous record.
    m_LinkFile.RemoveAll();
    SerializeRecord(ar);
    if (!CompareVersion(kLinksSince, ">="))
        return;
    m_LinkFile.Serialize(ar);

    m_LINK_PATH = HomeDirectory();
    if (m_LINK_PATH.IsEmpty()) {
        ShowMessage(nullptr, "Home Directory is invalid!", "INI Error", MB_OK | MB_ICONSTOP);
        return;
    }
    // For example, a home directory of C:\Data gives the folder C:\Data\Linked_Files and LINK_PATH
    // C:\Data\Linked_Files\. The trailing backslash lets LINK_PATH plus LINK_FILE name the written
    // file.
    const CString folder = m_LINK_PATH + "\\Linked_Files";
    m_LINK_PATH = folder + "\\";
    WriteCarriedFile(*this, m_LinkFile, folder, nullptr, m_LINK_FILE, TRUE);
}

void CLinksSet::BuildKeyFilter()
{
    CKeyFilter filter;
    filter.Text("UWI = ", m_UWI);
    if (!m_LOG_ID.IsEmpty())
        filter.Text(" AND LOG_ID = ", m_LOG_ID);
    m_strKeyFilter = filter;
}
