#pragma once

namespace qv {

class QtShell;
class Session;

// Asked as the main window closes: when the cartoon or a picture that can be saved beside it
// changed since it was last saved, "Save the cartoon?" with Save, Discard and Cancel. Save runs
// the composition window's own save. True when the run may end: nothing unsaved, Discard, or a
// save that wrote the cartoon.
bool AskToSaveTheCartoon(QtShell& shell, Session& session);

}  // namespace qv
