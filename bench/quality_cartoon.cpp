// How good the one-step cartoons are: each test portrait and variations of it (crop, scale,
// mirror, brightness, a dark or busy background behind the head) go through "一鍵卡通" in a
// fresh start, and the combined face (Form1's Image4, the 212 x 160 working area) is scored
// against the hand-drawn hair and skin masks, mapped through the variation and the opened frame:
//   skin IoU        skin fill and outline pixels against the skin mask;
//   hair IoU        black pixels against the hair mask (1 for a bald head drawn without black);
//   hair precision  share of the black pixels on the hair mask widened by 2 pixels (1 without
//                   black);
//   black on skin   share of the skin mask, less a 2 pixel border, that is black;
//   brows touching  the inked columns of the two eyebrow stamps leave no blank column between.
// The portraits come in two halves: the rules are chosen on the first ("tuned on") and the
// second ("held out") is only measured; each half's goals are reported on their own.
// Usage: quality_cartoon [--out FOLDER] [--only NAME] [--half tuned|held] [--as-is] [--docs FOLDER]
//   --out    each variation's working picture, combined face, cartoon and score picture;
//   --only   one portrait; --half one half; --as-is the photos alone, no variations;
//   --docs   the README's pictures: assistant-astronaut.png (the photo beside its cartoon) and
//            assistant-portraits.png (the first three portraits beside their cartoons).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/WindowSet.h"
#include "assist/opencv/OpenCvDetector.h"
#include "image/SharedState.h"
#include "image/WorkFiles.h"
#include "platform/Application.h"
#include "platform/HeadlessWindowSystem.h"
#include "platform/Picture.h"
#include "qtcodecs/QtImageDecoders.h"
#include "qtcodecs/QtImageEncoders.h"
#include "quality/Pictures.h"
#include "quality/Portrait.h"

