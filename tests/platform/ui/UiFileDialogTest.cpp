// The file and folder dialogs of the model: what the driver is asked, and what callers read back.
#include "platform/ui/FileDialog.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(UiFileDialog, FilterPairs) {
    // The filter splits on '|' into label and pattern pairs, trimming the blanks round each part;
    // the closing '||' ends the list, so 'A|*.a|B|*.b||' gives two pairs and an empty string none.
    auto pairs = AfxParseFileFilter("Export files (*.exp) | *.exp ||");
    ASSERT_EQ(1u, pairs.size());
    EXPECT_EQ("Export files (*.exp)", pairs[0].first);
    EXPECT_EQ("*.exp", pairs[0].second);
    EXPECT_EQ(2u, AfxParseFileFilter("A|*.a|B|*.b||").size());
    EXPECT_TRUE(AfxParseFileFilter("").empty());
}

// Several picks come back in pick order; the path name is then their shared folder ('/' for two
// files at the root) and the file name is the first pick's, with '|' or a backslash inside a name
// kept.
TEST(UiFileDialog, PickedPathsComeBackWhole) {
    CScriptedUiDriver ui;
    struct Case {
        std::vector<CString> picked;
        const char* pathName;
        const char* fileName;
    } cases[] = {
        {{"/data/One.EXP"}, "/data/One.EXP", "One.EXP"},
        {{"/data/a|b.exp", "/data/c\\d.exp"}, "/data", "a|b.exp"},   // several: their folder
        {{"/a.exp", "/b.exp"}, "/", "a.exp"},
    };
    for (const Case& c : cases) {
        ui.AnswerFileDialog(c.picked);
        CFileDialog dlg(TRUE, nullptr, "*.exp", OFN_ALLOWMULTISELECT, "Export files (*.exp) | *.exp ||");
        dlg.m_ofn.lpstrTitle = "Import From";
        dlg.m_ofn.lpstrInitialDir = "/data/";
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.picked, dlg.GetPickedPaths());
        EXPECT_EQ(c.pathName, dlg.GetPathName());
        EXPECT_EQ(c.fileName, dlg.GetFileName());
    }
    // Only the last request is checked: the constructor's third argument is recorded as its file
    // name, and the title and start folder come from m_ofn.
    const CFileDialogRequest& asked = ui.FileDialogs().back();
    EXPECT_TRUE(asked.open);
    EXPECT_EQ("Import From", asked.title);
    EXPECT_EQ("/data/", asked.initialFolder);
    EXPECT_EQ("*.exp", asked.fileName);
}

TEST(UiFileDialog, SaveAddsTheDefaultExtensionAndCancelPicksNothing) {
    CScriptedUiDriver ui;
    // With default extension exp, a save adds '.exp' only where the picked name has none:
    // 'well.EXP' keeps its own, and the dot in the folder '/out.d' does not count.
    for (auto [picked, saved] : std::vector<std::pair<const char*, const char*>>{
             {"/out/well", "/out/well.exp"}, {"/out/well.EXP", "/out/well.EXP"}, {"/out.d/well", "/out.d/well.exp"}}) {
        ui.AnswerFileDialog({picked});
        CFileDialog dlg(FALSE, "exp", "*.exp");
        ASSERT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(saved, dlg.GetPathName());
    }
    // An empty answer is a cancel, giving IDCANCEL and an empty path.
    ui.AnswerFileDialog({});
    CFileDialog cancelled(FALSE, "exp");
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_EQ("", cancelled.GetPathName());
    // A dialog nothing answers fails loudly rather than hang.
    EXPECT_THROW(cancelled.DoModal(), CUiScriptFailure);
    // Takes the failure the unanswered dialog left on the driver.
    ui.TakeFailures();
}

TEST(UiFileDialog, WithoutAFolderOfItsOwnADialogStartsInTheLastFolderUsed) {
    CScriptedUiDriver ui;
    // The folder is global state shared by every dialog, so it is cleared again at the end.
    AfxSetFileDialogFolder("/data/exports/");
    // Shows a save dialog with the given folder of its own, answers it with one pick or a cancel,
    // and returns the folder the dialog was asked to start in.
    auto startFolder = [&ui](const char* asked, const char* picked) {
        ui.AnswerFileDialog(picked ? std::vector<CString>{picked} : std::vector<CString>{});
        CFileDialog dlg(FALSE, "exp", "*.exp");
        dlg.m_ofn.lpstrInitialDir = asked;
        dlg.DoModal();
        return ui.FileDialogs().back().initialFolder;
    };
    EXPECT_EQ("/data/exports/", startFolder("", nullptr));          // the program's folder
    // This dialog starts in the program's folder, but its pick makes '/backups/' the start of the
    // next.
    EXPECT_EQ("/data/exports/", startFolder("", "/backups/well.exp"));
    EXPECT_EQ("/backups/", startFolder("", nullptr));                // the last pick's folder
    EXPECT_EQ("/import/", startFolder("/import/", "/import/a.exp")); // a folder of its own wins
    EXPECT_EQ("/import/", startFolder("", nullptr));
    EXPECT_EQ("/import/", AfxGetFileDialogFolder());                 // a cancel changes nothing
    AfxSetFileDialogFolder("");
}

// The browser opens in the file dialogs' folder until a folder is picked in it, then in that one.
TEST(UiFileDialog, FolderBrowser) {
    CScriptedUiDriver ui;
    // The browser keeps its last pick across calls, so it is reset before and after the test.
    AfxResetFolderBrowser();
    AfxSetFileDialogFolder("/data/exports/");
    CString folder = "unchanged";
    ui.AnswerFolder("");
    EXPECT_FALSE(AfxBrowseForFolder(nullptr, "Pick", folder));
    EXPECT_EQ("unchanged", folder);
    ui.AnswerFolder("/backups");
    EXPECT_TRUE(AfxBrowseForFolder(nullptr, "Pick", folder));
    EXPECT_EQ("/backups", folder);
    ui.AnswerFolder("");
    EXPECT_FALSE(AfxBrowseForFolder(nullptr, "Pick", folder));
    EXPECT_EQ((std::vector<CString>{"Pick", "Pick", "Pick"}), ui.FolderBrowsers());
    // The third browser starts in '/backups', the earlier pick, not in the file dialogs' folder.
    EXPECT_EQ((std::vector<CString>{"/data/exports/", "/data/exports/", "/backups"}), ui.FolderBrowserStarts());
    AfxResetFolderBrowser();
    AfxSetFileDialogFolder("");
}

}  // namespace
