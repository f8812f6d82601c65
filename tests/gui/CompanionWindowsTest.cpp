// The composition window and the galleries beside the main window: kept in front of it, and a
// gallery opened beside the composition window rather than over it.
#include <functional>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "GuiSession.h"

namespace qv::test {
namespace {

TEST(GuiCompanionWindows, StayInFrontOfTheMainWindow) {
    GuiSession s;
    QWindow* main = s.Window("Form1").windowHandle();
    ASSERT_NE(main, nullptr);
    for (const char* form : {"Form2", "Form3", "Form4", "Form5", "Form6"}) {
        SCOPED_TRACE(form);
        s.Shell().Dispatch([&] { s.Shell().FormNamed(form)->Show(); });
        QWindow* w = s.Window(form).windowHandle();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->transientParent(), main);
        // Tied, it can still be the active window, so its keys work.
        s.Window(form).activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == w; }));
    }
}

// Owned by the main window as its tool windows, which the window manager keeps above it
// (the check under a real X server: GuiOnX11).
TEST(GuiCompanionWindows, AreTheMainWindowsOwnToolWindows) {
    GuiSession s;
    for (const char* form : {"Form2", "Form3", "Form4", "Form5", "Form6"}) {
        SCOPED_TRACE(form);
        EXPECT_EQ(s.Window(form).parentWidget(), &s.Window("Form1"));
        EXPECT_EQ(s.Window(form).windowType(), Qt::Tool);
    }
    EXPECT_EQ(s.Window("Form1").windowType(), Qt::Window);
}

// A gallery already shown is placed beside the composition window again each time it is
// raised: after the composition window moved over it, or the gallery was moved onto it.
TEST(GuiCompanionWindows, AGalleryRaisedAgainIsPlacedBesideTheCompositionWindow) {
    GuiSession s;
    FormWindow& composition = s.Window("Form2");
    FormWindow& gallery = s.Window("Form3");
    const QRect room = composition.screen()->availableGeometry();
    composition.setGeometry(QRect(room.topLeft(), QSize(room.width() / 2, room.height() / 2)));
    s.Shell().Dispatch([] { Form2->Show(); });
    vcl::TEventArgs args;
    s.Shell().Fire(composition.Form(), "Button1", vcl::TEventKind::Click, args);
    ASSERT_TRUE(gallery.isVisible());
    const std::function<void()> moves[] = {
        [&] { composition.move(gallery.frameGeometry().topLeft()); },  // the composition window moved over it
        [&] { gallery.move(composition.frameGeometry().topLeft() + QPoint(40, 40)); },  // the gallery moved onto it
        [&] { gallery.move(room.right() - 10, room.bottom() - 10); },  // mostly off the screen
    };
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        SCOPED_TRACE(i);
        moves[i]();
        s.Shell().Fire(composition.Form(), "Button1", vcl::TEventKind::Click, args);
        EXPECT_FALSE(gallery.frameGeometry().intersects(composition.frameGeometry()))
            << gallery.frameGeometry().x() << "," << gallery.frameGeometry().y();
        EXPECT_TRUE(room.contains(gallery.frameGeometry()));
    }
}

TEST(GuiCompanionWindows, AGalleryOpensBesideTheCompositionWindow) {
    GuiSession s;
    FormWindow& composition = s.Window("Form2");
    const QRect room = composition.screen()->availableGeometry();
    const struct {
        const char* gallery;
        const char* button;  // of the composition window
        QPoint at;           // where the composition window stands, from the room's top-left
        QSize size;
    } cases[] = {
        {"Form3", "Button1", {0, 0}, {room.width() / 2, room.height() / 2}},  // room on the right
        {"Form4", "Button2", {room.width() / 2, 0}, {room.width() / 2, room.height() / 2}},  // on the left
        {"Form5", "Button3", {0, 0}, {room.width(), room.height() / 3}},  // only below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gallery);
        composition.setGeometry(QRect(room.topLeft() + c.at, c.size));
        s.Shell().Dispatch([] { Form2->Show(); });
        ASSERT_TRUE(composition.isVisible());
        FormWindow& gallery = s.Window(c.gallery);
        // Where the stored layout would put it: over the composition window.
        gallery.move(composition.frameGeometry().topLeft());
        vcl::TEventArgs args;
        s.Shell().Fire(composition.Form(), c.button, vcl::TEventKind::Click, args);
        ASSERT_TRUE(gallery.isVisible());
        EXPECT_FALSE(gallery.frameGeometry().intersects(composition.frameGeometry()))
            << gallery.frameGeometry().x() << "," << gallery.frameGeometry().y();
        EXPECT_TRUE(room.contains(gallery.frameGeometry()));
        s.Shell().Dispatch([&] { s.Shell().FormNamed(c.gallery)->Close(); });
    }
}

}  // namespace
}  // namespace qv::test
