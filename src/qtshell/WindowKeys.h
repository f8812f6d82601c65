#pragma once

namespace qv {

class QtShell;

// Keyboard comforts of the main window, beside the specified behaviour: Ctrl+O Open, Ctrl+S
// save of the binarisation, Ctrl+R Reload and Ctrl+Q Exit (shown beside the menu items, the
// captions unchanged); F10 opens the menu bar of every window, the arrow keys go on from
// there.
void InstallWindowKeys(QtShell& shell);

}  // namespace qv
