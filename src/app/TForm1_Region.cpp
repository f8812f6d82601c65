// Threshold, seed and region grow of the main window.
#include "TForm1.h"

#include "image/SharedState.h"
#include "region/RegionGrow.h"
#include "region/SeedPick.h"
#include "region/Threshold.h"
#include "region/ThresholdBox.h"

namespace qv {

void TForm1::ScrollBar1Change() { ThresholdChanged(*ScrollBar1, *Image2, *Image3, *Edit1, state_); }
void TForm1::Edit1Enter() { ThresholdEntered(*Edit1, *ScrollBar1); }
void TForm1::pos(vcl::TMouseButton, vcl::TShiftState, int X, int Y) { PickSeed(*Edit6, *Edit7, Seed{X, Y}); }
void TForm1::Button2Click() { RegionGrow(*Edit6, *Edit7, *Image5, state_); }

}  // namespace qv
