#pragma once

class QMessageBox;

namespace qv {

class QtShell;

// A message box's text and buttons at the zoom of the main window, so a box is read at the size
// the windows are.
void ZoomMessageBox(QMessageBox& box, const QtShell* shell);

}  // namespace qv
