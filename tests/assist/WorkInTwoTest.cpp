// The assistant's two parts at once: in order on the caller's thread when turned off, and never
// split again inside a part.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "assist/WorkInTwo.h"

namespace qv::test {
namespace {

TEST(WorkInTwo, TurnedOffBothPartsRunInOrderOnTheCallersThread) {
    assist::SetWorkInTwo(false);
    std::string order;
    std::thread::id second;
    assist::InTwo([&] { order += "first "; }, [&] { order += "second", second = std::this_thread::get_id(); });
    assist::SetWorkInTwo(true);
    EXPECT_EQ(order, "first second");
    EXPECT_EQ(second, std::this_thread::get_id());
}

TEST(WorkInTwo, APartDoesItsOwnPartsOneAfterTheOther) {
    if (std::thread::hardware_concurrency() == 1) GTEST_SKIP() << "one core: nothing runs at once";
    ASSERT_TRUE(assist::WorkInTwo());
    bool inFirst = true, inSecond = true;
    assist::InTwo([&] { inFirst = assist::WorkInTwo(); }, [&] { inSecond = assist::WorkInTwo(); });
    EXPECT_FALSE(inFirst);
    EXPECT_FALSE(inSecond);
    // And the caller may split again afterwards.
    EXPECT_TRUE(assist::WorkInTwo());
}

}  // namespace
}  // namespace qv::test
