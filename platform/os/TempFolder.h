// The system's temporary folder, and private temporary folders that live as long as their owner.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// The system's temporary folder with a trailing "/": TMPDIR when it names a folder, else "/tmp".
// The text is the system's (Windows-1252); a TMPDIR whose name has no Windows-1252 form is
// passed over for "/tmp".
CString AfxGetTempPath();

// A folder created under AfxGetTempPath with a fresh unique name, readable and writable by its
// owner only (mode 0700), and removed with everything in it when the object is destroyed or
// Remove is called. Symbolic links inside are removed, never followed. A file such as the
// temporary export stream, whose name is fixed, lives here so that two runs at once, or another
// user, can never see or replace it.
class CTempFolder {
public:
    CTempFolder() = default;
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Creates the folder, named `prefix` followed by six random characters. FALSE when it cannot
    // be created; a folder created before by this object is removed first.
    BOOL Create(LPCTSTR prefix = "ombra.");
    BOOL IsCreated() const { return !m_strPath.IsEmpty(); }
    // The folder without a trailing separator, in the system's text; empty when not created.
    const CString& GetPath() const { return m_strPath; }
    // Removes the folder and its contents; nothing happens when it was not created.
    void Remove();

private:
    CString m_strPath;
    CString m_strNative;
};
