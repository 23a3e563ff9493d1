// The guard of the temporary stream file: the stream holds a well's data unencrypted and must not
// outlive the run that wrote or unpacked it, whichever way the run leaves.
#pragma once

#include "platform/core/CString.h"
#include "platform/os/Files.h"

class CStreamFileRemover {
public:
    explicit CStreamFileRemover(const CString& path) : m_strPath(path) {}
    ~CStreamFileRemover()
    {
        if (!m_strPath.IsEmpty())
            AfxDeleteFile(m_strPath);
    }
    CStreamFileRemover(const CStreamFileRemover&) = delete;
    CStreamFileRemover& operator=(const CStreamFileRemover&) = delete;

private:
    CString m_strPath;
};
