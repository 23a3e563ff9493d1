// Private to platform/odbc: a thread kept to run a record set's jobs one at a time, handed to it
// while it waits: the batches it sends beside the reading of records (and the lookup it runs
// ahead), and the blocks it fetches ahead of a walk. A thread created for each batch first
// waited for the scheduler's next tick (some 3 ms on a loaded machine, for each window of an
// update-mode import), and its memory arena was grown and trimmed again each time.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace odbc_internal {

class CWorkerThread {
public:
    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    ~CWorkerThread() { Stop(); }

    // A job was started and not yet waited for (join). Asked by the owner only.
    bool joinable() const { return m_started; }

    // Runs `job` on the thread, made at the first job; std::system_error when no thread can be
    // had (nothing then runs). The job before must have been waited for; a job catches what it
    // throws.
    void Start(std::function<void()> job)
    {
        if (!m_thread.joinable())
            m_thread = std::thread([this] { Run(); });
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_job = std::move(job);
            m_done = false;
        }
        m_started = true;
        m_wake.notify_all();
    }

    // Waits for the job started last to end.
    void join()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_done; });
        m_started = false;
    }

    // Ends the thread, after the job it runs.
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_thread.join();
        m_quit = false;
        m_done = true;
        m_started = false;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || m_job; });
            if (m_job) {
                std::function<void()> job = std::move(m_job);
                m_job = nullptr;
                lock.unlock();
                job();
                lock.lock();
                m_done = true;
                m_wake.notify_all();
            } else {
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::function<void()> m_job;
    bool m_done = true;
    bool m_quit = false;
    bool m_started = false;
    std::thread m_thread;
};

} // namespace odbc_internal
