#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/Form.h"

namespace qv {

// Writes the events a person makes as quorvale-batch lines (through the script writer), dialog answers as `answer` lines
// before the event that asked. Typing into one edit box, key after key, is one `type` line.
class SessionRecorder {
public:
    explicit SessionRecorder(std::unique_ptr<std::ostream> out);
    ~SessionRecorder();

    // The batch line of an event, or nothing for events that have none (a drag passing over).
    static std::optional<std::string> LineOf(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind,
                                             const vcl::TEventArgs& args);

    void Answer(const std::optional<std::string>& path);
    void Event(const vcl::TForm& form, const std::string& target, vcl::TEventKind kind, const vcl::TEventArgs& args);
    void Finish();  // writes what is held back and closes

private:
    void Write(const std::string& line);
    void FlushTyping();

    std::unique_ptr<std::ostream> out_;
    std::string answers_;       // answers of the event now running
    std::string typingTarget_;  // FORM.CONTROL of a held-back `type` line
    std::string typingLine_;
};

}  // namespace qv
