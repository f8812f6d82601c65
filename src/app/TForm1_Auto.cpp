// The assistant's menu: each item proposes inputs and feeds them to the ordinary commands.
#include "TForm1.h"

namespace qv {

void TForm1::AutoFrame1Click() { assistant_->Frame(); }
void TForm1::AutoThreshold1Click() { assistant_->Threshold(); }
void TForm1::AutoSeed1Click() { assistant_->Seed(); }
void TForm1::AutoOutline1Click() { assistant_->Outline(); }
void TForm1::AutoParts1Click() { assistant_->Parts(); }
void TForm1::AutoCartoon1Click() { assistant_->Cartoon(); }

}  // namespace qv
