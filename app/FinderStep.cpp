// The finder's steps off the window's thread (see FinderStep.h).
#include "app/FinderStep.h"

#include "app/FinderConnections.h"
#include "app/FinderOrder.h"

#include "platform/core/CLocale.h"
#include "platform/odbc/SqlDialect.h"
#include "platform/ui/UiDriver.h"

#include <system_error>
#include <utility>

namespace {

// How often a step's Run lets the window's messages through while it waits.
constexpr std::chrono::milliseconds kPumpEvery{10};

}  // namespace

struct CFinderStep::CShared : std::enable_shared_from_this<CShared> {
    struct CJob {
        Work work;
        Done ended;   // Start's: posted to the window's thread once the work has ended
        long long token = 0;
        CDatabase* db = nullptr;
        bool done = false;
        std::exception_ptr error;
    };
    std::mutex mutex;
    std::condition_variable changed;
    std::shared_ptr<CJob> pending;   // handed over, not begun
    std::shared_ptr<CJob> running;   // being run on the step's thread
    long long current = 0;           // the newest step's token
    bool ended = false;
    // The stop asked for: the token of the work to stop, on its connection.
    bool stopWanted = false;
    long long stopToken = 0;
    CDatabase* stopDb = nullptr;
    bool cancelling = false;   // a server's cancel is being sent
    std::function<void()> hook;

    void RunJobs() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return ended || (pending && !cancelling); });
            if (ended)
                return;
            std::shared_ptr<CJob> job = std::move(pending);
            running = job;
            const std::function<void()> begin = hook;
            lock.unlock();
            try {
                if (begin)
                    begin();
                job->work(job->token);
            } catch (...) {
                job->error = std::current_exception();
            }
            lock.lock();
            running.reset();
            job->done = true;
            changed.notify_all();
            if (job->ended)
                AfxGetUiDriver()->Post([this, job, self = weak_from_this()] {
                    const auto alive = self.lock();
                    bool newest = false;
                    if (alive) {
                        std::lock_guard newestLock(mutex);
                        newest = current == job->token && !ended;
                    }
                    job->ended(newest, job->error);
                });
        }
    }

    void RunStops() {
        std::unique_ptr<CDatabase> own;   // SQLite: the connection xfer_stop runs on
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return ended || stopWanted; });
            if (!stopWanted)
                return;
            stopWanted = false;
            const long long token = stopToken;
            CDatabase* db = stopDb;
            if (!running || running->token != token || !db)
                continue;   // ended meanwhile
            const bool server = db->GetDialect().GetDbms() != CSqlDialect::dbmsSQLite;
            cancelling = server;
            CDatabaseSource source;
            if (!server && !own)
                source = db->GetSource();
            lock.unlock();
            try {
                if (server) {
                    db->Cancel();
                } else {
                    if (!own)
                        own = OpenFinderConnection(source);
                    if (own) {
                        // Read, for the driver runs a SELECT as its row is fetched.
                        CWellUwiSet stop(own.get());
                        stop.Open(CRecordset::snapshot, AfxFormatC("SELECT xfer_stop(%lld) AS UWI", token).c_str(),
                                  CRecordset::readOnly);
                        stop.Close();
                    }
                }
            } catch (CException&) {
                own.reset();   // opened again for the next stop; this work ends on its own
            }
            lock.lock();
            cancelling = false;
            changed.notify_all();
        }
    }
};

CFinderStep::~CFinderStep() { End(); }

BOOL CFinderStep::StartThreads() {
    if (m_pShared)
        return TRUE;
    auto shared = std::make_shared<CShared>();
    try {
        m_worker = std::thread([shared] { shared->RunJobs(); });
        m_stopper = std::thread([shared] { shared->RunStops(); });
    } catch (std::system_error&) {
        {
            std::lock_guard lock(shared->mutex);
            shared->ended = true;
            shared->changed.notify_all();
        }
        if (m_worker.joinable())
            m_worker.join();
        return FALSE;
    }
    m_pShared = std::move(shared);
    return TRUE;
}

