/*
 * Builds the text of script lines, with no line end in them. Line joins a verb and its words with
 * single blanks and passes each word, but not the verb, through QuoteWord; numbers are turned into
 * decimal text first. The text of a type line and the two special answers are put together outside
 * it.
 */
#include "Writer.h"

#include "Words.h"

namespace qv::script {

namespace {

// The verb and its words, each quoted as the reader needs.
template <class... Words>
std::string Line(const char* verb, const Words&... words) {
    std::string line = verb;
    ((line += ' ', line += QuoteWord(words)), ...);
    return line;
}

const char* ButtonWord(vcl::TMouseButton b) {
    switch (b) {
        case vcl::TMouseButton::Right: return "right";
        case vcl::TMouseButton::Middle: return "middle";
        default: return nullptr;
    }
}

}  // namespace

std::string ClickLine(const std::string& ref) { return Line("click", ref); }

std::string ScrollLine(const std::string& ref, int position) { return Line("scroll", ref, std::to_string(position)); }

std::string MouseLine(const std::string& what, const std::string& ref, int x, int y, vcl::TMouseButton button) {
    std::string line = Line("mouse", what, ref, std::to_string(x), std::to_string(y));
    // ButtonWord gives null for the left button, so the line then ends after y.
    if (const char* b = ButtonWord(button)) line += std::string(" ") + b;
    return line;
}

std::string DragLine(const std::string& sourceRef, const std::string& caption, const std::string& targetRef, int x,
                     int y) {
    return Line("drag", sourceRef, caption, targetRef, std::to_string(x), std::to_string(y));
}

std::string TypeLine(const std::string& ref, const std::string& text) {
    // The text is the rest of the line and not a word, so it goes through QuoteTypedText and keeps
    // its blanks unquoted. An empty text leaves the line ending in the blank after ref.
    return Line("type", ref) + ' ' + QuoteTypedText(text);
}

std::string EnterLine(const std::string& ref) { return Line("enter", ref); }

std::string AnswerLine(const std::optional<std::string>& path) {
    if (!path) return "answer cancel";
    // Quotes could not tell this file from a cancelled dialog, because SplitWords drops them; the
    // folder in front does.
    if (*path == "cancel") return "answer ./cancel";
    return Line("answer", *path);
}

std::string ShowLine(const std::string& form) { return Line("show", form); }
std::string CloseLine(const std::string& form) { return Line("close", form); }

std::string ExportLine(const std::string& ref, const std::string& path) { return Line("export", ref, path); }

}  // namespace qv::script
