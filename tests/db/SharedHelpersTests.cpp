// Date texts by format name, the name and text checks, and the symbol-name lookups.
#include "db/SharedHelpers.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ScriptedUiDriver.h"

#include <gtest/gtest.h>

namespace {

// Builds the ODBC date from its fields in declared order, with the fraction 0. The year is signed
// 16-bit and the other fields are unsigned 16-bit.
TIMESTAMP_STRUCT Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return TIMESTAMP_STRUCT{static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                            static_cast<uint16_t>(hour), static_cast<uint16_t>(minute), static_cast<uint16_t>(second), 0};
}

// The day is never zero-padded. In "MM/DD" forms the month and day are space-padded to two places,
// so 1/5 gives " 1/ 5". "YY" still writes all four digits of the year.
TEST(SharedHelpers, FormatDateText)
{
    struct Case { TIMESTAMP_STRUCT date; const char* format; const char* text; };
    const Case cases[] = {
        {Date(2020, 1, 5), "MMM DD, YYYY", "Jan 5, 2020"},
        {Date(2020, 1, 5), "MMM DD, YY", "Jan 5, 2020"},
        {Date(2020, 12, 25), "MMM DD", "Dec 25"},
        {Date(2020, 1, 5), "MM/DD/YYYY", " 1/ 5/2020"},
        {Date(2020, 1, 5), "MM/DD", " 1/ 5"},
        {Date(2020, 1, 5), "DD", " 5"},
        {Date(2021, 2, 31), "MM/DD/YYYY", " 2/31/2021"},   // the month's length is not checked
    };
    for (const Case& c : cases) {
        CString text = "unchanged";
        EXPECT_TRUE(FormatDateText(c.date, text, c.format));
        EXPECT_EQ(text, c.text) << c.format;
    }
    // Each of these dates fails, and the text keeps its old value: years 999 and 10000, month 0 or
    // 13, day 0 or 32.
    for (TIMESTAMP_STRUCT bad : {Date(999, 1, 1), Date(10000, 1, 1), Date(2020, 0, 1), Date(2020, 13, 1),
                                 Date(2020, 1, 0), Date(2020, 1, 32)}) {
        CString text = "unchanged";
        EXPECT_FALSE(FormatDateText(bad, text, "MMM DD, YYYY"));
        EXPECT_EQ(text, "unchanged");
    }
    // An unknown format name still returns TRUE but writes nothing.
    CString text = "unchanged";
    EXPECT_TRUE(FormatDateText(Date(2020, 1, 5), text, "YYYYMMDD"));
    EXPECT_EQ(text, "unchanged");
    // The time follows the date as 24-hour hh:mm:ss, zero-padded, so 5 minutes and 9 seconds give
    // 23:05:09.
    EXPECT_TRUE(FormatDateTimeText(Date(2019, 12, 31, 23, 5, 9), text, "MM/DD/YYYY"));
    EXPECT_EQ(text, "12/31/2019 23:05:09");
}

// The format fixes the field order: "2020-01-05" fails under "MM-DD-YYYY". The day is checked
// against the month, so Feb 30 and Apr 31 fail. Full month names fail. An hour of 24 fails. An
// optional hh:mm after the date is read, and seconds always come back 0.
TEST(SharedHelpers, ParseDateText)
{
    struct Case { const char* text; const char* format; bool ok; int year, month, day, hour, minute; };
    const Case cases[] = {
        {"feb 29, 1900", "MMM DD, YYYY", false, 0, 0, 0, 0, 0},
        {"Feb 29, 2000", "MMM DD, YYYY", true, 2000, 2, 29, 0, 0},
        {"Feb 29, 1500", "MMM DD, YYYY", true, 1500, 2, 29, 0, 0},
        {"January 5, 2020", "MMM DD, YYYY", false, 0, 0, 0, 0, 0},
        {"2/30/2020", "MM/DD/YYYY", false, 0, 0, 0, 0, 0},
        {"12/31/2019 23:59", "MM/DD/YYYY", true, 2019, 12, 31, 23, 59},
        {"12/31/2019 24:00", "MM/DD/YYYY", false, 0, 0, 0, 0, 0},
        {"2020-01-05", "YYYY-MM-DD", true, 2020, 1, 5, 0, 0},
        {"2020-01-05", "MM-DD-YYYY", false, 0, 0, 0, 0, 0},
        {"31/04/2020", "DD/MM/YYYY", false, 0, 0, 0, 0, 0},
        {"30/04/2020", "DD/MM/YYYY", true, 2020, 4, 30, 0, 0},
        {"2020/04/30", "YYYY/MM/DD", true, 2020, 4, 30, 0, 0},
        {"2020-01-05", "unknown", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Every field starts at 1, so the checks show that a failure zeroes the whole date and a
        // success clears the seconds.
        TIMESTAMP_STRUCT date = Date(1, 1, 1, 1, 1, 1);
        EXPECT_EQ(ParseDateText(nullptr, c.text, date, c.format), c.ok ? TRUE : FALSE) << c.text << " " << c.format;
        TIMESTAMP_STRUCT expected = c.ok ? Date(c.year, c.month, c.day, c.hour, c.minute) : TIMESTAMP_STRUCT{};
        EXPECT_EQ(date.year, expected.year) << c.text;
        EXPECT_EQ(date.month, expected.month) << c.text;
        EXPECT_EQ(date.day, expected.day) << c.text;
        EXPECT_EQ(date.hour, expected.hour) << c.text;
        EXPECT_EQ(date.minute, expected.minute) << c.text;
        EXPECT_EQ(date.second, 0) << c.text;
    }
}

// An empty name passes. With TRUE as its last argument, CheckNoQuotes refuses "O'Brien" without
// any box. Each ExpectBox is set before the call that shows that box.
TEST(SharedHelpers, NameChecksShowTheirBoxes)
{
    CScriptedUiDriver ui;
    EXPECT_TRUE(CheckNoQuotes("", "Well Name", FALSE));
    EXPECT_FALSE(CheckNoQuotes("O'Brien", "Well Name", TRUE));
    ui.ExpectBox("Well Name may not contain single or double quotations.");
    EXPECT_FALSE(CheckNoQuotes("say \"x\"", "Well Name", FALSE));

    // With FALSE a comma is allowed. With TRUE the forbidden set also holds ' , [ and ], as the
    // first box's text lists.
    EXPECT_TRUE(CheckForbiddenCharacters("a,b", "File", FALSE));
    ui.ExpectBox("File cannot contain the following characters:\n\n\\*:/?\"<>|',[]");
    EXPECT_FALSE(CheckForbiddenCharacters("a,b", "File", TRUE));
    ui.ExpectBox("File cannot contain the following characters:\n\n\\*:/?\"<>|");
    EXPECT_FALSE(CheckForbiddenCharacters("a/b", "File", FALSE));
    // Three boxes in all, the quiet CheckNoQuotes call adding none, and each one carries the stop
    // icon.
    ASSERT_EQ(ui.Boxes().size(), 3u);
    for (const auto& box : ui.Boxes())
        EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));

    EXPECT_TRUE(IsBlankText(" \t\r\n\v\f"));
    EXPECT_FALSE(IsBlankText(" x "));
}

