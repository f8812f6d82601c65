#pragma once
#include <cstdint>

#include "platform/Controls.h"

namespace qv {

// Hue (radians), saturation and value of a colour as the HSV skin rule stores them (single
// precision).
struct HsvValues {
    float H;
    float S;
    float V;
};
HsvValues SkinHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Cr and Cb as the YCbCr skin rule stores them (single precision).
struct CrCbValues {
    float Cr;
    float Cb;
};
CrCbValues SkinCrCb(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// 0 <= H <= 1.388, 0.23 <= S <= 0.63, 0.35 <= V <= 1.
bool IsSkinHsv(std::uint8_t r, std::uint8_t g, std::uint8_t b);
// 133 <= Cr <= 173, 77 <= Cb <= 127.
bool IsSkinYCbCr(std::uint8_t r, std::uint8_t g, std::uint8_t b);

using SkinRule = bool (*)(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Classifies the colours the work image holds on entry, clears the work image to white through
// its canvas, and paints each skin position of the feature pane with the colour the work image
// then holds there (white). Other pixels of the feature pane keep their colour.
void SkinSegmentation(vcl::TImage& work, vcl::TImage& feature, SkinRule isSkin);

}  // namespace qv
