/*
 * Owns one window for each non-null form, finds windows by form or by name, and passes events to
 * the models. Dispatch syncs after running its function, Fire only after a routed event; both go
 * through SyncAll, which calls the after-sync callback once the windows are done.
 */
#include "QtShell.h"

#include "CompanionWindows.h"
#include "EditKeys.h"
#include "FormWindow.h"
#include "WindowKeys.h"
#include "platform/Application.h"

namespace qv {

QtShell::QtShell(const std::vector<vcl::TForm*>& forms) {
    for (vcl::TForm* form : forms)
        if (form) windows_.push_back(std::make_unique<FormWindow>(*form, *this));
    // These come last because they are handed the shell itself: from here on its lookups already
    // answer for every form.
    InstallWindowKeys(*this);
    InstallEditKeys(*this);
    KeepCompanionsInFront(*this);
}

std::vector<FormWindow*> QtShell::Windows() const {
    std::vector<FormWindow*> all;
    for (const auto& w : windows_) all.push_back(w.get());
    return all;
}

// Destroys from last to first, so the main form has to come first in the list given to the
// constructor.
QtShell::~QtShell() {
    // The main window owns the others as its tool windows: they go first.
    while (!windows_.empty()) windows_.pop_back();
}

FormWindow* QtShell::Window(const vcl::TForm& form) const {
    for (const auto& w : windows_)
        if (&w->Form() == &form) return w.get();
    return nullptr;
}

FormWindow* QtShell::Window(const std::string& formName) const {
    for (const auto& w : windows_)
        if (w->Form().Name() == formName) return w.get();
    return nullptr;
}

vcl::TForm* QtShell::FormNamed(const std::string& name) const {
    FormWindow* w = Window(name);
    return w ? &w->Form() : nullptr;
}

void QtShell::Dispatch(const std::function<void()>& fn) {
    vcl::Application().Run(fn);
    SyncAll();
}

bool QtShell::Fire(vcl::TForm& form, const std::string& target, vcl::TEventKind kind, vcl::TEventArgs& args) {
    const bool routed = form.Fire(target, kind, args);
    if (routed) SyncAll();
    return routed;
}

void QtShell::SyncAll() {
    for (const auto& w : windows_) w->Sync();
    if (afterSync_) afterSync_();
}

}  // namespace qv
