#pragma once
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace partgen {

struct Part {
    std::string gallery;  // eye, eyebrow, mouth, body
    std::string name;     // file name
    vcl::TBitmap picture;
};

// Every sample part, each on a white background whose bottom-left pixel stays white.
std::vector<Part> AllParts();

}  // namespace partgen
