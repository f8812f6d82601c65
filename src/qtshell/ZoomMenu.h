#pragma once
#include <QObject>

#include "Zoom.h"

class QAction;
class QActionGroup;

namespace qv {

class QtShell;

// The zoom items of the main window's View menu: 100%, 150%, 200% and 300% scale the main
// window and the composition window (the part galleries keep their size). The choice is kept
// in the settings and applied again at the next start.
class ZoomMenu : public QObject {
    Q_OBJECT
public:
    explicit ZoomMenu(QtShell& shell);

    void SetZoom(Zoom zoom);
    Zoom Current() const { return zoom_; }
    QAction* Action(int percent) const;

    static constexpr const char* kSettingKey = "view/zoom";

private:
    QtShell& shell_;
    QActionGroup* group_ = nullptr;
    Zoom zoom_;
};

}  // namespace qv
