// The machine's volumes as a folder picker sees them: the mounted file systems in place of drive
// letters, with a drive type, a label and a serial number each, and their folders.
//
// The system's provider takes the roots from /proc/self/mountinfo, leaving out the pseudo file
// systems and the system's own mounts (/proc, /sys, /dev, /run other than /run/media): "/" is a
// fixed disk; nfs, cifs, smb3 and sshfs mounts are network drives; iso9660 and udf are CD-ROMs;
// mounts under /media, /run/media or /mnt are removable; everything else is a fixed disk. A
// label comes from /dev/disk/by-label; the serial number is the root's device number.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <vector>

enum : UINT {
    DRIVE_UNKNOWN = 0, DRIVE_NO_ROOT_DIR = 1, DRIVE_REMOVABLE = 2, DRIVE_FIXED = 3, DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5, DRIVE_RAMDISK = 6
};

class CVolumeProvider {
public:
    virtual ~CVolumeProvider() = default;
    // The roots present, in the order to list them; each a folder path ending in "/".
    virtual std::vector<CString> GetRoots() = 0;
    virtual UINT GetDriveType(const CString& root) = 0;
    // FALSE when the volume cannot be read (no medium); otherwise its label (may be empty) and
    // serial number.
    virtual BOOL GetVolumeInformation(const CString& root, CString& label, DWORD& serial) = 0;
    // The names of the folder's subfolders (no "." or ".."), in any order. FALSE when the folder
    // cannot be read at all.
    virtual BOOL ListFolders(const CString& path, std::vector<CString>& names) = 0;
    // TRUE when the path names an existing folder.
    virtual BOOL IsFolder(const CString& path) = 0;
};

// The system's provider (one per process).
CVolumeProvider& AfxGetSystemVolumes();
