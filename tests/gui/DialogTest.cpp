// Message boxes and the open dialog of the real window.
#include <filesystem>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "platform/Application.h"
#include "qtshell/PictureFileDialog.h"

namespace qv::test {
namespace {

// Errors of the picture loader reach the user as error boxes titled with the application's
// title, with the period rule applied, and leave the source pane as it was.
TEST(GuiDialogs, AnErrorShowsAnErrorBoxWithTheTitleAndText) {
    // One way for loading to fail per row. The session is made anew for each, so exactly one box
    // is expected and the source pane starts empty.
    struct Case {
        const char* name;
        const char* answer;  // file chosen in the open dialog (relative to the data root); null: reload
        std::string text;    // expected text; {root} stands for the data root
    };
    const Case cases[] = {
        // Reload before anything was opened: the empty file name has no extension.
        {"reload first", nullptr, "Unknown picture file extension (.)"},
        {"metafile", "drawing.emf",
         "Metafile pictures (.emf) cannot be opened; choose a bitmap, PNG, JPEG or GIF picture."},
        {"missing file", "gone.png", "Cannot open file {root}/gone.png."},
        {"unknown extension", "notes.txt", "Unknown picture file extension (.txt)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiSession s;
        const std::string root = s.Root().Path().string();
        if (c.answer) {
            s.QueueAnswer(root + "/" + c.answer);
            s.Window("Form1").MenuAction("Open1")->trigger();
        } else {
            s.Window("Form1").MenuAction("Undo1")->trigger();
        }
        // The data root is known only at run time, so it is put in here over the six characters of
        // {root}. With a root of /tmp/q the missing file row expects "Cannot open file
        // /tmp/q/gone.png."
        std::string want = c.text;
        if (const auto at = want.find("{root}"); at != std::string::npos) want.replace(at, 6, root);
        // A fatal check, because the lines below index boxes[0].
        ASSERT_EQ(s.boxes.size(), 1u);
        EXPECT_EQ(s.boxes[0].title, QString::fromStdString(vcl::Application().Title));
        EXPECT_EQ(s.boxes[0].title, QString("quorvale"));
        EXPECT_EQ(s.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(s.boxes[0].text.toStdString(), want);
        EXPECT_TRUE(Form1->Image1->Picture().IsEmpty());
    }
}

// Qt keeps override cursors on a stack, where each set needs its own restore. The application's
// cursor is a plain state instead: after two hour glasses a single crDefault must leave no
// override cursor, or the wait cursor would stay on screen.
TEST(GuiDialogs, TheHourGlassCursorIsTheWaitCursor) {
    GuiSession s;
    vcl::Application().SetCursor(vcl::crHourGlass);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    vcl::Application().SetCursor(vcl::crHourGlass);  // nested calls do not stack
    vcl::Application().SetCursor(vcl::crDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Unlike the loader's errors, a plain message carries no icon, but it has the same title.
TEST(GuiDialogs, APlainMessageHasNoIcon) {
    GuiSession s;
    vcl::Application().ShowMessage("Invalided parameter");
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].title, QString("quorvale"));
    EXPECT_EQ(s.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(s.boxes[0].text, QString("Invalided parameter"));
}

// A photograph in another format: a colour ramp, so a misplaced channel or row shows.
QImage Photo(int w, int h) {
    // Red grows with x and green with y, while blue stays at 90. In a 300 by 200 picture the
    // centre (150, 100) is 127, 127, 90 and the last pixel (299, 199) is 254, 253, 90, so swapped
    // channels or a flipped row order give clearly different values.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 90));
    return image;
}

TEST(GuiDialogs, PngAndJpegPhotographsOpen) {
    struct Case {
        const char* file;
        const char* format;
        int tolerance;  // JPEG is lossy
        QSize size;
    };
    // The upper-case .JPEG row checks that the extension is matched without regard to case. The
    // icon is smaller than the others because the ICO format holds at most 256 pixels a side.
    const Case cases[] = {{"face.png", "PNG", 0, {300, 200}},
                          {"face.jpg", "JPEG", 12, {300, 200}},
                          {"face.JPEG", "JPEG", 12, {300, 200}},
                          {"face.ico", "ICO", 0, {64, 48}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        GuiSession s;
        const std::string path = (s.Root().Path() / c.file).string();
        const QImage photo = Photo(c.size.width(), c.size.height());
        const int w = c.size.width(), h = c.size.height();
        // The format is passed explicitly rather than taken from the extension. Saving fails if Qt
        // has no writer for it, and that must stop the test before the open dialog is blamed.
        ASSERT_TRUE(photo.save(QString::fromStdString(path), c.format, 95));
        s.QueueAnswer(path);
        s.Window("Form1").MenuAction("Open1")->trigger();
        ASSERT_EQ(s.dialogs.size(), 1u);
        EXPECT_EQ(s.dialogs[0].first, QtWindowSystem::DialogKind::Open);
        EXPECT_NE(s.dialogs[0].second.find("*.png"), std::string::npos);
        EXPECT_NE(s.dialogs[0].second.find("*.jpg"), std::string::npos);
        EXPECT_TRUE(s.boxes.empty()) << (s.boxes.empty() ? "" : s.boxes[0].text.toStdString());

        ASSERT_EQ(Form1->Image1->Picture().Width(), w);
        ASSERT_EQ(Form1->Image1->Picture().Height(), h);
        // Both extreme corners and the centre: an offset, a mirrored axis or a wrong row stride
        // shows in at least one of them.
        for (const QPoint p : {QPoint(0, 0), QPoint(w / 2, h / 2), QPoint(w - 1, h - 1)}) {
            const vcl::TColor got = Form1->Image1->Picture().BitmapOrNull()->GetPixel(p.x(), p.y());
            const QRgb want = photo.pixel(p);
            EXPECT_NEAR(vcl::GetRValue(got), qRed(want), c.tolerance);
            EXPECT_NEAR(vcl::GetGValue(got), qGreen(want), c.tolerance);
            EXPECT_NEAR(vcl::GetBValue(got), qBlue(want), c.tolerance);
        }
        // These sizes are the same for the 300 by 200 photographs and the 64 by 48 icon, so they
        // do not follow the source.
        EXPECT_EQ(Form1->Image2->Picture().Width(), 212);
        EXPECT_EQ(Form1->Image5->Picture().Height(), 160);
        EXPECT_TRUE(std::filesystem::exists(s.Root().Host("D:\\RG\\1.bmp")));
        // The panes on screen follow their pictures.
        EXPECT_EQ(s.Widget<QWidget>("Form1", "Image1")->size(), c.size);
        EXPECT_EQ(s.Widget<QWidget>("Form1", "Image5")->size(), QSize(212, 160));
    }
}

// The dialog is still logged once, which shows that the menu item got as far as asking. The
// working file that a successful open writes must not appear.
TEST(GuiDialogs, CancellingTheOpenDialogChangesNothing) {
    GuiSession s;
    s.QueueAnswer(std::nullopt);
    s.Window("Form1").MenuAction("Open1")->trigger();
    EXPECT_EQ(s.dialogs.size(), 1u);
    EXPECT_TRUE(Form1->Image1->Picture().IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(s.Root().Host("D:\\RG\\1.bmp")));
    EXPECT_TRUE(s.boxes.empty());
}

TEST(GuiDialogs, TheSaveDialogOffersThePictureFiltersAndReplacesWithoutAsking) {
    PictureFileDialog dialog(nullptr, QFileDialog::AcceptSave, "All pictures (*.bmp;*.png);;Bitmaps (*.bmp)");
    // The application's filter strings part patterns with semicolons and filters with a double
    // semicolon, while Qt wants spaces between the patterns of one filter.
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"All pictures (*.bmp *.png)", "Bitmaps (*.bmp)"}));
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    // The preview belongs to the open dialog, so a save dialog has none.
    EXPECT_EQ(dialog.Preview(), nullptr);
}

TEST(GuiDialogs, FiltersAndStartFolder) {
    EXPECT_EQ(ToNameFilters("All pictures (*.bmp;*.png);;Bitmaps (*.bmp)"),
              (QStringList{"All pictures (*.bmp *.png)", "Bitmaps (*.bmp)"}));
    TempRoot root;
    // The order matters: the root itself is the start folder only while it holds no photos folder,
    // so this is checked before that folder is created.
    EXPECT_EQ(DefaultPictureFolder(), QString::fromStdString(root.Path().string()));
    std::filesystem::create_directories(root.Path() / "photos");
    EXPECT_EQ(DefaultPictureFolder(), QString::fromStdString((root.Path() / "photos").string()));
}

TEST(GuiDialogs, TheOpenDialogPreviewsTheSelectedPicture) {
    TempRoot root;
    const std::string path = (root.Path() / "photo.png").string();
    ASSERT_TRUE(Photo(400, 100).save(QString::fromStdString(path)));
    const std::string broken = (root.Path() / "broken.bmp").string();
    WriteBmp(MakeBitmap(4, 4, [](int, int) { return vcl::clWhite; }), broken);
    // Twenty bytes keep the 14-byte BMP file header and only the first 6 bytes of the header after
    // it, so the file looks like a bitmap but has no pixels to decode.
    std::filesystem::resize_file(broken, 20);

    PictureFileDialog dialog(nullptr, QFileDialog::AcceptOpen, "All pictures (*.bmp;*.png)");
    ASSERT_NE(dialog.Preview(), nullptr);
    // Emitting the signal stands for selecting a file, without showing the dialog. The 400 by 100
    // picture is halved to a width of 200, which brings its height to 50.
    emit dialog.currentChanged(QString::fromStdString(path));
    // Scaled down to fit, keeping its shape.
    EXPECT_EQ(dialog.Preview()->pixmap().size(), QSize(200, 50));
    // The broken file comes after a good one on purpose: the earlier picture must go and a text
    // take its place, or the preview would show the wrong file.
    emit dialog.currentChanged(QString::fromStdString(broken));
    EXPECT_TRUE(dialog.Preview()->pixmap().isNull());
    EXPECT_FALSE(dialog.Preview()->text().isEmpty());
}

}  // namespace
}  // namespace qv::test
