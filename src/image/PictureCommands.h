#pragma once
#include "platform/Controls.h"

namespace qv {

// Open: the chosen picture into the source pane, its 212 x 160 bilinear resample into the
// feature-selection pane and (24-bit) into the work image, and into the resampled work file.
// False when the dialog was cancelled.
bool OpenPicture(vcl::TOpenPictureDialog& dialog, vcl::TImage& source, vcl::TImage& feature, vcl::TImage& work);

// Reload: the file last chosen in the open dialog back into the source pane; nothing else.
void ReloadPicture(const vcl::TOpenPictureDialog& dialog, vcl::TImage& source);

// Save a pane's picture under a name chosen in the dialog, in the format the name asks for
// (nothing when cancelled or empty).
void SavePaneAs(vcl::TSavePictureDialog& dialog, const vcl::TImage& pane);

}  // namespace qv
