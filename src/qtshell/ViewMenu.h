#pragma once
#include <QObject>

#include "CaptionLanguage.h"

class QAction;
class QActionGroup;
class QMenu;

namespace qv {

class FormWindow;

// The main window's View menu "檢視", placed before the Edit menu so that one stays last. It
// starts with the caption language ("中文" / "English", exactly one checked, remembered in the
// settings); other view choices add their own items to Menu().
class ViewMenu : public QObject {
    Q_OBJECT
public:
    explicit ViewMenu(FormWindow& main);

    // The View menu of a main window, or nullptr for a window without one.
    static ViewMenu* Of(const FormWindow& window);

    QMenu* Menu() const { return menu_; }
    QAction* LanguageAction(CaptionLanguage language) const;

    // Brings the captions' language menu items in line with what is in use.
    void Retranslate();

private:
    void Choose(CaptionLanguage language);

    QMenu* menu_ = nullptr;
    QActionGroup* languages_ = nullptr;
    QAction* chinese_ = nullptr;
    QAction* english_ = nullptr;
};

}  // namespace qv
