#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"

namespace vcl {

// Text, Show and Close are what a person does to an edit box or a window without a handler of
// the system's own: they reach the event observer through Perform, never a routing table.
// Enter: the Enter key pressed in an edit box.
enum class TEventKind { Click, Change, MouseDown, MouseMove, MouseUp, DragOver, DragDrop, Text, Show, Close, Enter };

struct TEventArgs {
    TMouseButton Button = TMouseButton::Left;
    TShiftState Shift = 0;
    int X = 0;
    int Y = 0;
    TControl* Source = nullptr;  // drag source
    bool Accept = false;         // set by a drag-over handler
    std::string Text;            // the new text of an edit box (Text events)
};

class TForm;

// Sees every event that comes from outside the system (a person, a test, a script) before and
// after it runs; events fired by handlers while one runs are part of it and are not reported.
class EventObserver {
public:
    virtual ~EventObserver() = default;
    virtual void BeforeEvent(TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) = 0;
    virtual void AfterEvent(TForm& form, const std::string& target, TEventKind kind, const TEventArgs& args) = 0;
};

// One observer at a time; nullptr removes it.
void SetEventObserver(EventObserver* observer);
EventObserver* CurrentEventObserver();

// While one lives, events count as outermost again: a script started by a command fires its
// events one by one, as a person would.
class OutermostEvents {
public:
    OutermostEvents();
    ~OutermostEvents();
    OutermostEvents(const OutermostEvents&) = delete;
    OutermostEvents& operator=(const OutermostEvents&) = delete;

private:
    int saved_;
};

using TEventHandler = std::function<void(TEventArgs&)>;

// Model of a window: its controls by name, its menu, and the table that routes each event of
// a control or menu item to its handler. The GUI shell, tests and scripts all dispatch through
// Fire, which hands errors to the application's default handler.
class TForm {
public:
    TForm(std::string name, std::string caption, int left, int top, int width, int height);
    virtual ~TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const std::string& Name() const { return name_; }
    std::string Caption;
    int Left, Top, Width, Height;
    TFont Font;
    TColor Color = clBtnFace;
    bool DoubleBuffered = false;

    bool Visible() const { return visible_; }
    void SetVisibleFlag(bool visible) {
        visible_ = visible;
        ++revision_;
    }
    void Show();   // visible, brought to the front
    void Close();  // the main window ends the run; any other window hides

    // Controls in creation order (parents before children).
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
    TControl* FindControl(const std::string& name) const;
    template <class T>
    T& Add(const std::string& name, TControl* parent, int left, int top, int width, int height) {
        auto control = std::make_unique<T>(*this, name, parent, left, top, width, height);
        T& ref = *control;
        byName_[name] = control.get();
        controls_.push_back(std::move(control));
        return ref;
    }

    TMenuItem* Menu() const { return menu_.get(); }
    TMenuItem& CreateMenu(const std::string& name) {
        menu_ = std::make_unique<TMenuItem>(name, "");
        return *menu_;
    }
    TMenuItem* FindMenuItem(const std::string& name) const;

    // Routing table.
    void On(const std::string& target, TEventKind kind, TEventHandler handler);
    bool Handles(const std::string& target, TEventKind kind) const;
    // Runs the handler of target's event (if any) under the default error handler.
    // Returns false when no handler is routed.
    bool Fire(const std::string& target, TEventKind kind, TEventArgs& args);
    bool Fire(const std::string& target, TEventKind kind) {
        TEventArgs args;
        return Fire(target, kind, args);
    }
    // Runs action as the event (target, kind) under the default error handler, reported to the
    // event observer when it is outermost. Fire runs routed handlers through it; shells and
    // scripts use it for what has no handler (typing into an edit box, closing a window).
    void Perform(const std::string& target, TEventKind kind, TEventArgs& args, const std::function<void()>& action);

    std::uint64_t Revision() const { return revision_; }

private:
    std::string name_;
    bool visible_ = false;
    std::vector<std::unique_ptr<TControl>> controls_;
    std::map<std::string, TControl*> byName_;
    std::unique_ptr<TMenuItem> menu_;
    // Looked up on every event by the name as given, without copying it into a key.
    struct RouteOrder {
        using is_transparent = void;
        using View = std::pair<std::string_view, TEventKind>;
        static View Of(const std::pair<std::string, TEventKind>& key) { return {key.first, key.second}; }
        static View Of(const View& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return Of(a) < Of(b);
        }
    };
    std::map<std::pair<std::string, TEventKind>, TEventHandler, RouteOrder> routes_;
    std::uint64_t revision_ = 0;
};

}  // namespace vcl
