// The finder's connections beside the dialog's own (see FinderConnections.h).
#include "app/FinderConnections.h"

#include "platform/odbc/SqlDialect.h"

#include <condition_variable>
#include <mutex>
#include <system_error>

std::unique_ptr<CDatabase> OpenFinderConnection(const CDatabaseSource& source) {
    auto db = std::make_unique<CDatabase>();
    if (!db->OpenSameSource(source))
        return nullptr;
    if (db->GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL) {
        try {
            db->ExecuteSQL("SET jit = off");
        } catch (CDBException&) {
            // a server without the setting
        }
    }
    return db;
}

namespace {

struct ThreadCount {
    std::mutex mutex;
    std::condition_variable none;
    int running = 0;
};

ThreadCount& Threads() {
    static ThreadCount* count = new ThreadCount;   // never destroyed: a thread may end after exit began
    return *count;
}

}  // namespace

CFinderThreadCount::CFinderThreadCount() {
    std::lock_guard lock(Threads().mutex);
    ++Threads().running;
}

CFinderThreadCount::~CFinderThreadCount() {
    std::lock_guard lock(Threads().mutex);
    if (--Threads().running == 0)
        Threads().none.notify_all();
}

void CFinderThreadCount::WaitForNone() {
    std::unique_lock lock(Threads().mutex);
    Threads().none.wait(lock, [] { return Threads().running == 0; });
}

// The connections and their states. The opening thread writes a connection marked `opening`
// and then its state; the step's thread touches only the others. Once `ended`, the thread keeps
// nothing it opens.
struct CFinderConnections::CShared {
    CDatabaseSource source;
    CString firstWork;
    std::function<BOOL()> openHook;
    std::array<std::unique_ptr<CDatabase>, kMaxConnections> connections;
    std::array<std::atomic<int>, kMaxConnections> states{};
    std::array<std::chrono::steady_clock::time_point, kMaxConnections> failedAt{};
    std::atomic<bool> opening{false};
    std::atomic<bool> ended{false};

    // Opens the connections marked `opening`, on the opening thread; the first one, with work to
    // do first, is made ready last, once the others are and it has done that work.
    void OpenMarked() {
        std::unique_ptr<CDatabase> first;
        for (size_t i = 0; i < kMaxConnections && !ended; ++i) {
            if (states[i] != CFinderConnections::opening)
                continue;
            std::unique_ptr<CDatabase> db;
            try {
                if (!openHook || openHook())
                    db = OpenFinderConnection(source);
            } catch (...) {
                db.reset();
            }
            if (ended)
                break;   // closed here: the dialog has gone on without it
            if (!db) {
                failedAt[i] = std::chrono::steady_clock::now();
                states[i] = CFinderConnections::failed;
                continue;
            }
            if (i == 0 && !firstWork.IsEmpty()) {
                first = std::move(db);
                continue;
            }
            connections[i] = std::move(db);
            states[i] = CFinderConnections::ready;
        }
        if (!first || ended)
            return;
        try {
            first->ExecuteSQL(firstWork);
        } catch (CDBException&) {
            // a lost connection is found so by the work that follows
        }
        if (ended)
            return;
        connections[0] = std::move(first);
        states[0] = CFinderConnections::ready;
    }
};

CFinderConnections::CFinderConnections()
    : m_retryAfter(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(kRetrySeconds))) {}

CFinderConnections::~CFinderConnections() { End(); }

void CFinderConnections::Start(CDatabase& source, size_t count, const CString& firstWork) {
    if (m_bStarted)
        return;
    m_bStarted = TRUE;
    m_pShared = std::make_shared<CShared>();
    m_pShared->source = source.GetSource();
    m_pShared->firstWork = firstWork;
    for (size_t i = 0; i < kMaxConnections; ++i)
        m_pShared->states[i] = i < count ? opening : none;
    Launch();
}

