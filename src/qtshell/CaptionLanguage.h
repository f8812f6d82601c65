#pragma once
#include <string>

#include <QString>

namespace qv {

// The languages the captions can be shown in. Chinese is the captions as the forms hold them.
enum class CaptionLanguage { Chinese, English };

// A caption of FORM (its title, a menu item, a button, a label or a group box) in the language
// in use. The forms keep their Chinese captions; only what the window shows changes.
QString Caption(const std::string& form, const std::string& text);

CaptionLanguage CaptionLanguageInUse();
// Loads or drops the English captions and retranslates every open window at once. In Chinese
// the words the program adds beside the captions (status line, dialogs, its own messages) are
// Chinese too. False when the English captions cannot be loaded (Chinese stays).
bool UseCaptionLanguage(CaptionLanguage language);

// The choice kept in the settings across runs (Chinese when none was made).
CaptionLanguage RememberedCaptionLanguage();
void RememberCaptionLanguage(CaptionLanguage language);

}  // namespace qv
