// How good the one-step cartoons are: each test portrait and variations of it (crop, scale,
// mirror, brightness, a dark or busy background behind the head) go through "一鍵卡通" in a
// fresh start, and the combined face (Form1's Image4, the 212 x 160 working area) is scored
// against the hand-drawn hair and skin masks, mapped through the variation and the opened frame:
//   skin IoU        skin fill and outline pixels against the skin mask;
//   hair IoU        black pixels against the hair mask;
//   hair precision  share of the black pixels on the hair mask widened by 2 pixels.
// Usage: quality_cartoon [--out FOLDER] [--only NAME] [--docs FOLDER]: the first FOLDER receives
// each variation's working picture, combined face, cartoon and a picture of where its scores
// come from; NAME limits the run to one portrait; the docs FOLDER receives the README's pictures
// (assistant-astronaut.png, the photo beside its cartoon, and assistant-portraits.png, the three
// portraits and their cartoons).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/WindowSet.h"
#include "assist/opencv/OpenCvDetector.h"
#include "image/SharedState.h"
#include "image/Resample.h"
#include "image/WorkFiles.h"
#include "platform/Application.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Picture.h"
#include "qtcodecs/QtImageDecoders.h"
#include "qtcodecs/QtImageEncoders.h"

namespace {

namespace fs = std::filesystem;
using vcl::TBitmap;

const fs::path kAssets = QUORVALE_ASSETS;
const fs::path kFaces = QUORVALE_TESTDATA "/faces";

// A picture of 0 / 1 cells.
struct Mask {
    int w = 0, h = 0;
    std::vector<std::uint8_t> on;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[std::size_t(y) * w + x]; }
};

Mask MaskOf(const TBitmap& b) {
    Mask m{b.Width(), b.Height(), std::vector<std::uint8_t>(std::size_t(b.Width()) * b.Height())};
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.on[std::size_t(y) * m.w + x] = b.ScanLine(y)[x * 3 + 1] > 127;
    return m;
}

struct Portrait {
    TBitmap photo;
    Mask hair, skin;
};

// --- variations -------------------------------------------------------------------------

using PixelMap = std::function<void(const std::uint8_t* in, std::uint8_t* out)>;

Portrait Mapped(const Portrait& p, int w, int h, const std::function<void(int, int, double&, double&)>& back) {
    Portrait out{TBitmap(w, h), Mask{w, h, std::vector<std::uint8_t>(std::size_t(w) * h)},
                 Mask{w, h, std::vector<std::uint8_t>(std::size_t(w) * h)}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sx, sy;
            back(x, y, sx, sy);
            const int ix = std::clamp(int(sx), 0, p.photo.Width() - 1), iy = std::clamp(int(sy), 0, p.photo.Height() - 1);
            std::memcpy(out.photo.ScanLine(y) + x * 3, p.photo.ScanLine(iy) + ix * 3, 3);
            out.hair.on[std::size_t(y) * w + x] = p.hair.At(ix, iy);
            out.skin.on[std::size_t(y) * w + x] = p.skin.At(ix, iy);
        }
    return out;
}

Portrait Recoloured(Portrait p, const PixelMap& f) {
    for (int y = 0; y < p.photo.Height(); ++y) {
        std::uint8_t* row = p.photo.ScanLine(y);
        for (int x = 0; x < p.photo.Width(); ++x) f(row + x * 3, row + x * 3);
    }
    return p;
}

struct Box {
    int x0, y0, x1, y1;
};
Box Bounds(const Mask& a, const Mask& b) {
    Box r{a.w, a.h, -1, -1};
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.At(x, y) || b.At(x, y)) r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    return r;
}

