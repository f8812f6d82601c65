#pragma once
#include <optional>

#include "FaceGeometry.h"
#include "platform/Bitmap.h"

namespace qv::assist {

// How much the photo's brows stand out from the skin round them: in the band above each eye,
// the darkest tenth's luma below the lightest tenth's, as a share of the lightest (0 for no
// brow to be seen, near 1 for black brows on light skin); the mean of the two eyes. Nothing
// when the head leans or no band lies in the photo.
std::optional<double> BrowContrast(const vcl::TBitmap& photo, const FaceGeometry& face);

}  // namespace qv::assist
