#include "SheetText.h"

#include <algorithm>

namespace qv {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

bool Fits(const std::string& text, const vcl::TTextLook& look, int width) { return vcl::TextWidth(text, look) <= width; }

// The byte offsets where UTF-8 characters start, and the text's end.
std::vector<std::size_t> CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

// The most characters k in [0, most] for which made(k) fits; widths grow with k.
template <class Made>
std::size_t MostThatFit(std::size_t most, const vcl::TTextLook& look, int width, Made made) {
    std::size_t lo = 0, hi = most;
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (Fits(made(mid), look, width)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// The longest start of the text, in whole characters, that fits with the suffix after it.
std::string FittingStart(const std::string& text, const std::string& suffix, const vcl::TTextLook& look, int width) {
    const std::vector<std::size_t> starts = CharacterStarts(text);
    const std::size_t k =
        MostThatFit(starts.size() - 1, look, width, [&](std::size_t n) { return text.substr(0, starts[n]) + suffix; });
    return text.substr(0, starts[k]);
}

}  // namespace

std::string ElideMiddle(const std::string& text, const vcl::TTextLook& look, int width) {
    if (Fits(text, look, width)) return text;
    const std::vector<std::size_t> starts = CharacterStarts(text);
    const std::size_t count = starts.size() - 1;
    // The extension's characters, its dot included, when the name has a short one.
    const std::size_t dot = text.rfind('.');
    const std::size_t extension =
        dot == std::string::npos ? 0 : std::size_t(std::count_if(starts.begin(), starts.end() - 1, [&](std::size_t s) { return s >= dot; }));
    // k characters kept around the ellipsis: half of them after it, or the whole extension.
    auto kept = [&](std::size_t k) {
        const std::size_t tail = std::max(k - k / 2, std::min(extension <= 8 ? extension : 0, k)), head = k - tail;
        return text.substr(0, starts[head]) + kEllipsis + text.substr(starts[count - tail]);
    };
    return kept(MostThatFit(count - 1, look, width, kept));
}

std::vector<std::string> WrapLines(const std::string& given, const vcl::TTextLook& look, int width, int maxLines) {
    std::string text = given;
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size() && int(lines.size()) < maxLines) {
        const std::size_t space = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, space - at);
        const std::string joined = line.empty() ? word : line + " " + word;
        if (Fits(joined, look, width)) {
            line = joined;
            at = std::min(space + 1, text.size());
        } else if (!line.empty()) {  // the word starts the next line
            lines.push_back(line);
            line.clear();
        } else {  // a word wider than a line: as much of it as fits, at least one character
            std::string part = FittingStart(word, "", look, width);
            if (part.empty()) part = word.substr(0, CharacterStarts(word)[1]);
            lines.push_back(part);
            at += part.size();
        }
    }
    if (!line.empty() && int(lines.size()) < maxLines) lines.push_back(line), line.clear();
    if ((at < text.size() || !line.empty()) && !lines.empty())
        lines.back() = FittingStart(lines.back(), kEllipsis, look, width) + kEllipsis;
    return lines;
}

}  // namespace qv
