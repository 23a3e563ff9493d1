// The scripted driver: boxes recorded and answered, captions, loud failures instead of hangs,
// actions at the n-th pump.
#include "TestDialogs.h"

#include <gtest/gtest.h>

namespace {

class ScriptedDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTemplates();
        AfxSetAppName("Test Title");
        AfxRegisterString(61703, "Failed to launch help.");
    }
    CScriptedUiDriver driver;
};

TEST_F(ScriptedDriverTest, BoxesAreRecordedWithTheirCaptionRule) {
    // Answers are used in the order the boxes appear, and ExpectBox also checks the text, so four
    // answers cover the four boxes and none is left over.
    driver.AnswerBox(IDYES);
    driver.AnswerBox(IDOK);
    driver.AnswerBox(IDOK);
    driver.ExpectBox("Failed to launch help.", IDOK);
    EXPECT_EQ(::MessageBox(nullptr, "Continue?", nullptr, MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(::MessageBox(nullptr, "Plain", "", MB_OK), IDOK);
    EXPECT_EQ(AfxMessageBox("Title box", MB_ICONSTOP), IDOK);
    EXPECT_EQ(AfxMessageBox(61703), IDOK);
    const auto& boxes = driver.Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "Test Title");     // no caption: the application's title
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[1].caption, "");               // an empty caption stays empty
    EXPECT_EQ(boxes[2].caption, "Test Title");
    EXPECT_EQ(boxes[2].type, MB_ICONSTOP);
    EXPECT_EQ(boxes[3].text, "Failed to launch help.");
    EXPECT_EQ(driver.Unused(), "");
}

TEST_F(ScriptedDriverTest, WhatNothingAnswersFailsLoudlyAndKeepsFailing) {
    struct Case {
        const char* name;
        std::function<void(CScriptedUiDriver&)> arrange;
        std::function<void()> act;
        const char* failure;   // a part of the failure's text
    };
    // Each case sets up a driver with arrange, then act must throw CUiScriptFailure whose message
    // contains the given failure text.
    const Case cases[] = {
        {"unanswered box", [](CScriptedUiDriver&) {}, [] { AfxMessageBox("Anyone?"); }, "unanswered message box \"Anyone?\""},
        {"answer the box has no button for", [](CScriptedUiDriver& d) { d.AnswerBox(IDYES); },
         [] { AfxMessageBox("OK only"); }, "no such button"},
        {"another text than expected", [](CScriptedUiDriver& d) { d.ExpectBox("This one"); },
         [] { AfxMessageBox("That one"); }, "expected the message box \"This one\""},
        {"modal dialog without a script", [](CScriptedUiDriver&) {}, [] { CTestDlg().DoModal(); }, "no script"},
        {"script leaving its dialog open", [](CScriptedUiDriver& d) { d.OnModal(IDD_TEST, [](CDialog&) {}); },
         [] { CTestDlg().DoModal(); }, "still open after its script"},
        {"press in a dialog that is not open", [](CScriptedUiDriver& d) { d.PressAtPump(1, IDD_TEST, IDCANCEL); },
         [] { AfxPumpMessages(); }, "no open dialog 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A driver per case, the one its single failure is counted on.
        CScriptedUiDriver local;
        c.arrange(local);
        try {
            c.act();
            // Reached only when act threw nothing.
            ADD_FAILURE() << "no failure raised";
        } catch (const CUiScriptFailure& e) {
            EXPECT_NE(std::string(e.what()).find(c.failure), std::string::npos) << e.what();
        }
        EXPECT_THROW(AfxPumpMessages(), CUiScriptFailure);   // the driver stays failed
        // The second throw recorded no new failure: exactly one is taken, and after that pumping
        // passes again.
        EXPECT_EQ(local.TakeFailures().size(), 1u);
        EXPECT_NO_THROW(AfxPumpMessages());
        EXPECT_TRUE(CWnd::FromHandle(nullptr) == nullptr);
        EXPECT_TRUE(AfxGetTopLevelWindows().empty());         // the failed dialog was destroyed
    }
}

TEST_F(ScriptedDriverTest, LeftoverAnswersAndScriptsAreReported) {
    CScriptedUiDriver local;
    local.AnswerBox(IDOK);
    local.OnModal(IDD_TEST, [](CDialog& d) { d.EndDialog(IDOK); });
    local.AtPump(3, [] {});
    AfxPumpMessages();
    // Each leftover is listed followed by '; ', and an action that never ran names how many pumps
    // there were.
    EXPECT_EQ(local.Unused(), "box answer 1; script for dialog 500; action at pump 3 (only 1 pumps); ");
}

TEST_F(ScriptedDriverTest, ActionsRunAtTheirPumpAndCanPressButtonsOfOpenDialogs) {
    std::vector<int> seen;
    // Pumps are counted from one, so these actions run on the second and fourth of the five pumps,
    // and each sees its own number.
    driver.AtPump(2, [&] { seen.push_back(driver.GetPumpCount()); });
    driver.AtPump(4, [&] { seen.push_back(driver.GetPumpCount()); });
    // The press on pump 3 moves focus off the edit before clicking, hence EN_KILLFOCUS ahead of
    // BN_CLICKED.
    driver.PressAtPump(3, IDD_TEST, IDC_RUN);
    CTestDlg dlg;
    dlg.Create(IDD_TEST, nullptr);
    dlg.ShowWindow(SW_SHOW);
    // Notes logged while the dialog was created and shown are dropped, so only the pumps' effects
    // are compared.
    dlg.m_log.clear();
    for (int i = 0; i < 5; ++i)
        AfxPumpMessages();
    EXPECT_EQ(seen, (std::vector<int>{2, 4}));
    EXPECT_EQ(dlg.m_log, (std::vector<Note>{{IDC_EDIT, EN_KILLFOCUS}, {IDC_RUN, BN_CLICKED}}));
    EXPECT_EQ(driver.GetPumpCount(), 5);
    dlg.DestroyWindow();
}

}  // namespace
