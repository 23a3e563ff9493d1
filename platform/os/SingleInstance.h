// One running copy per user: a lock file whose lock marks a running copy, and a Unix socket per
// copy through which a new copy asks the running one to bring a window forward.
//
//   - The lock file is <folder>/<name>.lock, in $XDG_RUNTIME_DIR/zqgeology or else
//     /tmp/zqgeology-<uid> (a folder of the user's own, mode 0700; a folder owned by someone else
//     or open to others is not used). Claim takes the lock exclusively when it can: that fails
//     exactly while another copy runs. Every copy then holds the lock shared until it exits, so
//     the lock stays as long as any copy runs, and ends with the process.
//   - Each copy listens on <folder>/xfer-<pid>-<n>.sock. A request is one line "RAISE <caption>"; the
//     answer is "YES" when the raise handler (called on the listening thread) says the caption is
//     shown and it comes forward, else "NO". Peers of another user are not answered; sockets of
//     copies that are gone are removed by the next asker.
#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>
#include <memory>

class CSingleInstance {
public:
    // Called on the listening thread with a caption; TRUE when a window of that caption is shown
    // and is being brought forward.
    using RaiseHandler = std::function<BOOL(const CString& caption)>;

    // `folder` empty: the default folder above.
    explicit CSingleInstance(const char* name, const char* folder = nullptr);
    ~CSingleInstance();   // stops listening and removes this copy's socket
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Takes the lock and starts listening. TRUE when another copy was running already ("the mutex
    // existed"). FALSE too when the lock folder cannot be used; the copy then runs on its own.
    BOOL Claim(RaiseHandler handler);
    // Asks every other copy to bring the window of that caption forward; TRUE when one did. Each
    // copy has `timeoutMs` to answer.
    BOOL AskToRaise(const CString& caption, int timeoutMs = 1000);

    const CString& GetFolder() const { return m_folder; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    CString m_folder;
    CString m_name;
};