namespace {

namespace fs = std::filesystem;
using quality::Mask;
using quality::Portrait;
using vcl::TBitmap;

const fs::path kAssets = QUORVALE_ASSETS;
const fs::path kFaces = QUORVALE_TESTDATA "/faces";

// The half the rules are chosen on: the three first portraits and six of the others, picked
// to cover kinds (long, curly, red, bald, a hat, a child); every other portrait is held out.
const std::set<std::string> kTunedOn = {"obama", "biden", "astronaut", "asian-woman-long-straight",
                                        "black-elderly-woman-curly", "young-man-red-hair", "man-bald",
                                        "woman-knit-hat", "asian-toddler-bob"};

// --- scores --------------------------------------------------------------------------------

struct Scores {
    bool found = false;  // a face was found and the cartoon made
    double skinIoU = 0, hairIoU = 0, hairPrecision = 0, blackOnSkin = 0;
    bool browsTouch = false;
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

bool IsSkinFill(const std::uint8_t* px) {  // blue, green, red: the fill or the outline
    return (px[2] == 252 && px[1] == 241 && px[0] == 160) || (px[2] == 255 && px[1] == 255 && px[0] == 0);
}
bool IsBlack(const std::uint8_t* px) { return px[0] == 0 && px[1] == 0 && px[2] == 0; }

void ScoreFace(const TBitmap& face, const vcl::TRect& frame, const Portrait& p, Scores& s) {
    const Mask hair = ToWork(p.hair, frame), skin = ToWork(p.skin, frame), wide = quality::Widened(hair, 2);
    const Mask inner = quality::Narrowed(skin, 2);
    int skinBoth = 0, skinEither = 0, hairBoth = 0, hairEither = 0, black = 0, blackOnHair = 0, innerAll = 0, innerBlack = 0;
    for (int y = 0; y < qv::kWorkHeight; ++y)
        for (int x = 0; x < qv::kWorkWidth; ++x) {
            const std::uint8_t* px = face.ScanLine(y) + x * 3;
            const bool isSkin = IsSkinFill(px), isBlack = IsBlack(px);
            skinBoth += isSkin && skin.At(x, y);
            skinEither += isSkin || skin.At(x, y);
            hairBoth += isBlack && hair.At(x, y);
            hairEither += isBlack || hair.At(x, y);
            black += isBlack;
            blackOnHair += isBlack && wide.At(x, y);
            innerAll += inner.At(x, y);
            innerBlack += inner.At(x, y) && isBlack;
        }
    s.skinIoU = skinEither ? double(skinBoth) / skinEither : 0;
    s.hairIoU = hairEither ? double(hairBoth) / hairEither : 1;  // a bald head drawn without black
    s.hairPrecision = black ? double(blackOnHair) / black : 1;
    s.blackOnSkin = innerAll ? double(innerBlack) / innerAll : 0;
}

// The columns a part's ink covers when it is stamped with its centre at cx.
std::pair<int, int> InkedColumns(const TBitmap& part, int cx) {
    const int w = part.Width(), h = part.Height();
    const std::uint8_t* bg = part.ScanLine(h - 1);
    int first = w, last = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::memcmp(part.ScanLine(y) + x * 3, bg, 3) != 0) first = std::min(first, x), last = std::max(last, x);
    const int corner = cx - w / 2;
    return {corner + first, corner + last};
}

bool BrowsTouch(const qv::AssistReport& report, const fs::path& root) {
    std::vector<std::pair<int, int>> brows;
    for (const auto& part : report.parts) {
        if (part.gallery != "eyebrow") continue;
        const TBitmap b = vcl::LoadPictureFile((root / "D" / "eyebrow" / part.name).string());
        if (!b.Empty()) brows.push_back(InkedColumns(b, part.cx));
    }
    if (brows.size() != 2) return false;
    std::sort(brows.begin(), brows.end());
    return brows[1].first - brows[0].second < 2;  // no blank column between the two
}

// Where the scores come from, in working pixels: skin on both sides yellow, only in the mask
// red, only in the cartoon blue; black on the hair black, black off it magenta, hair left
// white grey.
TBitmap ScorePicture(const TBitmap& face, const vcl::TRect& frame, const Portrait& p) {
    const Mask hair = ToWork(p.hair, frame), skin = ToWork(p.skin, frame), wide = quality::Widened(hair, 2);
    TBitmap out(qv::kWorkWidth, qv::kWorkHeight);
    for (int y = 0; y < qv::kWorkHeight; ++y)
        for (int x = 0; x < qv::kWorkWidth; ++x) {
            const std::uint8_t* px = face.ScanLine(y) + x * 3;
            const bool isSkin = IsSkinFill(px), isBlack = IsBlack(px);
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
    qv::AssistReport report;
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
    m.report = qv::Form1->Assist().Report();
    windows.reset();
    vcl::SetWindowSystem(nullptr);
    return m;
}

// The goals of one half: counts of the cartoons that reach each mark.
struct Goal {
    int rows = 0, found = 0, skin = 0, hair50 = 0, hair30 = 0, precise = 0, blackFaces = 0, browsTouch = 0;
    double skinSum = 0, hairSum = 0, precisionSum = 0;
    void Add(const Scores& s) {
        ++rows;
        found += s.found;
        skin += s.skinIoU >= 0.7;
        hair50 += s.hairIoU >= 0.5;
        hair30 += s.hairIoU >= 0.3;
        precise += s.hairPrecision >= 0.75;
        blackFaces += s.found && s.blackOnSkin > 0.03;
        browsTouch += s.found && s.browsTouch;
        skinSum += s.skinIoU, hairSum += s.hairIoU, precisionSum += s.hairPrecision;
    }
    void Print(const char* title) const {
        if (!rows) return;
        auto share = [&](int n, int percent) { return n * 100 >= percent * rows ? "met" : "NOT met"; };
        auto none = [](int n) { return n == 0 ? "met" : "NOT met"; };
        std::printf("\n%s\n\n| measure | result (%d cartoons) | goal | |\n|---|---|---|---|\n", title, rows);
        std::printf("| a face found | %d | all | %s |\n", found, found == rows ? "met" : "NOT met");
        std::printf("| skin IoU >= 0.7 | %d (mean %.2f) | 90%% | %s |\n", skin, skinSum / rows, share(skin, 90));
        std::printf("| hair IoU >= 0.5 | %d (mean %.2f) | 70%% | %s |\n", hair50, hairSum / rows, share(hair50, 70));
        std::printf("| hair IoU >= 0.3 | %d | 90%% | %s |\n", hair30, share(hair30, 90));
        std::printf("| hair precision >= 0.75 | %d (mean %.2f) | 85%% | %s |\n", precise, precisionSum / rows,
                    share(precise, 85));
        std::printf("| black over 3%% of the face skin | %d | none | %s |\n", blackFaces, none(blackFaces));
        std::printf("| the two brows touching | %d of %d | none | %s |\n", browsTouch, found, none(browsTouch));
    }
};

// The parts stamped, each once, by name without its extension.
std::string PartNames(const qv::AssistReport& report) {
    std::string out;
    for (const auto& part : report.parts) {
        const std::string name = fs::path(part.name).stem().string();
        if (out.find(name) == std::string::npos) out += (out.empty() ? "" : " ") + name;
    }
    return out;
}

std::string FileName(const std::string& s) {
    std::string out;
    for (char c : s) out += (c == ' ' || c == '.') ? '_' : c;
    return out;
}

// The portraits that have both masks, by name.
std::vector<std::pair<std::string, fs::path>> Portraits() {
    std::vector<std::pair<std::string, fs::path>> out;
    for (const auto& entry : fs::directory_iterator(kFaces)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".jpg" && p.extension() != ".png") continue;
        const std::string name = p.stem().string();
        if (fs::exists(kFaces / "masks" / (name + ".hair.png")) && fs::exists(kFaces / "masks" / (name + ".skin.png")))
            out.push_back({name, p});
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out, docs;
    std::string only, half;
    bool asIs = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--as-is") asIs = true;
        else if (i + 1 < argc && a == "--out") out = argv[++i];
        else if (i + 1 < argc && a == "--only") only = argv[++i];
        else if (i + 1 < argc && a == "--half") half = argv[++i];
        else if (i + 1 < argc && a == "--docs") docs = argv[++i];
    }
    bench::WorkRoot root;
    for (const char* g : {"eye", "eyebrow", "mouth", "body"}) fs::copy(kAssets / "parts" / g, root.root / "D" / g);
    qv::RegisterQtImageDecoders();
    qv::RegisterQtImageEncoders();
    qv::assist::SetDetector(qv::assist::MakeOpenCvDetector());
    if (!out.empty()) fs::create_directories(out);

    std::printf("| photo | half | variation | skin IoU | hair IoU | hair precision | black on skin | brows | parts |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    Goal tuned, held;
    std::map<std::string, TBitmap> sheet;
    // One picture of every portrait's look for each variation: all of them in one would pass the
    // largest picture a file may hold.
    std::map<std::string, std::vector<TBitmap>> looks;
    for (const auto& [name, photo] : Portraits()) {
        const bool isTuned = kTunedOn.count(name) > 0;
        if (!only.empty() && only != name) continue;
        if ((half == "tuned" && !isTuned) || (half == "held" && isTuned)) continue;
        const Portrait original{vcl::LoadPictureFile(photo.string()),
                                quality::MaskOf(vcl::LoadPictureFile((kFaces / "masks" / (name + ".hair.png")).string())),
                                quality::MaskOf(vcl::LoadPictureFile((kFaces / "masks" / (name + ".skin.png")).string()))};
        for (const quality::Variation& v : quality::Variations()) {
            if (asIs && v.name != "as is") continue;
            const Portrait p = v.make(original);
            const std::string variant = (root.root / (name + "-" + FileName(v.name) + ".bmp")).string();
            vcl::SaveBitmapFile(p.photo, variant);
            const Made m = Cartoon(variant, argv[0]);
            Scores s;
            if (m.ok) {
                s.found = true;
                ScoreFace(m.face, m.report.frame, p, s);
                s.browsTouch = BrowsTouch(m.report, root.root);
            }
            (isTuned ? tuned : held).Add(s);
            std::printf("| %s | %s | %s | %.2f | %.2f | %.2f | %.3f | %s | %s |%s\n", name.c_str(), isTuned ? "tuned" : "held",
                        v.name.c_str(), s.skinIoU, s.hairIoU, s.hairPrecision, s.blackOnSkin,
                        s.browsTouch ? "touch" : "apart", PartNames(m.report).c_str(), m.ok ? "" : (" " + m.message).c_str());
            std::fflush(stdout);
            if (m.ok && v.name == "as is") {
                // Photo (its opened frame) and cartoon, the photo in colour, the cartoon crisp.
                sheet[name] = quality::SideBySide({quality::Crop(p.photo, m.report.frame), quality::Inked(m.cartoon)}, 240, false);
                if (!docs.empty() && name == "astronaut")
                    vcl::SavePictureFile(sheet[name], (docs / "assistant-astronaut.png").string());
            }
            if (!out.empty() && m.ok) {
                const std::string stem = (out / (name + "-" + FileName(v.name))).string();
                vcl::SavePictureFile(m.face, stem + ".face.png");
                vcl::SavePictureFile(m.cartoon, stem + ".png");
                vcl::SavePictureFile(m.opened, stem + ".opened.png");
                const TBitmap score = ScorePicture(m.face, m.report.frame, p);
                vcl::SavePictureFile(score, stem + ".score.png");
                // The framed photo, the opened picture, the face and where its scores come from, twice the
                // working size.
                std::vector<TBitmap>& these = looks[FileName(v.name)];
                these.push_back(quality::SideBySide({quality::Crop(p.photo, m.report.frame), m.opened, m.face, score}, 2 * qv::kWorkHeight, true, false));
                vcl::SavePictureFile(these.back(), stem + ".look.png");
            }
        }
    }
    tuned.Print("Tuned on:");
    held.Print("Held out:");
    std::fflush(stdout);
    for (const auto& [variation, these] : looks)
        vcl::SavePictureFile(quality::OneUnderAnother(these), (out / ("all-" + variation + ".png")).string());
    // The README's three portraits, in the order it names them.
    if (!docs.empty() && sheet.count("obama") && sheet.count("biden") && sheet.count("astronaut"))
        vcl::SavePictureFile(quality::OneUnderAnother({sheet["obama"], sheet["biden"], sheet["astronaut"]}),
                             (docs / "assistant-portraits.png").string());
    qv::assist::SetDetector(nullptr);
    return 0;
}