void CFinderStep::StopLocked(CShared& s) {
    if (s.pending) {
        s.pending->done = true;   // never begun
        s.pending.reset();
    }
    if (s.running) {
        s.stopWanted = true;
        s.stopToken = s.running->token;
        s.stopDb = s.running->db;
    }
    s.changed.notify_all();
}

BOOL CFinderStep::Run(CDatabase& db, const Work& work, BOOL pump) {
    if (!StartThreads()) {
        work(NewFinderToken());   // no thread to be had: read here
        return TRUE;
    }
    const std::shared_ptr<CShared> shared = m_pShared;   // End may let it go meanwhile
    CShared& s = *shared;
    auto job = std::make_shared<CShared::CJob>();
    job->work = work;
    job->token = NewFinderToken();
    job->db = &db;
    std::unique_lock lock(s.mutex);
    if (s.ended)
        return FALSE;
    s.hook = m_workHook;
    StopLocked(s);
    s.current = job->token;
    s.pending = job;
    s.changed.notify_all();
    if (!pump)
        s.changed.wait(lock, [&] { return job->done; });
    while (!job->done) {
        lock.unlock();
        try {
            AfxPumpMessages();
        } catch (...) {
            // The pump raised (a script that failed): the work is stopped and ended first, for
            // it may use what the caller holds.
            lock.lock();
            if (s.current == job->token)
                s.current = 0;
            StopLocked(s);
            s.changed.wait(lock, [&] { return job->done; });
            throw;
        }
        lock.lock();
        s.changed.wait_for(lock, kPumpEvery, [&] { return job->done; });
    }
    const bool newest = s.current == job->token && !s.ended;
    lock.unlock();
    if (!newest) {
        m_strSupersededError.Empty();
        try {
            if (job->error)
                std::rethrow_exception(job->error);
        } catch (CException& e) {
            m_strSupersededError = e.GetMessageText();
        } catch (...) {
            m_strSupersededError = "?";
        }
    }
    if (newest && job->error)
        std::rethrow_exception(job->error);
    return newest;
}

void CFinderStep::Start(CDatabase& db, const Work& work, Done done) {
    if (!StartThreads()) {
        std::exception_ptr error;
        try {
            work(NewFinderToken());
        } catch (...) {
            error = std::current_exception();
        }
        done(TRUE, error);
        return;
    }
    auto job = std::make_shared<CShared::CJob>();
    job->work = work;
    job->ended = std::move(done);
    job->token = NewFinderToken();
    job->db = &db;
    CShared& s = *m_pShared;
    std::unique_lock lock(s.mutex);
    s.hook = m_workHook;
    StopLocked(s);
    s.current = job->token;
    s.pending = job;
    s.changed.notify_all();
}

void CFinderStep::Stop() {
    if (!m_pShared)
        return;
    std::unique_lock lock(m_pShared->mutex);
    m_pShared->current = 0;
    StopLocked(*m_pShared);
}

BOOL CFinderStep::IsBusy() const {
    if (!m_pShared)
        return FALSE;
    std::lock_guard lock(m_pShared->mutex);
    return m_pShared->running || m_pShared->pending;
}

void CFinderStep::WaitIdle() {
    if (!m_pShared)
        return;
    const std::shared_ptr<CShared> shared = m_pShared;
    std::unique_lock lock(shared->mutex);
    while (shared->running || shared->pending) {
        lock.unlock();
        AfxPumpMessages();
        lock.lock();
        shared->changed.wait_for(lock, kPumpEvery, [&] { return !shared->running && !shared->pending; });
    }
}

BOOL CFinderStep::IsCurrent(long long token) const {
    if (!m_pShared)
        return TRUE;
    std::lock_guard lock(m_pShared->mutex);
    return m_pShared->current == token && !m_pShared->ended;
}

void CFinderStep::End() {
    if (!m_pShared)
        return;
    {
        std::unique_lock lock(m_pShared->mutex);
        m_pShared->current = 0;
        StopLocked(*m_pShared);
        m_pShared->ended = true;
        m_pShared->changed.notify_all();
    }
    // The work is stopped: it ends at its statement's next step (a server's statement once the
    // cancel has reached it).
    if (m_worker.joinable())
        m_worker.join();
    if (m_stopper.joinable())
        m_stopper.join();
    m_pShared.reset();   // a later step begins anew
}
