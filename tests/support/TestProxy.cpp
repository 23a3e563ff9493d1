// The TCP proxy of the tests (see TestProxy.h): a child process that forwards with one poll loop,
// told what to do through a socket pair (a command byte and a number; it answers a number).
#include "tests/support/TestProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace xfer_test {

namespace {

// The target's address, looked up before the proxy's process starts: that process allocates
// nothing (the test process's other threads may hold the allocator's locks as it starts).
bool Resolve(const std::string& host, int port, sockaddr_storage& address, socklen_t& length) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return false;
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    length = found->ai_addrlen;
    freeaddrinfo(found);
    return true;
}

int ConnectTo(const sockaddr_storage& address, socklen_t length) {
    const int fd = socket(address.ss_family, SOCK_STREAM, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// A socket listening at `host` (an IPv4 address), on a port the system picks; -1 when none.
int ListenAt(const std::string& host) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);   // kept by the proxy's process
    sockaddr_in address{};
    address.sin_family = AF_INET;
    if (listener < 0 || inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 16) != 0) {
        if (listener >= 0)
            close(listener);
        return -1;
    }
    return listener;
}

bool SendAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t sent = send(fd, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

using Clock = std::chrono::steady_clock;

// What one side sent, forwarded to the other once due.
struct Chunk {
    Clock::time_point due;
    std::string bytes;
};

struct Link {
    int client;
    int server;
    bool silent;
    bool held;                 // past its limit: nothing more is read from either side
    long long toClientLeft;    // bytes the client is still given before the link is held; -1: no limit
    std::deque<Chunk> toServer;
    std::deque<Chunk> toClient;
};

constexpr int kMaxLinks = 64;

// Closes both sides of a link, as a proxy whose one side closed does.
void Drop(Link& link) {
    shutdown(link.client, SHUT_RDWR);
    shutdown(link.server, SHUT_RDWR);
    link.silent = true;
}

// Sends what is due of `chunks` to `to`; the time the next one is due, or `later` when none is.
Clock::time_point SendDue(Link& link, std::deque<Chunk>& chunks, int to, Clock::time_point later) {
    while (!chunks.empty() && !link.silent) {
        if (chunks.front().due > Clock::now())
            return std::min(later, chunks.front().due);
        if (!SendAll(to, chunks.front().bytes.data(), static_cast<ssize_t>(chunks.front().bytes.size())))
            Drop(link);
        chunks.pop_front();
    }
    return later;
}

// Bytes passed through the serve variable as hex ("-" for none), so that any byte goes.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex.empty() ? "-" : hex;
}

std::string Unhex(const char* hex) {
    std::string bytes;
    for (; hex[0] && hex[1]; hex += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex, 2), nullptr, 16));
    return bytes;
}

void Replace(std::string& bytes, const std::string& from, const std::string& to) {
    if (from.empty())
        return;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
}

