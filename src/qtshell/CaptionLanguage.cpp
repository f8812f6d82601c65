#include "CaptionLanguage.h"

#include <QApplication>
#include <QSettings>
#include <QTranslator>

#include "FormWindow.h"

namespace qv {

namespace {

constexpr const char* kSettingKey = "view/language";
constexpr const char* kEnglishCaptions = ":/i18n/quorvale_en.qm";

QTranslator* english = nullptr;  // installed while English is in use

}  // namespace

QString Caption(const std::string& form, const std::string& text) {
    // Without a translator this is the text itself, so Chinese stays exactly the forms' captions.
    return QCoreApplication::translate(form.c_str(), text.c_str());
}

CaptionLanguage CaptionLanguageInUse() { return english ? CaptionLanguage::English : CaptionLanguage::Chinese; }

bool UseCaptionLanguage(CaptionLanguage language) {
    if (language == CaptionLanguageInUse()) return true;
    if (language == CaptionLanguage::English) {
        auto translator = std::make_unique<QTranslator>(qApp);
        if (!translator->load(QString::fromLatin1(kEnglishCaptions))) return false;
        english = translator.release();
        QCoreApplication::installTranslator(english);
    } else {
        QCoreApplication::removeTranslator(english);
        delete english;
        english = nullptr;
    }
    // The toolkit tells the windows later; they change now, so the next event sees them changed.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<FormWindow*>(w)) window->Retranslate();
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
