/*
 * Holds the current window system and the version that works without a screen. Ws gives the
 * installed system, or a shared headless one when none is installed. The headless methods answer
 * dialogs from a queue and record what they are told.
 */
#include "HeadlessWindowSystem.h"

#include "Form.h"

namespace vcl {

namespace {
HeadlessWindowSystem& DefaultWs() {
    static HeadlessWindowSystem ws;
    return ws;
}
WindowSystem* g_ws = nullptr;
}  // namespace

WindowSystem& Ws() { return g_ws ? *g_ws : DefaultWs(); }
void SetWindowSystem(WindowSystem* ws) { g_ws = ws; }

// Puts back whatever was installed before, so nested uses must end innermost first. The given
// system must outlive this object.
WindowSystemInUse::WindowSystemInUse(WindowSystem& ws) : before_(g_ws) { g_ws = &ws; }
WindowSystemInUse::~WindowSystemInUse() { g_ws = before_; }

// No one to ask: a dialog nothing answers is cancelled.
std::optional<std::string> HeadlessWindowSystem::OpenPictureDialog(const std::string&, const std::string&) {
    return answers_.Answer({});
}

std::optional<std::string> HeadlessWindowSystem::SavePictureDialog(const std::string&) { return answers_.Answer({}); }

void HeadlessWindowSystem::ShowError(const std::string& title, const std::string& text) {
    messages.push_back({true, title, text});
    // The sink gets a reference into messages, valid only until the vector next grows.
    if (sink) sink(messages.back());
}

void HeadlessWindowSystem::ShowMessage(const std::string& title, const std::string& text) {
    messages.push_back({false, title, text});
    if (sink) sink(messages.back());
}

void HeadlessWindowSystem::SetCursor(int c) {
    cursor = c;
    cursorHistory.push_back(c);
}

void HeadlessWindowSystem::ShowForm(TForm& form) { form.SetVisibleFlag(true); }
void HeadlessWindowSystem::HideForm(TForm& form) { form.SetVisibleFlag(false); }

}  // namespace vcl
