#pragma once
#include <stdexcept>
#include <string>

namespace vcl {

// An error raised by a platform operation; the message is what the user sees.
class EPlatformError : public std::runtime_error {
public:
    explicit EPlatformError(const std::string& message) : std::runtime_error(message) {}
};

// Silent abort: ends the command, shows nothing.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return ""; }
};

namespace msg {
inline std::string UnknownExtension(const std::string& extWithoutDot) {
    return "Unknown picture file extension (." + extWithoutDot + ")";
}
inline std::string CannotOpen(const std::string& path) { return "Cannot open file " + path; }
inline std::string CannotCreate(const std::string& path) { return "Cannot create file " + path; }
inline std::string CannotDelete(const std::string& path) { return "Cannot delete file " + path; }
inline constexpr const char* kInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* kTooLarge = "The picture is too large to open";
inline constexpr const char* kNotABitmap = "Can only modify an image if it contains a bitmap";
inline std::string NotAnInteger(const std::string& text) { return "'" + text + "' is not a valid integer value"; }
}  // namespace msg

[[noreturn]] inline void RaiseInvalidBitmap() { throw EPlatformError(msg::kInvalidBitmap); }

}  // namespace vcl