// Everything beside and above the head (hair and skin widened a little, the ears with them)
// replaced by another background; below the chin the photo stays.
Portrait Backdrop(Portrait p, const std::function<void(int, int, std::uint8_t*)>& paint) {
    const Box head = Bounds(p.hair, p.skin);
    const int widen = std::max(2, (head.x1 - head.x0) / 12);
    Mask keep = p.skin;
    for (int y = 0; y < p.skin.h; ++y)
        for (int x = 0; x < p.skin.w; ++x) {
            bool near = false;
            for (int dy = -widen; dy <= widen && !near; dy += 2)
                for (int dx = -widen; dx <= widen && !near; dx += 2) near = p.hair.At(x + dx, y + dy) || p.skin.At(x + dx, y + dy);
            keep.on[std::size_t(y) * p.skin.w + x] = near;
        }
    int chin = head.y1;
    for (int y = head.y1; y >= 0; --y) {
        bool any = false;
        for (int x = 0; x < p.skin.w && !any; ++x) any = p.skin.At(x, y);
        if (any) {
            chin = y;
            break;
        }
    }
    for (int y = 0; y < std::min(p.photo.Height(), chin + widen); ++y)
        for (int x = 0; x < p.photo.Width(); ++x)
            if (!keep.At(x, y)) paint(x, y, p.photo.ScanLine(y) + x * 3);
    return p;
}

struct Variation {
    std::string name;
    std::function<Portrait(const Portrait&)> make;
};

std::vector<Variation> Variations() {
    auto clamp8 = [](double v) { return std::uint8_t(std::clamp(v, 0.0, 255.0)); };
    return {
        {"as is", [](const Portrait& p) { return p; }},
        {"crop", [](const Portrait& p) {
             // The head and a face height round it, shifted off centre.
             const Box b = Bounds(p.hair, p.skin);
             const int m = (b.y1 - b.y0);
             const int x0 = std::max(0, b.x0 - m / 2), y0 = std::max(0, b.y0 - m / 3);
             const int x1 = std::min(p.photo.Width(), b.x1 + m), y1 = std::min(p.photo.Height(), b.y1 + m);
             return Mapped(p, x1 - x0, y1 - y0, [&](int x, int y, double& sx, double& sy) { sx = x + x0, sy = y + y0; });
         }},
        {"scale 0.45", [](const Portrait& p) {
             const int w = int(p.photo.Width() * 0.45), h = int(p.photo.Height() * 0.45);
             return Mapped(p, w, h, [&](int x, int y, double& sx, double& sy) { sx = (x + 0.5) / 0.45, sy = (y + 0.5) / 0.45; });
         }},
        {"mirror", [](const Portrait& p) {
             const int w = p.photo.Width();
             return Mapped(p, w, p.photo.Height(), [&](int x, int y, double& sx, double& sy) { sx = w - 1 - x, sy = y; });
         }},
        {"darker", [=](const Portrait& p) {
             return Recoloured(p, [=](const std::uint8_t* i, std::uint8_t* o) { for (int c = 0; c < 3; ++c) o[c] = clamp8(i[c] * 0.6); });
         }},
        {"brighter", [=](const Portrait& p) {
             return Recoloured(p, [=](const std::uint8_t* i, std::uint8_t* o) { for (int c = 0; c < 3; ++c) o[c] = clamp8(i[c] * 1.15 + 35); });
         }},
        {"dark background", [](const Portrait& p) {
             return Backdrop(p, [](int x, int y, std::uint8_t* px) {
                 const int n = ((x * 7 + y * 13) % 11);
                 px[0] = std::uint8_t(28 + n), px[1] = std::uint8_t(24 + n), px[2] = std::uint8_t(22 + n);
             });
         }},
        {"busy background", [](const Portrait& p) {
             return Backdrop(p, [](int x, int y, std::uint8_t* px) {
                 const int band = ((x + 2 * y) / 17) % 4;
                 static const std::uint8_t colours[4][3] = {{40, 40, 150}, {200, 210, 220}, {30, 90, 40}, {90, 60, 50}};
                 std::memcpy(px, colours[band], 3);
             });
         }},
    };
}

// --- scores --------------------------------------------------------------------------------

struct Scores {
    double skinIoU = 0, hairIoU = 0, hairPrecision = 0;
};

// The masks in working pixels: each cell samples the photo at its centre through the frame.
Mask ToWork(const Mask& m, const vcl::TRect& frame) {
    Mask out{qv::kWorkWidth, qv::kWorkHeight, std::vector<std::uint8_t>(std::size_t(qv::kWorkWidth) * qv::kWorkHeight)};
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const int sx = frame.Left + int((x + 0.5) * frame.Width() / out.w);
            const int sy = frame.Top + int((y + 0.5) * frame.Height() / out.h);
            out.on[std::size_t(y) * out.w + x] = m.At(sx, sy);
        }
    return out;
}

