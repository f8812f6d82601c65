// What a new user meets in the window: a refused command leaves no undo step, the program's own
// messages in the language in use and at the zoom, the status line left alone by showing a
// window, file dialogs starting where the last file of their kind went, and a first window
// that shows every pane.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <zlib.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "UndoFixture.h"
#include "qtshell/CaptionLanguage.h"
#include "qtshell/SaveQuestion.h"
#include "qtshell/SessionBar.h"
#include "qtshell/ZoomMenu.h"
#include "session/Session.h"

namespace qv::test {
namespace {

// A PNG whose header declares 20000 x 20000 pixels: refused before any pixel is read.
void WriteHugePng(const std::filesystem::path& path) {
    auto be = [](std::string& out, std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out += char((v >> s) & 0xFF);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        be(out, std::uint32_t(data.size()));
        const std::string typed = std::string(type) + data;
        out += typed;
        be(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    };
    std::string header;
    be(header, 20000);
    be(header, 20000);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    const std::string zeros(16, '\0');
    uLongf size = compressBound(uLong(zeros.size()));
    std::string data(size, '\0');
    compress(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(zeros.data()), uLong(zeros.size()));
    data.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", data);
    chunk(png, "IEND", "");
    std::ofstream(path, std::ios::binary) << png;
}

// The real windows over the road's root, with a session and its status line.
struct Walk {
    Walk() : session(gui.Windows()), bar(gui.Shell(), session) { UseCaptionLanguage(CaptionLanguage::English); }
    ~Walk() {
        UseCaptionLanguage(CaptionLanguage::Chinese);
        QSettings().remove("view/language");
        QSettings().remove(ZoomMenu::kSettingKey);
    }
    std::string Path(const char* file) { return (gui.Root().Path() / file).string(); }
    void Menu(const char* form, const char* item) { gui.Window(form).MenuAction(item)->trigger(); }
    void Open(const char* file) {
        gui.QueueAnswer(Path(file));
        Menu("Form1", "Open1");
    }
    QString Line() { return bar.StatusLabel()->text(); }

    GuiSession gui{[](TempRoot& root) {
        PrepareRoad(root);
        WriteHugePng(root.Path() / "huge.png");
    }};
    Session session;
    SessionBar bar;
};

TEST(GuiNewUser, ARefusedOpenLeavesNoUndoStep) {
    Walk w;
    w.Open("head.bmp");
    ASSERT_FALSE(Form1->Image1->Picture().IsEmpty());
    const std::size_t steps = w.session.History().UndoCount();
    w.Open("huge.png");
    ASSERT_EQ(w.gui.boxes.size(), 1u);
    EXPECT_EQ(w.session.History().UndoCount(), steps);
    // One undo takes back the Open that was made.
    w.Menu("Form1", "EditUndo1");
    EXPECT_TRUE(Form1->Image1->Picture().IsEmpty());
    EXPECT_TRUE(w.Line().startsWith("Undone: Open")) << w.Line().toStdString();
}

TEST(GuiNewUser, TheProgramsOwnWordsFollowTheLanguage) {
    Walk w;
    const struct {
        CaptionLanguage language;
        const char* box;   // the refused open's error box
        const char* line;  // the status line's start after it
        const char* assistant;  // the status line's start after the assistant's threshold, no photo
        const char* gif;        // the box of a cartoon saved as .gif: a message with values in it
    } cases[] = {
        {CaptionLanguage::Chinese, "圖片太大，無法開啟。", "開啟 中止：圖片太大，無法開啟。", "自動閥值：請先開啟相片",
         "圖片無法儲存為 .gif 檔案；請選擇以 .bmp, .png, .jpg 或 .jpeg 結尾的檔名。"},
        {CaptionLanguage::English, "The picture is too large to open.", "Open stopped: The picture is too large to open.",
         "Assistant threshold: Open a photo first",
         "Pictures cannot be saved as .gif files; choose a name ending in .bmp, .png, .jpg or .jpeg."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(UseCaptionLanguage(c.language));
        w.gui.boxes.clear();
        w.Open("huge.png");
        ASSERT_EQ(w.gui.boxes.size(), 1u);
        EXPECT_EQ(w.gui.boxes[0].text, QString::fromUtf8(c.box));
        EXPECT_TRUE(w.Line().startsWith(QString::fromUtf8(c.line))) << w.Line().toStdString();
        w.Menu("Form1", "AutoThreshold1");
        EXPECT_TRUE(w.Line().startsWith(QString::fromUtf8(c.assistant))) << w.Line().toStdString();
        w.gui.QueueAnswer(w.Path("cartoon.gif"));
        w.Menu("Form2", "SaveEachImage1");
        ASSERT_EQ(w.gui.boxes.size(), 3u);  // the refused open's, the assistant's and this one
        EXPECT_EQ(w.gui.boxes[2].text, QString::fromUtf8(c.gif));
    }
    // Each of the assistant's commands is named on the status line as the other commands are
    // (capital first in English), whatever it then says (a dialog it opens is cancelled).
    const struct {
        const char* item;
        const char* english;
        const char* chinese;
    } assistant[] = {
        {"AutoFrame1", "Open framed on the face: ", "取臉開檔："},
        {"AutoThreshold1", "Assistant threshold: ", "自動閥值："},
        {"AutoSeed1", "Assistant seed: ", "自動種子："},
        {"AutoOutline1", "Assistant outline: ", "自動輪廓："},
        {"AutoParts1", "Assistant parts: ", "自動五官："},
        {"AutoCartoon1", "Cartoon in one step: ", "一鍵卡通："},
    };
    for (CaptionLanguage language : {CaptionLanguage::Chinese, CaptionLanguage::English}) {
        ASSERT_TRUE(UseCaptionLanguage(language));
        for (const auto& a : assistant) {
            SCOPED_TRACE(a.item);
            w.Menu("Form1", a.item);
            const char* name = language == CaptionLanguage::English ? a.english : a.chinese;
            EXPECT_TRUE(w.Line().startsWith(QString::fromUtf8(name))) << w.Line().toStdString();
        }
    }
}

// Every kind of box the program shows is at the main window's zoom: an error, a message, and the
// question asked on closing with unsaved work (Cancel keeps the run going, so it can be asked again).
TEST(GuiNewUser, MessageBoxesFollowTheZoom) {
    const struct {
        const char* name;
        std::function<void(Walk&)> show;
    } boxes[] = {
        {"error", [](Walk& w) { w.Open("huge.png"); }},
        {"message", [](Walk& w) { w.Menu("Form1", "N3"); }},  // the skin fill with no outline
        {"save question",
         [](Walk& w) {
             w.gui.Ws().SetEndQuestion([&w] { return AskToSaveTheCartoon(w.gui.Shell(), w.session); });
             w.gui.Window("Form1").close();
             w.gui.Ws().SetEndQuestion({});
         }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        Walk w;
        ZoomMenu zoom(w.gui.Shell());
        // Unsaved work to be asked about: the photo binarised at another threshold.
        w.Open("head.bmp");
        w.gui.Widget<QScrollBar>("Form1", "ScrollBar1")->setValue(90);
        w.gui.boxes.clear();
        b.show(w);
        zoom.SetZoom(Zoom{200});
        b.show(w);
        ASSERT_EQ(w.gui.boxes.size(), 2u);
        EXPECT_EQ(w.gui.boxes[0].name, w.gui.boxes[1].name);
        const QFont at100 = w.gui.boxes[0].font, at200 = w.gui.boxes[1].font;
        if (at100.pixelSize() > 0) EXPECT_EQ(at200.pixelSize(), 2 * at100.pixelSize());
        else EXPECT_DOUBLE_EQ(at200.pointSizeF(), 2 * at100.pointSizeF());
    }
}

TEST(GuiNewUser, ShowingAWindowLeavesTheStatusLineAsItWas) {
    Walk w;
    w.Open("head.bmp");
    const QString before = w.Line();
    ASSERT_TRUE(before.startsWith("Open: done")) << before.toStdString();
    const auto button = [&](const char* name) { w.gui.Widget<QPushButton>("Form2", name)->click(); };
    const std::pair<const char*, std::function<void()>> shows[] = {
        {"composition window", [&] { w.Menu("Form1", "OpenForm"); }},
        {"eye gallery", [&] { button("Button1"); }},
        {"eye gallery raised again", [&] { button("Button1"); }},
        {"eyebrow gallery", [&] { button("Button2"); }},
        {"mouth gallery", [&] { button("Button3"); }},
        {"body gallery", [&] { button("Button4"); }},
        {"a gallery's close box", [&] { w.gui.Window("Form3").close(); }},
        {"Close composition window", [&] { w.Menu("Form2", "CloseThisWindow1"); }},
    };
    for (const auto& [name, show] : shows) {
        SCOPED_TRACE(name);
        show();
        EXPECT_EQ(w.Line(), before);
    }
}

// Each kind of file starts its dialog where the last one of its kind went: a save never in
// the (perhaps read-only) folder of the photo, Run script where the recording was written.
TEST(GuiNewUser, FileDialogsStartWhereTheLastFileOfTheirKindWent) {
    Walk w;
    const auto folder = [&](const char* name) {
        std::filesystem::create_directories(w.gui.Root().Path() / name);
        return (w.gui.Root().Path() / name).string();
    };
    const std::string photos = folder("photos"), saved = folder("saved"), scripts = folder("scripts");
    std::filesystem::copy_file(w.Path("head.bmp"), photos + "/head.bmp");
    w.gui.QueueAnswer(photos + "/head.bmp");
    w.Menu("Form1", "Open1");
    // The first save: the data root's photos folder, as before any file was chosen.
    w.gui.QueueAnswer(saved + "/binary.bmp");
    w.Menu("Form1", "Save1");
    EXPECT_EQ(w.gui.startPaths.back(), photos);
    const struct {
        const char* name;
        std::function<void()> ask;
        std::string start;
    } cases[] = {
        {"save after a save", [&] { w.Menu("Form1", "N1"); }, saved},
        {"cartoon", [&] { w.Menu("Form2", "SaveEachImage1"); }, saved},
        {"record", [&] { w.Menu("Form1", "RecordSession1"); }, photos},
        {"run script after a recording",
         [&] {
             w.gui.startPaths.clear();
             w.gui.QueueAnswer(scripts + "/rec.qvb");
             w.Menu("Form1", "RecordSession1");
             w.Menu("Form1", "StopRecording1");
             w.Menu("Form1", "RunScript1");
         },
         scripts},
        {"open", [&] { w.Menu("Form1", "Open1"); }, photos + "/head.bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.ask();  // its dialog cancelled, as no answer waits
        EXPECT_EQ(w.gui.startPaths.back(), c.start);
    }
}

// The main window opens showing every control, or as much of them as the screen holds (a
// window frame of 8 x 27 pixels allowed for).
TEST(GuiNewUser, TheFirstWindowShowsEveryPaneWithinTheScreen) {
    GuiSession s;
    FormWindow& main = s.Window("Form1");
    QApplication::processEvents();
    const QRect room = main.screen()->availableGeometry();
    const QSize need = main.Canvas()->minimumSize();
    const QSize chrome = main.size() - main.ScrollArea()->size();
    const QSize shown = main.ScrollArea()->size();
    EXPECT_GE(shown.width(), std::min(need.width(), room.width() - 8 - chrome.width())) << room.width();
    EXPECT_GE(shown.height(), std::min(need.height(), room.height() - 27 - chrome.height())) << room.height();
    EXPECT_TRUE(room.contains(main.geometry()));
}

}  // namespace
}  // namespace qv::test
