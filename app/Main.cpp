// The program's entry: installs the crash report, takes the command line (the password leaves the
// argument memory), starts the native user interface and the help viewer, hands the application
// object its two dialogs and runs its start-up.
#include "app/CommandLine.h"
#include "app/CrashReport.h"
#include "app/ExportDlg.h"
#include "app/ImportDlg.h"
#include "db/Connection.h"
#include "app/ImpExpApp.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxProgram.h"
#include "platform/ui/wx/WxUi.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Constructed before the entry runs, as the one application object of the program.
CImpExpApp theApp;

} // namespace

int main(int argc, char** argv)
{
    AfxInstallCrashLogWriter();
    CProgramArguments args = AfxTakeCommandLine(argc, argv);
    std::vector<char*> toolkitArgv;
    for (std::string& arg : args.toolkitArgs)
        toolkitArgv.push_back(arg.data());
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(args.toolkitArgs.size());
    if (!AfxWxStartUi(toolkitArgc, toolkitArgv.data())) {
        std::fprintf(stderr, "The program needs a graphical display (DISPLAY or WAYLAND_DISPLAY).\n");
        return 1;
    }
    AfxWxStartHelpViewer();
    theApp.m_lpCmdLine = args.commandLine;
    theApp.m_raiseWindow = AfxWxRaiseFromOtherThread;
    theApp.SetDialogRunners(
        [](CDynaDatabase* database, const CExportParameters& params) {
            return static_cast<int>(RunExportDialog(database, theApp.m_strServerKind, theApp.m_strStorageUnits,
                                                    theApp.m_bSteeringMode, params));
        },
        [](CDynaDatabase* database) {
            return static_cast<int>(RunImportDialog(database, theApp.m_strServerKind, theApp.m_strStorageUnits));
        });
    BOOL started = theApp.InitInstance();
    int code = started ? AfxGetQuitCode() : 0;
    AfxWxEndHelpViewer();
    AfxWxEndUi();
    return code;
}
