#pragma once

namespace qv {

class QtShell;

// The companion windows stay in front of the main window (transient for it), so a click on a
// maximised main window never buries the cartoon being made. A part gallery that opens over the
// composition window is moved beside it (right, left, below or above, the first that fits on the
// screen without covering it), so the cartoon stays in view.
void KeepCompanionsInFront(QtShell& shell);

}  // namespace qv
