// The assistant's menu: each item proposes inputs and feeds them to the ordinary commands.
#include "TForm1.h"

namespace qv {

void TForm1::AutoFrame1Click() {
    if (assistant_) assistant_->Frame();
}
void TForm1::AutoThreshold1Click() {
    if (assistant_) assistant_->Threshold();
}
void TForm1::AutoSeed1Click() {
    if (assistant_) assistant_->Seed();
}
void TForm1::AutoOutline1Click() {
    if (assistant_) assistant_->Outline();
}
void TForm1::AutoParts1Click() {
    if (assistant_) assistant_->Parts();
}
void TForm1::AutoCartoon1Click() {
    if (assistant_) assistant_->Cartoon();
}

}  // namespace qv
