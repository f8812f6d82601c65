// Whole-picture commands of the main window.
#include "TForm1.h"

namespace qv {

void TForm1::ColorReverse1Click() {}
void TForm1::GrayScale1Click() {}
void TForm1::LPF1Click() {}
void TForm1::SkinColorSegmentation1Click() {}
void TForm1::YCbCr1Click() {}
void TForm1::SobelsEdgeSetection1Click() {}
int TForm1::Mean3x3(int, int) const { return 0; }

}  // namespace qv