// The proxy's process: until the control socket closes. What it reads is forwarded `delay` later,
// every `answerFrom` the server sends replaced by `answerTo`.
[[noreturn]] void Serve(int listener, int control, const sockaddr_storage& target, socklen_t targetLength,
                        std::chrono::milliseconds delay, const std::string& answerFrom, const std::string& answerTo) {
    static Link links[kMaxLinks];
    static pollfd fds[2 + 2 * kMaxLinks];
    static int linkOf[2 + 2 * kMaxLinks];
    static char buffer[65536];
    int count = 0;
    bool allSilent = false;
    bool newSilent = false;
    for (;;) {
        Clock::time_point next = Clock::time_point::max();
        for (int l = 0; l < count; ++l) {
            next = SendDue(links[l], links[l].toServer, links[l].server, next);
            next = SendDue(links[l], links[l].toClient, links[l].client, next);
        }
        int used = 2;
        fds[0] = {control, POLLIN, 0};
        fds[1] = {listener, count < kMaxLinks ? static_cast<short>(POLLIN) : static_cast<short>(0), 0};
        for (int l = 0; l < count; ++l)
            if (!links[l].silent && !links[l].held) {
                linkOf[used] = l;
                fds[used++] = {links[l].client, POLLIN, 0};
                linkOf[used] = l;
                fds[used++] = {links[l].server, POLLIN, 0};
            }
        int timeout = -1;   // nothing waits to be forwarded
        if (next != Clock::time_point::max())
            timeout = std::max(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count()));
        if (poll(fds, static_cast<nfds_t>(used), timeout) <= 0)
            continue;
        if (fds[0].revents) {
            char command[5];
            if (recv(control, command, sizeof command, MSG_WAITALL) != sizeof command)
                _exit(0);
            unsigned argument = 0;
            for (int i = 0; i < 4; ++i)
                argument = argument << 8 | static_cast<unsigned char>(command[1 + i]);
            unsigned n = static_cast<unsigned>(count);
            if (command[0] == 'A') {
                allSilent = true;
                for (int l = 0; l < count; ++l)
                    links[l].silent = true;
            } else if (command[0] == 'N') {
                newSilent = true;
            } else if (command[0] == 'S' && argument < static_cast<unsigned>(count)) {
                links[argument].silent = true;
            } else if (command[0] == 'L' && (argument >> 24) < static_cast<unsigned>(count)) {
                links[argument >> 24].toClientLeft = argument & 0xffffff;
            } else if (command[0] == 'R') {
                n = argument < static_cast<unsigned>(count) && links[argument].held ? 1 : 0;
            } else if (command[0] == 'H') {
                int held = 0;
                n = argument < static_cast<unsigned>(count) && links[argument].silent &&
                            ioctl(links[argument].client, FIONREAD, &held) == 0
                        ? static_cast<unsigned>(held)
                        : 0;
            }
            const char answer[4] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                                    static_cast<char>(n)};
            (void)!write(control, answer, sizeof answer);
            continue;
        }
        if (fds[1].revents & POLLIN) {
            const int client = accept(listener, nullptr, nullptr);
            if (client >= 0) {
                Link& link = links[count++];
                link.client = client;
                link.server = allSilent || newSilent ? -1 : ConnectTo(target, targetLength);
                link.silent = allSilent || newSilent;
                link.held = false;
                link.toClientLeft = -1;
            }
            continue;
        }
        for (int f = 2; f < used; ++f) {
            Link& link = links[linkOf[f]];
            if (!(fds[f].revents & (POLLIN | POLLHUP | POLLERR)) || link.silent)
                continue;
            const bool fromClient = fds[f].fd == link.client;
            const ssize_t got = recv(fds[f].fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                Drop(link);   // one side closed: the other too
                continue;
            }
            std::string bytes(buffer, static_cast<size_t>(got));
            if (!fromClient)
                Replace(bytes, answerFrom, answerTo);
            if (!fromClient && link.toClientLeft >= 0) {
                if (static_cast<long long>(bytes.size()) >= link.toClientLeft) {
                    bytes.resize(static_cast<size_t>(link.toClientLeft));
                    link.held = true;
                }
                link.toClientLeft -= static_cast<long long>(bytes.size());
            }
            (fromClient ? link.toServer : link.toClient).push_back({Clock::now() + delay, std::move(bytes)});
        }
    }
}

// The proxy's process is the test binary itself started again: before anything else runs there,
// this finds its variable and serves (a process forked from the test process alone could find the
// locks of the test's other threads held).
const char kServeVariable[] = "XFER_TEST_PROXY_SERVE";

struct CServeIfAsked {
    CServeIfAsked() {
        const char* serve = std::getenv(kServeVariable);
        if (!serve)
            return;
        int listener = -1, control = -1, port = 0, delayMs = 0;
        char host[256] = "";
        static char from[4096], to[4096];
        if (std::sscanf(serve, "%d %d %d %d %255s %4095s %4095s", &listener, &control, &port, &delayMs, host, from,
                        to) != 7)
            _exit(2);
        sockaddr_storage target{};
        socklen_t length = 0;
        if (!Resolve(host, port, target, length))
            _exit(2);
        Serve(listener, control, target, length, std::chrono::milliseconds(delayMs), Unhex(from), Unhex(to));
    }
} g_serveIfAsked;

}  // namespace

CTestProxy::CTestProxy(const std::string& host, int port) : CTestProxy(host, port, Options()) {}

