// The single-instance lock and the raise requests between copies; see SingleInstance.h.
#include "platform/os/SingleInstance.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char kSocketPrefix[] = "xfer-";
constexpr const char kSocketSuffix[] = ".sock";

// A folder of our own: made with 0700 when missing; refused when another user owns it or others
// may write into it.
BOOL UsableFolder(const std::string& folder)
{
    // EEXIST is accepted; lstat then rejects a link, a non-folder, another owner, or any group or
    // other permission bit.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return FALSE;
    struct stat st {};
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return FALSE;
    return (st.st_mode & 0077) == 0;
}

std::string DefaultFolder()
{
    // Only an absolute XDG_RUNTIME_DIR is tried. The /tmp fallback is returned unchecked and is
    // tested by UsableFolder in Claim.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        std::string folder = std::string(runtime) + "/zqgeology";
        if (UsableFolder(folder))
            return folder;
    }
    return "/tmp/zqgeology-" + std::to_string(getuid());
}

BOOL FillAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // sun_path needs room for the terminating NUL, so the path must be shorter than its size.
    if (path.size() >= sizeof addr.sun_path)
        return FALSE;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return TRUE;
}

BOOL PeerIsUs(int fd)
{
    ucred cred {};
    socklen_t length = sizeof cred;
    // SO_PEERCRED gives the uid of the process at the other end.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == getuid();
}

// Reads one line (without its end) within the time left; FALSE on timeout, error or a line too long.
BOOL ReadLine(int fd, std::string& line, int timeoutMs)
{
    line.clear();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // The wait restarts for each byte, so timeoutMs limits the gap between bytes rather than
        // the whole line.
        if (poll(&p, 1, timeoutMs) <= 0)
            return FALSE;
        char c;
        ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            return FALSE;
        if (c == '\n')
            return TRUE;
        if (line.size() >= 1024)
            return FALSE;
        line += c;
    }
}

BOOL WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // MSG_NOSIGNAL makes a closed peer produce an error return instead of SIGPIPE; partial
        // sends are continued.
        ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return FALSE;
        done += static_cast<size_t>(n);
    }
    return TRUE;
}

} // namespace

struct CSingleInstance::Impl {
    int lockFd = -1;
    int listenFd = -1;
    int stopPipe[2] = {-1, -1};
    std::string socketPath;
    std::thread listener;
    RaiseHandler handler;

    ~Impl()
    {
        if (listener.joinable()) {
            // The byte written to the stop pipe wakes Serve's poll, and Serve returns. Joining
            // before closing descriptors keeps the thread off closed ones.
            char c = 0;
            (void)!write(stopPipe[1], &c, 1);
            listener.join();
        }
        for (int fd : {listenFd, stopPipe[0], stopPipe[1], lockFd})
            if (fd >= 0)
                close(fd);
        // socketPath is cleared when setup fails, so only a path this copy bound is removed here.
        if (!socketPath.empty())
            unlink(socketPath.c_str());
    }

    void Serve()
    {
        for (;;) {
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // A stop request takes precedence over a pending client.
            if (fds[1].revents)
                return;
            if (!(fds[0].revents & POLLIN))
                continue;
            // Clients are served one at a time; each may hold the listener for up to one second
            // while its line is read.
            int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            std::string line;
            // Peers of another user, slow peers, and lines without the "RAISE " prefix are closed
            // without an answer.
            if (PeerIsUs(client) && ReadLine(client, line, 1000) && line.rfind("RAISE ", 0) == 0) {
                // An empty handler counts as "NO"; substr(6) drops "RAISE ".
                BOOL raised = handler && handler(CString(line.substr(6).c_str()));
                WriteAll(client, raised ? "YES\n" : "NO\n");
            }
            close(client);
        }
    }
};

CSingleInstance::CSingleInstance(const char* name, const char* folder)
    : m_pImpl(std::make_unique<Impl>()), m_name(name)
{
    m_folder = CString((folder && *folder) ? folder : DefaultFolder().c_str());
}

CSingleInstance::~CSingleInstance() = default;

BOOL CSingleInstance::Claim(RaiseHandler handler)
{
    Impl& impl = *m_pImpl;
    std::string folder = m_folder.GetString();
    if (!UsableFolder(folder))
        return FALSE;
    std::string lockPath = folder + "/" + m_name.GetString() + ".lock";
    impl.lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (impl.lockFd < 0)
        return FALSE;
    BOOL existed = FALSE;
    // The exclusive lock fails while any other copy holds the shared one. The shared lock that
    // follows is retried on EINTR.
    if (flock(impl.lockFd, LOCK_EX | LOCK_NB) != 0)
        existed = TRUE;
    // Shared from now on: the lock stays while any copy runs, and the next copy can tell.
    while (flock(impl.lockFd, LOCK_SH) != 0 && errno == EINTR) {
    }

    impl.handler = std::move(handler);
    // The serial keeps socket names distinct when one process makes several objects.
    static std::atomic<int> serial{0};
    impl.socketPath = folder + "/" + kSocketPrefix + std::to_string(getpid()) + "-" + std::to_string(++serial) +
                      kSocketSuffix;
    sockaddr_un addr {};
    // A setup failure still returns `existed`; the lock is kept, but this copy cannot be asked to
    // raise.
    if (!FillAddress(impl.socketPath, addr) || pipe2(impl.stopPipe, O_CLOEXEC) != 0) {
        impl.socketPath.clear();
        return existed;
    }
    // A leftover file of the same name would make bind fail, so it is removed first.
    unlink(impl.socketPath.c_str());
    impl.listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (impl.listenFd < 0 || bind(impl.listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(impl.listenFd, 4) != 0) {
        impl.socketPath.clear();
        return existed;
    }
    // The thread holds `impl` by reference; this is valid because Impl's destructor joins the
    // thread before Impl is gone.
    impl.listener = std::thread([&impl] { impl.Serve(); });
    return existed;
}

BOOL CSingleInstance::AskToRaise(const CString& caption, int timeoutMs)
{
    std::string folder = m_folder.GetString();
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return FALSE;
    std::vector<std::string> sockets;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // sizeof kSocketSuffix is 6 with its NUL, so names need at least 7 characters.
        // "xfer-.sock" alone is thus refused.
        if (name.rfind(kSocketPrefix, 0) == 0 && name.size() > sizeof kSocketSuffix &&
            name.compare(name.size() - (sizeof kSocketSuffix - 1), std::string::npos, kSocketSuffix) == 0)
            sockets.push_back(folder + "/" + name);
    }
    closedir(dir);

    for (const std::string& path : sockets) {
        // This copy's own socket is skipped so it never asks itself.
        if (path == m_pImpl->socketPath)
            continue;
        sockaddr_un addr {};
        if (!FillAddress(path, addr))
            continue;
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            // ECONNREFUSED means the file exists but nothing listens on it.
            if (errno == ECONNREFUSED)
                unlink(path.c_str());   // its copy is gone
            close(fd);
            continue;
        }
        std::string answer;
        // The first "YES" ends the search; the remaining copies are not asked.
        BOOL yes = PeerIsUs(fd) && WriteAll(fd, std::string("RAISE ") + caption.GetString() + "\n") &&
                   ReadLine(fd, answer, timeoutMs) && answer == "YES";
        close(fd);
        if (yes)
            return TRUE;
    }
    return FALSE;
}
