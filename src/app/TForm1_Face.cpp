// Inspector, crop, outline and face commands of the main window.
#include "TForm1.h"

namespace qv {

void TForm1::Image1MouseDown(vcl::TMouseButton, vcl::TShiftState, int, int) {}
void TForm1::Image1MouseMove(vcl::TShiftState, int, int) {}
void TForm1::Image1MouseUp(vcl::TMouseButton, vcl::TShiftState, int, int) {}
void TForm1::Image2MouseDown(vcl::TMouseButton, vcl::TShiftState, int, int) {}
void TForm1::Button1Click() {}
void TForm1::Button3Click() {}
void TForm1::N1Click() {}
void TForm1::N2Click() {}
void TForm1::N3Click() {}
void TForm1::N4Click() {}

}  // namespace qv