Mask Widened(const Mask& m, int r) {
    Mask out = m;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            for (int dy = -r; dy <= r && !out.on[std::size_t(y) * m.w + x]; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (m.At(x + dx, y + dy)) {
                        out.on[std::size_t(y) * m.w + x] = 1;
                        break;
                    }
    return out;
}

Scores Score(const TBitmap& face, const vcl::TRect& frame, const Portrait& p) {
    const Mask hair = ToWork(p.hair, frame), skin = ToWork(p.skin, frame), wide = Widened(hair, 2);
    int skinBoth = 0, skinEither = 0, hairBoth = 0, hairEither = 0, black = 0, blackOnHair = 0;
    for (int y = 0; y < qv::kWorkHeight; ++y)
        for (int x = 0; x < qv::kWorkWidth; ++x) {
            const std::uint8_t* px = face.ScanLine(y) + x * 3;  // blue, green, red
            const bool isSkin = (px[2] == 252 && px[1] == 241 && px[0] == 160) || (px[2] == 255 && px[1] == 255 && px[0] == 0);
            const bool isBlack = px[0] == 0 && px[1] == 0 && px[2] == 0;
            skinBoth += isSkin && skin.At(x, y);
            skinEither += isSkin || skin.At(x, y);
            hairBoth += isBlack && hair.At(x, y);
            hairEither += isBlack || hair.At(x, y);
            black += isBlack;
            blackOnHair += isBlack && wide.At(x, y);
        }
    Scores s;
    s.skinIoU = skinEither ? double(skinBoth) / skinEither : 0;
    s.hairIoU = hairEither ? double(hairBoth) / hairEither : 0;
    s.hairPrecision = black ? double(blackOnHair) / black : 0;
    return s;
}

// Where the scores come from, in working pixels: skin on both sides yellow, only in the mask
// red, only in the cartoon blue; black on the hair black, black off it magenta, hair left
// white grey.
TBitmap ScorePicture(const TBitmap& face, const vcl::TRect& frame, const Portrait& p) {
    const Mask hair = ToWork(p.hair, frame), skin = ToWork(p.skin, frame), wide = Widened(hair, 2);
    TBitmap out(qv::kWorkWidth, qv::kWorkHeight);
    for (int y = 0; y < qv::kWorkHeight; ++y)
        for (int x = 0; x < qv::kWorkWidth; ++x) {
            const std::uint8_t* px = face.ScanLine(y) + x * 3;
            const bool isSkin = (px[2] == 252 && px[1] == 241 && px[0] == 160) || (px[2] == 255 && px[1] == 255 && px[0] == 0);
            const bool isBlack = px[0] == 0 && px[1] == 0 && px[2] == 0;
            std::uint8_t c[3] = {255, 255, 255};  // blue, green, red
            auto set = [&](int b, int g, int r) { c[0] = std::uint8_t(b), c[1] = std::uint8_t(g), c[2] = std::uint8_t(r); };
            if (isBlack) wide.At(x, y) ? set(0, 0, 0) : set(255, 0, 255);
            else if (hair.At(x, y)) set(170, 170, 170);
            if (isSkin && skin.At(x, y)) set(0, 230, 255);
            else if (skin.At(x, y) && !isBlack) set(0, 0, 230);
            else if (isSkin) set(230, 80, 0);
            std::memcpy(out.ScanLine(y) + x * 3, c, 3);
        }
    return out;
}

// --- the cartoons --------------------------------------------------------------------------

struct Made {
    bool ok = false;
    std::string message;
    TBitmap face, cartoon, opened;
    vcl::TRect frame;
};

Made Cartoon(const std::string& photo, const std::string& executable) {
    vcl::HeadlessWindowSystem ws;
    vcl::SetWindowSystem(&ws);
    qv::ResetState();
    auto windows = qv::StartUp(executable);
    ws.messages.clear();
    ws.QueueAnswer(photo);
    qv::Form1->Fire("AutoCartoon1", vcl::TEventKind::Click);
    Made m;
    m.ok = ws.messages.empty();
    if (!m.ok) m.message = ws.messages.front().text;
    if (const TBitmap* b = qv::Form1->Image4->Picture().BitmapOrNull()) m.face = *b;
    if (const TBitmap* b = qv::Form2->Image2->Picture().BitmapOrNull()) m.cartoon = *b;
    if (const TBitmap* b = qv::Form1->Image2->Picture().BitmapOrNull()) m.opened = *b;
    m.frame = qv::Form1->Assist().Report().frame;
    windows.reset();
    vcl::SetWindowSystem(nullptr);
    return m;
}

struct Goal {
    int rows = 0, skin = 0, hair50 = 0, hair30 = 0, precise = 0;
    double skinSum = 0, hairSum = 0, precisionSum = 0;
    void Add(const Scores& s) {
        ++rows;
        skin += s.skinIoU >= 0.7;
        hair50 += s.hairIoU >= 0.5;
        hair30 += s.hairIoU >= 0.3;
        precise += s.hairPrecision >= 0.75;
        skinSum += s.skinIoU, hairSum += s.hairIoU, precisionSum += s.hairPrecision;
    }
    void Print() const {
        auto met = [&](int n, double share) { return n * 9 >= int(std::ceil(share * 9)) * rows ? "met" : "NOT met"; };
        std::printf("\n| measure | result (%d cartoons) | goal | |\n|---|---|---|---|\n", rows);
        std::printf("| skin IoU >= 0.7 | %d (mean %.2f) | all | %s |\n", skin, skinSum / rows, skin == rows ? "met" : "NOT met");
        std::printf("| hair IoU >= 0.5 | %d (mean %.2f) | 2/3 | %s |\n", hair50, hairSum / rows, met(hair50, 2.0 / 3));
        std::printf("| hair IoU >= 0.3 | %d | 8/9 | %s |\n", hair30, met(hair30, 8.0 / 9));
        std::printf("| hair precision >= 0.75 | %d (mean %.2f) | 8/9 | %s |\n", precise, precisionSum / rows,
                    met(precise, 8.0 / 9));
    }
};

// --- the README's pictures ----------------------------------------------------------------

// The part of the cartoon with anything on it, a little margin round it.
TBitmap Inked(const TBitmap& cartoon) {
    int x0 = cartoon.Width(), y0 = cartoon.Height(), x1 = -1, y1 = -1;
    for (int y = 0; y < cartoon.Height(); ++y)
        for (int x = 0; x < cartoon.Width(); ++x)
            if (cartoon.GetPixel(x, y) != vcl::clWhite) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return cartoon;
    x0 = std::max(0, x0 - 6), y0 = std::max(0, y0 - 6), x1 = std::min(cartoon.Width() - 1, x1 + 6), y1 = std::min(cartoon.Height() - 1, y1 + 6);
    TBitmap out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = y0; y <= y1; ++y) std::memcpy(out.ScanLine(y - y0), cartoon.ScanLine(y) + x0 * 3, std::size_t(out.Width()) * 3);
    return out;
}

