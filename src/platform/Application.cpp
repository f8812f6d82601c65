/*
 * Derives the program's title, runs commands under a catch-all and passes message boxes, the
 * cursor and message pumping on to the window system. An error thrown inside Run reaches
 * HandleException, which picks the box text by exception type. Errors and plain messages raise the
 * same counter before their box opens; a silent abort leaves it alone.
 */
#include "Application.h"

#include <cctype>

#include "Errors.h"
#include "WindowSystem.h"

namespace vcl {

TApplication& Application() {
    static TApplication app;
    return app;
}

// The folder goes first, so a period in a folder name cannot cut the title:
// C:\my.apps\MyTool.v2.exe gives Mytool.
std::string TApplication::TitleFromExecutable(const std::string& path) {
    std::string name = path;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
    for (std::size_t i = 1; i < name.size(); ++i) name[i] = char(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

// Letters, digits and a question mark sort after the period and gain one; text ending in "!" or
// ")" stays as it is. The unsigned casts make bytes above 127 count as later too.
std::string TApplication::WithPeriod(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}

namespace {

std::string TextOf(const std::exception& e) {
    const std::string text = e.what();
    return text.empty() ? "The command ended with an error it could not name." : TApplication::WithPeriod(text);
}

}  // namespace

// error must not be null, as rethrowing needs an exception. Clauses are tried in order, so
// bad_alloc has to stand before its base std::exception.
void TApplication::HandleException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        // a silent abort shows nothing
    } catch (const EPlatformError& e) {
        ++messagesShown_;
        Ws().ShowError(Title, TextOf(e));
    } catch (const std::bad_alloc&) {
        ++messagesShown_;
        Ws().ShowError(Title, "Out of memory.");
    } catch (const std::exception& e) {
        // Not the platform's (a library's, a thread that could not start under a memory limit):
        // its own words rather than an empty box.
        ++messagesShown_;
        Ws().ShowError(Title, TextOf(e));
    } catch (...) {
        ++messagesShown_;
        Ws().ShowError(Title, "");
    }
}

void TApplication::Run(const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TApplication::ShowMessage(const std::string& text) {
    ++messagesShown_;
    Ws().ShowMessage(Title, text);
}

void TApplication::SetCursor(int cursor) {
    cursor_ = cursor;
    Ws().SetCursor(cursor);
}

void TApplication::ProcessMessages() { Ws().ProcessMessages(); }

void TApplication::Terminate() {
    terminated_ = true;
    Ws().Terminate();
}

}  // namespace vcl
