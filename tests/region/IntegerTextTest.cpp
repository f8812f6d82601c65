// The seed boxes' text-to-integer conversion.
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "region/IntegerText.h"

TEST(StrToInt, AcceptsSignedDecimalWithin32Bits) {
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit a
    // 32-bit int.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"0", 0},       {"37", 37},   {"-5", -5},   {"+12", 12},  {"007", 7},
        {"2147483647", 2147483647},   {"-2147483648", -2147483647 - 1}, {"-0", 0},
    };
    for (auto [text, value] : cases) EXPECT_EQ(qv::StrToInt(text), value) << text;
}

TEST(StrToInt, RefusesEverythingElseWithThePlatformMessage) {
    // 2147483648 and -2147483649 lie one past either end of the range; the twenty nines overflow
    // 64 bits too. The last text holds full-width digits, not ASCII ones.
    const char* cases[] = {"Edit6", "GOGO", "", "-", "+", " 12", "12 ", "1 2", "12a", "$1F", "0x1F", "1.5",
                           "2147483648", "-2147483649", "99999999999999999999", "--1", "１２"};
    for (const char* text : cases) {
        try {
            qv::StrToInt(text);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const vcl::EPlatformError& e) {
            // The text is quoted untrimmed, so " 12" keeps its blank in the message.
            EXPECT_EQ(std::string(e.what()), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}
