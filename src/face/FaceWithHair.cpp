/*
 * Lays the hair picture over the result pane and passes the combined picture to the cartoon pane
 * through a file.
 */
#include "FaceWithHair.h"

#include <utility>

#include "image/WorkFiles.h"
#include "platform/Paths.h"

namespace qv::face {

void DrawHairOver(vcl::TBitmap& face, vcl::TBitmap hair) {
    hair.Transparent = true;
    vcl::TCanvas(face).Draw(0, 0, hair);
}

void CombineFaceWithHair(vcl::TImage& work, vcl::TImage& result, vcl::TImage& cartoon) {
    {
        vcl::TBitmap hair = work.PictureBitmap();  // private copy, released at the end of the block
        DrawHairOver(result.Canvas().Bitmap(), std::move(hair));
    }
    const std::string file = vcl::HostPath(kRegionFile);
    // The save must come first, because the cartoon pane loads this same file.
    result.Picture().SaveToFile(file, vcl::ReplaceMode::Atomic);
    cartoon.LoadFromFile(file);
}

}  // namespace qv::face
