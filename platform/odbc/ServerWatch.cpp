// The watch over connections to a server that stops answering (see Database.h): one thread for
// the process looks at each watched socket once a second, through what the system knows of it
// (TCP_INFO: how long since data was last sent and last received), and asks the server about a
// socket that has waited too long.
#include "platform/odbc/ServerWatch.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/OdbcInternal.h"

#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace {

using odbc_internal::TcpSocket;

std::atomic<double> g_silenceSeconds{kServerSilenceSeconds};
std::atomic<DWORD> g_probeSeconds{kServerProbeSeconds};

// The log-ins of watched connections, one at a time.
std::mutex& LogInLock() {
    static std::mutex* lock = new std::mutex;   // never destroyed: the watch may run at exit
    return *lock;
}

// Both ends of a TCP socket: they name it for as long as it is open.
struct Ends {
    sockaddr_storage local{};
    sockaddr_storage peer{};
    bool operator==(const Ends& other) const {
        return std::memcmp(&local, &other.local, sizeof local) == 0 && std::memcmp(&peer, &other.peer, sizeof peer) == 0;
    }
};

bool ReadEnds(int fd, Ends& ends) {
    socklen_t length = sizeof ends.local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&ends.local), &length) != 0)
        return false;
    if (ends.local.ss_family != AF_INET && ends.local.ss_family != AF_INET6)
        return false;
    length = sizeof ends.peer;
    return getpeername(fd, reinterpret_cast<sockaddr*>(&ends.peer), &length) == 0;
}

// The process's TCP sockets, each by its descriptor and its inode: a socket closed meanwhile by
// another thread frees its descriptor, which the next socket opened takes again.
std::vector<TcpSocket> TcpSockets() {
    std::vector<TcpSocket> sockets;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return sockets;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == dirfd(dir))
            continue;
        struct stat st {};
        Ends ends;
        if (fstat(static_cast<int>(fd), &st) == 0 && S_ISSOCK(st.st_mode) && ReadEnds(static_cast<int>(fd), ends))
            sockets.push_back({static_cast<int>(fd), st.st_ino});
    }
    closedir(dir);
    std::sort(sockets.begin(), sockets.end());
    return sockets;
}

struct Watched {
    const CDatabase* key;
    int socket;
    Ends ends;
    CDatabaseSource source;
    long backend;
    bool cut = false;
    std::chrono::steady_clock::time_point askAfter{};   // the server said it was working
    int untold = 0;   // answers in a row that told nothing of the session
};

// The server's answer on a session: working on its request, or not (silent); or no answer: the
// server could not be reached within the bound of a log-in, or it answered but told nothing of
// the session (untold: it refused the log-in, at its limit of connections say, or the question).
enum class Answer { working, untold, silent, unreachable };

// Untold answers in a row after which a socket still waiting is taken for silent: a server that
// keeps refusing the question bounds the wait all the same.
constexpr int kUntoldAnswers = 6;

// Asks the server, from a connection of the watch's own, whether the session `backend` is
// working on a request.
Answer AskServer(const CDatabaseSource& from, long backend, DWORD seconds) {
    CDatabaseSource source = from;
    source.SetLoginTimeout(seconds);
    CDatabase probe;
    probe.SetWatched(false);
    const auto asked = std::chrono::steady_clock::now();
    if (!probe.OpenSameSource(source)) {
        // A log-in that failed well within its bound was answered (refused); one that did not is
        // a server that cannot be asked either.
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
        return took < seconds / 2.0 ? Answer::untold : Answer::unreachable;
    }
    SQLHSTMT st = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, probe.m_hdbc, &st)))
        return Answer::untold;
    SQLSetStmtAttr(st, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
    // Working: active and not blocked writing its answer; an idle session that went idle a
    // moment ago may have an answer on its way.
    const std::string sql = AfxFormatC(
        "SELECT CASE WHEN state = 'active' AND wait_event IS DISTINCT FROM 'ClientWrite' THEN 'w' "
        "WHEN state <> 'active' AND clock_timestamp() - state_change < interval '1 second' THEN 'w' "
        "ELSE 's' END FROM pg_stat_activity WHERE pid = %ld", backend);
    SQLRETURN r = SQLExecDirect(st, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.c_str())), SQL_NTS);
    char state[4] = "s";
    SQLLEN length = 0;
    if (SQL_SUCCEEDED(r))
        r = SQLFetch(st);
    if (SQL_SUCCEEDED(r))
        r = SQLGetData(st, 1, SQL_C_CHAR, state, sizeof state, &length);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    if (r == SQL_NO_DATA)
        return Answer::silent;   // the session is gone
    if (!SQL_SUCCEEDED(r))
        return Answer::untold;   // the server answers, but not this
    return state[0] == 'w' ? Answer::working : Answer::silent;
}

// Milliseconds a socket has waited for an answer since it last sent; 0 when its last data
// came in after that. The times are counted in the system's ticks: a request sent in the tick
// its last data came in waits when what it sent is not yet acknowledged, or was acknowledged
// alone (a server's answer carries the acknowledgement of the request).
unsigned WaitedMs(int fd) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return 0;
    const bool sentLast = info.tcpi_last_data_sent < info.tcpi_last_data_recv ||
                          (info.tcpi_last_data_sent == info.tcpi_last_data_recv &&
                           (info.tcpi_unacked > 0 || info.tcpi_last_ack_recv < info.tcpi_last_data_recv));
    return sentLast ? std::max(info.tcpi_last_data_sent, 1u) : 0;
}

