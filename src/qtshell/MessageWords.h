#pragma once
#include <QString>

namespace qv {

// A message the program itself made (an error's or a message box's text, made in English) in
// the language in use: matched against the English patterns of the program's own messages, the
// values in them kept. A sentence's final period follows the language. Any other text, and
// every text in English, is returned as it is.
QString TranslatedMessage(const QString& english);

}  // namespace qv
