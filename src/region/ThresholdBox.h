#pragma once
#include <string>

#include "platform/Controls.h"

namespace qv {

// Enter in the threshold box: a whole number within the bar's range (blanks around it allowed)
// moves the bar, which runs its change handler and shows the value in the box; anything else
// puts the box back to the bar's position.
void ThresholdEntered(vcl::TEdit& box, vcl::TScrollBar& bar);

// Where Enter in the box leaves the bar: the typed number when it is one the bar takes, the
// bar's position otherwise.
int ThresholdAfterEnter(const std::string& typed, const vcl::TScrollBar& bar);

}  // namespace qv
