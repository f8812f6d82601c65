#pragma once
#include <cstdint>

namespace vcl {

// 0x00BBGGRR: red in the low byte.
using TColor = std::uint32_t;

inline constexpr TColor kInvalidColor = 0xFFFFFFFFu;  // what a read outside a picture gives
inline constexpr TColor clBlack = 0x00000000u;
inline constexpr TColor clWhite = 0x00FFFFFFu;
inline constexpr TColor clRed = 0x000000FFu;
inline constexpr TColor clGreen = 0x00008000u;
inline constexpr TColor clBlue = 0x00FF0000u;
inline constexpr TColor clMaroon = 0x00000080u;
inline constexpr TColor clYellow = 0x0000FFFFu;
inline constexpr TColor clSilver = 0x00C0C0C0u;
inline constexpr TColor clBtnFace = 0xFF00000Fu;     // system colour: button face
inline constexpr TColor clHotLight = 0xFF00001Au;    // system colour: hot-light text

inline constexpr std::uint8_t GetRValue(TColor c) { return static_cast<std::uint8_t>(c & 0xFF); }
inline constexpr std::uint8_t GetGValue(TColor c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
inline constexpr std::uint8_t GetBValue(TColor c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
inline constexpr TColor RGBColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

}  // namespace vcl
