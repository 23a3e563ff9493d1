// What the window manager makes of the program's windows (X11), for the tests of the native
// backend: the actions it allows a window, the stacking order of the top-level windows, and the
// pixels of a window with its frame and title bar, read through Xlib (its headers come with
// cairo's); the few GDK calls are declared here, their library linked by name.
#include "platform/ui/wx/WxInternal.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

// Last: the X headers define names (None, Bool, Status) that other headers use otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern "C" {
struct _GdkWindow;
// Same layout as GDK's rectangle: four ints.
struct WxGdkRectangle {
    int x, y, width, height;
};
_GdkWindow* gtk_widget_get_window(GtkWidget* widget);
unsigned long gdk_x11_window_get_xid(_GdkWindow* window);
void* gdk_x11_get_default_xdisplay();
void gdk_window_get_frame_extents(_GdkWindow* window, WxGdkRectangle* rect);
int gdk_window_get_origin(_GdkWindow* window, int* x, int* y);
}

namespace {

// The 32-bit items of a property of the window (X hands them over as longs).
std::vector<unsigned long> Property(unsigned long window, const char* name) {
    std::vector<unsigned long> values;
    auto* display = static_cast<Display*>(gdk_x11_get_default_xdisplay());
    if (!display || !window)
        return values;
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char* data = nullptr;
    // At most 4096 items of any type are read. Only format-32 data is kept, so another format
    // gives an empty vector.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, AnyPropertyType, &type,
                           &format, &items, &after, &data) == 0 &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + items);
    }
    // Freed whether or not the data was kept.
    if (data)
        XFree(data);
    return values;
}

unsigned long XidOf(wxWindow* top) {
    // 0 when the window has no native handle or GDK window yet, and Property then returns nothing.
    _GdkWindow* window = top && top->GetHandle() ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    return window ? gdk_x11_window_get_xid(window) : 0;
}

}  // namespace

std::vector<CString> WxWindowManagerActions(wxWindow* top) {
    std::vector<CString> actions;
    auto* display = static_cast<Display*>(gdk_x11_get_default_xdisplay());
    // Each allowed action is an atom. Its name loses the 15-character "_NET_WM_ACTION_" prefix, so
    // "_NET_WM_ACTION_MINIMIZE" becomes "MINIMIZE".
    for (unsigned long atom : Property(XidOf(top), "_NET_WM_ALLOWED_ACTIONS")) {
        char* name = XGetAtomName(display, atom);
        if (!name)
            continue;
        CString text(name);
        XFree(name);
        if (text.Left(15) == "_NET_WM_ACTION_")
            text = text.Mid(15);
        actions.push_back(text);
    }
    return actions;
}

int WxStackingIndex(wxWindow* top) {
    auto* display = static_cast<Display*>(gdk_x11_get_default_xdisplay());
    if (!display)
        return -1;
    const std::vector<unsigned long> stack = Property(XDefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING");
    // The index counts from the start of the root window's stacking list, and -1 means the window
    // is not listed or there is no display.
    auto it = std::find(stack.begin(), stack.end(), XidOf(top));
    return it == stack.end() ? -1 : static_cast<int>(it - stack.begin());
}

wxRect WxTitleBarRect(wxWindow* top) {
    _GdkWindow* window = top && top->GetHandle() ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    if (!window)
        return wxRect();
    WxGdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    int x = 0, y = 0;
    gdk_window_get_origin(window, &x, &y);
    // The border is taken as the gap between the client's left edge and the frame's. The same
    // width is taken for the top and right. Example: frame at (100,50) and client origin at
    // (104,82) give border 4, height 28 and a rectangle (104,54,width-8,28).
    const int border = std::max(x - frame.x, 0);
    const int height = y - frame.y - border;
    // An undecorated window, with no gap above the client, has no title bar.
    if (height <= 0)
        return wxRect();
    return wxRect(frame.x + border, frame.y + border, frame.width - 2 * border, height);
}

// The frame extents include the window manager's decorations.
wxRect WxFrameRect(wxWindow* top) {
    _GdkWindow* window = top && top->GetHandle() ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    if (!window)
        return wxRect();
    WxGdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

std::vector<uint32_t> WxScreenPixels(const wxRect& area) {
    std::vector<uint32_t> pixels;
    auto* display = static_cast<Display*>(gdk_x11_get_default_xdisplay());
    if (!display || area.IsEmpty())
        return pixels;
    // Reading from the root window captures what is on screen, including windows that cover this
    // one.
    XImage* image = XGetImage(display, XDefaultRootWindow(display), area.x, area.y,
                              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), AllPlanes,
                              ZPixmap);
    if (!image)
        return pixels;
    // Shifts the mask and pixel down to the mask's lowest bit, then scales to 0–255. For a 5-bit
    // red mask, a value of 31 gives 255 and 16 gives 16*255/31 = 131.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (!mask)
            return 0u;
        while (!(mask & 1)) {
            mask >>= 1;
            pixel >>= 1;
        }
        return static_cast<unsigned>((pixel & mask) * 255 / mask);
    };
    // Pixels are stored row by row as 0x00RRGGBB.
    pixels.reserve(static_cast<size_t>(area.width) * static_cast<size_t>(area.height));
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back(channel(pixel, image->red_mask) << 16 | channel(pixel, image->green_mask) << 8 |
                             channel(pixel, image->blue_mask));
        }
    XDestroyImage(image);
    return pixels;
}

