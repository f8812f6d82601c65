// Two parts run at once: both always end before the call returns, whichever of them fails.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/BothAtOnce.h"

namespace {

using namespace std::chrono_literals;

TEST(BothAtOnce, BothPartsRunAndAFailureComesBackAfterBothEnded) {
    struct Case {
        const char* name;
        bool firstThrows, secondThrows;
        const char* expected;  // the message thrown again, or nothing
    };
    const Case cases[] = {
        {"neither fails", false, false, nullptr},
        {"the first fails", true, false, "first"},
        {"the second fails", false, true, "second"},
        {"both fail: the first's", true, true, "first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Atomic because the two parts set them from different threads. They are fresh for each
        // case, so an earlier case can't satisfy a later one.
        std::atomic<bool> firstEnded{false}, secondEnded{false};
        std::string caught;
        try {
            vcl::BothAtOnce(
                [&] {
                    // Set before the throw, so a part that fails still records that it ran.
                    firstEnded = true;
                    if (c.firstThrows) throw std::runtime_error("first");
                },
                [&] {
                    // Slower than the first: the call must still wait for it.
                    std::this_thread::sleep_for(20ms);
                    secondEnded = true;
                    if (c.secondThrows) throw std::runtime_error("second");
                });
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
        EXPECT_TRUE(firstEnded);
        EXPECT_TRUE(secondEnded);
        // An empty string means that nothing was thrown. When both parts fail, only the first's
        // message may come back; the second's is dropped.
        EXPECT_EQ(caught, c.expected ? c.expected : "");
    }
}

TEST(BothAtOnce, TheSecondRunsOnAnotherThread) {
    std::thread::id first, second;
    // The ids are plain variables, one of them written on another thread. Reading them below
    // relies on the call having waited for both parts. The first part must stay on the caller's
    // thread.
    vcl::BothAtOnce([&] { first = std::this_thread::get_id(); }, [&] { second = std::this_thread::get_id(); });
    EXPECT_EQ(first, std::this_thread::get_id());
    EXPECT_NE(second, std::this_thread::get_id());
}

}  // namespace
