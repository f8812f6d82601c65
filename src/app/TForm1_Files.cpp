// File commands of the main window and the window switch.
#include "TForm1.h"

#include "OpenedPhotos.h"
#include "compose/TForm2.h"
#include "image/PictureCommands.h"

namespace qv {

void TForm1::Open1Click() {
    // After a framed open FileName is the crop in the work folder; the next dialog opens at the photo.
    if (OpenPicture(OpenPictureDialog1, *Image1, *Image2, *Image5))
        OpenPictureDialog1.StartAt = NotePhotoOpened(OpenPictureDialog1.FileName);
}

void TForm1::Save1Click() { SavePaneAs(SavePictureDialog1, *Image3); }

void TForm1::Exit1Click() { Close(); }

void TForm1::Undo1Click() { ReloadPicture(OpenPictureDialog1, *Image1); }

void TForm1::OpenFormClick() { composition_->Show(); }

void TForm1::EditUndo1Click() {
    if (session_) session_->Undo();
}
void TForm1::EditRedo1Click() {
    if (session_) session_->Redo();
}
void TForm1::RecordSession1Click() {
    if (session_) session_->RecordSessionCommand();
}
void TForm1::StopRecording1Click() {
    if (session_) session_->StopRecordingCommand();
}
void TForm1::RunScript1Click() {
    if (session_) session_->RunScriptCommand();
}

}  // namespace qv
