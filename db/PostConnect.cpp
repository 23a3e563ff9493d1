#include "db/PostConnect.h"

#include "db/ExtRecordset.h"
#include "db/ShowMessage.h"

#include "platform/ui/UiDriver.h"

#include <memory>

namespace {

SystemSetupSetAccess g_setupAccess{};
bool g_checkRunning = false;

// Sets the running mark for the life of a check and clears it on every path.
class CRunningMark {
public:
    CRunningMark() { g_checkRunning = true; }
    ~CRunningMark() { g_checkRunning = false; }
    CRunningMark(const CRunningMark&) = delete;
    CRunningMark& operator=(const CRunningMark&) = delete;
};

BOOL Refuse(const CString& text)
{
    ShowMessage(nullptr, text, "Security Error", MB_ICONSTOP);
    PostQuitMessage(0);
    return FALSE;
}

} // namespace

void SetSystemSetupSetAccess(const SystemSetupSetAccess& access)
{
    g_setupAccess = access;
}

BOOL CheckDatabaseAccess(CDatabase* database)
{
    if (g_checkRunning)
        return TRUE;
    CRunningMark mark;
    // Without a connection, or without the setup table's class, there is no way to read the
    // setup: the database counts as not set up.
    std::unique_ptr<CExtRecordset> setup(database && g_setupAccess.create ? g_setupAccess.create(database) : nullptr);
    BOOL found = FALSE;
    if (setup) {
        // The first read of a table waits while another program holds the database.
        CWaitCursor wait;
        found = setup->Open(CRecordset::snapshot) && !setup->IsBOF() && !setup->IsEOF();
    }
    if (!found)
        return Refuse("Missing Database Setup.");
    CString version = g_setupAccess.version(*setup);
    setup->Close();
    if (version != ACCEPTED_DATA_MODEL_VERSION)
        return Refuse("Failed to access " + version + " Database from " ACCEPTED_DATA_MODEL_VERSION
                      " Application.\nPlease update your Database");
    return TRUE;
}
