#include "Form.h"

#include "Application.h"
#include "WindowSystem.h"

namespace vcl {

TForm::TForm(std::string name, std::string caption, int left, int top, int width, int height)
    : Caption(std::move(caption)), Left(left), Top(top), Width(width), Height(height), name_(std::move(name)) {}

void TForm::Show() { Ws().ShowForm(*this); }

void TForm::Close() {
    if (Application().MainForm == this) {
        Application().Terminate();
        return;
    }
    Ws().HideForm(*this);
}

TControl* TForm::FindControl(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

namespace {
TMenuItem* FindIn(TMenuItem* item, const std::string& name) {
    if (!item) return nullptr;
    if (item->Name == name) return item;
    for (auto& child : item->Items)
        if (TMenuItem* found = FindIn(child.get(), name)) return found;
    return nullptr;
}
}  // namespace

TMenuItem* TForm::FindMenuItem(const std::string& name) const { return FindIn(menu_.get(), name); }

void TForm::On(const std::string& target, TEventKind kind, TEventHandler handler) {
    routes_[{target, kind}] = std::move(handler);
}

bool TForm::Handles(const std::string& target, TEventKind kind) const { return routes_.count({target, kind}) > 0; }

bool TForm::Fire(const std::string& target, TEventKind kind, TEventArgs& args) {
    auto it = routes_.find({target, kind});
    if (it == routes_.end()) return false;
    // Copy: a handler may re-route events of its own form while it runs.
    TEventHandler handler = it->second;
    Application().Run([&] { handler(args); });
    return true;
}

}  // namespace vcl