class CWatch {
public:
    void Add(Watched w) {
        std::lock_guard lock(m_mutex);
        m_watched.push_back(std::move(w));
        if (!m_bRunning) {
            m_bRunning = true;
            std::thread([this] { Run(); }).detach();
        }
    }
    void Remove(const CDatabase* key) {
        std::lock_guard lock(m_mutex);
        m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(), [key](const Watched& w) { return w.key == key; }),
                        m_watched.end());
    }

private:
    void Run() {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(
                std::clamp(static_cast<int>(g_silenceSeconds.load() * 250), 100, 1000)));
            std::vector<Watched> waiting;
            const auto now = std::chrono::steady_clock::now();
            {
                std::lock_guard lock(m_mutex);
                for (const Watched& w : m_watched) {
                    Ends ends;
                    if (!w.cut && now >= w.askAfter && ReadEnds(w.socket, ends) && ends == w.ends &&
                        WaitedMs(w.socket) >= g_silenceSeconds.load() * 1000)
                        waiting.push_back(w);
                }
            }
            // A server that could not be asked is not asked again in the same round for its other
            // connections: each would wait out the bound of a log-in once more.
            std::vector<sockaddr_storage> unreachable;
            for (const Watched& w : waiting) {
                const bool known = std::any_of(unreachable.begin(), unreachable.end(), [&w](const sockaddr_storage& peer) {
                    return std::memcmp(&peer, &w.ends.peer, sizeof peer) == 0;
                });
                const Answer answer = known ? Answer::unreachable : AskServer(w.source, w.backend, g_probeSeconds.load());
                if (answer == Answer::unreachable && !known)
                    unreachable.push_back(w.ends.peer);
                std::lock_guard lock(m_mutex);
                for (Watched& still : m_watched) {
                    if (still.key == w.key)
                        still.untold = answer == Answer::untold ? still.untold + 1 : 0;
                    if (answer == Answer::working || (answer == Answer::untold && still.untold < kUntoldAnswers)) {
                        // Asked again once the wait before asking has passed once more.
                        if (still.key == w.key)
                            still.askAfter = std::chrono::steady_clock::now() +
                                             std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                 std::chrono::duration<double>(g_silenceSeconds.load()));
                        continue;
                    }
                    Ends ends;
                    if (still.key == w.key && still.socket == w.socket && !still.cut && ReadEnds(w.socket, ends) &&
                        ends == w.ends && WaitedMs(w.socket) > 0) {
                        still.cut = true;
                        shutdown(w.socket, SHUT_RDWR);   // the call waiting on it fails
                    }
                }
            }
        }
    }

    std::mutex m_mutex;
    std::vector<Watched> m_watched;
    bool m_bRunning = false;
};

CWatch& Watch() {
    static CWatch* watch = new CWatch;   // never destroyed: its thread runs until the process ends
    return *watch;
}

} // namespace

void AfxSetServerSilenceBounds(double silenceSeconds, DWORD probeSeconds) {
    g_silenceSeconds = silenceSeconds > 0 ? silenceSeconds : kServerSilenceSeconds;
    g_probeSeconds = probeSeconds > 0 ? probeSeconds : kServerProbeSeconds;
}

namespace odbc_internal {

CServerLogIn::CServerLogIn(DWORD seconds) {
    LogInLock().lock();
    m_before = TcpSockets();
    if (seconds == 0)
        return;
    try {
        m_bound = std::thread([this, seconds] {
            std::unique_lock lock(m_mutex);
            if (m_ended.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_bEnded; }))
                return;
            for (const int socket : AddedSockets())
                shutdown(socket, SHUT_RDWR);   // the call waiting on it fails
        });
    } catch (std::system_error&) {
        // no thread: the log-in has the driver's own bound alone
    }
}

CServerLogIn::~CServerLogIn() {
    {
        std::lock_guard lock(m_mutex);
        m_bEnded = true;
    }
    m_ended.notify_all();
    if (m_bound.joinable())
        m_bound.join();
    LogInLock().unlock();
}

std::vector<int> CServerLogIn::AddedSockets() const {
    std::vector<TcpSocket> added;
    const std::vector<TcpSocket> now = TcpSockets();
    std::set_difference(now.begin(), now.end(), m_before.begin(), m_before.end(), std::back_inserter(added));
    std::vector<int> sockets;
    for (const TcpSocket& socket : added)
        sockets.push_back(socket.fd);
    return sockets;
}

int CServerLogIn::NewSocket() const {
    const std::vector<int> added = AddedSockets();
    return added.size() == 1 ? added[0] : -1;
}

void WatchConnection(const CDatabase* key, int socket, const CDatabaseSource& source, long backend) {
    Watched w{key, socket, {}, source, backend};
    if (socket < 0 || backend <= 0 || !ReadEnds(socket, w.ends))
        return;
    Watch().Add(std::move(w));
}

void UnwatchConnection(const CDatabase* key) { Watch().Remove(key); }

} // namespace odbc_internal
