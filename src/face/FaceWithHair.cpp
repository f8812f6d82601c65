#include "FaceWithHair.h"

#include "image/WorkFiles.h"
#include "platform/Paths.h"

namespace qv::face {

void CombineFaceWithHair(vcl::TImage& work, vcl::TImage& result, vcl::TImage& cartoon) {
    {
        vcl::TBitmap hair = work.PictureBitmap();  // private copy, released at the end of the block
        hair.Transparent = true;
        result.Canvas().Draw(0, 0, hair);
    }
    const std::string file = vcl::HostPath(kRegionFile);
    result.Picture().SaveToFile(file, vcl::ReplaceMode::Atomic);
    cartoon.LoadFromFile(file);
}

}  // namespace qv::face
