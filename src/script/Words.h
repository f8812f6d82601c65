#pragma once
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::script {

// A line that is not a well-formed script line: the reader stops there and names the line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The grammar of a script line's words, shared by the reader and the writer.
//
// Words are split on blanks and tabs. A word that starts with a double quote runs to the next
// quote not doubled, each "" inside read as one ": so "a b" is a b, "" the empty word and
// """x" the word "x. Any other word runs to the next blank as it stands.
std::vector<std::string> SplitWords(const std::string& line);

// The word as SplitWords reads it back: bare when it can be, else in quotes with inner quotes
// doubled. A line break cannot stand in a line: it is refused with an error naming the word.
std::string QuoteWord(const std::string& word);

// The text of "type FORM.CONTROL TEXT": the rest of the line after the blank that follows
// FORM.CONTROL, as it stands, except that a text which starts and ends with a double quote and
// has every quote between them doubled stands for what is between them, each "" read as one ".
// So "a b" types a b, "" the empty text, """hello" types "hello and "say ""hi""" say "hi";
// "hello and "a" and "b" are not of that form and are typed as they stand.
std::string TypedText(const std::string& rest);

// The rest of a type line that TypedText reads back as text; line breaks refused as above.
std::string QuoteTypedText(const std::string& text);

}  // namespace qv::script
