#pragma once
#include <string>

#include "image/SharedState.h"
#include "platform/Form.h"

namespace qv {

class TForm1;
class TForm2;

// The next step of the road from photograph to cartoon, read from the windows and the shared
// state: open, threshold, seed, grow, outline, close, Bezier, fill, face with hair, parts.
std::string RoadHint(const TForm1& main, const TForm2& composition, const SharedState& state);

// Why a command left everything as it was, when the windows tell ("" when they do not).
std::string WhyNothingChanged(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind,
                              const TForm1& main, const SharedState& state);

}  // namespace qv
