/*
 * Writes a picked seed as decimal text, which RegionGrow later parses back.
 */
#include "SeedPick.h"

#include <string>

namespace qv {

void PickSeed(vcl::TEdit& seedX, vcl::TEdit& seedY, Seed seed) {
    seedX.SetText(std::to_string(seed.x));
    seedY.SetText(std::to_string(seed.y));
}

}  // namespace qv
