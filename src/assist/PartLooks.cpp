#include "PartLooks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "BrowLook.h"
#include "Tuning.h"
#include "image/ColourHistogram.h"
#include "image/Luma.h"

namespace qv::assist {

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const vcl::TBitmap& b, int x, int y) {
    const std::uint8_t* p = b.ScanLine(y) + std::size_t(x) * 3;
    return {p[2], p[1], p[0]};
}

vcl::TColor ColorOf(Rgb c) { return vcl::RGBColor(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)); }

// The most common colour of the pixels, counted in bins of 16 levels a channel, as the mean
// of that bin's pixels.
struct ColourCount {
    ColourHistogram bins{16};
    void Add(Rgb c) { bins.Add(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)); }
    std::optional<vcl::TColor> Main() const { return bins.MostCommon(); }
};

// Coloured: neither near black, near white nor grey.
bool Coloured(Rgb c) {
    const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo >= 40 && Luma(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)) >= 25;
}

// Colours compared by their shares of red, green and blue, so that a dark brown iris in a
// photo is near a drawn brown one.
double HueDistance(vcl::TColor a, vcl::TColor b) {
    auto shares = [](vcl::TColor c, double s[3]) {
        const double r = vcl::GetRValue(c), g = vcl::GetGValue(c), bl = vcl::GetBValue(c), sum = r + g + bl + 1;
        s[0] = r / sum, s[1] = g / sum, s[2] = bl / sum;
    };
    double x[3], y[3];
    shares(a, x);
    shares(b, y);
    return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
}

double ColourDistance(vcl::TColor a, vcl::TColor b) {
    return std::hypot(double(vcl::GetRValue(a)) - vcl::GetRValue(b), double(vcl::GetGValue(a)) - vcl::GetGValue(b),
                      double(vcl::GetBValue(a)) - vcl::GetBValue(b));
}

// The index with the least cost among the parts with ink; the first of equals.
template <class Cost>
int Least(const std::vector<PartLook>& parts, Cost cost) {
    int best = -1;
    double bestCost = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].ink) continue;
        const double c = cost(parts[i]);
        if (c < bestCost - 1e-9) bestCost = c, best = int(i);
    }
    return best;
}

}  // namespace

PartLook LookOfPart(const vcl::TBitmap& part) {
    PartLook look;
    const int w = part.Width(), h = part.Height();
    if (w == 0 || h == 0) return look;
    const std::uint8_t* bg = part.ScanLine(h - 1);
    std::vector<double> rowSum(std::size_t(w), 0), count(std::size_t(w), 0);
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    ColourCount colours;
    long ir = 0, ig = 0, ib = 0, in = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (std::memcmp(part.ScanLine(y) + std::size_t(x) * 3, bg, 3) == 0) continue;
            const Rgb c = At(part, x, y);
            rowSum[x] += y, count[x] += 1;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            colours.Add(c);
            if (Coloured(c)) ir += c.r, ig += c.g, ib += c.b, ++in;
        }
    if (x1 < 0) return look;
    look.ink = true;
    const double width = x1 - x0 + 1;
    look.tallness = (y1 - y0 + 1) / width;
    long inked = 0;
    for (int x = x0; x <= x1; ++x) inked += long(count[x]);
    look.thickness = inked / width / width;
    look.main = *colours.Main();
    if (in * 20 >= long(width)) look.iris = ColorOf({int(ir / in), int(ig / in), int(ib / in)});
    // Mean height of the ink in each column: the middle third against the outer thirds, and a
    // straight line through all of them.
    double middle = 0, nm = 0, outer = 0, no = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
    for (int x = x0; x <= x1; ++x) {
        if (!count[x]) continue;
        const double my = rowSum[x] / count[x], t = (x - x0) / width;
        if (t >= 1.0 / 3 && t < 2.0 / 3) middle += my, ++nm;
        else outer += my, ++no;
        sx += x, sy += my, sxx += double(x) * x, sxy += x * my, ++n;
    }
    if (nm && no) look.curve = (middle / nm - outer / no) / width;
    // A lid: in the middle half of the ink's height, a row dark for most of the ink's width.
    const int inkHeight = y1 - y0 + 1;
    for (int y = y0 + inkHeight / 4; y <= y1 - inkHeight / 4 && !look.lidded; ++y) {
        int run = 0, longest = 0;
        for (int x = x0; x <= x1; ++x) {
            const Rgb c = At(part, x, y);
            const bool dark = std::memcmp(part.ScanLine(y) + std::size_t(x) * 3, bg, 3) != 0 && !Coloured(c) &&
                              Luma(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)) < 96;
            run = dark ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        look.lidded = longest >= tuning::kLidShare * width;
    }
    const double d = n * sxx - sx * sx;
    if (d > 0) look.slant = -(n * sxy - sx * sy) / d;
    return look;
}

