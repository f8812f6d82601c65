/*
 * Implements the window model: lookups by name, showing and closing, and the routing of events to
 * handlers. Fire finds a handler and passes it to Perform, which runs it under the application's
 * error handling and reports it to the observer. A depth counter shared by all forms decides which
 * events count as outermost.
 */
#include "Form.h"

#include "Application.h"
#include "WindowSystem.h"

namespace vcl {

namespace {
EventObserver* g_observer = nullptr;
int g_eventDepth = 0;  // events running now, outermost first
}  // namespace

void SetEventObserver(EventObserver* observer) { g_observer = observer; }
EventObserver* CurrentEventObserver() { return g_observer; }

// The saved depth comes back on destruction, so these objects must end in the reverse order of
// their creation.
OutermostEvents::OutermostEvents() : saved_(g_eventDepth) { g_eventDepth = 0; }
OutermostEvents::~OutermostEvents() { g_eventDepth = saved_; }

TForm::TForm(std::string name, std::string caption, int left, int top, int width, int height)
    : Caption(std::move(caption)), Left(left), Top(top), Width(width), Height(height), name_(std::move(name)) {}

void TForm::Show() { Ws().ShowForm(*this); }

void TForm::Close() {
    if (Application().MainForm == this) {
        // A refusal here leaves the main window open and the run going.
        if (!Ws().MayEnd()) return;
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

bool TForm::Handles(const std::string& target, TEventKind kind) const {
    // The view borrows target's characters, so the lookup makes no string copy.
    return routes_.find(RouteOrder::View{target, kind}) != routes_.end();
}

bool TForm::Fire(const std::string& target, TEventKind kind, TEventArgs& args) {
    auto it = routes_.find(RouteOrder::View{target, kind});
    if (it == routes_.end()) return false;
    // Copy: a handler may re-route events of its own form while it runs.
    TEventHandler handler = it->second;
    Perform(target, kind, args, [&] { handler(args); });
    return true;
}

void TForm::Perform(const std::string& target, TEventKind kind, TEventArgs& args, const std::function<void()>& action) {
    // Chosen before the depth rises, and kept: the same observer gets both calls even if the
    // action installs another one. An event fired from a handler sees depth 1 or more and goes
    // unreported.
    EventObserver* observer = g_eventDepth == 0 ? g_observer : nullptr;
    // A guard object, so the depth falls again even when an exception leaves Perform.
    struct Depth {
        Depth() { ++g_eventDepth; }
        ~Depth() { --g_eventDepth; }
    } depth;
    if (observer) observer->BeforeEvent(*this, target, kind, args);
    Application().Run(action);
    if (observer) observer->AfterEvent(*this, target, kind, args);
}

}  // namespace vcl