BOOL WxSaveFramePixels(wxWindow* top, const CString& path) {
    WxGdkRectangle frame{};
    // A null window captures the whole screen.
    if (top) {
        _GdkWindow* window = top->GetHandle() ? gtk_widget_get_window(top->GetHandle()) : nullptr;
        if (!window)
            return FALSE;
        gdk_window_get_frame_extents(window, &frame);
    }
    // The screen's pixels as they show (the windows over the root included), within the screen.
    const wxSize screen = wxGetDisplaySize();
    // Clipping to the screen keeps XGetImage inside the root window. A frame wholly off screen
    // gives an empty area, no pixels, and FALSE.
    const wxRect area = top ? wxRect(frame.x, frame.y, frame.width, frame.height).Intersect(wxRect(screen))
                            : wxRect(screen);
    const std::vector<uint32_t> pixels = WxScreenPixels(area);
    if (pixels.empty())
        return FALSE;
    // RGB24 keeps each pixel in a 32-bit word with the top byte unused, so rows of 0x00RRGGBB copy
    // straight in. Rows are copied one at a time because the stride may exceed width*4.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, area.width, area.height);
    // Flush before writing to the surface's memory, and mark it dirty afterwards, so cairo sees
    // the new pixels.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < area.height; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * area.width, area.width,
                    reinterpret_cast<uint32_t*>(data + y * stride));
    cairo_surface_mark_dirty(surface);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.GetString());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

void WxMotifHints(wxWindow* top, BOOL& offersMinimize, BOOL& offersMaximize) {
    // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status. Without the hint, or with
    // "all", the window manager's defaults apply: everything is offered.
    constexpr unsigned long kHasFunctions = 1, kHasDecorations = 2;
    constexpr unsigned long kFunctionAll = 1, kFunctionMinimize = 8, kFunctionMaximize = 16;
    constexpr unsigned long kDecorationAll = 1, kDecorationMinimize = 32, kDecorationMaximize = 64;
    const std::vector<unsigned long> hints = Property(XidOf(top), "_MOTIF_WM_HINTS");
    // A table restricts only when there are at least three items, its flag is set in the first
    // item, and its "all" bit is clear.
    const bool functions = hints.size() >= 3 && (hints[0] & kHasFunctions) && !(hints[1] & kFunctionAll);
    const bool decorations = hints.size() >= 3 && (hints[0] & kHasDecorations) && !(hints[2] & kDecorationAll);
    // An action is withheld only when both the functions and the decorations restrict and omit it.
    // With hints {3, 8, 0}, minimize is offered because the functions include it. Maximize is
    // withheld because neither the functions nor the decorations include it.
    offersMinimize = !(functions && !(hints[1] & kFunctionMinimize)) || !(decorations && !(hints[2] & kDecorationMinimize));
    offersMaximize = !(functions && !(hints[1] & kFunctionMaximize)) || !(decorations && !(hints[2] & kDecorationMaximize));
}
