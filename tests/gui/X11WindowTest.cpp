// What the window manager reads of the companion windows, on a real X server (the CTest test
// GuiOnX11 runs these under Xvfb; on another platform they are skipped): each is a utility
// (tool) window whose WM_TRANSIENT_FOR names the main window, so the window manager keeps it
// above the main window and gives it no taskbar entry of its own.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "GuiSession.h"

#ifdef QUORVALE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace qv::test {
namespace {

#ifdef QUORVALE_XCB
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// The 32-bit values of a window's property as the X server holds it.
std::vector<std::uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(v, v + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
}
#endif

TEST(GuiOnX11, CompanionsAreUtilityWindowsOwnedByTheMainWindow) {
#ifdef QUORVALE_XCB
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != "xcb" || !x11) GTEST_SKIP() << "needs an X server";
    xcb_connection_t* c = x11->connection();
    GuiSession s;
    s.Window("Form1").show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Window("Form1")));
    const auto main = std::uint32_t(s.Window("Form1").winId());
    for (const char* form : {"Form2", "Form3", "Form4", "Form5", "Form6"}) {
        SCOPED_TRACE(form);
        s.Shell().Dispatch([&] { s.Shell().FormNamed(form)->Show(); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Window(form)));
        const auto window = xcb_window_t(s.Window(form).winId());
        EXPECT_EQ(Property(c, window, XCB_ATOM_WM_TRANSIENT_FOR), std::vector<std::uint32_t>{main});
        const std::vector<std::uint32_t> types = Property(c, window, Atom(c, "_NET_WM_WINDOW_TYPE"));
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.front(), Atom(c, "_NET_WM_WINDOW_TYPE_UTILITY"));
    }
#else
    GTEST_SKIP() << "built without the X client library";
#endif
}

}  // namespace
}  // namespace qv::test
