/*
 * Builds status phrases as trees and turns them into text by walking from a pattern down into its
 * parts. Render asks the two installed translators anew at each call, so a phrase built earlier
 * follows a later change of language; English bypasses both.
 */
#include "StatusWords.h"

#include <utility>

namespace qv {

namespace {

WordsTranslator& Translator() {
    static WordsTranslator translator;
    return translator;
}

WordsTranslator& MessageTranslator() {
    static WordsTranslator translator;
    return translator;
}

}  // namespace

Phrase Words(std::string pattern, std::vector<Phrase> parts) { return Phrase{std::move(pattern), std::move(parts), false}; }

Phrase Verbatim(std::string value) { return Phrase{std::move(value), {}, true}; }

Phrase Said(std::string message) { return Phrase{std::move(message), {}, true, true}; }

void SetWordsTranslator(WordsTranslator translator) { Translator() = std::move(translator); }

void SetMessageTranslator(WordsTranslator translator) { MessageTranslator() = std::move(translator); }

namespace {

// A Said phrase is verbatim too, so without a message translator its own text comes out.
std::string Put(const Phrase& phrase, bool translated) {
    if (phrase.said && translated && MessageTranslator()) return MessageTranslator()(phrase.text);
    if (phrase.verbatim) return phrase.text;
    const std::string pattern = translated && Translator() ? Translator()(phrase.text) : phrase.text;
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // The pattern is translated before parts go in, so a translation may reorder them. "%1 of
        // %2" with the single part "3" gives "3 of "; "%12" is part 1 followed by "2".
        if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const std::size_t part = std::size_t(next - '1');
            if (part < phrase.parts.size()) out += Put(phrase.parts[part], translated);
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace

std::string Render(const Phrase& phrase) { return Put(phrase, true); }

std::string English(const Phrase& phrase) { return Put(phrase, false); }

}  // namespace qv
