#pragma once
#include <string>

#include "StatusWords.h"
#include "image/SharedState.h"
#include "platform/Form.h"

namespace qv {

class TForm1;
class TForm2;

// The next step of the road from photograph to cartoon, read from what the panes and the shared
// state hold now (a pane left from before an Open does not count): open, threshold, seed, grow,
// outline, close, Bezier, fill, face with hair, parts. In the language in use.
std::string RoadHint(const TForm1& main, const TForm2& composition, const SharedState& state);

// Why a command left everything as it was, when the windows tell (empty when they do not).
Phrase WhyNothingChanged(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind,
                         const TForm1& main, const SharedState& state);

// What a command that changed something still failed to find (Region Grow round a white seed).
Phrase FoundNothing(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind, const TForm1& main);

// What a save command writes ("the binarised picture"), empty for other commands.
Phrase SavedWhat(const vcl::TForm& form, const std::string& target);

}  // namespace qv
