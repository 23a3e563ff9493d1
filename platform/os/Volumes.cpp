// The system's volumes from the mount table; see Volumes.h.
#include "platform/os/Volumes.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// One kept row of the mount table: root is the mount point, unescaped, and type and source are the
// two fields that follow the "-" separator.
struct Mount {
    std::string root;      // ends in "/"
    std::string type;
    std::string source;
};

// Mount-table fields escape blanks and the like as octal ("\040").
std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The test needs three more characters after the backslash. Their digits build the value
        // in base 8: "\040" gives 0, then 0*8+4 = 4, then 4*8+0 = 32, which is one character, and
        // the index skips the three digits. A backslash without three octal digits after it is
        // copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size()) {
            int value = 0;
            bool octal = true;
            for (size_t k = 1; k <= 3 && octal; ++k) {
                octal = s[i + k] >= '0' && s[i + k] <= '7';
                value = value * 8 + (s[i + k] - '0');
            }
            if (octal) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

bool IsPseudo(const std::string& type)
{
    // Built once on the first call. Types must match whole, so a "fuse." type is a pseudo file
    // system only when it is listed here by its full name.
    static const std::set<std::string> pseudo = {
        "proc", "sysfs", "devtmpfs", "devpts", "tmpfs", "cgroup", "cgroup2", "securityfs", "pstore", "bpf",
        "debugfs", "tracefs", "mqueue", "hugetlbfs", "configfs", "fusectl", "autofs", "binfmt_misc", "efivarfs",
        "nsfs", "ramfs", "rpc_pipefs", "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal"};
    return pseudo.count(type) > 0;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    // rfind from position 0 can only match at the start, so this is a prefix test that does not
    // scan the rest of the string.
    return s.rfind(prefix, 0) == 0;
}

class CSystemVolumes : public CVolumeProvider {
public:
    std::vector<CString> GetRoots() override
    {
        // Each call reads the table again, so the roots reflect the mounts at the moment of the
        // call: "/" first, then the others in table order.
        Load();
        std::vector<CString> roots;
        for (const Mount& m : m_mounts)
            roots.emplace_back(m.root.c_str());
        return roots;
    }

    UINT GetDriveType(const CString& root) override
    {
        Load();
        for (const Mount& m : m_mounts) {
            // The root must match a listed root exactly, trailing "/" included: "/mnt/usb" without
            // its slash finds nothing and gives DRIVE_NO_ROOT_DIR.
            if (m.root != root.GetString())
                continue;
            if (m.root == "/")
                return DRIVE_FIXED;
            // The type is checked before the place, so an nfs mount under /mnt/ is DRIVE_REMOTE
            // and not DRIVE_REMOVABLE.
            if (m.type == "nfs" || m.type == "nfs4" || m.type == "cifs" || m.type == "smb3" || m.type == "fuse.sshfs")
                return DRIVE_REMOTE;
            if (m.type == "iso9660" || m.type == "udf")
                return DRIVE_CDROM;
            if (StartsWith(m.root, "/media/") || StartsWith(m.root, "/run/media/") || StartsWith(m.root, "/mnt/"))
                return DRIVE_REMOVABLE;
            return DRIVE_FIXED;
        }
        return DRIVE_NO_ROOT_DIR;
    }

    BOOL GetVolumeInformation(const CString& root, CString& label, DWORD& serial) override
    {
        struct stat st {};
        // A root that cannot be stat'ed gives FALSE before the table is read.
        if (stat(root, &st) != 0)
            return FALSE;
        // The serial is the device number cut to the width of a DWORD.
        serial = static_cast<DWORD>(st.st_dev);
        label.Empty();
        Load();
        // Only sources under /dev/ can have a label. Load keeps one row per root, so at most one
        // row matches here.
        for (const Mount& m : m_mounts)
            if (m.root == root.GetString() && StartsWith(m.source, "/dev/"))
                label = LabelOf(m.source);
        return TRUE;
    }

    BOOL ListFolders(const CString& path, std::vector<CString>& names) override
    {
        names.clear();
        DIR* dir = opendir(path);
        if (!dir)
            return FALSE;
        std::string base = path.GetString();
        if (base.empty() || base.back() != '/')
            base += '/';
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // A link counts as a folder only when readdir gives no type: lstat then sees the link
            // itself and not its target, so it is left out.
            bool folder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat st {};
                folder = lstat((base + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
            }
            if (folder)
                names.emplace_back(name.c_str());
        }
        closedir(dir);
        return TRUE;
    }

    BOOL IsFolder(const CString& path) override
    {
        struct stat st {};
        return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
    }

private:
    // The mount table is read again for each listing, so that media come and go.
    void Load()
    {
        m_mounts.clear();
        std::ifstream in("/proc/self/mountinfo");
        std::string line;
        std::set<std::string> seen;
        while (std::getline(in, line)) {
            // id parent major:minor root mountpoint options [optional fields] - type source options
            std::istringstream fields(line);
            std::string id, parent, dev, root, point, options, word;
            fields >> id >> parent >> dev >> root >> point >> options;
            // Skips the optional fields up to and including the "-" separator, however many there
            // are.
            while (fields >> word && word != "-") {
            }
            Mount m;
            fields >> m.type >> m.source;
            // The fifth field, the mount point, becomes the root. The fourth field, the root
            // inside the file system, is read but not used.
            m.root = Unescape(point);
            m.source = Unescape(m.source);
            if (IsPseudo(m.type) || m.root.empty())
                continue;
            // These are plain prefix tests, so any mount point that starts with these characters
            // is left out unless it lies under /run/media/.
            if ((StartsWith(m.root, "/proc") || StartsWith(m.root, "/sys") || StartsWith(m.root, "/dev") ||
                 StartsWith(m.root, "/run")) &&
                !StartsWith(m.root, "/run/media/"))
                continue;
            if (m.root.back() != '/')
                m.root += '/';
            // When several rows share a mount point, only the first row read is kept.
            if (!seen.insert(m.root).second)
                continue;
            // "/" goes to the front so that it is always the first root listed.
            if (m.root == "/")
                m_mounts.insert(m_mounts.begin(), m);
            else
                m_mounts.push_back(m);
        }
    }

    static CString LabelOf(const std::string& device)
    {
        DIR* dir = opendir("/dev/disk/by-label");
        if (!dir)
            return CString();
        char resolvedDevice[4096];
        // Both the device and each link are resolved to real paths, so a source given through
        // another link still matches its by-label entry.
        if (!realpath(device.c_str(), resolvedDevice)) {
            closedir(dir);
            return CString();
        }
        CString label;
        while (dirent* entry = readdir(dir)) {
            std::string link = std::string("/dev/disk/by-label/") + entry->d_name;
            char target[4096];
            // Dot entries are skipped. When several labels resolve to the same device, the last
            // one readdir returns wins.
            if (entry->d_name[0] != '.' && realpath(link.c_str(), target) && std::string(target) == resolvedDevice)
                label = CString(Unescape(entry->d_name).c_str());
        }
        closedir(dir);
        return label;
    }

    std::vector<Mount> m_mounts;
};

} // namespace

CVolumeProvider& AfxGetSystemVolumes()
{
    // A function-local static: built on the first call and shared by every caller for the rest of
    // the process.
    static CSystemVolumes volumes;
    return volumes;
}
