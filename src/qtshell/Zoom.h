#pragma once
#include <array>

namespace qv {

// A window's zoom in percent. Screen and picture pixels map so that screen pixel s shows picture
// pixel ToPicture(s) and picture pixel p covers the screen pixels [ToScreen(p), ToScreen(p + 1)):
// at 150% the pixels alternate between one and two screen pixels wide, the same way everywhere.
struct Zoom {
    static constexpr int kNone = 100;
    static constexpr std::array<int, 4> kLevels = {100, 150, 200, 300};

    int percent = kNone;

    bool IsNone() const { return percent == kNone; }
    // Rounds up, so a picture of w pixels fills exactly ToScreen(w) screen pixels.
    int ToScreen(int v) const { return CeilDiv(static_cast<long long>(v) * percent, kNone); }
    // Rounds down (towards minus infinity: a drag left of a pane stays left of it).
    int ToPicture(int v) const { return FloorDiv(static_cast<long long>(v) * kNone, percent); }

    static bool IsLevel(int percent) {
        for (int level : kLevels)
            if (level == percent) return true;
        return false;
    }

private:
    static int FloorDiv(long long a, long long b) { return static_cast<int>(a / b - ((a % b != 0) && ((a < 0) != (b < 0)))); }
    static int CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }
};

}  // namespace qv
