// A second process for the application's tests:
//   scrub <args...>          takes the command line as the program does, then prints the process's
//                            argument memory (/proc/self/cmdline), the parsed password and the line
//   hold <folder> <dialog>   runs as a copy of the program whose lock lives in <folder> and shows
//                            the Export dialog ("export"), the Import dialog ("import") or only its
//                            Connect dialog ("connect"); prints READY, then each raise request it
//                            receives, until the file <folder>/stop appears
#include "app/CommandLine.h"
#include "app/ImpExpApp.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>

namespace {

void WaitForStop(const std::string& folder)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    struct stat st {};
    while (stat((folder + "/stop").c_str(), &st) != 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "scrub") {
        CProgramArguments args = AfxTakeCommandLine(argc - 1, argv + 1);
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string memory((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (char& c : memory)
            if (c == '\0')
                c = ' ';
        std::printf("%s\npassword=%s\nline=%s\n", memory.c_str(), AfxCommandLinePassword(args.commandLine).GetString(),
                    args.commandLine.GetString());
        return 0;
    }
    if (mode == "hold" && argc > 3) {
        std::string folder = argv[2];
        std::string dialog = argv[3];
        CImpExpApp app;
        app.m_strInstanceFolder = folder.c_str();
        app.m_raiseWindow = [](const CString& caption) {
            std::printf("RAISED %s\n", caption.GetString());
            return TRUE;
        };
        if (!app.CheckSingleInstance())
            return 3;
        auto hold = [&folder](auto&&...) {
            std::printf("READY\n");
            WaitForStop(folder);
            return IDCANCEL;
        };
        app.SetDialogRunners(hold, hold);
        if (dialog == "export")
            app.RunExportDialog("", "", "", "", FALSE, "");
        else if (dialog == "import")
            app.RunImportDialog("", "", "");
        else
            hold();
        return 0;
    }
    return 2;
}
