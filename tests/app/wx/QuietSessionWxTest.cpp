// A whole session's windows in a process of their own, as a user meets them: Connect, the Export
// window with help over it and its folder chooser (a path typed into it), the Well List and the
// morning-report look-ups, Open Well and Open Log, an import, and lists driven by keys and clicks.
// The toolkit writes nothing on the terminal meanwhile: no Gtk, Gdk, GLib or Pango warning.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include <sys/wait.h>

#include <string>

namespace {

TEST(QuietSessionWxTest, AWholeSessionWritesNoToolkitWarning) {
    XFER_REQUIRE_DISPLAY();
    int status = -1;
    std::string output;
    const std::string errors = wx_test::RunChildTests("StartupWxTest.ConnectListsTheDataSources"
                                                      ":StartupWxTest.HelpViewerShowsTheConnectTopic"
                                                      ":*ExportDialogWxTest.*"
                                                      ":LookupAndFinderScreenshots.*"
                                                      ":TransferDialogsWxTest.ImportDialogRowsPromptAndProgress"
                                                      ":TransferDialogsWxTest.DeleteAndExcludeFilesActOnTheHighlightedRowsOnly"
                                                      ":StartupWxTest.ConnectAfterEndConnectsToTheHighlightedSource",
                                                      {}, {}, status, &output);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the session's tests failed:\n" << output;
    for (const char* source : {"Gtk-", "Gdk-", "GLib-", "GLib-GObject-", "Pango-"})
        EXPECT_EQ(std::string::npos, errors.find(source)) << errors;
}

}  // namespace
