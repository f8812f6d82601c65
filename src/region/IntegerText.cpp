/*
 * Parses the digits as a 64-bit magnitude and applies the sign last, so both ends of the 32-bit
 * range go through one path.
 */
#include "IntegerText.h"

#include <cstdint>

#include "platform/Errors.h"

namespace qv {

std::int32_t StrToInt(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) throw vcl::EPlatformError(vcl::msg::NotAnInteger(text));
    // Magnitude up to 2^31 (the size of INT32_MIN); one past that is already too many.
    constexpr std::int64_t kLimit = std::int64_t(1) << 31;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') throw vcl::EPlatformError(vcl::msg::NotAnInteger(text));
        value = value * 10 + (c - '0');
        // Checked after each digit, so value never grows far enough to overflow 64 bits.
        if (value > kLimit) throw vcl::EPlatformError(vcl::msg::NotAnInteger(text));
    }
    if (negative) value = -value;
    // 2147483648 passes the loop but is valid only with a minus sign.
    if (value > INT32_MAX) throw vcl::EPlatformError(vcl::msg::NotAnInteger(text));
    return std::int32_t(value);
}

}  // namespace qv
