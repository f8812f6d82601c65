#pragma once
#include <string>

#include "StatusWords.h"
#include "platform/Form.h"

namespace qv {

// What a person calls the command behind an event ("Region Grow", "Threshold 90"): the status
// line's first words; CommandName is its English, the undo step's label.
Phrase CommandPhrase(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind, const vcl::TEventArgs& args);
std::string CommandName(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind,
                        const vcl::TEventArgs& args);

// Whether the event only shows, raises or hides a window (the composition window, a gallery, a
// window's close box): not a command the status line reports.
bool OnlyShowsOrHides(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind);

}  // namespace qv
