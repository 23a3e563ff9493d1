// The finder's connections beside the dialog's own (see FinderConnections.h).
#include "app/FinderConnections.h"

#include "platform/odbc/SqlDialect.h"

#include <system_error>

std::unique_ptr<CDatabase> OpenFinderConnection(const CDatabase& source) {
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

CFinderConnections::~CFinderConnections() { End(); }

void CFinderConnections::Start(CDatabase& source, size_t count) {
    if (m_pSource)
        return;
    m_pSource = &source;
    for (size_t i = 0; i < kMaxConnections; ++i)
        m_states[i] = i < count ? opening : none;
    Launch();
}

void CFinderConnections::Launch() {
    m_bOpening = true;
    try {
        m_opener = std::thread([this] {
            OpenMarked();
            m_bOpening = false;
        });
    } catch (std::system_error&) {
        // No thread to be had: no connection beside (opening one here would hold the step up).
        for (auto& state : m_states)
            if (state == opening)
                state = failed;
        m_bOpening = false;
    }
}

void CFinderConnections::OpenMarked() {
    for (size_t i = 0; i < kMaxConnections; ++i) {
        if (m_states[i] != opening)
            continue;
        std::unique_ptr<CDatabase> db;
        try {
            if (!m_openHook || m_openHook())
                db = OpenFinderConnection(*m_pSource);
        } catch (...) {
            db.reset();
        }
        if (!db) {
            m_states[i] = failed;
            continue;
        }
        m_connections[i] = std::move(db);
        m_states[i] = ready;
    }
}

void CFinderConnections::ReopenLost() {
    if (m_bOpening)
        return;   // once the opening in flight has ended
    BOOL reopen = FALSE;
    for (auto& state : m_states)
        if (state == lost) {
            state = opening;
            reopen = TRUE;
        }
    if (!reopen)
        return;
    if (m_opener.joinable())
        m_opener.join();   // it has ended
    Launch();
}

CDatabase* CFinderConnections::Ready(size_t index) {
    if (!m_pSource || index >= kMaxConnections)
        return nullptr;
    ReopenLost();
    if (m_states[index] != ready)
        return nullptr;
    CDatabase* db = m_connections[index].get();
    return db && db->IsOpen() ? db : nullptr;
}

void CFinderConnections::Failed(CDatabase* db, const CDBException& error) {
    for (size_t i = 0; i < kMaxConnections; ++i) {
        if (m_states[i] != ready || m_connections[i].get() != db)
            continue;
        if (!db->IsLost(&error))
            return;
        m_connections[i]->Close();
        m_connections[i].reset();
        m_states[i] = lost;
        ReopenLost();
        return;
    }
}

void CFinderConnections::WaitOpened() {
    if (m_opener.joinable())
        m_opener.join();
}

void CFinderConnections::End() {
    if (m_opener.joinable())
        m_opener.join();
    for (size_t i = 0; i < kMaxConnections; ++i) {
        m_connections[i].reset();
        m_states[i] = none;
    }
    m_pSource = nullptr;
}
