// ShowMessage reaches the message-box service task-modal, with the caller's text, caption, owner
// and icon, and returns the button pressed.
#include "db/ShowMessage.h"

#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(ShowMessageTest, EveryBoxIsTaskModalWithTheCallersTextCaptionAndIcon) {
    struct Case {
        UINT flags;
        UINT shown;
        int answer;
        const char* caption;
    };
    const Case cases[] = {
        {MB_ICONWARNING, 0x2030, IDOK, ""},                               // database error boxes
        {MB_ICONSTOP, 0x2010, IDOK, "Security Error"},
        {MB_OK, 0x2000, IDOK, "Error"},
        {MB_YESNOCANCEL | MB_ICONSTOP, 0x2013, IDNO, "Symbol File Import Options"},
        {0x2030, 0x2030, IDOK, ""},                                       // already task-modal: unchanged
    };
    CScriptedUiDriver driver;
    AfxSetAppName("Application");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        driver.AnswerBox(c.answer);
        EXPECT_EQ(ShowMessage(nullptr, "Missing Database Setup.", c.caption, c.flags), c.answer);
        const auto& box = driver.Boxes().back();
        EXPECT_EQ(box.type, c.shown);
        EXPECT_EQ(box.text, "Missing Database Setup.");
        EXPECT_EQ(box.caption, c.caption);                                // an empty caption stays empty
        EXPECT_EQ(box.owner, nullptr);
    }
    EXPECT_THROW(ShowMessage(nullptr, "Nobody answers", "", MB_OK), CUiScriptFailure);
    driver.TakeFailures();
}

}  // namespace