CTestProxy::CTestProxy(const std::string& host, int port, const Options& options) {
    if (options.answerFrom.size() != options.answerTo.size())
        throw std::invalid_argument("the proxy replaces an answer's bytes by as many");
    if (options.path)
        m_strHost = options.path->FarAddress();
    const int listener = options.path ? options.path->Listen() : ListenAt(m_strHost);
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (listener < 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the proxy cannot listen");
    m_nPort = ntohs(address.sin_port);
    int pair[2];
    // The test's end is closed on exec: a process the test starts later (another proxy) must not
    // hold it, or this proxy would never see it closed and its destructor would wait for ever.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0 || fcntl(pair[1], F_SETFD, 0) != 0)
        throw std::runtime_error("no control socket for the proxy");
    const std::string serve = std::string(kServeVariable) + "=" + std::to_string(listener) + " " +
                              std::to_string(pair[1]) + " " + std::to_string(port) + " " +
                              std::to_string(options.delayMs) + " " + host + " " + Hex(options.answerFrom) + " " +
                              Hex(options.answerTo);
    std::vector<char*> environment;
    for (char** e = environ; *e; ++e)
        environment.push_back(*e);
    environment.push_back(const_cast<char*>(serve.c_str()));
    environment.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* const arguments[] = {self, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pair[0]);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, self, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(listener);
    close(pair[1]);
    m_control = pair[0];
    m_pid = pid;
    if (failed != 0)
        throw std::runtime_error("no process for the proxy");
}

CTestProxy::~CTestProxy() {
    close(m_control);   // its process ends
    int status = 0;
    waitpid(m_pid, &status, 0);
}

unsigned CTestProxy::Ask(char command, unsigned argument) {
    const char message[5] = {command, static_cast<char>(argument >> 24), static_cast<char>(argument >> 16),
                             static_cast<char>(argument >> 8), static_cast<char>(argument)};
    unsigned char answer[4] = {};
    if (write(m_control, message, sizeof message) != sizeof message ||
        recv(m_control, answer, sizeof answer, MSG_WAITALL) != sizeof answer)
        throw std::runtime_error("the proxy does not answer");
    return static_cast<unsigned>(answer[0]) << 24 | answer[1] << 16 | answer[2] << 8 | answer[3];
}

size_t CTestProxy::GetConnectionCount() { return Ask('C', 0); }

void CTestProxy::Silence(size_t connection) { Ask('S', static_cast<unsigned>(connection)); }

void CTestProxy::SilenceAll() { Ask('A', 0); }

void CTestProxy::HoldNew() { Ask('N', 0); }

size_t CTestProxy::GetHeldBytes(size_t connection) { return Ask('H', static_cast<unsigned>(connection)); }

void CTestProxy::HoldAfter(size_t connection, size_t bytes)
{
    Ask('L', static_cast<unsigned>(connection) << 24 | static_cast<unsigned>(std::min<size_t>(bytes, 0xffffff)));
}

bool CTestProxy::IsHeld(size_t connection) { return Ask('R', static_cast<unsigned>(connection)) != 0; }

CNetworkCut::CNetworkCut() {
    const unsigned id = static_cast<unsigned>(getpid());
    m_strNamespace = "xfer-cut-" + std::to_string(id);
    m_strNear = "xc" + std::to_string(id % 10000000) + "n";
    const std::string subnet = "10." + std::to_string(200 + id / 256 % 50) + "." + std::to_string(id % 256) + ".";
    m_strFar = subnet + "2";
    if (geteuid() != 0) {
        m_strReason = "a network namespace needs root";
        return;
    }
    m_strFarEnd = "xc" + std::to_string(id % 10000000) + "f";
    const std::string& far = m_strFarEnd;
    m_bReady = Run("ip netns add " + m_strNamespace) &&
               Run("ip link add " + m_strNear + " type veth peer name " + far + " netns " + m_strNamespace) &&
               Run("ip addr add " + subnet + "1/30 dev " + m_strNear) && Run("ip link set " + m_strNear + " up") &&
               Run("ip -n " + m_strNamespace + " addr add " + m_strFar + "/30 dev " + far) &&
               Run("ip -n " + m_strNamespace + " link set " + far + " up");
    if (!m_bReady)
        m_strReason = "this machine does not allow a network namespace with a veth pair (ip netns, ip link)";
}

CNetworkCut::~CNetworkCut() {
    std::system(("ip link del " + m_strNear + " >/dev/null 2>&1").c_str());
    std::system(("ip netns del " + m_strNamespace + " >/dev/null 2>&1").c_str());
}

bool CNetworkCut::Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

int CNetworkCut::Listen() const {
    if (!m_bReady)
        return -1;
    int listener = -1;
    // A socket belongs to the namespace of the thread that makes it: a thread of its own enters
    // the far end's for that, the test's threads staying where they are.
    std::thread([&] {
        const int ns = open(("/var/run/netns/" + m_strNamespace).c_str(), O_RDONLY | O_CLOEXEC);
        if (ns >= 0 && setns(ns, CLONE_NEWNET) == 0)
            listener = ListenAt(m_strFar);
        if (ns >= 0)
            close(ns);
    }).join();
    return listener;
}

void CNetworkCut::Cut() { Run("ip -n " + m_strNamespace + " link set " + m_strFarEnd + " down"); }

void CNetworkCut::Heal() { Run("ip -n " + m_strNamespace + " link set " + m_strFarEnd + " up"); }

std::string PgHost() {
    const char* host = std::getenv("XFER_TEST_PG_HOST");
    return host ? host : "";
}

int PgPort() {
    const char* port = std::getenv("XFER_TEST_PG_PORT");
    return port ? std::atoi(port) : 0;
}

} // namespace xfer_test
