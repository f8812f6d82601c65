// Threshold, seed and region grow of the main window.
#include "TForm1.h"

namespace qv {

void TForm1::ScrollBar1Change() {}
void TForm1::pos(vcl::TMouseButton, vcl::TShiftState, int, int) {}
void TForm1::Button2Click() {}

}  // namespace qv
