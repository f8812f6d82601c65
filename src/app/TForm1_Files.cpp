// File commands of the main window and the window switch.
#include "TForm1.h"

#include "WindowSet.h"
#include "image/PictureCommands.h"

namespace qv {

void TForm1::Open1Click() { OpenPicture(OpenPictureDialog1, *Image1, *Image2, *Image5); }

void TForm1::Save1Click() { SavePaneAs(SavePictureDialog1, *Image3); }

void TForm1::Exit1Click() { Close(); }

void TForm1::Undo1Click() { ReloadPicture(OpenPictureDialog1, *Image1); }

void TForm1::OpenFormClick() { Form2->Show(); }

}  // namespace qv
