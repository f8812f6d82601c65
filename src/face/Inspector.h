#pragma once
#include <cstdint>
#include <string>

#include "platform/Controls.h"

namespace qv::face {

// Y, Cb and Cr of an 8-bit colour (BT.601), each summed left to right in extended precision
// and stored as a double.
struct YCbCr {
    double Y;
    double Cb;
    double Cr;
};
YCbCr ToYCbCr(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The decimal separator of the current C locale ("." under the "C" locale).
std::string LocaleDecimalSeparator();

// General format: at most 15 significant digits, no trailing zeros or separator, with the
// given decimal separator.
std::string FormatGeneral(double value, const std::string& separator);

// The labels the inspector writes.
struct InspectorLabels {
    vcl::TLabel& Red;
    vcl::TLabel& Green;
    vcl::TLabel& Blue;
    vcl::TLabel& Y;
    vcl::TLabel& Cb;
    vcl::TLabel& Cr;
    vcl::TLabel& PosX;
    vcl::TLabel& PosY;
};

// Shows the colour under (X, Y) of the source pane and the position as received. Outside the
// picture every channel reads 255; an empty pane first gets a white picture of its own size.
void ShowPixel(vcl::TImage& source, const InspectorLabels& labels, int X, int Y);

}  // namespace qv::face
