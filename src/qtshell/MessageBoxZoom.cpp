/*
 * Scales a message box's font by the main window's zoom, and leaves it alone when there is no
 * shell, window or zoom.
 */
#include "MessageBoxZoom.h"

#include <QMessageBox>

#include "FormWindow.h"
#include "QtShell.h"

namespace qv {

void ZoomMessageBox(QMessageBox& box, const QtShell* shell) {
    const FormWindow* main = shell ? shell->Window("Form1") : nullptr;
    if (!main || main->CurrentZoom().IsNone()) return;
    const Zoom zoom = main->CurrentZoom();
    QFont font = box.font();
    // pixelSize() is -1 for a font set in points, which is then scaled by its point size.
    if (font.pixelSize() > 0) font.setPixelSize(zoom.ToScreen(font.pixelSize()));
    else font.setPointSizeF(font.pointSizeF() * zoom.percent / Zoom::kNone);
    box.setFont(font);
}

}  // namespace qv
