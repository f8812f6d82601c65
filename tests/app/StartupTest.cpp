// Start-up, the window set, the application object's title and error rules.
#include <gtest/gtest.h>

#include <functional>
#include <system_error>

#include "TestSupport.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/HeadlessWindowSystem.h"

using namespace vcl;

namespace {

// Checks the application's title and error messages, then the state of the windows just after
// start-up: their places, texts, menus and event routes. The error tests put a window system of
// their own in the shared slot and clear it again, while the window tests take theirs from the
// fixture. The executable name given here decides the title those tests expect: QUORVALE.exe loses
// its folder and ending and becomes "Quorvale".
class StartupTest : public qv::test::HeadlessWindows {
protected:
    std::string ExecutableName() const override { return "/usr/local/bin/QUORVALE.exe"; }
};

}  // namespace

TEST(ApplicationTitle, IsTheExecutableNameUpToItsFirstPeriodInLowerCaseAfterTheFirstLetter) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/bin/QUORVALE.EXE", "Quorvale"}, {"quorvale", "quorvale"}, {"./Face.Tool.exe", "Face"},
        {"C:\\Apps\\MyPROG.exe", "Myprog"},    {"quorvale-batch", "quorvale-batch"}, {".hidden", ""}};
    for (auto [path, title] : cases) EXPECT_EQ(TApplication::TitleFromExecutable(path), title) << path;
}

// The last character is compared with the period, code 46. The "x" of "file x" is 120 and gets
// one; a closing bracket (41), a blank (32) and the period itself do not. Empty text stays empty.
TEST(DefaultErrorHandler, AppendsAPeriodOnlyAfterCharactersThatSortAfterIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Cannot open file x", "Cannot open file x."},
        {"Unknown picture file extension (.)", "Unknown picture file extension (.)"},
        {"Bitmap image is not valid", "Bitmap image is not valid."},
        {"ends with a period.", "ends with a period."},
        {"ends with a blank ", "ends with a blank "},
        {"'GOGO' is not a valid integer value", "'GOGO' is not a valid integer value."},
        {"Cannot create file /root/D/RG/2.bmp", "Cannot create file /root/D/RG/2.bmp."},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(TApplication::WithPeriod(in), out) << in;
}

// Four runs leave two messages: the platform error with its period added, and an empty one for the
// thrown number. The abort and the run that ends normally show nothing.
TEST(DefaultErrorHandler, ShowsPlatformErrorsSilencesAbortsAndShowsOtherFailuresEmpty) {
    HeadlessWindowSystem ws;
    SetWindowSystem(&ws);
    Application().Initialize("tool");
    Application().Run([] { throw EPlatformError("Cannot open file a"); });
    Application().Run([] { throw EAbort(); });
    Application().Run([] { throw 42; });
    Application().Run([] {});
    // The slot points at a local object, so it is cleared before the checks, where a failed ASSERT
    // would leave the function at once.
    SetWindowSystem(nullptr);
    ASSERT_EQ(ws.messages.size(), 2u);
    EXPECT_TRUE(ws.messages[0].isError);
    EXPECT_EQ(ws.messages[0].title, "tool");
    EXPECT_EQ(ws.messages[0].text, "Cannot open file a.");
    EXPECT_EQ(ws.messages[1].text, "");
}

// A failure from outside the platform (a library, a thread that cannot start under a memory
// limit) or a platform error without words still shows a text.
TEST(DefaultErrorHandler, EveryFailureOfTheStandardKindShowsAText) {
    // The first two texts are what() of the exception with a period added; a platform error
    // without words gets a fixed sentence instead.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "thread"); },
         "thread: Resource temporarily unavailable."},
        {[] { throw std::length_error("vector::reserve"); }, "vector::reserve."},
        {[] { throw EPlatformError(""); }, "The command ended with an error it could not name."},
    };
    for (const auto& [fn, text] : cases) {
        // A new window system for each case keeps the count of one message from including earlier
        // cases.
        HeadlessWindowSystem ws;
        SetWindowSystem(&ws);
        Application().Run(fn);
        SetWindowSystem(nullptr);
        ASSERT_EQ(ws.messages.size(), 1u) << text;
        EXPECT_TRUE(ws.messages[0].isError);
        EXPECT_EQ(ws.messages[0].text, text);
    }
}

// The blanks at the end of the first two captions are part of the expected text.
TEST_F(StartupTest, CreatesSixWindowsInOrderWithOnlyTheMainWindowVisible) {
    struct Expected {
        const char* name;
        const char* caption;
        int left, top, width, height;
        bool visible;
    } expected[] = {
        {"Form1", "Quorvale ", 200, 146, 797, 596, true},
        {"Form2", "Verifying Extracted Facial Features ", 154, 141, 841, 468, false},
        {"Form3", "Form3", 283, 149, 415, 415, false},
        {"Form4", "Form4", 285, 147, 473, 414, false},
        {"Form5", "Form5", 288, 150, 467, 411, false},
        {"Form6", "Form6", 360, 190, 462, 410, false},
    };
    const auto forms = windows->All();
    // Stops here on a wrong count, since the loop below indexes six forms.
    ASSERT_EQ(forms.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(forms[i]->Name(), e.name);
        EXPECT_EQ(forms[i]->Caption, e.caption);
        EXPECT_EQ(forms[i]->Left, e.left);
        EXPECT_EQ(forms[i]->Top, e.top);
        EXPECT_EQ(forms[i]->Width, e.width);
        EXPECT_EQ(forms[i]->Height, e.height);
        EXPECT_EQ(forms[i]->Visible(), e.visible) << e.name;
        EXPECT_EQ(forms[i]->Font.Name, "MS Sans Serif");
        EXPECT_EQ(forms[i]->Font.Size, 8);
    }
    EXPECT_EQ(Application().MainForm, qv::Form1);
    EXPECT_EQ(Application().Title, "Quorvale");
}

