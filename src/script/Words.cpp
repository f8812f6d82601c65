/*
 * Splits script lines into words and quotes words so that splitting gives them back. The functions
 * form two pairs, QuoteWord with SplitWords and QuoteTypedText with TypedText, so a change to what
 * one side writes needs the same change in what the other reads. Both writers refuse line breaks
 * first, since a script holds one event a line.
 */
#include "Words.h"

#include "platform/Errors.h"

namespace qv::script {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Quotes, each inner quote doubled.
std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + '"';
}

void RefuseLineBreak(const std::string& s) {
    if (s.find_first_of("\r\n") != std::string::npos)
        throw vcl::EPlatformError("A script line cannot hold a line break: " + Quoted(s));
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string w;
        if (line[i] == '"') {
            for (++i;; ++i) {
                if (i >= line.size()) throw ScriptError("unterminated quote");
                if (line[i] != '"') w += line[i];
                else if (i + 1 < line.size() && line[i + 1] == '"') w += line[i++];
                else break;
            }
            // Steps over the closing quote, which ends the word even with no blank after it: "a"b
            // gives the two words a and b.
            ++i;
        } else {
            while (i < line.size() && !IsBlank(line[i])) w += line[i++];
        }
        words.push_back(w);
    }
    return words;
}

std::string QuoteWord(const std::string& word) {
    RefuseLineBreak(word);
    // A quote further inside needs no quoting, since SplitWords heeds one only at the start of a
    // word: a"b stays bare.
    if (word.empty() || word.front() == '"' || word.find_first_of(" \t") != std::string::npos) return Quoted(word);
    return word;
}

std::string TypedText(const std::string& rest) {
    if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"') return rest;
    std::string text;
    const std::size_t close = rest.size() - 1;
    for (std::size_t i = 1; i < close; ++i) {
        if (rest[i] == '"') {
            // The test against close keeps the final quote from serving as the second of a pair,
            // so three quotes in a row come back unchanged.
            if (i + 1 >= close || rest[i + 1] != '"') return rest;  // a lone quote: taken as it stands
            ++i;
        }
        text += rest[i];
    }
    return text;
}

std::string QuoteTypedText(const std::string& text) {
    RefuseLineBreak(text);
    // Only a text in quotes would be read without them.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
    return Quoted(text);
}

}  // namespace qv::script
