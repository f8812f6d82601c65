#include "ThresholdBox.h"

#include <array>
#include <stdexcept>
#include <string_view>

#include "IntegerText.h"

namespace qv {

namespace {

// The blanks a text box's own trimming takes off both ends: ASCII white space and the Unicode
// spaces and separators (no-break, ideographic, the wide spaces, line and paragraph separators).
constexpr std::array<std::string_view, 25> kBlanks = {
    " ",   "\t",  "\n",  "\v",  "\f",  "\r",  "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81",
    "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80"};

std::size_t BlankAtStart(std::string_view s) {
    for (std::string_view b : kBlanks)
        if (s.starts_with(b)) return b.size();
    return 0;
}

std::size_t BlankAtEnd(std::string_view s) {
    for (std::string_view b : kBlanks)
        if (s.ends_with(b)) return b.size();
    return 0;
}

std::string_view Trimmed(std::string_view s) {
    while (std::size_t n = BlankAtStart(s)) s.remove_prefix(n);
    while (std::size_t n = BlankAtEnd(s)) s.remove_suffix(n);
    return s;
}

}  // namespace

int ThresholdAfterEnter(const std::string& typed, const vcl::TScrollBar& bar) {
    try {
        const int value = StrToInt(std::string(Trimmed(typed)));
        if (value >= bar.Min && value <= bar.Max) return value;
    } catch (const std::exception&) {
        // not a whole number: the bar stays
    }
    return bar.Position();
}

void ThresholdEntered(vcl::TEdit& box, vcl::TScrollBar& bar) {
    bar.SetPosition(ThresholdAfterEnter(box.Text(), bar));
    const std::string shown = std::to_string(bar.Position());
    if (box.Text() != shown) box.SetText(shown);
}

}  // namespace qv