PartBox BoxOfPart(const vcl::TBitmap& part) {
    const int w = part.Width(), h = part.Height();
    PartBox box{w, h, w, -1, h, -1};
    if (w == 0 || h == 0) return box;
    const std::uint8_t* bg = part.ScanLine(h - 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::memcmp(part.ScanLine(y) + std::size_t(x) * 3, bg, 3) != 0)
                box.inkLeft = std::min(box.inkLeft, x), box.inkRight = std::max(box.inkRight, x),
                box.inkTop = std::min(box.inkTop, y), box.inkBottom = std::max(box.inkBottom, y);
    return box.inkRight < 0 ? PartBox::Whole(w, h) : box;
}

FaceLook LookAtFace(const vcl::TBitmap& photo, const FaceGeometry& face) {
    FaceLook look;
    look.smiling = face.smiling;
    // The eye search knows open eyes only: both found, they are open. A leaning face is not
    // searched and keeps them open.
    look.eyesOpen = face.eyesFound || face.tilt != 0;
    if (const std::optional<double> c = BrowContrast(photo, face)) look.browsFaint = *c < tuning::kFaintBrows;
    // The iris: the darker half of a small square round each eye, its very darkest left out.
    std::vector<std::pair<int, Rgb>> dark;
    const int r = std::max(1, int(face.box.w * 0.05));
    for (PointD eye : {face.leftEye, face.rightEye})
        for (int y = int(eye.y) - r; y <= int(eye.y) + r; ++y)
            for (int x = int(eye.x) - r; x <= int(eye.x) + r; ++x)
                if (photo.Contains(x, y)) {
                    const Rgb c = At(photo, x, y);
                    dark.push_back({Luma(std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b)), c});
                }
    std::sort(dark.begin(), dark.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    long sr = 0, sg = 0, sb = 0, n = 0;
    for (std::size_t i = dark.size() / 10; i < dark.size() / 2; ++i) sr += dark[i].second.r, sg += dark[i].second.g, sb += dark[i].second.b, ++n;
    if (n) look.iris = ColorOf({int(sr / n), int(sg / n), int(sb / n)});
    // The clothing: from a third of the face height under the chin, as wide as the shoulders.
    const double faceHeight = face.Chin() - face.Top();
    const int cy0 = std::max(0, int(face.Chin() + faceHeight / 3)), cy1 = std::min(photo.Height(), int(face.Chin() + faceHeight));
    const int cx0 = std::max(0, int(face.centre.x - 1.2 * face.rx)), cx1 = std::min(photo.Width(), int(face.centre.x + 1.2 * face.rx));
    ColourCount clothes;
    long seen = 0;
    const int step = std::max(1, int(faceHeight / 40));
    for (int y = cy0; y < cy1; y += step)
        for (int x = cx0; x < cx1; x += step) clothes.Add(At(photo, x, y)), ++seen;
    // Too little under the chin (a photo cut there): no clothing seen.
    if (seen >= 100) look.clothing = clothes.Main();
    return look;
}

int ChooseMouth(const std::vector<PartLook>& parts, bool smiling) {
    if (smiling) return Least(parts, [](const PartLook& p) { return -p.curve + 0.2 * p.tallness; });
    return Least(parts, [](const PartLook& p) { return std::abs(p.curve) + p.tallness; });
}

