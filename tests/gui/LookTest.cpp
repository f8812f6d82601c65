// How the windows look: dialog sizes, group box frames, the position readout.
#include <QApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "qtshell/PictureFileDialog.h"

namespace qv::test {
namespace {

struct SeenDialog {
    QSize size;
    int columnsWidth = 0;  // name, size, type and date together
    int listWidth = 0;     // what the file list shows of them
};

// Runs the real dialog; once it is up, notes what it shows, resizes it to resizeTo (when
// valid) and cancels it.
SeenDialog RunDialog(const std::function<void()>& open, QSize resizeTo) {
    SeenDialog seen;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<PictureFileDialog*>(w);
            if (!dialog || !dialog->isVisible()) continue;
            seen.size = dialog->size();
            if (auto* list = dialog->findChild<QTreeView*>("treeView")) {
                for (int i = 0; i < 4; ++i) seen.columnsWidth += list->header()->sectionSize(i);
                seen.listWidth = list->viewport()->width();
            }
            if (resizeTo.isValid()) dialog->resize(resizeTo);
            dialog->reject();
        }
    });
    timer.start();
    open();
    return seen;
}

TEST(GuiLook, FileDialogsShowAllFourColumnsAndKeepTheSizeTheUserSet) {
    GuiSession s;
    s.Ws().SetDialogHook({});  // the real dialogs
    const struct {
        const char* name;
        std::function<void()> open;
    } dialogs[] = {
        {"open", [] { vcl::Ws().OpenPictureDialog(vcl::PictureFilter(), ""); }},
        {"save", [] { vcl::Ws().SavePictureDialog(vcl::SavePictureFilter()); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        const SeenDialog first = RunDialog(d.open, QSize(1000, 640));
        ASSERT_GT(first.columnsWidth, 0) << "no detail view";
        EXPECT_GE(first.listWidth, first.columnsWidth);
        const SeenDialog second = RunDialog(d.open, QSize());
        EXPECT_EQ(second.size, QSize(1000, 640));
    }
}

// Each lower pane's picture lies inside its group box's frame: the frame's top line runs
// above the picture, not across it.
TEST(GuiLook, GroupBoxFramesRunAboveThePanesTheyHold) {
    GuiSession s;
    const vcl::TBitmap black = MakeBitmap(240, 320, [](int, int) { return vcl::clBlack; });
    const struct {
        const char* group;
        vcl::TImage* pane;
    } cases[] = {{"GroupBox4", Form1->Image2}, {"GroupBox3", Form1->Image4}, {"GroupBox6", Form1->Image3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        s.Shell().Dispatch([&] { c.pane->SetPicture(black); });
        auto* group = s.Widget<QGroupBox>("Form1", c.group);
        const QImage shot = group->grab().toImage();
        const QColor face = group->palette().color(group->backgroundRole());
        const int x = c.pane->Left() + 200;  // right of the caption
        bool lineAbove = false;
        for (int y = 0; y < c.pane->Top(); ++y) lineAbove = lineAbove || shot.pixelColor(x, y) != face;
        EXPECT_TRUE(lineAbove);
        for (int y = c.pane->Top(); y < c.pane->Top() + 20; ++y) EXPECT_EQ(shot.pixelColor(x, y), QColor(Qt::black)) << y;
    }
    // The source pane's scroll box draws no frame of its own inside its group.
    EXPECT_EQ(s.Widget<QScrollArea>("Form1", "ScrollBox1")->frameShape(), QFrame::NoFrame);
}

// The position readout "(X,Y)= ( x , y )" keeps its layout places, and a value too wide for
// its place pushes the rest of the line right instead of running into it.
TEST(GuiLook, ThePositionReadoutNeverRunsTogether) {
    GuiSession s;
    const char* row[] = {"Label8", "Label11", "Label9", "Label13", "Label10", "Label12"};
    const struct {
        int x, y;
        bool atLayoutPlaces;
    } cases[] = {{5, 6, true}, {-1234, -5678, false}, {-99999, 123456, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        vcl::TEventArgs args;
        args.X = c.x;
        args.Y = c.y;
        s.Shell().Fire(*Form1, "Image1", vcl::TEventKind::MouseMove, args);
        ASSERT_EQ(Form1->Label9->Caption(), std::to_string(c.x));
        for (std::size_t i = 0; i + 1 < std::size(row); ++i) {
            const QLabel* left = s.Widget<QLabel>("Form1", row[i]);
            const QLabel* right = s.Widget<QLabel>("Form1", row[i + 1]);
            const int textRight = left->x() + left->fontMetrics().horizontalAdvance(left->text());
            EXPECT_LT(textRight, right->x()) << row[i] << " runs into " << row[i + 1];
        }
        if (c.atLayoutPlaces) {
            for (const char* name : row)
                EXPECT_EQ(s.Widget<QLabel>("Form1", name)->x(), Form1->FindControl(name)->Left()) << name;
        }
    }
}

}  // namespace
}  // namespace qv::test
