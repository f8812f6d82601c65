#pragma once
#include <cstdint>
#include <string>

namespace qv {

// Text-to-integer conversion of the seed boxes: an optional sign and decimal digits, nothing
// else (no blanks, no hexadecimal), within the signed 32-bit range. Anything else fails with
// "'%s' is not a valid integer value", the text in place of %s.
std::int32_t StrToInt(const std::string& text);

}  // namespace qv
