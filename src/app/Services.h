#pragma once
#include <memory>
#include <optional>
#include <string>

#include "WindowSet.h"
#include "assist/FeatureDetector.h"
#include "image/SharedState.h"
#include "platform/Paths.h"
#include "platform/WindowSystem.h"

namespace qv {

// One run's context, made by the program's start-up (the window program's and quorvale-batch's
// main, each cartoon of --cartoon) and handed down: the data root, the window system, the
// detector, the shared state and the windows. The floors above platform are handed the part
// they use (the main window and the session the shared state, the assistant the detector).
//
// What platform and image do, every floor calls, so they keep reaching a slot; while the
// context lives it fills these with its own and puts back what was there after:
//   - the data root (platform/Paths.h, DataRootInUse): every fixed path of every floor is
//     mapped through it, so the work files of a run are those of the root it was given;
//   - the window system (platform/WindowSystem.h, WindowSystemInUse): every dialog and message
//     box of every floor;
//   - the shared state's store (image/SharedState.h, StateStoreInUse): for the readers below
//     app that are given no window (the script's `print state`).
// Process-wide whatever the context, each for the reason given in the map ("Process-wide state
// and the environment"): the edit count, the file-write watchers and the event observer (the
// platform's own record of every write and event, which the session attaches itself to), the
// picture codecs and the text renderer (the toolkit's, one per process), the detector's slot
// (read once a process, before --cartoon forks), the application object and Form1 ... Form6.
class Services {
public:
    struct Parts {
        std::string dataRoot;                         // absolute; empty: the one in use
        vcl::WindowSystem* windowSystem = nullptr;    // nullptr: the one in use
        assist::FeatureDetector* detector = nullptr;  // nullptr: none
    };
    explicit Services(Parts parts);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The root the run's work files and galleries are under.
    std::string DataRoot() const;
    vcl::WindowSystem& Ws() const { return vcl::Ws(); }
    assist::FeatureDetector* Detector() const { return parts_.detector; }
    StateStore& State() { return *state_; }

    // The windows, built as start-up builds them (StartUp) on this context's shared state;
    // closed again by CloseWindows or with the context.
    WindowSet& OpenWindows(const std::string& executablePath);
    WindowSet* Windows() const { return windows_.get(); }
    void CloseWindows() { windows_.reset(); }

private:
    Parts parts_;
    std::unique_ptr<StateStore> state_ = std::make_unique<StateStore>();  // zero, as at start-up
    std::optional<vcl::DataRootInUse> root_;
    std::optional<vcl::WindowSystemInUse> ws_;
    StateStoreInUse store_;
    std::unique_ptr<WindowSet> windows_;  // goes first: it works on all of the above
};

}  // namespace qv
