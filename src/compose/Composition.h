#pragma once
#include <string>

#include "platform/Controls.h"

namespace qv {

// Makes the part at folder + caption (a fixed path) the current part: the preview pane takes
// the picture and its size. A file that cannot be read raises the picture error and leaves the
// preview as it was.
void LoadPart(vcl::TImage& preview, const std::string& folder, const std::string& caption);

// Stamps the current part on the cartoon with its top-left at (x, y), leaving out the colour
// of the part's bottom-left pixel and cutting at the cartoon's edge. A preview without a
// picture gets an empty one and stamps nothing.
void StampPart(vcl::TImage& cartoon, vcl::TImage& preview, int x, int y);

// Asks for a file name and writes the cartoon there as a BMP file; cancel writes nothing.
void SaveCartoon(const vcl::TImage& cartoon, vcl::TSavePictureDialog& dialog);

}  // namespace qv
