#pragma once

namespace qv {

class FormWindow;
class QtShell;

// The composition window and the part galleries are the main window's own tool windows: kept
// above it (a click on the main window or its menus never buries them) and with no taskbar
// entry of their own, as a paint program's palettes.
void KeepCompanionsInFront(QtShell& shell);

// Each time a part gallery is shown or raised while the composition window is up, it is placed
// beside that window (right, left, below or above: the first side where it covers nothing of it
// on the screen, else where it covers least), wholly on the screen, so the cartoon and the part
// buttons stay in view. Other windows are left where they are.
void PlaceBesideComposition(QtShell& shell, FormWindow& window);

}  // namespace qv
