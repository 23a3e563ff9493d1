// The process started in a comma-decimal locale (see WxTestEnvironment.cpp); with a native window
// open, every number, date name and comparison the engine makes still follows the C locale.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "db/DecimalString.h"
#include "platform/odbc/SqlText.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/wx/WxTesting.h"
#include "transfer/ProgressDlg.h"

#include <clocale>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <locale.h>

namespace {

TEST(WxLocaleTest, CommaDecimalLocaleChangesNoNumberWhileAWindowIsOpen) {
    XFER_REQUIRE_DISPLAY();
    if (wx_test::CommaLocale().empty())
        GTEST_SKIP() << "no comma-decimal locale was set up (scripts/test builds one)";
    // The environment's locale really writes commas: otherwise this test proves nothing.
    locale_t user = newlocale(LC_ALL_MASK, "", nullptr);
    ASSERT_NE(user, nullptr) << "the locale " << wx_test::CommaLocale() << " cannot be loaded";
    EXPECT_STREQ(nl_langinfo_l(RADIXCHAR, user), ",");
    freelocale(user);

    auto* dlg = new CProgressDlg(nullptr);
    dlg->m_bModeless = TRUE;
    dlg->m_strCaption = "Exporting...";
    ASSERT_TRUE(dlg->Create(nullptr));
    AfxWxSettle(100);
    dlg->SetStatusText("Writing 1234.5 m");
    AfxPumpMessages();

    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    CString text;
    text.Format("%.2f|%g|%.15g", 1234.5, 0.25, 1e21);
    EXPECT_EQ(text, "1234.50|0.25|1e+21");
    EXPECT_EQ(CDecimalString(1234.5, 2).m_strText, "1234.50");
    CDecimalString parsed("2.75");
    parsed.ParseText();
    EXPECT_DOUBLE_EQ(parsed.GetValue(0.0), 2.75);
    EXPECT_EQ(AfxSqlQuoteNumber("2.5"), "2.5");
    EXPECT_DOUBLE_EQ(std::strtod("0.125", nullptr), 0.125);
    // Month names and collation too.
    std::tm june{};
    june.tm_mon = 5;
    char month[16];
    std::strftime(month, sizeof month, "%b", &june);
    EXPECT_STREQ(month, "Jun");
    EXPECT_GT(std::strcoll("a", "B"), 0);

    dlg->OnOK();
}

}  // namespace
