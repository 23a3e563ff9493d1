// A TCP proxy for tests of a server that stops answering: it listens on a port of 127.0.0.1 and
// forwards each connection it accepts to a target host and port, in a process of its own (so
// that its sockets are not the test process's). A
// connection silenced (Silence) passes nothing more either way while both its sockets stay open,
// as a proxy or a network path that stops forwarding without a reset: the client's system still
// acknowledges what it sends. SilenceAll silences every connection, the later ones too (they are
// accepted and never forwarded). The destructor closes everything.
#pragma once

#include <string>

namespace xfer_test {

class CTestProxy {
public:
    // Listens at once; raises std::runtime_error when it cannot.
    CTestProxy(const std::string& host, int port);
    ~CTestProxy();
    CTestProxy(const CTestProxy&) = delete;
    CTestProxy& operator=(const CTestProxy&) = delete;

    int GetPort() const { return m_nPort; }
    // Connections accepted so far, numbered from 0 in the order accepted.
    size_t GetConnectionCount();
    void Silence(size_t connection);
    void SilenceAll();

private:
    // Sends a command to the proxy's process and reads its answer.
    unsigned Ask(char command, unsigned argument);

    int m_nPort = 0;
    int m_control = -1;   // to the proxy's process
    int m_pid = -1;
};

// The test PostgreSQL's host and port (XFER_TEST_PG_HOST, XFER_TEST_PG_PORT); port 0 when unset.
std::string PgHost();
int PgPort();

} // namespace xfer_test