TEST_F(StartupTest, SecondaryWindowsHideOnCloseAndTheMainWindowEndsTheRun) {
    qv::Form1->Fire("OpenForm", TEventKind::Click);
    EXPECT_TRUE(qv::Form2->Visible());
    qv::Form2->Close();
    EXPECT_FALSE(qv::Form2->Visible());
    EXPECT_FALSE(Application().Terminated());
    // The same Form2 pointer is used after closing, so closing must only hide the window and leave
    // it ready to be shown again.
    qv::Form1->Fire("OpenForm", TEventKind::Click);
    EXPECT_TRUE(qv::Form2->Visible());
    qv::Form3->Show();
    qv::Form3->Close();
    EXPECT_FALSE(Application().Terminated());
    qv::Form1->Fire("Exit1", TEventKind::Click);
    // Ending the run is checked in two places: the application's own flag and the window system,
    // which must have been told as well.
    EXPECT_TRUE(Application().Terminated());
    EXPECT_TRUE(ws.terminated);
}

TEST_F(StartupTest, MainWindowStartsWithItsInitialTexts) {
    qv::TForm1& f = *qv::Form1;
    for (TLabel* value : {f.Label5, f.Label6, f.Label7, f.Label16, f.Label17, f.Label18}) EXPECT_EQ(value->Caption(), "0");
    // These two labels start with a single blank, which is not the same as an empty caption.
    EXPECT_EQ(f.Label9->Caption(), " ");
    EXPECT_EQ(f.Label10->Caption(), " ");
    EXPECT_EQ(f.Edit1->Text(), "0");
    EXPECT_EQ(f.Edit6->Text(), "Edit6");
    EXPECT_EQ(f.Edit7->Text(), "Edit7");
    EXPECT_EQ(f.ScrollBar1->Min, 0);
    EXPECT_EQ(f.ScrollBar1->Max, 255);
    EXPECT_EQ(f.ScrollBar1->Position(), 0);
    EXPECT_TRUE(f.ListBox1->Items().empty());
    for (TImage* pane : {f.Image1, f.Image2, f.Image3, f.Image4, f.Image5, f.Image6}) EXPECT_TRUE(pane->Picture().IsEmpty());
    // The binarisation group box and the work image lie beyond the window's first size.
    EXPECT_GT(f.GroupBox6->Left() + f.GroupBox6->Width(), f.Width);
    // The right edge at 1016 is 219 pixels past the window's width of 797, and the bottom edge at
    // 649 is 53 past its height of 596.
    EXPECT_EQ(f.Image5->Left() + f.Image5->Width(), 1016);
    EXPECT_EQ(f.GroupBox4->Top() + f.GroupBox4->Height(), 649);
}

TEST_F(StartupTest, MenuBarHoldsEveryCommandInOrder) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"檔案", {"開啟影像", "儲存影像", "結束程式", "儲存選取範圍", "錄製操作...", "停止錄製", "執行腳本..."}},
        {"動作", {"色彩反轉", "灰階化", "LPF", "重新呼叫", "填滿膚色"}},
        {"膚色分離", {"以HSV為基準", "以YCbCr為基準"}},
        {"邊緣偵測", {"Sobel 邊緣偵測"}},
        {"二次處理", {"開啟Form2", "貝茲曲線", "臉部結合髮型"}},
        {"自動", {"取臉開檔", "自動閥值", "自動種子", "自動輪廓", "自動五官", "一鍵卡通"}},
        {"編輯", {"復原", "重做"}},
    };
    const TMenuItem* bar = qv::Form1->Menu();
    // The sizes are asserted before the loops because both lists are read with the same index; an
    // extra or lost menu stops the test here.
    ASSERT_EQ(bar->Items.size(), expected.size());
    for (std::size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(bar->Items[m]->Caption, expected[m].first);
        ASSERT_EQ(bar->Items[m]->Items.size(), expected[m].second.size());
        for (std::size_t i = 0; i < expected[m].second.size(); ++i) {
            const TMenuItem& item = *bar->Items[m]->Items[i];
            EXPECT_EQ(item.Caption, expected[m].second[i]);
            // A caption alone would not show a command that does nothing, so each item must also
            // have a click handler under its name.
            EXPECT_TRUE(qv::Form1->Handles(item.Name, TEventKind::Click)) << item.Name;
        }
    }
}

TEST_F(StartupTest, EveryControlEventIsRoutedToItsHandler) {
    const std::pair<const char*, TEventKind> routed[] = {
        {"ScrollBar1", TEventKind::Change}, {"Button1", TEventKind::Click},   {"Button2", TEventKind::Click},
        {"Button3", TEventKind::Click},     {"Image1", TEventKind::MouseDown}, {"Image1", TEventKind::MouseMove},
        {"Image1", TEventKind::MouseUp},    {"Image2", TEventKind::MouseDown}, {"Image3", TEventKind::MouseDown},
    };
    for (auto [name, kind] : routed) EXPECT_TRUE(qv::Form1->Handles(name, kind)) << name;
    // These two panes must have no mouse-down handler, which also shows that Handles does not
    // simply answer true for each name.
    EXPECT_FALSE(qv::Form1->Handles("Image4", TEventKind::MouseDown));
    EXPECT_FALSE(qv::Form1->Handles("Image5", TEventKind::MouseDown));
}
