// A TCP proxy for tests of a server that stops answering: it listens on a port of 127.0.0.1 and
// forwards each connection it accepts to a target host and port, in a process of its own (so
// that its sockets are not the test process's). A
// connection silenced (Silence) passes nothing more either way while both its sockets stay open,
// as a proxy or a network path that stops forwarding without a reset: the client's system still
// acknowledges what it sends. SilenceAll silences every connection, the later ones too (they are
// accepted and never forwarded); HoldNew only the later ones. A proxy may also delay what it forwards (a long round trip) and
// listen across a path that a test cuts (CNetworkCut), and change what the server answers (a byte
// string replaced by another of its length). The destructor closes everything.
#pragma once

#include <string>

namespace xfer_test {

// A network path the tests can cut: a pair of virtual Ethernet ends, the far one in a network
// namespace of its own, which needs root and the system's namespaces. Cut takes the far end down:
// every packet sent to it from then on is dropped, the sender's system told nothing, as on a
// network cut anywhere beyond the client.
class CNetworkCut {
public:
    // Sets the path up; where the machine does not allow it, IsReady is false and Reason says why.
    CNetworkCut();
    ~CNetworkCut();
    CNetworkCut(const CNetworkCut&) = delete;
    CNetworkCut& operator=(const CNetworkCut&) = delete;

    bool IsReady() const { return m_bReady; }
    const std::string& Reason() const { return m_strReason; }
    // The far end's address, which the client reaches across the path.
    const std::string& FarAddress() const { return m_strFar; }
    // The far end's network namespace (ip netns).
    const std::string& Namespace() const { return m_strNamespace; }
    // A socket listening in the far end's namespace at its address (any port); -1 when none.
    int Listen() const;
    void Cut();
    void Heal();

private:
    bool Run(const std::string& command);

    bool m_bReady = false;
    std::string m_strReason;
    std::string m_strNamespace;
    std::string m_strNear;     // the near end's interface
    std::string m_strFarEnd;   // the far end's, in the namespace
    std::string m_strFar;
};

class CTestProxy {
public:
    struct Options {
        const CNetworkCut* path = nullptr;   // listens across this path, at its far address
        int delayMs = 0;                     // each way: a round trip takes twice as long more
        // Every `answerFrom` the server sends within one read is passed on as `answerTo` (of the
        // same length): a server whose answer reads otherwise.
        std::string answerFrom, answerTo;
    };
    // Listens at once; raises std::runtime_error when it cannot.
    CTestProxy(const std::string& host, int port);
    CTestProxy(const std::string& host, int port, const Options& options);
    ~CTestProxy();
    CTestProxy(const CTestProxy&) = delete;
    CTestProxy& operator=(const CTestProxy&) = delete;

    // Where clients connect: 127.0.0.1, or the far address of the path.
    const std::string& GetHost() const { return m_strHost; }
    int GetPort() const { return m_nPort; }
    // Connections accepted so far, numbered from 0 in the order accepted.
    size_t GetConnectionCount();
    void Silence(size_t connection);
    void SilenceAll();
    // Holds every connection accepted from now on (accepted, never forwarded); the ones before
    // go on.
    void HoldNew();
    // Bytes the client sent on a silenced connection since it was silenced (held, never
    // forwarded): work it was given.
    size_t GetHeldBytes(size_t connection);
    // Gives the client of a connection (below 256) `bytes` more of what the server sends (below
    // 16 MiB), then holds the connection (nothing more read from either side, both sockets
    // open); IsHeld tells when it is.
    void HoldAfter(size_t connection, size_t bytes);
    bool IsHeld(size_t connection);

private:
    // Sends a command to the proxy's process and reads its answer.
    unsigned Ask(char command, unsigned argument);

    std::string m_strHost = "127.0.0.1";
    int m_nPort = 0;
    int m_control = -1;   // to the proxy's process
    int m_pid = -1;
};

// The test PostgreSQL's host and port (XFER_TEST_PG_HOST, XFER_TEST_PG_PORT); port 0 when unset.
std::string PgHost();
int PgPort();

} // namespace xfer_test
