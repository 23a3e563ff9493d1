// Every registered dialog template, built as a native dialog with the GTK font: each control lies
// inside the client area, no two overlap (group boxes frame others and may), and every label fits.
#include "tests/platform/ui/wx/WxTestEnvironment.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/wx/WxTesting.h"

namespace {

BOOL IsGroupBox(HWND h) { return h->kind == UI_BUTTON && (h->style & BS_TYPEMASK) == BS_GROUPBOX; }

TEST(WxLayoutTest, EveryTemplateKeepsItsControlsInsideApartAndReadable) {
    XFER_REQUIRE_DISPLAY();
    const std::vector<UINT> ids = AfxGetDialogTemplateIds();
    ASSERT_FALSE(ids.empty());
    for (UINT id : ids) {
        SCOPED_TRACE(::testing::Message() << "template " << id);
        CDialog dlg(id);
        ASSERT_TRUE(dlg.Create(id));
        AfxWxSettle(30);
        const CRect client = AfxWxGetNativeRect(dlg.m_hWnd);
        ASSERT_FALSE(client.IsRectEmpty());
        std::vector<HWND> controls;
        for (const auto& child : dlg.m_hWnd->children)
            controls.push_back(child.get());
        for (size_t i = 0; i < controls.size(); ++i) {
            HWND c = controls[i];
            SCOPED_TRACE(::testing::Message() << "control " << c->id);
            const CRect r = AfxWxGetNativeRect(c);
            EXPECT_FALSE(r.IsRectEmpty());
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
                << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ") outside " << client.right
                << " x " << client.bottom;
            CString why;
            EXPECT_TRUE(AfxWxLabelFits(c, why)) << why.GetString();
            for (size_t j = i + 1; j < controls.size(); ++j) {
                HWND other = controls[j];
                if (IsGroupBox(c) || IsGroupBox(other))
                    continue;
                CRect overlap;
                const CRect o = AfxWxGetNativeRect(other);
                EXPECT_FALSE(overlap.IntersectRect(&r, &o) && !overlap.IsRectEmpty())
                    << "overlaps control " << other->id;
            }
        }
        dlg.DestroyWindow();
    }
}

}  // namespace
