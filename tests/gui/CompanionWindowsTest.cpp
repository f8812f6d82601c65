// The composition window and the galleries beside the main window: kept in front of it, and a
// gallery opened beside the composition window rather than over it.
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
