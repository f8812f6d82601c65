#pragma once

namespace qv {

class QtShell;

// Undo, redo and save from every window, beside the specified menus: the main window's Edit
// items take Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y; the composition window gets an Edit menu of its
// own whose items run the main window's; Ctrl+S saves the binarised picture in the main window
// and the cartoon in the composition window and the galleries (the parts go into that cartoon).
void InstallEditKeys(QtShell& shell);

}  // namespace qv
