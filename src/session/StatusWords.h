#pragma once
#include <functional>
#include <string>
#include <vector>

namespace qv {

// A piece of the status line: an English pattern whose %1, %2, ... stand for its parts, or a
// value shown as it is (a number, a file, a message). Kept whole, so a line made in one
// language is shown in the other after the user switches.
struct Phrase {
    std::string text;
    std::vector<Phrase> parts;
    bool verbatim = false;
    bool said = false;  // a message of the program's own, shown through the message translator

    bool Empty() const { return text.empty() && parts.empty(); }
};

Phrase Words(std::string pattern, std::vector<Phrase> parts = {});
Phrase Verbatim(std::string value);
// A message the program itself made (an error's or a message box's text), English as made.
Phrase Said(std::string message);

// What shows the English patterns in the language in use; a front end that shows another
// language installs it. Without one, the English is shown.
using WordsTranslator = std::function<std::string(const std::string& english)>;
void SetWordsTranslator(WordsTranslator translator);
// Shows a whole message of the program's own in the language in use; none: the English.
void SetMessageTranslator(WordsTranslator translator);

// The phrase in the language in use: its pattern translated, each %N replaced by part N.
std::string Render(const Phrase& phrase);
// The phrase in English, whatever the language in use (undo labels, recordings).
std::string English(const Phrase& phrase);

}  // namespace qv
