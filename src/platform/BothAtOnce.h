#pragma once
#include <functional>

namespace vcl {

// Runs both: the second on a thread of its own while the calling thread runs the first, or
// after the first when no thread can be started. Returns once both have ended; an exception
// of either is then thrown again (the first's when both throw).
void BothAtOnce(const std::function<void()>& first, const std::function<void()>& second);

}  // namespace vcl
