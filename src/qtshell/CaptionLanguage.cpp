#include "CaptionLanguage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QSettings>
#include <QTranslator>

#include <memory>
#include <vector>

#include "FormWindow.h"
#include "MessageWords.h"
#include "session/StatusWords.h"

namespace qv {

namespace {

constexpr const char* kSettingKey = "view/language";
constexpr const char* kEnglishCaptions = ":/i18n/quorvale_en.qm";
// The words the program adds (status line, dialog filters, its own messages) are written in
// English; in Chinese they come from here, and the toolkit's own dialogs from its catalogue.
constexpr const char* kChineseWords = ":/i18n/quorvale_zh.qm";
constexpr const char* kToolkitChinese = "qt_zh_TW";

QTranslator* english = nullptr;  // installed while English is in use
std::vector<QTranslator*> chinese;  // installed while Chinese is in use

void DropTranslators(std::vector<QTranslator*>& translators) {
    for (QTranslator* t : translators) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    translators.clear();
}

// The Chinese words, and the toolkit's Chinese where it is installed.
void InstallChinese() {
    if (!chinese.empty()) return;
    SetWordsTranslator([](const std::string& english) {
        return QCoreApplication::translate("qv::StatusWords", english.c_str()).toStdString();
    });
    const std::pair<QString, QString> catalogues[] = {
        {QString::fromLatin1(kChineseWords), QString()},
        {QString::fromLatin1(kToolkitChinese), QLibraryInfo::path(QLibraryInfo::TranslationsPath)}};
    for (const auto& [file, folder] : catalogues) {
        auto translator = std::make_unique<QTranslator>(qApp);
        if (!translator->load(file, folder)) continue;
        QCoreApplication::installTranslator(translator.get());
        chinese.push_back(translator.release());
    }
}

}  // namespace

QString Caption(const std::string& form, const std::string& text) {
    // Without a translator this is the text itself, so Chinese stays exactly the forms' captions.
    return QCoreApplication::translate(form.c_str(), text.c_str());
}

CaptionLanguage CaptionLanguageInUse() { return english ? CaptionLanguage::English : CaptionLanguage::Chinese; }

namespace {

void RetranslateAll() {
    // The toolkit tells the windows later; they change now, so the next event sees them changed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<FormWindow*>(w)) window->Retranslate();
}

}  // namespace

bool UseCaptionLanguage(CaptionLanguage language) {
    // The program's own messages on the status line, in whichever language the catalogues give.
    SetMessageTranslator([](const std::string& english) {
        return TranslatedMessage(QString::fromStdString(english)).toStdString();
    });
    if (language == CaptionLanguageInUse()) {
        if (language == CaptionLanguage::Chinese && chinese.empty()) {
            InstallChinese();
            if (!chinese.empty()) RetranslateAll();
        }
        return true;
    }
    if (language == CaptionLanguage::English) {
        auto translator = std::make_unique<QTranslator>(qApp);
        if (!translator->load(QString::fromLatin1(kEnglishCaptions))) return false;
        DropTranslators(chinese);
        SetWordsTranslator({});
        english = translator.release();
        QCoreApplication::installTranslator(english);
    } else {
        QCoreApplication::removeTranslator(english);
        delete english;
        english = nullptr;
        InstallChinese();
    }
    RetranslateAll();
    return true;
}

CaptionLanguage RememberedCaptionLanguage() {
    return QSettings().value(kSettingKey).toString() == QLatin1String("en") ? CaptionLanguage::English
                                                                            : CaptionLanguage::Chinese;
}

void RememberCaptionLanguage(CaptionLanguage language) {
    QSettings().setValue(kSettingKey, language == CaptionLanguage::English ? "en" : "zh");
}

}  // namespace qv
