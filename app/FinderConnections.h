// CFinderConnections: the finder's connections to its database beside the dialog's own, for the
// work that runs beside a step (counts, parts of a window).
//
// They are opened on a thread of their own, and a step takes one only when it is ready: a step
// never waits for a log-in (a server slow to accept, or refusing, one), it runs on the dialog's
// connection meanwhile. A connection whose work failed is given back (Failed): when it is lost
// (CDatabase::IsLost) it is closed and opened again, beside, for the steps that follow; so is
// one whose work did not end within kBesideSeconds of its step's beginning on a server (a peer
// that holds the connection without answering: a hung proxy or tunnel, which the system's
// keepalives do not find), left to the thread of that work (Abandon), whose end nothing waits
// for. The bound is the step's, however many results it waits for (BeginStep). While
// kMaxLeft connections are left to such threads, no other is opened in place of one left: the
// steps run on the dialog's connection until the peer lets one go, so that work left never piles
// up. A connection that could not be
// opened is tried again once kRetrySeconds have passed. End (and
// the destructor) closes them all at once: an opening in flight is not waited for, its thread
// closes what it opens and ends on its own; nothing of it is used again.
//
// Only the step's thread (CFinderStep) calls these members, or the dialog's while no step runs;
// the work given a connection has ended before its connection is given back.
#pragma once

#include "platform/odbc/Database.h"

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// A connection to the database `source` was taken from, with its log-in and settings, set for
// the finder's work (PostgreSQL's JIT off for the connection's life: the finder's queries gain
// nothing from it, see CSessionSetting in FinderRows.cpp); nullptr when none can be had.
std::unique_ptr<CDatabase> OpenFinderConnection(const CDatabaseSource& source);

// The finder's threads that may outlive the dialog (openings, the order's keys) count themselves
// here while they run.
class CFinderThreadCount {
public:
    CFinderThreadCount();
    ~CFinderThreadCount();
    CFinderThreadCount(const CFinderThreadCount&) = delete;
    CFinderThreadCount& operator=(const CFinderThreadCount&) = delete;
    // For tests: waits until every such thread has ended.
    static void WaitForNone();
};

class CFinderConnections {
public:
    static constexpr size_t kMaxConnections = 4;
    // Seconds before a connection that could not be opened is tried again.
    static constexpr double kRetrySeconds = 30.0;
    // Seconds a step waits for its work on a server's connection beside before it does that work
    // on the dialog's connection instead.
    static constexpr double kBesideSeconds = 15.0;
    // Connections left to work a peer holds, at most, before no more are opened in their place.
    static constexpr int kMaxLeft = 2;

    CFinderConnections();
    ~CFinderConnections();
    CFinderConnections(const CFinderConnections&) = delete;
    CFinderConnections& operator=(const CFinderConnections&) = delete;

    // Starts opening `count` connections (at most kMaxConnections) to the database `source` is
    // connected to, with its log-in and settings; once, until End. The first one runs `firstWork`
    // (when not empty) once the others are opened, before it is ready: its error, if any, is
    // left to the work that follows.
    void Start(CDatabase& source, size_t count, const CString& firstWork = CString());
    BOOL IsStarted() const { return m_bStarted; }
    // Connection `index`, open and ready; nullptr while it is being opened, when it could not be
    // had, or when it was not asked for. Never waits. Starts opening again the ones found lost,
    // and the ones that could not be opened once their retry is due.
    CDatabase* Ready(size_t index);
    // A connection whose work raised `error`: closed when the error or the driver says it is lost,
    // to be opened again beside the steps that follow; kept when the error was the work's own.
    void Failed(CDatabase* db, const CDBException& error);
    // A connection whose work did not end in time: handed to the caller, who leaves it to that
    // work (counted as left until it is closed); another is opened beside the steps that follow
    // while fewer than kMaxLeft are left. nullptr when `db` is not one of them.
    std::shared_ptr<CDatabase> Abandon(CDatabase* db);
    // A step begins: the work beside it is waited for until kBesideSeconds from now at most, and
    // only while `going` says the step is still wanted.
    void BeginStep(std::function<BOOL()> going);
    std::chrono::steady_clock::time_point GetStepDeadline() const { return m_stepDeadline; }
    BOOL IsStepGoing() const { return !m_stepGoing || m_stepGoing(); }
    // For tests: the connections left to work a peer holds, not yet closed.
    int GetLeftCount() const;
    // Closes every connection, without waiting for an opening in flight; Start may then run again.
    void End();

    // For tests: waits until no opening is in flight, those found lost meanwhile opened again.
    void WaitOpened();
    // For tests: called on the opening thread before each connection opens; FALSE fails that
    // opening (as a refused log-in), and a hook that waits holds the opening up.
    std::function<BOOL()> m_openHook;
    // For tests: the wait before an opening that failed is tried again.
    std::chrono::steady_clock::duration m_retryAfter;

private:
    enum State { none, opening, ready, failed, lost };
    struct CShared;   // what the opening thread shares, kept until it ends
    // Starts the opening thread for the connections marked `opening` (the previous one has ended).
    void Launch();
    // Takes `db` out of its place, marked lost (for `error` only when it says so); nullptr when it
    // is not one of them, or kept.
    std::unique_ptr<CDatabase> Release(CDatabase* db, const CDBException* error);
    // Starts opening again the connections found lost, and the failed ones whose retry is due,
    // unless an opening is in flight.
    void Reopen();

    std::shared_ptr<CShared> m_pShared;
    BOOL m_bStarted = FALSE;
    std::chrono::steady_clock::time_point m_stepDeadline = std::chrono::steady_clock::time_point::max();
    std::function<BOOL()> m_stepGoing;
    // The connections left (Abandon) and not yet closed, counted past the dialog's end.
    std::shared_ptr<std::atomic<int>> m_pLeft = std::make_shared<std::atomic<int>>(0);
    std::thread m_opener;
};
