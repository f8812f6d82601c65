// Inspector, crop, outline and face commands of the main window.
#include "TForm1.h"

#include "compose/TForm2.h"
#include "face/BezierOutline.h"
#include "face/CropSelection.h"
#include "face/FaceWithHair.h"
#include "face/OutlinePoints.h"
#include "face/SaveSelection.h"
#include "face/SkinFill.h"

namespace qv {

// The handlers keep nothing between mouse events themselves: press, move and release are all given
// the same state_ and Image1.
void TForm1::Image1MouseDown(vcl::TMouseButton, vcl::TShiftState, int X, int Y) { face::BeginSelection(*Image1, X, Y, state_); }
void TForm1::Image1MouseMove(vcl::TShiftState, int X, int Y) {
    face::SourceMouseMove(*Image1, {*Label5, *Label6, *Label7, *Label16, *Label17, *Label18, *Label9, *Label10}, X, Y, state_);
}
void TForm1::Image1MouseUp(vcl::TMouseButton, vcl::TShiftState, int, int) { face::EndSelection(*Image1, *Image6, state_); }
// Recording here and clearing in Button1Click are given the same pair, ListBox1 and state_, so the
// list and the stored outline can change together.
void TForm1::Image2MouseDown(vcl::TMouseButton, vcl::TShiftState, int X, int Y) {
    face::RecordOutlinePoint(*Image2, *ListBox1, X, Y, state_);
}
void TForm1::Button1Click() { face::ClearOutline(*ListBox1, state_); }
void TForm1::Button3Click() { face::CloseOutline(*Image2, state_); }
void TForm1::N1Click() { face::SaveSelection(SavePictureDialog2, *Image4); }
void TForm1::N2Click() { face::DrawBezierOutline(*Image4, state_.Read()); }
void TForm1::N3Click() { face::FillSkin(*Image4, state_.Read()); }
// composition_ must already be set: StartUp calls SetComposition before it shows the main window.
void TForm1::N4Click() { face::CombineFaceWithHair(*Image5, *Image4, *composition_->Image2); }

}  // namespace qv
