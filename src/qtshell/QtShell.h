#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Form.h"

namespace qv {

class FormWindow;

// The real windows of a window set: one FormWindow per form. Every event a widget receives
// goes through Dispatch (a new value or text set on a model) or Fire (a click, an Enter, a
// scroll bar thumb's press and release, fired by name through the form's routing table), each
// of which then brings the widgets up to date with what the handlers changed.
class QtShell {
public:
    explicit QtShell(const std::vector<vcl::TForm*>& forms);
    ~QtShell();
    QtShell(const QtShell&) = delete;
    QtShell& operator=(const QtShell&) = delete;

    FormWindow* Window(const vcl::TForm& form) const;
    FormWindow* Window(const std::string& formName) const;
    vcl::TForm* FormNamed(const std::string& name) const;
    std::vector<FormWindow*> Windows() const;

    // Runs fn (errors go to the application's default handler), then syncs every window.
    void Dispatch(const std::function<void()>& fn);
    // Fires target's event through the form's routing table; syncs only when it is routed.
    bool Fire(vcl::TForm& form, const std::string& target, vcl::TEventKind kind, vcl::TEventArgs& args);
    // Repaints, resizes, shows and hides what changed in the models since the last sync.
    void SyncAll();
    // Runs after every sync (the status line and the menu items' enabled state follow it).
    void SetAfterSync(std::function<void()> fn) { afterSync_ = std::move(fn); }

private:
    std::vector<std::unique_ptr<FormWindow>> windows_;
    std::function<void()> afterSync_;
};

}  // namespace qv
