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
    void DoFieldExchange(CFieldExchange* pFX) override;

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
