// Table classes for links: outside files tied to a depth and horizontal position in a well's log
// (ZQ_LINKS).
#pragma once

#include "db/ExtRecordset.h"

#include "platform/core/Collections.h"

// CLinksSet (table ZQ_LINKS): the links of a well. The file's full path is LINK_PATH (ending in
// "\") followed by LINK_FILE; m_LinkFile holds the file's bytes while a record travels in an export
// file.
class CLinksSet : public CExtRecordset {
    DECLARE_DYNAMIC(CLinksSet)
public:
    explicit CLinksSet(CDatabase* database);
    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    // Files before 12.0.0.0 carry nothing for a link: the record reads nothing and stays empty.
    void DoFieldExchange(CFieldExchange* pFX) override;
    // Writing: the columns, then the linked file's bytes (an unreadable file travels empty).
    // Reading: the columns and the bytes; then LINK_PATH becomes the home directory's
    // "\Linked_Files\" folder and the bytes are written there under LINK_FILE (asking before a
    // differing file is replaced). An empty home directory is reported once per record and
    // leaves LINK_PATH empty; a LINK_FILE that is not one plain name is reported and nothing is
    // written. The row is stored either way.
    void Serialize(CArchive& ar) override;
    // UWI, and LOG_ID when it is set.
    void BuildKeyFilter() override;

    CString m_UWI;
    CString m_LOG_ID;
    CDecimalString m_LINKDEPTH;
    CDecimalString m_LINKXPOS;
    CString m_LINK_PATH;
    CString m_LINK_FILE;
    CString m_LINK_REMARK;

    // The linked file's content, carried with the record; empty at construction.
    CByteArray m_LinkFile;
};
