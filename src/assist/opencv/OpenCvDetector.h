#pragma once
#include <memory>
#include <string>

#include "assist/FeatureDetector.h"

namespace qv::assist {

// Face, eye and mouth detection with OpenCV's trained cascades, read from cascadeFolder
// (the installed folder of the cascades, found at build time, when empty; the environment
// variable QUORVALE_CASCADE_DIR overrides both). The cascades are loaded on first use; a
// missing one raises "Cannot open file PATH".
std::unique_ptr<FeatureDetector> MakeOpenCvDetector(std::string cascadeFolder = {});

}  // namespace qv::assist
