// CFinderStep: the finder's steps (a load, a search, a column click, a window of rows read as the
// list shows it) read off the window's thread, one at a time, the newest one serving the window.
//
// Threads, stated once:
//   - The window's thread calls Run, Start, Stop, End and IsBusy. Run hands the step's work to the step's
//     thread and lets the window's messages through (AfxPumpMessages) until the work has ended:
//     the window keeps drawing and taking clicks and keys meanwhile, and the wait cursor the
//     caller holds says that it is reading. A click that begins a newer step runs inside that
//     wait: its Run stops the older work first (below), so that the older Run, once the newer one
//     has returned, returns FALSE and its caller leaves the window to the newer step.
//   - The step's thread runs each step's work in turn, on the dialog's connection. It alone uses
//     that connection, and the dialog's state the work changes (the window's rows, the count, the
//     order), while a step is busy; the window's thread reads them only when none is (IsBusy).
//   - The stop's thread stops the older work's statement without the window's thread waiting for
//     it: on SQLite by the statement's token (xfer_stop, run on a connection of its own, which
//     the statement's xfer_going and the connection's progress handler obey at any point of its
//     work, its sort included); on a server by the driver's cancel of the dialog's connection.
//     The step's thread begins no newer work while a cancel is being sent, so that a cancel meant
//     for an older statement never reaches a newer one.
// Two threads and at most one connection of the step's own per finder, all ended by End (a stop
// in flight is not waited for: its thread ends on its own and closes its connection).
#pragma once

#include "platform/odbc/Database.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CFinderStep {
public:
    CFinderStep() = default;
    ~CFinderStep();   // End
    CFinderStep(const CFinderStep&) = delete;
    CFinderStep& operator=(const CFinderStep&) = delete;

    // The work of a step, given the token its SQLite statements ask (xfer_going) so that a newer
    // step stops them.
    using Work = std::function<void(long long token)>;
    // Runs `work` on the step's thread on `db` (the dialog's connection) as the newest step, the
    // older one stopped first; returns once it has ended. TRUE when it is still the newest step
    // (its error, if any, is raised here); FALSE when a newer step or End came meanwhile (its
    // error is dropped). Where no thread can be had, the work runs here.
    // `pump` FALSE: nothing is let through meanwhile (a window not yet shown, whose events are
    // for once it is).
    BOOL Run(CDatabase& db, const Work& work, BOOL pump = TRUE);
    // Hands `work` to the step's thread as the newest step, as Run does, and returns at once
    // (a row asked for while the list is drawn: no pump may run there). Once it has ended,
    // `done` runs on the window's thread (CUiDriver::Post) with whether it was still the newest
    // step and its error. Where no thread can be had, both run here.
    using Done = std::function<void(BOOL newest, std::exception_ptr error)>;
    void Start(CDatabase& db, const Work& work, Done done);
    // Stops the work of the step in progress, if any, without waiting for it.
    void Stop();
    // Stops the step in progress and returns once it has ended, the window's messages let through
    // meanwhile; FALSE when a newer step came meanwhile.
    BOOL Supersede(CDatabase& db) { return Run(db, [](long long) {}); }
    // Whether a step's work is in progress (the dialog's connection and rows are the step's).
    BOOL IsBusy() const;
    // Returns once no step's work is in progress, the window's messages let through meanwhile.
    void WaitIdle();
    // On the step's thread: whether the step of `token` is still the newest one.
    BOOL IsCurrent(long long token) const;
    // Stops the step in progress and ends the threads (a Run waiting returns FALSE); a later Run
    // begins them again.
    void End();
    // For tests: called on the step's thread as each step's work begins.
    std::function<void()> m_workHook;
    // For tests: the error the work of the step superseded last ended with; empty when it ran to
    // its end.
    const CString& GetSupersededError() const { return m_strSupersededError; }

private:
    struct CShared;   // what the threads share, kept until the last of them ends
    // With the mutex held: drops the work not begun and asks the stop's thread to stop the work
    // in progress.
    static void StopLocked(CShared& s);
    BOOL StartThreads();

    std::shared_ptr<CShared> m_pShared;
    CString m_strSupersededError;
    std::thread m_worker;
    std::thread m_stopper;
};