int ChooseEyes(const std::vector<PartLook>& parts, std::optional<vcl::TColor> iris, bool open) {
    if (!open) return Least(parts, [](const PartLook& p) { return p.lidded ? 0.0 : !p.iris ? 1 + std::abs(p.slant) : 3.0; });
    // Hue distances are at most about 1.2: a part that is not an open eye always costs more.
    return Least(parts, [&](const PartLook& p) {
        const double shut = p.lidded || !p.iris ? 2 : 0;
        return shut + (iris && p.iris ? HueDistance(*p.iris, *iris) : 0.0);
    });
}

int ChooseBrows(const std::vector<PartLook>& parts, std::optional<bool> faint) {
    double heaviest = 0;
    for (const PartLook& p : parts) heaviest = std::max(heaviest, p.ink ? p.thickness : 0.0);
    return Least(parts, [&](const PartLook& p) {
        const double level = std::abs(p.slant) + std::abs(p.curve);
        if (!faint || heaviest <= 0) return level;
        // Thickness weighs about as much as a slant of one in four: a faint brow drawn bold
        // shows as much as a brow a little raised.
        return level + (*faint ? 1 : -1) * p.thickness / heaviest;
    });
}

int ChooseBody(const std::vector<PartLook>& parts, std::optional<vcl::TColor> clothing) {
    if (!clothing) return -1;
    return Least(parts, [&](const PartLook& p) { return ColourDistance(p.main, *clothing); });
}

int MirrorTwin(const std::vector<vcl::TBitmap>& parts, int chosen) {
    if (chosen < 0 || chosen >= int(parts.size())) return -1;
    const vcl::TBitmap& a = parts[std::size_t(chosen)];
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const vcl::TBitmap& b = parts[i];
        if (int(i) == chosen || b.Width() != a.Width() || b.Height() != a.Height()) continue;
        bool mirrored = true;
        bool same = true;
        for (int y = 0; y < a.Height() && mirrored; ++y)
            for (int x = 0; x < a.Width() && mirrored; ++x) {
                mirrored = std::memcmp(a.ScanLine(y) + std::size_t(x) * 3, b.ScanLine(y) + std::size_t(a.Width() - 1 - x) * 3, 3) == 0;
                same = same && std::memcmp(a.ScanLine(y) + std::size_t(x) * 3, b.ScanLine(y) + std::size_t(x) * 3, 3) == 0;
            }
        if (mirrored && !same) return int(i);
    }
    return -1;
}

}  // namespace qv::assist

namespace qv::assist {

std::optional<PartChoice> ChooseByLook(PartKind kind, const std::vector<std::string>& captions,
                                       const std::vector<vcl::TBitmap>& pictures, const FaceLook& look) {
    std::vector<PartLook> looks;
    for (const vcl::TBitmap& p : pictures) looks.push_back(LookOfPart(p));
    int chosen = -1;
    switch (kind) {
        case PartKind::Eye: chosen = ChooseEyes(looks, look.iris, look.eyesOpen); break;
        case PartKind::Brow: chosen = ChooseBrows(looks, look.browsFaint); break;
        case PartKind::Mouth: chosen = ChooseMouth(looks, look.smiling); break;
        case PartKind::Body: chosen = ChooseBody(looks, look.clothing); break;
    }
    if (chosen < 0 || chosen >= int(captions.size())) return std::nullopt;
    PartChoice choice{captions[std::size_t(chosen)], captions[std::size_t(chosen)]};
    if (const int twin = MirrorTwin(pictures, chosen); twin >= 0) choice.right = captions[std::size_t(twin)];
    else {
        // The twin the caption names, looked for among all captions.
        std::vector<std::string> named{choice.left};
        named.insert(named.end(), captions.begin(), captions.end());
        if (const auto byName = ChoosePart(named)) choice.right = byName->right;
    }
    return choice;
}

}  // namespace qv::assist
