// Recent photos: the File menu lists the last photos opened, most recent first, keeps them
// across runs, opens one through the ordinary Open and drops one that is gone.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAction>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

#include "AssistSupport.h"
#include "GuiSession.h"
#include "session/Session.h"
#include "qtshell/CaptionLanguage.h"
#include "qtshell/RecentPhotos.h"

namespace qv::test {
namespace {

// Compared as one string, two differing lists print as paths, one to a line.
std::string Joined(const QStringList& list) { return list.join('\n').toStdString(); }

// The list lives in QSettings, which outlasts a session, so entries from one test would show up in
// the next without this fixture.
class GuiRecent : public ::testing::Test {
protected:
    // Cleared here as well as in TearDown, because a run that was broken off may have left its
    // list behind.
    void SetUp() override { QSettings().remove(RecentPhotos::kSettingKey); }
    void TearDown() override { QSettings().remove(RecentPhotos::kSettingKey); }

    // Photo i is 4 + i pixels wide, so the source pane tells which one is open.
    static std::string Photo(GuiSession& s, int i) {
        const auto path = s.Root().Path() / ("photo" + std::to_string(i) + ".bmp");
        // Written on the first call only, so later calls with the same i just give the path. A
        // deleted photo is written again by the next call.
        if (!std::filesystem::exists(path))
            WriteBmp(MakeBitmap(4 + i, 3, [i](int x, int y) { return vcl::RGBColor(x * 20, y * 40, i * 10); }), path.string());
        return path.string();
    }
    // The answer has to be queued first, since the dialog asks for it while trigger() runs. A
    // nullopt stands for a cancelled dialog.
    static void Open(GuiSession& s, std::optional<std::string> answer) {
        s.QueueAnswer(std::move(answer));
        s.Window("Form1").MenuAction("Open1")->trigger();
    }
    // Builds the expected list, most recent first. It goes through Photo, so it also recreates a
    // photo that was deleted.
    static QStringList Paths(GuiSession& s, std::initializer_list<int> photos) {
        QStringList all;
        for (int i : photos) all << QString::fromStdString(Photo(s, i));
        return all;
    }
};

TEST_F(GuiRecent, OpenedPhotosAreListedMostRecentFirstOnceEachUpToEight) {
    GuiSession s;
    RecentPhotos recent(s.Shell(), s.Ws());
    EXPECT_TRUE(recent.Paths().empty());
    EXPECT_FALSE(recent.Menu()->menuAction()->isEnabled());
    // Ten opens against a limit of eight: photos 0 and 1, the oldest, fall off the end.
    for (int i = 0; i < 10; ++i) Open(s, Photo(s, i));
    EXPECT_EQ(Joined(recent.Paths()), Joined(Paths(s, {9, 8, 7, 6, 5, 4, 3, 2})));
    // Opened again under another spelling of its path: moved to the front, not listed twice.
    std::filesystem::create_directory(s.Root().Path() / "sub");
    // The folder "sub" has to exist for "sub/.." to lead back to photo5.bmp. The list keeps the
    // plain path, not the spelling used here.
    Open(s, (s.Root().Path() / "sub" / ".." / "photo5.bmp").string());
    EXPECT_EQ(Joined(recent.Paths()), Joined(Paths(s, {5, 9, 8, 7, 6, 4, 3, 2})));
    // Photo 0 had already fallen off, so it comes in as a new entry and pushes out photo 2, the
    // last of the eight.
    Open(s, Photo(s, 0));
    EXPECT_EQ(Joined(recent.Paths()), Joined(Paths(s, {0, 5, 9, 8, 7, 6, 4, 3})));
    // A cancelled Open and one that fails leave the list alone.
    const auto bad = (s.Root().Path() / "bad.bmp").string();
    std::ofstream(bad) << "not a picture";
    Open(s, std::nullopt);
    Open(s, bad);
    // The one box belongs to the file that is no picture; cancelling shows none.
    EXPECT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(Joined(recent.Paths()), Joined(Paths(s, {0, 5, 9, 8, 7, 6, 4, 3})));
    EXPECT_TRUE(recent.Menu()->menuAction()->isEnabled());
    // Items count from 0 but their labels from 1, with the digit as the menu's access key. Item 7
    // is therefore "&8" and holds photo 3, the last in the list above.
    EXPECT_EQ(recent.Item(0)->text(), "&1 " + QString::fromStdString(Photo(s, 0)));
    EXPECT_EQ(recent.Item(7)->text(), "&8 " + QString::fromStdString(Photo(s, 3)));
    for (int i = 0; i < RecentPhotos::kLimit; ++i) EXPECT_TRUE(recent.Item(i)->isVisible()) << i;
}

TEST_F(GuiRecent, TheSubmenuFollowsTheCaptionLanguage) {
    GuiSession s;
    RecentPhotos recent(s.Shell(), s.Ws());
    EXPECT_EQ(recent.Menu()->title(), QString::fromUtf8("最近的相片"));
    ASSERT_TRUE(UseCaptionLanguage(CaptionLanguage::English));
    // The menu hears of the new language through a posted event. No event loop runs in this test,
    // so the event is delivered by hand before the title is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(recent.Menu()->title(), QString("Recent photos"));
    // The chosen language is not tied to this session, so it is put back for the tests that expect
    // Chinese captions.
    UseCaptionLanguage(CaptionLanguage::Chinese);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(recent.Menu()->title(), QString::fromUtf8("最近的相片"));
}

// The drag and drop events hold only a bare pointer to this data, so the caller must keep the
// returned object until both have been sent.
std::unique_ptr<QMimeData> FileDrop(const std::string& path) {
    auto mime = std::make_unique<QMimeData>();
    mime->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    return mime;
}

TEST_F(GuiRecent, DroppedGivenAndFramedPhotosAreListed) {
    // Declared before the session, so the detector is still in place while the session is torn
    // down.
    DetectorScope detector{std::make_unique<SkinKeyDetector>()};
    GuiSession s;
    RecentPhotos recent(s.Shell(), s.Ws());
    const std::string given = Photo(s, 1);
    s.Shell().Dispatch([&] { OpenPhotoAsIfChosen(*Form1, given); });
    const auto mime = FileDrop(Photo(s, 2));
    // The enter event goes first, as in a real drag, and both events offer the same data.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&s.Window("Form1"), &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(&s.Window("Form1"), &drop);
    // The assistant opens a framed copy from the work folder; the list names the photo chosen.
    const std::string portrait = (s.Root().Path() / "portrait.bmp").string();
    WriteBmp(DrawPortrait(640, 480, {350, 230, 32, 42}), portrait);
    s.QueueAnswer(portrait);
    s.Window("Form1").MenuAction("AutoFrame1")->trigger();
    // If the portrait itself had been opened, the list check below would pass without showing that
    // the framed copy is kept out of it.
    ASSERT_NE(Form1->OpenPictureDialog1.FileName, portrait) << "no framed copy was opened";
    EXPECT_TRUE(s.boxes.empty());
    // Three ways in, one list: the portrait came last and leads, then dropped photo 2, then photo
    // 1, which was handed over first.
    EXPECT_EQ(Joined(recent.Paths()), portrait + "\n" + Joined(Paths(s, {2, 1})));
}

TEST_F(GuiRecent, ChoosingOneOpensItAsTheOpenDialogWould) {
    GuiSession s;
    Session session(s.Windows());
    RecentPhotos recent(s.Shell(), s.Ws());
    Open(s, Photo(s, 1));
    Open(s, Photo(s, 2));
    const auto script = s.Root().Path() / "recorded.txt";
    // Started after both opens, so the script holds nothing but what choosing the recent photo
    // adds.
    session.StartRecording(std::make_unique<std::ofstream>(script, std::ios::binary));
    const std::size_t asked = s.dialogs.size();
    // The list is now photo 2, photo 1, so item 1 is the older one.
    recent.Item(1)->trigger();
    session.StopRecording();
    EXPECT_EQ(s.dialogs.size(), asked) << "no dialog is shown";
    EXPECT_TRUE(s.boxes.empty());
    // Photo 1 is 4 + 1 = 5 pixels wide; photo 2, open until now, is 6. The undo below returns to
    // 6.
    EXPECT_EQ(Form1->Image1->Picture().Width(), 5);
    EXPECT_EQ(Form1->Image2->Picture().Width(), 212);
    EXPECT_EQ(Form1->OpenPictureDialog1.FileName, Photo(s, 1));  // Reload reads it again
    EXPECT_EQ(Joined(recent.Paths()), Joined(Paths(s, {1, 2})));
    // Recorded as the ordinary Open with its answer, so the script replays without the list.
    std::ifstream in(script, std::ios::binary);
    const std::string recorded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(recorded, "# quorvale session\nanswer " + Photo(s, 1) + "\nclick Form1.Open1\n");
    // One undo step, as an Open is.
    session.Undo();
    EXPECT_EQ(Form1->Image1->Picture().Width(), 6);
}

TEST_F(GuiRecent, APhotoThatIsGoneIsDroppedWithAMessage) {
    GuiSession s;
    RecentPhotos recent(s.Shell(), s.Ws());
    Open(s, Photo(s, 1));
    Open(s, Photo(s, 2));
    std::filesystem::remove(Photo(s, 1));
    // The path is spelled out from here on, because Photo(s, 1) would write the file again and the
    // photo would no longer be gone.
    ASSERT_FALSE(std::filesystem::exists(s.Root().Path() / "photo1.bmp"));
    recent.Item(1)->trigger();
    ASSERT_EQ(s.boxes.size(), 1u);
    EXPECT_EQ(s.boxes[0].text, "The photo " + QString::fromStdString((s.Root().Path() / "photo1.bmp").string()) +
                                   " no longer exists; it was taken off the recent photos.");
    EXPECT_EQ(Joined(recent.Paths()), (s.Root().Path() / "photo2.bmp").string());
    // One entry is left, so the second item has nothing to show and is hidden.
    EXPECT_FALSE(recent.Item(1)->isVisible());
    EXPECT_EQ(Form1->Image1->Picture().Width(), 6) << "the open photo stays";
    // The shortened list is already stored while the session is still running, not just at its
    // end.
    EXPECT_EQ(QSettings().value(RecentPhotos::kSettingKey).toStringList(), recent.Paths());
}

TEST_F(GuiRecent, TheListIsKeptForTheNextStart) {
    QStringList opened;
    {
        GuiSession s;
        RecentPhotos recent(s.Shell(), s.Ws());
        Open(s, Photo(s, 1));
        Open(s, Photo(s, 2));
        // Copied out because the session and its list end with this block.
        opened = recent.Paths();
    }
    // The photos' folder went with the session; the list still names them until one is chosen.
    {
        GuiSession s;
        RecentPhotos recent(s.Shell(), s.Ws());
        EXPECT_EQ(Joined(recent.Paths()), Joined(opened));
        EXPECT_EQ(recent.Item(0)->text(), "&1 " + opened[0]);
    }
    // A list edited by hand is cut to eight, each photo once.
    QStringList stored;
    // i % 10 gives photos 0 to 9 and then 0 and 1 again. The first eight, 0 to 7, remain in their
    // stored order.
    for (int i = 0; i < 12; ++i) stored << QString("/photos/%1.bmp").arg(i % 10);
    // Stored before the next RecentPhotos is built, which is expected to show the list straight
    // away.
    QSettings().setValue(RecentPhotos::kSettingKey, stored);
    GuiSession s;
    RecentPhotos recent(s.Shell(), s.Ws());
    EXPECT_EQ(Joined(recent.Paths()), Joined(stored.mid(0, 8)));
}

}  // namespace
}  // namespace qv::test
