/*
 * Hands the dialog and the result pane to SavePaneAs.
 */
#include "SaveSelection.h"

#include "image/PictureCommands.h"

namespace qv::face {

void SaveSelection(vcl::TSavePictureDialog& dialog, const vcl::TImage& result) { SavePaneAs(dialog, result); }

}  // namespace qv::face
