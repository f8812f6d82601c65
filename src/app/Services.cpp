/*
 * Lends the lower floors this run's data root, window system and state store, and owns the windows
 * built on them.
 */
#include "Services.h"

#include <utility>

namespace qv {

Services::Services(Parts parts) : parts_(std::move(parts)), store_(*state_) {
    if (!parts_.dataRoot.empty()) root_.emplace(parts_.dataRoot);
    if (parts_.windowSystem) ws_.emplace(*parts_.windowSystem);
}

Services::~Services() { windows_.reset(); }

std::string Services::DataRoot() const { return vcl::DataRoot(); }

WindowSet& Services::OpenWindows(const std::string& executablePath) {
    // Closes the old set before StartUp runs; the assignment alone would keep both alive
    // meanwhile.
    windows_.reset();
    windows_ = StartUp(executablePath, {state_.get(), parts_.detector});
    return *windows_;
}

}  // namespace qv
