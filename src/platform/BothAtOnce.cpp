/*
 * Parks exceptions from either callable in locals, so the thread that captures them by reference
 * is joined before anything is rethrown.
 */
#include "BothAtOnce.h"

#include <exception>
#include <system_error>
#include <thread>

namespace vcl {

void BothAtOnce(const std::function<void()>& first, const std::function<void()>& second) {
    std::exception_ptr secondFailure;
    std::thread other;
    try {
        other = std::thread([&] {
            try {
                second();
            } catch (...) {
                secondFailure = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
    }
    std::exception_ptr firstFailure;
    try {
        first();
    } catch (...) {
        firstFailure = std::current_exception();
    }
    // Without a started thread, second runs here only if first succeeded, and its exception leaves
    // directly.
    if (other.joinable()) other.join();
    else if (!firstFailure) second();
    if (firstFailure) std::rethrow_exception(firstFailure);
    if (secondFailure) std::rethrow_exception(secondFailure);
}

}  // namespace vcl
