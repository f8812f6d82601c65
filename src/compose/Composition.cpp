/*
 * Carries pictures from a part file to the preview, from there onto the cartoon, and from the
 * cartoon to a file the user names.
 */
#include "Composition.h"

#include "platform/Paths.h"

namespace qv {

using namespace vcl;

void LoadPart(TImage& preview, const std::string& folder, const std::string& caption) {
    preview.LoadFromFile(HostPath(folder + caption));
    // Follows the load, so a load that throws leaves the old size in place too.
    preview.SetSize(preview.Picture().Width(), preview.Picture().Height());
}

void StampPart(TImage& cartoon, TImage& preview, int x, int y) {
    TBitmap stamp = preview.PictureBitmap();  // a copy: the part itself is never marked
    stamp.Transparent = true;
    cartoon.Canvas().Draw(x, y, stamp);
}

void SaveCartoon(const TImage& cartoon, TSavePictureDialog& dialog) {
    if (!dialog.Execute()) return;
    cartoon.Picture().SaveToFileByExtension(dialog.FileName);
}

}  // namespace qv
