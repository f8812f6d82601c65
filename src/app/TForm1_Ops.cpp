// Whole-picture commands of the main window.
#include "TForm1.h"

#include "image/SharedState.h"
#include "ops/ColorReverseGrayscale.h"
#include "ops/LowPassFilter.h"
#include "ops/SkinSegmentation.h"
#include "ops/SobelEdge.h"

namespace qv {

void TForm1::ColorReverse1Click() { ColorReverse(*Image5, *Image2); }
void TForm1::GrayScale1Click() { Grayscale(*Image5, *Image2); }
void TForm1::LPF1Click() { LowPassFilter(*Image5, *Image1, state_, filterWidth_, filterHeight_); }
// This and YCbCr1Click differ only in the pixel rule they pass; both are given Image5 and Image2.
void TForm1::SkinColorSegmentation1Click() { SkinSegmentation(*Image5, *Image2, IsSkinHsv); }
void TForm1::YCbCr1Click() { SkinSegmentation(*Image5, *Image2, IsSkinYCbCr); }
void TForm1::SobelsEdgeSetection1Click() { SobelEdge(*Image5, *Image1, *Image2); }
// FilterGrid is read with the same filterWidth_ and filterHeight_ that LPF1Click hands to the
// filter, so grid and size have to match.
int TForm1::Mean3x3(int x, int y) const { return GridMean3x3(state_.Read().FilterGrid, filterWidth_, filterHeight_, x, y); }

}  // namespace qv
