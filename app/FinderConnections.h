// CFinderConnections: the finder's connections to its database beside the dialog's own, for the
// work that runs beside a step (counts, parts of a window).
//
// They are opened on a thread of their own, and a step takes one only when it is ready: a step
// never waits for a log-in (a server slow to accept, or refusing, one), it runs on the dialog's
// connection meanwhile. A connection whose work failed is given back (Failed): when it is lost
// (CDatabase::IsLost) it is closed and opened again, beside, for the steps that follow; a
// connection that cannot be opened is not tried again. End (and the destructor) waits for an
// opening in flight and closes them all: nothing is left when the dialog ends.
//
// Only the dialog's thread calls these members; the work given a connection has ended before its
// connection is given back.
#pragma once

#include "platform/odbc/Database.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// A connection to the database `source` is connected to, with its log-in and settings, set for
// the finder's work (PostgreSQL's JIT off for the connection's life: the finder's queries gain
// nothing from it, see CJitOff in FinderRows.cpp); nullptr when none can be had.
std::unique_ptr<CDatabase> OpenFinderConnection(const CDatabase& source);

class CFinderConnections {
public:
    static constexpr size_t kMaxConnections = 4;

    CFinderConnections() = default;
    ~CFinderConnections();
    CFinderConnections(const CFinderConnections&) = delete;
    CFinderConnections& operator=(const CFinderConnections&) = delete;

    // Starts opening `count` connections (at most kMaxConnections) to the database `source` is
    // connected to, with its log-in and settings; once, until End. `source` stays open until End.
    void Start(CDatabase& source, size_t count);
    BOOL IsStarted() const { return m_pSource != nullptr; }
    // Connection `index`, open and ready; nullptr while it is being opened, when it could not be
    // had, or when it was not asked for. Never waits. Starts opening again the ones found lost.
    CDatabase* Ready(size_t index);
    // A connection whose work raised `error`: closed when the error or the driver says it is lost,
    // to be opened again beside the steps that follow; kept when the error was the work's own.
    void Failed(CDatabase* db, const CDBException& error);
    // Waits for an opening in flight and closes every connection; Start may then run again.
    void End();

    // For tests: waits until no opening is in flight.
    void WaitOpened();
    // For tests: called on the opening thread before each connection opens; FALSE fails that
    // opening (as a refused log-in), and a hook that waits holds the opening up.
    std::function<BOOL()> m_openHook;

private:
    enum State { none, opening, ready, failed, lost };
    // Opens the connections marked `opening`, on the opening thread.
    void OpenMarked();
    // Starts the opening thread for the connections marked `opening` (the previous one has ended).
    void Launch();
    // Starts opening again the connections found lost, unless an opening is in flight.
    void ReopenLost();

    CDatabase* m_pSource = nullptr;
    std::array<std::unique_ptr<CDatabase>, kMaxConnections> m_connections;
    std::array<std::atomic<int>, kMaxConnections> m_states{};
    std::atomic<bool> m_bOpening{false};
    std::thread m_opener;
};
