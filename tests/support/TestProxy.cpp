// The TCP proxy of the tests (see TestProxy.h): a child process that forwards with one poll loop,
// told what to do through a socket pair (a command byte and a number; it answers a number).
#include "tests/support/TestProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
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

struct Link {
    int client;
    int server;
    bool silent;
};

constexpr int kMaxLinks = 64;

// The proxy's process: until the control socket closes.
[[noreturn]] void Serve(int listener, int control, const sockaddr_storage& target, socklen_t targetLength) {
    static Link links[kMaxLinks];
    static pollfd fds[2 + 2 * kMaxLinks];
    static int linkOf[2 + 2 * kMaxLinks];
    static char buffer[65536];
    int count = 0;
    bool allSilent = false;
    for (;;) {
        int used = 2;
        fds[0] = {control, POLLIN, 0};
        fds[1] = {listener, count < kMaxLinks ? static_cast<short>(POLLIN) : static_cast<short>(0), 0};
        for (int l = 0; l < count; ++l)
            if (!links[l].silent) {
                linkOf[used] = l;
                fds[used++] = {links[l].client, POLLIN, 0};
                linkOf[used] = l;
                fds[used++] = {links[l].server, POLLIN, 0};
            }
        if (poll(fds, static_cast<nfds_t>(used), -1) < 0)
            continue;
        if (fds[0].revents) {
            char command[5];
            if (recv(control, command, sizeof command, MSG_WAITALL) != sizeof command)
                _exit(0);
            unsigned argument = 0;
            for (int i = 0; i < 4; ++i)
                argument = argument << 8 | static_cast<unsigned char>(command[1 + i]);
            if (command[0] == 'A') {
                allSilent = true;
                for (int l = 0; l < count; ++l)
                    links[l].silent = true;
            } else if (command[0] == 'S' && argument < static_cast<unsigned>(count)) {
                links[argument].silent = true;
            }
            const unsigned n = static_cast<unsigned>(count);
            const char answer[4] = {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                                    static_cast<char>(n)};
            (void)!write(control, answer, sizeof answer);
            continue;
        }
        if (fds[1].revents & POLLIN) {
            const int client = accept(listener, nullptr, nullptr);
            if (client >= 0)
                links[count++] = {client, allSilent ? -1 : ConnectTo(target, targetLength), allSilent};
            continue;
        }
        for (int f = 2; f < used; ++f) {
            Link& link = links[linkOf[f]];
            if (!(fds[f].revents & (POLLIN | POLLHUP | POLLERR)) || link.silent)
                continue;
            const int to = fds[f].fd == link.client ? link.server : link.client;
            const ssize_t got = recv(fds[f].fd, buffer, sizeof buffer, 0);
            if (got <= 0 || !SendAll(to, buffer, got)) {
                shutdown(link.client, SHUT_RDWR);   // one side closed: the other too
                shutdown(link.server, SHUT_RDWR);
                link.silent = true;
            }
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
        int listener = -1, control = -1, port = 0;
        char host[256] = "";
        if (std::sscanf(serve, "%d %d %d %255s", &listener, &control, &port, host) != 4)
            _exit(2);
        sockaddr_storage target{};
        socklen_t length = 0;
        if (!Resolve(host, port, target, length))
            _exit(2);
        Serve(listener, control, target, length);
    }
} g_serveIfAsked;

}  // namespace

CTestProxy::CTestProxy(const std::string& host, int port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 16) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the proxy cannot listen");
    m_nPort = ntohs(address.sin_port);
    int pair[2];
    // The test's end is closed on exec: a process the test starts later (another proxy) must not
    // hold it, or this proxy would never see it closed and its destructor would wait for ever.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0 || fcntl(pair[1], F_SETFD, 0) != 0)
        throw std::runtime_error("no control socket for the proxy");
    const std::string serve = std::string(kServeVariable) + "=" + std::to_string(listener) + " " +
                              std::to_string(pair[1]) + " " + std::to_string(port) + " " + host;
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

std::string PgHost() {
    const char* host = std::getenv("XFER_TEST_PG_HOST");
    return host ? host : "";
}

int PgPort() {
    const char* port = std::getenv("XFER_TEST_PG_PORT");
    return port ? std::atoi(port) : 0;
}

} // namespace xfer_test
