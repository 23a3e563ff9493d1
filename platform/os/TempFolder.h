// The system's temporary folder, and private temporary folders that live as long as their owner.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// The system's temporary folder with a trailing "/": TMPDIR when it names a folder, else "/tmp".
// The text is the system's (Windows-1252); a TMPDIR whose name has no Windows-1252 form is
// passed over for "/tmp".
CString AfxGetTempPath();

// Files that mark what a run owns, so that a later run can remove what a killed one left behind.
// A marker is created exclusively (with `mode`, less the umask) and locked (flock) for as long as
// its descriptor is open; the lock goes with the process however it ends. The name is native
// (UTF-8).
// AfxCreateOwnedFile gives the descriptor, open for reading and writing, or -1 with errno set
// (EEXIST: the name is taken; ENOENT: a sweep of another run removed it at once, try another).
// On a file system without locks the file stays unlocked, and no sweep ever takes it.
int AfxCreateOwnedFile(const char* native, unsigned mode = 0600);
// TRUE when `native` is a marker of this user (a regular file, not a link) whose owner no longer
// runs; *lockFd then holds its lock, so that no other run takes it while the caller removes what
// it marks; the caller closes the descriptor afterwards.
BOOL AfxLockAbandonedFile(const char* native, int* lockFd);

// A folder created under AfxGetTempPath with a fresh unique name, readable and writable by its
// owner only (mode 0700), and removed with everything in it when the object is destroyed or
// Remove is called. Symbolic links inside are removed, never followed. A file such as the
// temporary export stream, whose name is fixed, lives here so that two runs at once, or another
// user, can never see or replace it.
// The folder is marked by a file beside it, its name followed by ".lock", which the object holds
// locked (AfxCreateOwnedFile); the folder of a run that was killed is found by its free lock.
class CTempFolder {
public:
    CTempFolder() = default;
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Removes the leftovers of killed runs (RemoveLeftovers), then creates the folder, named
    // `prefix` followed by six random characters. FALSE when it cannot be created; a folder
    // created before by this object is removed first.
    BOOL Create(LPCTSTR prefix = "ombra.");
    // Removes, under AfxGetTempPath, every folder `prefix` + six characters of this user whose
    // lock file is there and free (its run no longer runs), with the lock file. Folders of
    // running runs, of other users, and folders without a lock file are left alone.
    static void RemoveLeftovers(LPCTSTR prefix = "ombra.");
    BOOL IsCreated() const { return !m_strPath.IsEmpty(); }
    // The folder without a trailing separator, in the system's text; empty when not created.
    const CString& GetPath() const { return m_strPath; }
    // Removes the folder and its contents; nothing happens when it was not created.
    void Remove();

private:
    CString m_strPath;
    CString m_strNative;
    int m_nLockFd = -1;
};
