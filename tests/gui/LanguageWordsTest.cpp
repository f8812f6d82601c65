// The words the program adds beside the captions (the status line, the file dialogs' filters, its
// own messages) follow the language in use: Chinese in Chinese, English in English.
#include <QCoreApplication>
#include <QLabel>
#include <QSettings>

#include <gtest/gtest.h>

#include "GuiSession.h"
#include "qtshell/CaptionLanguage.h"
#include "qtshell/MessageWords.h"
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

// The program's own messages (a box's text, an error on the status line) in the language in use,
// the values made into them kept as they were, one that reads like a placeholder included; the
// platform's own texts stay as it words them. A sentence's final period follows the language.
TEST(GuiLanguageWords, TheProgramsOwnMessagesKeepTheirValues) {
    ChineseAfterwards restore;
    const struct {
        const char* english;
        const char* chinese;
    } cases[] = {
        {"the data root /tmp/%2/r is in use by process 42 (quorvale-batch); set QUORVALE_ROOT to another folder to work "
         "beside it.",
         "資料根目錄 /tmp/%2/r 正由行程 42 (quorvale-batch) 使用中；請把 QUORVALE_ROOT 設為另一個資料夾，才能同時使用。"},
        {"The low-pass filter takes pictures of at most 640 x 480 pixels; this one is 800 x 600",
         "低通濾波最多處理 640 x 480 像素的圖片；這張是 800 x 600"},
        {"The picture could not be read (truncated (at 12))", "無法讀取圖片（truncated (at 12)）"},
        {"Cannot open file photo.bmp", "Cannot open file photo.bmp"},
    };
    for (CaptionLanguage language : {CaptionLanguage::Chinese, CaptionLanguage::English}) {
        ASSERT_TRUE(UseCaptionLanguage(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.english);
            const char* expected = language == CaptionLanguage::Chinese ? c.chinese : c.english;
            EXPECT_EQ(TranslatedMessage(QString::fromUtf8(c.english)), QString::fromUtf8(expected));
        }
    }
}

}  // namespace
}  // namespace qv::test
