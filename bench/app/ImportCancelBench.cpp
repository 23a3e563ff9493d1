// The cancel of an import, through the native windows (bench/app/cancel drives it under a display):
//
//   import_cancel_bench <connect> <file.exp> <password> <percent> <reference connect>
//
// Lists the file's folder in the Import dialog, imports the file into the database (answering Yes
// to the entire-well question) and, once the progress bar has reached <percent>, clicks Cancel on
// the progress window through the display server. Prints the seconds from the click to the final
// message, the table being read at the click, the final message, and for every table whether it
// holds its rows as before the import or as the reference database (into which the file was
// imported whole) holds them; the exit status is 1 when a table holds neither.
#include "app/ImportDlg.h"
#include "app/TransferSettings.h"
#include "app/resources/resource.h"
#include "bench/transfer/TableRowCounts.h"
#include "db/Connection.h"
#include "db/ExtRecordset.h"
#include "recordsets/Catalog.h"
#include "transfer/ProgressDlg.h"

#include "platform/ui/UiDriver.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/wx/WxTesting.h"
#include "platform/ui/wx/WxUi.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "import_cancel_bench: %s\n", what.c_str());
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        Fail("usage: <connect> <file.exp> <password> <percent> <reference connect>");
    const CString connect = argv[1], file = argv[2], password = argv[3], referenceConnect = argv[5];
    const int atPercent = std::atoi(argv[4]);
    int uiArgc = 1;
    if (!AfxWxStartUi(uiArgc, argv))
        Fail("no display");
    const CString folder = file.Left(file.ReverseFind('/') + 1);
    const std::string ini = folder.str() + "ZQGEOLOGY32.INI";
    std::ofstream(ini, std::ios::trunc) << "[General]\r\nExport Directory=" << folder.str() << "\r\n";
    CWinApp app;
    app.m_pszProfileName = ini.c_str();
    AfxSetAppName("Ombra*Log Data Transfer");

    CDynaDatabase db, reference;
    if (!db.Open(nullptr, FALSE, FALSE, connect) || !reference.Open(nullptr, FALSE, FALSE, referenceConnect))
        Fail("cannot connect");
    const std::map<std::string, long> before = CountTableRows(db), inFile = CountTableRows(reference);
    const BOOL postgres = db.GetDialect().GetDbms() == CSqlDialect::dbmsPostgreSQL;

    CImportDlg dlg;
    dlg.m_pDatabase = &db;
    dlg.m_strServerKind = postgres ? SERVER_SYBASE : SERVER_JET;
    dlg.m_strDatabaseUnits = "M";
    dlg.m_strCurrentPassword = password;
    BOOL clicked = FALSE;
    std::chrono::steady_clock::time_point clickTime, startTime;
    double toMessage = -1;
    CString tableAtClick, message;
    std::vector<std::unique_ptr<CWxTimeout>> polls;
    std::function<void()> poll = [&] {
        CProgressDlg* progress = CImportDlg::s_pImportProgress;
        if (!clicked && progress && progress->m_wndStatus.GetPercent() >= atPercent) {
            clicked = TRUE;
            tableAtClick = progress->m_wndStatus.GetText();
            clickTime = std::chrono::steady_clock::now();
            if (!AfxWxClickControl(progress->GetDlgItem(IDCANCEL)->m_hWnd))
                Fail("the click could not be sent");
            return;
        }
        if (!clicked)
            polls.push_back(std::make_unique<CWxTimeout>(20, poll));
    };
    AfxWxCallAfter([&] {
        AfxWxWaitUntilActive(dlg.m_hWnd, 5000);
        dlg.UserClick(IDC_IMPORT_ALL);
        std::vector<int> answers = {IDYES, IDYES, IDNO};
        std::function<void()> answer = [&] {
            if (!answers.empty()) {
                const int next = answers.front();
                answers.erase(answers.begin());
                AfxWxWhenBoxShows(answer);
                if (answers.empty()) {
                    startTime = std::chrono::steady_clock::now();
                    polls.push_back(std::make_unique<CWxTimeout>(20, poll));
                }
                AfxWxAnswerShownBox(next);
                return;
            }
            toMessage = std::chrono::duration<double>(std::chrono::steady_clock::now() - clickTime).count();
            message = AfxWxGetShownBoxText();
            AfxWxAnswerShownBox(IDOK);
        };
        AfxWxWhenBoxShows(answer);
        dlg.UserClick(IDC_IMPORT_START);
        AfxWxWhenBoxShows(nullptr);
        dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    std::printf("click at %d%% after %.2f s, in %s; final message %.3f s after the click\n", atPercent,
                std::chrono::duration<double>(clickTime - startTime).count(), tableAtClick.GetString(), toMessage);
    std::printf("final message: %s\n", message.GetString());
    int neither = 0, asBefore = 0, asInFile = 0;
    for (const auto& [table, rows] : CountTableRows(db)) {
        const long b = before.at(table), s = inFile.at(table);
        if (rows == b && rows == s)
            continue;
        if (rows == b)
            ++asBefore;
        else if (rows == s)
            ++asInFile;
        else {
            ++neither;
            std::printf("  %s: %ld rows, before %ld, in the file %ld\n", table.c_str(), rows, b, s);
        }
    }
    std::printf("tables as before: %d, as in the file: %d, neither: %d\n", asBefore, asInFile, neither);
    db.Close();
    reference.Close();
    AfxWxEndUi();
    return neither == 0 && clicked ? 0 : 1;
}
