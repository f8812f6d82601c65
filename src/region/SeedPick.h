#pragma once
#include "platform/Controls.h"
#include "region/Grow.h"

namespace qv {

// A click on the result pane picks the seed of the region grow: its place, as the pane gives
// it, into the seed boxes.
void PickSeed(vcl::TEdit& seedX, vcl::TEdit& seedY, Seed seed);

}  // namespace qv
