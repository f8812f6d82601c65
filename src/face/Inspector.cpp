#include "Inspector.h"

#include <charconv>
#include <clocale>
#include <system_error>
#include <utility>

namespace qv::face {

YCbCr ToYCbCr(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Coefficients are the doubles nearest the decimal values; products and sums stay in
    // long double until each result is stored.
    const long double R = r, G = g, B = b;
    const long double y = (long double)0.257 * R + (long double)0.504 * G + (long double)0.098 * B + 16;
    const long double cb = (long double)-0.148 * R - (long double)0.291 * G + (long double)0.439 * B + 128;
    const long double cr = (long double)0.439 * R - (long double)0.368 * G - (long double)0.071 * B + 128;
    return YCbCr{double(y), double(cb), double(cr)};
}

std::string LocaleDecimalSeparator() {
    const std::lconv* lc = std::localeconv();
    return (lc && lc->decimal_point && *lc->decimal_point) ? lc->decimal_point : ".";
}

std::string FormatGeneral(double value, const std::string& separator) {
    char buf[64];
    // to_chars ignores the locale, so the separator is put in afterwards.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    if (ec != std::errc()) return std::string();
    std::string text(buf, end);
    if (const auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
    return text;
}

void ShowPixel(vcl::TImage& source, const InspectorLabels& labels, int X, int Y) {
    // Read without taking the pane for writing; only an empty pane is given its blank picture
    // (or a pane that holds no bitmap refused) as drawing on it would.
    const vcl::TBitmap* shown = std::as_const(source).Picture().BitmapOrNull();
    const vcl::TColor c = shown ? shown->GetPixel(X, Y) : source.Canvas().GetPixel(X, Y);
    const std::uint8_t r = vcl::GetRValue(c), g = vcl::GetGValue(c), b = vcl::GetBValue(c);
    labels.Red.SetCaption(std::to_string(r));
    labels.Green.SetCaption(std::to_string(g));
    labels.Blue.SetCaption(std::to_string(b));
    const YCbCr v = ToYCbCr(r, g, b);
    const std::string separator = LocaleDecimalSeparator();
    labels.Y.SetCaption(FormatGeneral(v.Y, separator));
    labels.Cb.SetCaption(FormatGeneral(v.Cb, separator));
    labels.Cr.SetCaption(FormatGeneral(v.Cr, separator));
    labels.PosX.SetCaption(std::to_string(X));
    labels.PosY.SetCaption(std::to_string(Y));
}

}  // namespace qv::face
