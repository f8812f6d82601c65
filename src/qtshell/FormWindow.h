#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QMainWindow>

#include "Zoom.h"
#include "platform/Form.h"

class QAction;
class QScrollArea;

namespace qv {

class QtShell;

// The real window of one form: its menu bar from the menu tree and every control as a widget
// at its layout position on a fixed-size canvas inside a scroll area, so controls beyond the
// window's size are reached by scrolling.
class FormWindow : public QMainWindow {
    Q_OBJECT
public:
    FormWindow(vcl::TForm& form, QtShell& shell);

    vcl::TForm& Form() const { return form_; }
    QWidget* ControlWidget(const std::string& name) const;
    QAction* MenuAction(const std::string& itemName) const;
    QWidget* Canvas() const { return canvas_; }
    QScrollArea* ScrollArea() const { return scroll_; }

    // Repaints and moves only the controls whose model changed; shows or hides the window when
    // the form's visibility changed.
    void Sync();
    // Shows every caption again in the language in use (the toolkit's language change does it too).
    void Retranslate();

    // Scales positions, sizes, the font and the pictures of every control; the window grows or
    // shrinks with them (within the screen). The models never see zoomed numbers.
    void SetZoom(Zoom zoom);
    Zoom CurrentZoom() const { return zoom_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The main window takes a photo file dropped from the file manager and opens it as Open would.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct View {
        vcl::TControl* model = nullptr;
        QWidget* widget = nullptr;
        QWidget* childHost = nullptr;  // where children of a container go
        std::function<void()> refresh;  // model -> widget content
        std::uint64_t revision = ~std::uint64_t(0);
        std::uint64_t generation = 0;  // an image pane's picture last shown
        int left = 0, top = 0, width = -1, height = -1;
    };

    void BuildMenu();
    void BuildControls();
    void BuildTabOrder();
    View MakeView(vcl::TControl& control, QWidget* host);
    void MakeWidget(vcl::TControl& control, QWidget* host, View& v);
    void MakeButton(vcl::TButton& button, QWidget* host, View& v);
    void MakeScrollBox(vcl::TControl& control, QWidget* host, View& v);
    void MakeEdit(vcl::TEdit& edit, QWidget* host, View& v);
    void MakeListBox(vcl::TListBox& list, QWidget* host, View& v);
    void MakeScrollBar(vcl::TScrollBar& bar, QWidget* host, View& v);
    void Place(View& view);
    void FlowLabels();
    void UpdateExtents();
    // As large as the controls need, within the screen.
    void ShowWholeCanvas();

    vcl::TForm& form_;
    QtShell& shell_;
    QScrollArea* scroll_ = nullptr;
    QWidget* canvas_ = nullptr;
    std::vector<View> views_;
    std::map<const vcl::TControl*, std::size_t> index_;
    std::map<std::string, QAction*> actions_;
    Zoom zoom_;
    QSize unzoomedClient_;  // the client area at 100% the last zoom change started from
    QSize zoomedSize_;      // the window size that change gave
};

}  // namespace qv