TEST(SharedHelpers, ReplaceAllAndHatchStyles)
{
    CString text = "a,b,c";
    ReplaceAll(text, ",", "-");
    EXPECT_EQ(text, "a-b-c");
    CString empty;
    ReplaceAll(empty, ",", "-");
    EXPECT_EQ(empty, "");

    // Names are matched without regard to case and must keep the "HS_" prefix. The results are the
    // GDI hatch values. A name not found gives 0 and an empty name gives -1.
    EXPECT_EQ(HatchStyleFromName("hs_cross"), 4);
    EXPECT_EQ(HatchStyleFromName("HS_DIAGCROSS"), 5);
    EXPECT_EQ(HatchStyleFromName("CROSS"), 0);
    EXPECT_EQ(HatchStyleFromName(""), -1);
}

// The lookup key is the lower-cased type, a space and the number. A key found in the map gives its
// value ("ls 1" gives "LS 1"). A missing key gives the key itself ("ss 2"), overwriting the old
// text.
TEST(SharedHelpers, SymbolNameLookups)
{
    CMapStringToString map;
    map.SetAt("ls 1", "LS 1");
    map.SetAt("W-1 ss 2", "SST 2");
    CString name = "stale";
    LookupSymbolName(map, "2", "SS", name);
    EXPECT_EQ(name, "ss 2");
    LookupSymbolName(map, "1", "LS", name);
    EXPECT_EQ(name, "LS 1");

    CString systemName, wellName;
    // The well's name heads the key for the well's lookup, and its value comes back behind the
    // well's name ("W-1 SST 2"). The system name still misses.
    LookupSymbolNames("W-1", map, "2", "SS", systemName, wellName);
    EXPECT_EQ(systemName, "ss 2");
    EXPECT_EQ(wellName, "W-1 SST 2");
    // With an empty number the key is only the lower-cased type. An empty well name gives an empty
    // result.
    LookupWellSymbolName("W-1", map, "", "Dol", wellName);
    EXPECT_EQ(wellName, "W-1 dol");
    LookupWellSymbolName("", map, "2", "SS", wellName);
    EXPECT_EQ(wellName, "");
}

} // namespace

namespace {

// One registered template serves both the owner and the dialog that is centred.
const CDialogTemplate kSmallDialog = {4711, "Small", WS_POPUP | WS_CAPTION, 100, 50, "MS Sans Serif", 8, {}};

// A dialog with an owner (the password prompt over the Import dialog) is centred on the screen
// too, not in its owner's client coordinates.
TEST(SharedHelpers, CenterOnDesktopCentresOverTheScreen)
{
    CScriptedUiDriver ui;
    AfxRegisterDialogTemplate(&kSmallDialog);
    CDialog owner(kSmallDialog.id);
    ASSERT_TRUE(owner.Create(kSmallDialog.id));
    // The owner is moved away from the screen's centre, so centring in the owner's coordinates
    // would land elsewhere.
    owner.MoveWindow(400, 300, 500, 400);
    for (CWnd* ownedBy : {static_cast<CWnd*>(nullptr), static_cast<CWnd*>(&owner)}) {
        SCOPED_TRACE(ownedBy ? "owned" : "without owner");
        CDialog dialog(kSmallDialog.id);
        ASSERT_TRUE(dialog.Create(kSmallDialog.id, ownedBy));
        dialog.MoveWindow(3, 7, 200, 100);
        CenterOnDesktop(&dialog);
        CRect where;
        dialog.GetWindowRect(&where);
        CRect screen = AfxGetUiDriver()->GetScreenRect();
        // The window keeps its 200 by 100 size and is centred over the whole screen. On a 1024 by
        // 768 screen at the origin that puts its top-left corner at 412, 334.
        EXPECT_EQ(where.left, screen.left + (screen.Width() - 200) / 2);
        EXPECT_EQ(where.top, screen.top + (screen.Height() - 100) / 2);
        EXPECT_EQ(where.Width(), 200);
        EXPECT_EQ(where.Height(), 100);
        dialog.DestroyWindow();
    }
    owner.DestroyWindow();
}

} // namespace
