// Internal to platform/odbc: the watch over connections to a server (PostgreSQL) that stops
// answering, see "A server that stops answering" in Database.h.
#pragma once

#include "platform/odbc/Database.h"

#include <compare>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace odbc_internal {

// A TCP socket of the process: its descriptor, and the inode that tells it from a socket the
// descriptor named before.
struct TcpSocket {
    int fd;
    unsigned long long inode;
    auto operator<=>(const TcpSocket&) const = default;
};

// A log-in of a connection to be watched. The log-ins of such connections (and the watch's own
// questions to the server) run one at a time: the connection's socket is then the one socket the
// log-in added to the process. A log-in, with the questions the connection asks before it is
// watched, lasts at most `seconds` (0: no bound): then the sockets it added are shut down, so that
// a server that stops answering half-way through holds neither it nor the log-ins after it.
class CServerLogIn {
public:
    explicit CServerLogIn(DWORD seconds);   // waits for the log-ins in flight; takes the process's sockets
    ~CServerLogIn();
    CServerLogIn(const CServerLogIn&) = delete;
    CServerLogIn& operator=(const CServerLogIn&) = delete;
    // The TCP socket the log-in added; -1 when it added none or more than one.
    int NewSocket() const;

private:
    std::vector<int> AddedSockets() const;

    std::vector<TcpSocket> m_before;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;
    std::thread m_bound;
};

// Watches `socket`, the connection `key`'s to the server `source` reaches, whose session is the
// server process `backend`, until Unwatch.
void WatchConnection(const CDatabase* key, int socket, const CDatabaseSource& source, long backend);
void UnwatchConnection(const CDatabase* key);

} // namespace odbc_internal
