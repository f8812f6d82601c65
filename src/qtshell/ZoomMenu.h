#pragma once
#include <QObject>

#include "Zoom.h"

class QAction;
class QActionGroup;

namespace qv {

class QtShell;

// The zoom items of the main window's View menu: 100%, 150%, 200% and 300% scale the main
// window and the composition window (the part galleries keep their size). The choice is kept
// in the settings and applied again at the next start, as is the main window's maximised state.
class ZoomMenu : public QObject {
    Q_OBJECT
public:
    explicit ZoomMenu(QtShell& shell);
    ~ZoomMenu() override;

    void SetZoom(Zoom zoom);
    Zoom Current() const { return zoom_; }
    QAction* Action(int percent) const;

    static constexpr const char* kSettingKey = "view/zoom";
    // Whether the main window was left maximised, restored with the zoom at the next start.
    static constexpr const char* kMaximisedKey = "view/maximised";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QtShell& shell_;
    QActionGroup* group_ = nullptr;
    Zoom zoom_;
};

}  // namespace qv