// Pictures side by side, each scaled to the height given, on white with a gap between.
TBitmap SideBySide(const std::vector<TBitmap>& pictures, int height, bool crisp) {
    std::vector<TBitmap> scaled;
    int width = 0;
    for (const TBitmap& p : pictures) {
        const int w = std::max(1, int(std::lround(double(p.Width()) * height / p.Height())));
        TBitmap s(w, height);
        if (crisp)  // a cartoon keeps its flat colours: each pixel repeated
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < w; ++x)
                    std::memcpy(s.ScanLine(y) + x * 3, p.ScanLine(y * p.Height() / height) + (x * p.Width() / w) * 3, 3);
        else s = qv::ResampleBilinear(p, p.Width(), p.Height(), w, height);
        width += w + (scaled.empty() ? 0 : 16);
        scaled.push_back(s);
        crisp = !crisp;
    }
    TBitmap out(width, height);
    int left = 0;
    for (const TBitmap& s : scaled) {
        for (int y = 0; y < height; ++y) std::memcpy(out.ScanLine(y) + left * 3, s.ScanLine(y), std::size_t(s.Width()) * 3);
        left += s.Width() + 16;
    }
    return out;
}

TBitmap Crop(const TBitmap& b, const vcl::TRect& r) {
    TBitmap out(r.Width(), r.Height());
    for (int y = 0; y < r.Height(); ++y) std::memcpy(out.ScanLine(y), b.ScanLine(r.Top + y) + r.Left * 3, std::size_t(r.Width()) * 3);
    return out;
}

