#pragma once
#include <string>

#include "platform/Form.h"

namespace qv {

// What a person calls the command behind an event ("Region Grow", "Threshold 90"): the undo
// step's label and the status line's first words.
std::string CommandName(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind,
                        const vcl::TEventArgs& args);

}  // namespace qv