void CFinderConnections::Launch() {
    std::shared_ptr<CShared> shared = m_pShared;
    shared->openHook = m_openHook;
    shared->opening = true;
    try {
        m_opener = std::thread([shared] {
            CFinderThreadCount running;
            shared->OpenMarked();
            shared->opening = false;
        });
    } catch (std::system_error&) {
        // No thread to be had: no connection beside (opening one here would hold the step up).
        for (size_t i = 0; i < kMaxConnections; ++i)
            if (shared->states[i] == opening) {
                shared->failedAt[i] = std::chrono::steady_clock::now();
                shared->states[i] = failed;
            }
        shared->opening = false;
    }
}

void CFinderConnections::Reopen() {
    if (!m_pShared || m_pShared->opening)
        return;   // once the opening in flight has ended
    const auto now = std::chrono::steady_clock::now();
    BOOL reopen = FALSE;
    const bool full = *m_pLeft >= kMaxLeft;   // no more beside work a peer may hold
    for (size_t i = 0; i < kMaxConnections; ++i) {
        auto& state = m_pShared->states[i];
        if ((state == lost && !full) || (state == failed && now - m_pShared->failedAt[i] >= m_retryAfter)) {
            state = opening;
            reopen = TRUE;
        }
    }
    if (!reopen)
        return;
    if (m_opener.joinable())
        m_opener.join();   // it has ended
    Launch();
}

CDatabase* CFinderConnections::Ready(size_t index) {
    if (!m_pShared || index >= kMaxConnections)
        return nullptr;
    Reopen();
    if (m_pShared->states[index] != ready)
        return nullptr;
    CDatabase* db = m_pShared->connections[index].get();
    return db && db->IsOpen() ? db : nullptr;
}

std::unique_ptr<CDatabase> CFinderConnections::Release(CDatabase* db, const CDBException* error) {
    if (!m_pShared)
        return nullptr;
    for (size_t i = 0; i < kMaxConnections; ++i) {
        if (m_pShared->states[i] != ready || m_pShared->connections[i].get() != db)
            continue;
        if (error && !db->IsLost(error))
            return nullptr;
        std::unique_ptr<CDatabase> released = std::move(m_pShared->connections[i]);
        m_pShared->states[i] = lost;
        Reopen();
        return released;
    }
    return nullptr;
}

void CFinderConnections::Failed(CDatabase* db, const CDBException& error) { Release(db, &error); }

std::shared_ptr<CDatabase> CFinderConnections::Abandon(CDatabase* db) {
    ++*m_pLeft;   // before Release opens another in its place
    std::unique_ptr<CDatabase> left = Release(db, nullptr);
    if (!left) {
        --*m_pLeft;
        return nullptr;
    }
    return std::shared_ptr<CDatabase>(left.release(), [count = m_pLeft](CDatabase* closed) {
        delete closed;
        --*count;
    });
}

void CFinderConnections::BeginStep(std::function<BOOL()> going) {
    m_stepDeadline = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kBesideSeconds));
    m_stepGoing = std::move(going);
}

int CFinderConnections::GetLeftCount() const { return *m_pLeft; }

void CFinderConnections::WaitOpened() {
    if (m_opener.joinable())
        m_opener.join();
    // A connection lost while that opening was in flight is opened again now (the next step
    // would), and waited for too.
    Reopen();
    if (m_opener.joinable())
        m_opener.join();
}

void CFinderConnections::End() {
    m_bStarted = FALSE;
    if (!m_pShared)
        return;
    m_pShared->ended = true;
    for (size_t i = 0; i < kMaxConnections; ++i)
        if (m_pShared->states[i] != opening) {
            m_pShared->connections[i].reset();
            m_pShared->states[i] = none;
        }
    if (m_opener.joinable()) {
        if (m_pShared->opening)
            m_opener.detach();   // it closes what it opens and ends on its own
        else
            m_opener.join();
    }
    m_pShared.reset();
}