std::string FileName(const std::string& s) {
    std::string out;
    for (char c : s) out += (c == ' ' || c == '.') ? '_' : c;
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    std::string only;
    fs::path docs;
    std::vector<TBitmap> sheet;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
        if (std::string(argv[i]) == "--only") only = argv[i + 1];
        if (std::string(argv[i]) == "--docs") docs = argv[i + 1];
    }
    bench::WorkRoot root;
    for (const char* g : {"eye", "eyebrow", "mouth", "body"}) fs::copy(kAssets / "parts" / g, root.root / "D" / g);
    qv::RegisterQtImageDecoders();
    qv::RegisterQtImageEncoders();
    qv::assist::SetDetector(qv::assist::MakeOpenCvDetector());
    if (!out.empty()) fs::create_directories(out);

    std::printf("| photo | variation | skin IoU | hair IoU | hair precision |\n|---|---|---|---|---|\n");
    Goal goal;
    for (const char* name : {"obama", "biden", "astronaut"}) {
        if (!only.empty() && only != name) continue;
        const fs::path photo = fs::exists(kFaces / (std::string(name) + ".jpg")) ? kFaces / (std::string(name) + ".jpg")
                                                                                 : kFaces / (std::string(name) + ".png");
        const Portrait original{vcl::LoadPictureFile(photo.string()),
                                MaskOf(vcl::LoadPictureFile((kFaces / "masks" / (std::string(name) + ".hair.png")).string())),
                                MaskOf(vcl::LoadPictureFile((kFaces / "masks" / (std::string(name) + ".skin.png")).string()))};
        for (const Variation& v : Variations()) {
            const Portrait p = v.make(original);
            const std::string variant = (root.root / (std::string(name) + "-" + FileName(v.name) + ".bmp")).string();
            vcl::SaveBitmapFile(p.photo, variant);
            const Made m = Cartoon(variant, argv[0]);
            const Scores s = m.ok ? Score(m.face, m.frame, p) : Scores{};
            goal.Add(s);
            std::printf("| %s | %s | %.2f | %.2f | %.2f |%s\n", name, v.name.c_str(), s.skinIoU, s.hairIoU, s.hairPrecision,
                        m.ok ? "" : (" " + m.message).c_str());
            std::fflush(stdout);
            if (m.ok && v.name == "as is") {
                // Photo (its opened frame) and cartoon, the photo in colour, the cartoon crisp.
                sheet.push_back(SideBySide({Crop(p.photo, m.frame), Inked(m.cartoon)}, 240, false));
                if (!docs.empty() && std::string(name) == "astronaut")
                    vcl::SavePictureFile(sheet.back(), (docs / "assistant-astronaut.png").string());
            }
            if (!out.empty() && m.ok) {
                const std::string stem = (out / (std::string(name) + "-" + FileName(v.name))).string();
                vcl::SavePictureFile(m.face, stem + ".face.png");
                vcl::SavePictureFile(m.cartoon, stem + ".png");
                vcl::SavePictureFile(m.opened, stem + ".opened.png");
                vcl::SavePictureFile(ScorePicture(m.face, m.frame, p), stem + ".score.png");
            }
        }
    }
    goal.Print();
    if (!docs.empty() && sheet.size() == 3) {
        // The three pairs one under the other.
        int w = 0;
        for (const TBitmap& b : sheet) w = std::max(w, b.Width());
        TBitmap all(w, 3 * 240 + 2 * 16);
        for (int i = 0; i < 3; ++i)
            for (int y = 0; y < 240; ++y)
                std::memcpy(all.ScanLine(i * 256 + y), sheet[std::size_t(i)].ScanLine(y), std::size_t(sheet[std::size_t(i)].Width()) * 3);
        vcl::SavePictureFile(all, (docs / "assistant-portraits.png").string());
    }
    qv::assist::SetDetector(nullptr);
    return 0;
}
