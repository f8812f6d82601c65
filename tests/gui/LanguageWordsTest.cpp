// The words the program adds beside the captions (the status line, the file dialogs' filters)
// follow the language in use: Chinese in Chinese, English in English.
#include <QCoreApplication>
#include <QLabel>
#include <QSettings>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "qtshell/CaptionLanguage.h"
#include "qtshell/PictureFileDialog.h"
#include "qtshell/SessionBar.h"
#include "session/Session.h"

namespace qv::test {
namespace {

struct ChineseAfterwards {
    ~ChineseAfterwards() {
        UseCaptionLanguage(CaptionLanguage::Chinese);
        QSettings().remove("view/language");
    }
};

TEST(GuiLanguageWords, StatusLineAndDialogFiltersShowTheLanguageInUse) {
    ChineseAfterwards restore;
    GuiSession s;
    Session session(s.Windows());
    SessionBar bar(s.Shell(), session);
    const QString filter = "All pictures (*.bmp;*.png);;png pictures (*.png);;Session scripts (*.qvb);;All files (*)";
    const struct {
        CaptionLanguage language;
        const char* line;  // after an Open that was cancelled
        QStringList filters;
    } cases[] = {
        {CaptionLanguage::Chinese, "開啟：已取消，沒有改變  —  下一步：開啟相片：檔案 > 開啟影像",
         {"所有圖片 (*.bmp *.png)", "png 圖片 (*.png)", "操作腳本 (*.qvb)", "所有檔案 (*)"}},
        {CaptionLanguage::English, "Open: cancelled, nothing changed  —  Next: Open a photograph: File > Open image",
         {"All pictures (*.bmp *.png)", "png pictures (*.png)", "Session scripts (*.qvb)", "All files (*)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(UseCaptionLanguage(c.language));
        s.QueueAnswer(std::nullopt);
        s.Window("Form1").MenuAction("Open1")->trigger();
        EXPECT_EQ(bar.StatusLabel()->text(), QString::fromUtf8(c.line));
        EXPECT_EQ(ToNameFilters(filter), c.filters);
    }
    // A switch shows the line already there in the other language.
    ASSERT_TRUE(UseCaptionLanguage(CaptionLanguage::Chinese));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(bar.StatusLabel()->text(), QString::fromUtf8(cases[0].line));
}

}  // namespace
}  // namespace qv::test
