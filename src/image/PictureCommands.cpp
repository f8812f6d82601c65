/*
 * Moves pictures between files and panes for the open, reload and save commands.
 */
#include "PictureCommands.h"

#include "Resample.h"
#include "WorkFiles.h"
#include "platform/Paths.h"

namespace qv {

using vcl::TBitmap;

bool OpenPicture(vcl::TOpenPictureDialog& dialog, vcl::TImage& source, vcl::TImage& feature, vcl::TImage& work) {
    if (!dialog.Execute()) return false;
    source.LoadFromFile(dialog.FileName);
    const TBitmap S = source.PictureBitmap();
    // Scaling uses the pane's size, not the bitmap's: a pane 424 wide over 212 columns steps by 2,
    // so column 5 samples source column 10.
    TBitmap R = ResampleBilinear(S, source.Width(), source.Height(), kWorkWidth, kWorkHeight);
    feature.SetSize(kWorkWidth, kWorkHeight);
    feature.SetPicture(R);
    R.ConvertTo24Bit();
    work.SetPicture(R);
    // Rewritten on every Open: swapped in from a hidden spare, so no file is created or freed.
    vcl::SaveBitmapFile(R, vcl::HostPath(kResampledFile), vcl::ReplaceMode::Swap);
    return true;
}

// Shows no dialog; it relies on the name the dialog already holds.
void ReloadPicture(const vcl::TOpenPictureDialog& dialog, vcl::TImage& source) { source.LoadFromFile(dialog.FileName); }

void SavePaneAs(vcl::TSavePictureDialog& dialog, const vcl::TImage& pane) {
    if (!dialog.Execute()) return;
    pane.Picture().SaveToFileByExtension(dialog.FileName);
}

}  // namespace qv
