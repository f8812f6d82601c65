/*
 * Builds the View menu with its two language items and keeps the check mark on the language in
 * use. A click goes to Choose, which switches the language, and then to Retranslate, which also
 * sets the menu's title.
 */
#include "ViewMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "FormWindow.h"

namespace qv {

ViewMenu::ViewMenu(FormWindow& main) : QObject(&main) {
    setObjectName("ViewMenu");
    menu_ = new QMenu(&main);
    menu_->setObjectName("ViewMenu1");
    menu_->menuAction()->setObjectName("ViewMenu1");
    // Inserting needs the Edit menu's action as the place to go before; without one the menu goes
    // to the end of the bar.
    if (QAction* edit = main.MenuAction("EditMenu1")) main.menuBar()->insertMenu(edit, menu_);
    else main.menuBar()->addMenu(menu_);

    // Each language under its own name, so it can be found whichever is in use.
    languages_ = new QActionGroup(this);
    languages_->setExclusive(true);
    chinese_ = menu_->addAction(QString::fromUtf8("中文"));
    chinese_->setObjectName("ViewChinese1");
    english_ = menu_->addAction(QStringLiteral("English"));
    english_->setObjectName("ViewEnglish1");
    for (QAction* a : {chinese_, english_}) {
        a->setCheckable(true);
        languages_->addAction(a);
    }
    connect(chinese_, &QAction::triggered, this, [this] { Choose(CaptionLanguage::Chinese); });
    connect(english_, &QAction::triggered, this, [this] { Choose(CaptionLanguage::English); });
    Retranslate();
}

// Relies on the constructor giving the object this name and the window as its direct parent.
ViewMenu* ViewMenu::Of(const FormWindow& window) { return window.findChild<ViewMenu*>("ViewMenu", Qt::FindDirectChildrenOnly); }

QAction* ViewMenu::LanguageAction(CaptionLanguage language) const {
    return language == CaptionLanguage::English ? english_ : chinese_;
}

void ViewMenu::Retranslate() {
    menu_->setTitle(tr("檢視"));
    // setChecked doesn't emit triggered, so this can't start Choose again; the exclusive group
    // unchecks the other item.
    LanguageAction(CaptionLanguageInUse())->setChecked(true);
}

void ViewMenu::Choose(CaptionLanguage language) {
    // The choice is remembered only when the switch reports success, so a failed one leaves the
    // stored language as it was.
    if (UseCaptionLanguage(language)) RememberCaptionLanguage(language);
    Retranslate();  // the check mark follows the language in use, also when English failed to load
}

}  // namespace qv
