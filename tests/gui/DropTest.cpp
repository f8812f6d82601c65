// A photo dropped from the file manager onto the main window opens as if chosen in Open.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "session/Session.h"

namespace qv::test {
namespace {

std::unique_ptr<QMimeData> Files(const QList<QUrl>& urls) {
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls(urls);
    return mime;
}

// Sends a drag over target and, when it is accepted, the drop; returns whether it was accepted.
bool DragAndDrop(QWidget* target, const QMimeData* mime) {
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(GuiDrop, APhotoDroppedOnTheMainWindowOpensAsOpenWould) {
    const struct {
        const char* target;  // a control of Form1, or the window itself
    } cases[] = {{nullptr}, {"Image2"}, {"ListBox1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target ? c.target : "window");
        GuiSession s;
        const auto photo = s.Root().Path() / "dropped.bmp";
        const vcl::TBitmap picture = MakeBitmap(300, 200, [](int x, int y) { return vcl::RGBColor(x % 256, y, 9); });
        WriteBmp(picture, photo.string());
        QWidget* target = c.target ? s.Widget<QWidget>("Form1", c.target) : &s.Window("Form1");
        ASSERT_NE(target, nullptr);
        const auto mime = Files({QUrl("https://example.org/a.bmp"), QUrl::fromLocalFile(QString::fromStdString(photo.string()))});
        EXPECT_TRUE(DragAndDrop(target, mime.get()));
        EXPECT_TRUE(s.boxes.empty());
        EXPECT_TRUE(s.dialogs.empty()) << "no dialog is shown";
        EXPECT_TRUE(vcl::SamePixels(Form1->Image1->PictureBitmap(), picture));
        EXPECT_EQ(Form1->Image2->Picture().Width(), 212);
        EXPECT_TRUE(std::filesystem::exists(s.Root().Host("D:\\RG\\1.bmp")));
        // As chosen in Open: Reload reads it again.
        EXPECT_EQ(Form1->OpenPictureDialog1.FileName, photo.string());
    }
}

// A recording holds a dropped photo as the Open it stands for, answer line and all, so a replay
// opens it again; and the answer does not outlive the drop.
TEST(GuiDrop, ARecordingHoldsTheDroppedPhotoAsAnOpen) {
    GuiSession s;
    Session session(s.Windows());
    const auto photo = s.Root().Path() / "dropped.bmp";
    WriteBmp(MakeBitmap(40, 30, [](int x, int y) { return vcl::RGBColor(x, y, 7); }), photo.string());
    const auto script = s.Root().Path() / "recorded.txt";
    session.StartRecording(std::make_unique<std::ofstream>(script, std::ios::binary));
    const auto mime = Files({QUrl::fromLocalFile(QString::fromStdString(photo.string()))});
    EXPECT_TRUE(DragAndDrop(&s.Window("Form1"), mime.get()));
    session.StopRecording();
    std::ifstream in(script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("answer " + photo.string() + "\nclick Form1.Open1\n"), std::string::npos) << text.str();

    s.QueueAnswer(std::nullopt);  // a later Open is the person's again: cancelled here
    Form1->Fire("Open1", vcl::TEventKind::Click);
    EXPECT_EQ(s.dialogs.size(), 1u);
}

TEST(GuiDrop, OtherDropsAndOtherWindowsAreRefused) {
    GuiSession s;
    const auto remote = Files({QUrl("https://example.org/a.bmp")});
    QMimeData text;
    text.setText("/tmp/a.bmp");
    EXPECT_FALSE(DragAndDrop(&s.Window("Form1"), remote.get()));
    EXPECT_FALSE(DragAndDrop(&s.Window("Form1"), &text));
    const auto local = Files({QUrl::fromLocalFile("/tmp/a.bmp")});
    EXPECT_FALSE(DragAndDrop(&s.Window("Form2"), local.get()));
    EXPECT_TRUE(Form1->Image1->Picture().IsEmpty());
    EXPECT_TRUE(s.boxes.empty());
}

}  // namespace
}  // namespace qv::test
