#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

// The answers of the next file dialogs (open or save), given before the dialogs open: a
// script's `answer` lines, a photo named on the command line, dropped or chosen from the recent
// list, the framed crop the assistant opens. A dialog takes the first waiting answer (nothing:
// cancelled); with none waiting, a person is asked. Every window system answers its dialogs here.
class DialogAnswers {
public:
    using Ask = std::function<std::optional<std::string>()>;
    using Seen = std::function<void(const std::optional<std::string>& answer)>;

    // After the answers already waiting.
    void Queue(std::optional<std::string> path);

    // The next waiting answer, else what ask gives. Whatever answers the dialog goes to the
    // watcher and to seen, unless it was the program's own (see Next).
    std::optional<std::string> Answer(const Ask& ask, const Seen& seen = {});

    // Told of each dialog's answer (the session notes and records them); returns the one it replaces.
    Seen Watch(Seen watcher);

    // While it lives, the next dialog is answered with path, ahead of every waiting answer; an
    // answer left unused is taken back, so it cannot answer a later dialog.
    class Next {
    public:
        // own: the program's own step inside a command (the assistant opening its framed crop),
        // not a person's choice; it is not told to the watcher, since replaying the command takes
        // the step again.
        Next(DialogAnswers& answers, std::string path, bool own = false);
        ~Next();
        Next(const Next&) = delete;
        Next& operator=(const Next&) = delete;

    private:
        DialogAnswers& answers_;
        std::uint64_t id_;
    };

    // While it lives, answers queued go ahead of those waiting before it began (a script run
    // inside another's event), and those left unused are dropped at its end.
    class Round {
    public:
        explicit Round(DialogAnswers& answers);
        ~Round();
        Round(const Round&) = delete;
        Round& operator=(const Round&) = delete;

    private:
        DialogAnswers& answers_;
    };

private:
    struct Entry {
        std::optional<std::string> path;
        bool own = false;
        std::uint64_t id = 0;
    };
    using Layer = std::deque<Entry>;
    std::vector<Layer> layers_{1};  // the innermost round last; its answers go first
    std::uint64_t nextId_ = 1;
    Seen watcher_;
};

}  // namespace vcl
