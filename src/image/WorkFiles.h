#pragma once

namespace qv {

inline constexpr int kWorkWidth = 212;
inline constexpr int kWorkHeight = 160;

// Fixed paths of the work folder, spelled as the commands use them (see vcl::HostPath).
inline constexpr const char* kWorkFolder = "D:\\RG\\";
inline constexpr const char* kResampledFile = "D:\\RG\\1.bmp";
inline constexpr const char* kRegionFile = "D:\\RG\\2.bmp";
inline constexpr const char* kBinarisationFile = "d:\\RG\\3.bmp";
inline constexpr const char* kBinarisationFileUpper = "D:\\RG\\3.bmp";
// The assistant's crop round a face, opened as a photo; Reload reads it back from here.
inline constexpr const char* kFrameFile = "D:\\RG\\frame.bmp";

}  // namespace qv
