#include "OpenCvDetector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "assist/Tuning.h"
#include "assist/WorkInTwo.h"
#include "platform/Errors.h"

namespace qv::assist {

namespace {

using namespace tuning;
constexpr int kHintSide = kFaceSearchSide / kHintShare;

// Grey copy of a rectangle of the bitmap.
cv::Mat GreyOf(const vcl::TBitmap& picture, const cv::Rect& area) {
    // The bitmap's rows are blue, green, red without padding: OpenCV's own layout.
    const cv::Mat bgr(picture.Height(), picture.Width(), CV_8UC3, const_cast<std::uint8_t*>(picture.Bits()),
                      picture.RowBytes());
    cv::Mat grey;
    cv::cvtColor(bgr(area), grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// Asked first: OpenCV logs its own error line for a file it cannot open.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// How near the hits of one box are: the classifier's own.
constexpr double kGroupEps = 0.2;

// A trained cascade, read a second time when a search shares its window sizes between two
// threads: a classifier searches one picture at a time.
struct Cascades {
    std::string path;
    cv::CascadeClassifier one, two;

    bool Load(const std::string& file) {
        path = file;
        if (!IsFile(path)) return false;
        const cv::FileStorage storage(path, cv::FileStorage::READ);
        if (!storage.isOpened() || !one.read(storage.getFirstTopLevelNode())) return one.load(path);
        // Most of a load is reading the file: the second copy comes from the same reading.
        if (WorkInTwo()) two.read(storage.getFirstTopLevelNode());
        return true;
    }
    bool Empty() const { return one.empty(); }
    bool Second() { return !two.empty() || (IsFile(path) && two.load(path)); }
};

// The largest window of the smaller sizes when a search over minSize to maxSize is shared
// between two threads, about half of the work on each side of it; 0 for a search of one size.
// The sizes are the classifier's own: its window grown by 1.1 at a time, each size searched on
// the picture shrunk by its factor, on every other row and column below a factor of 2.
int SplitWidth(cv::Size window, cv::Size picture, cv::Size minSize, cv::Size maxSize) {
    if (maxSize.width == 0 || maxSize.height == 0) maxSize = picture;
    std::vector<std::pair<int, double>> sizes;  // window width, cost
    double total = 0;
    for (double factor = 1;; factor *= 1.1) {
        const cv::Size w(cvRound(window.width * factor), cvRound(window.height * factor));
        if (w.width > maxSize.width || w.height > maxSize.height) break;
        if (w.width < minSize.width || w.height < minSize.height) continue;
        const float f = float(factor);
        const double step = f >= 2 ? 1 : 2;
        const double cols = std::max(0, cvRound(picture.width / f) - window.width + 1);
        const double rows = std::max(0, cvRound(picture.height / f) - window.height + 1);
        sizes.push_back({w.width, cols * rows / (step * step)});
        total += sizes.back().second;
    }
    double below = 0;
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) {
        below += sizes[i].second;
        if (below * 2 >= total || i + 2 == sizes.size()) return sizes[i].first;
    }
    return 0;
}

// The cascade's boxes on the picture for windows from minSize to maxSize (the picture's size
// when empty), with how many hits each box grouped; with neighbours 0, every hit ungrouped.
// Shared between two threads when the assistant works in two: the smaller sizes on one and the
// larger on the other, each size's hits the same as in one search, grouped together in the
// order one search groups them.
std::vector<cv::Rect> Search(Cascades& c, const cv::Mat& picture, int neighbours, cv::Size minSize, cv::Size maxSize,
                             std::vector<int>* votes = nullptr) {
    std::vector<cv::Rect> found;
    std::vector<int> hits;
    const int split = WorkInTwo() ? SplitWidth(c.one.getOriginalWindowSize(), picture.size(), minSize, maxSize) : 0;
    if (split == 0 || !c.Second()) {
        c.one.detectMultiScale(picture, found, hits, 1.1, neighbours, 0, minSize, maxSize);
    } else {
        const int maxHeight = maxSize.width > 0 && maxSize.height > 0 ? maxSize.height : picture.rows;
        std::vector<cv::Rect> larger;
        std::vector<int> largerHits;
        InTwo([&] { c.one.detectMultiScale(picture, found, hits, 1.1, 0, 0, minSize, cv::Size(split, maxHeight)); },
              [&] {
                  c.two.detectMultiScale(picture, larger, largerHits, 1.1, 0, 0, cv::Size(split + 1, minSize.height),
                                         maxSize);
              });
        found.insert(found.end(), larger.begin(), larger.end());
        cv::groupRectangles(found, hits, neighbours, kGroupEps);
    }
    if (votes) *votes = hits;
    return found;
}

cv::Mat Scaled(const cv::Mat& m, double scale) {
    if (scale >= 1) return m.clone();
    cv::Mat out;
    cv::resize(m, out, cv::Size(), scale, scale, cv::INTER_AREA);
    return out;
}

class OpenCvDetector : public FeatureDetector {
public:
    explicit OpenCvDetector(std::string folder) : folder_(std::move(folder)) {
        // Before any OpenCV call starts its thread pool: one thread gives the same boxes on
        // every run, leaves no threads behind, and the cores to quorvale-batch --jobs.
        cv::setNumThreads(1);
    }

    std::vector<FaceCandidate> Faces(const vcl::TBitmap& picture) override {
        if (picture.Empty()) return {};
        const cv::Mat grey = GreyOf(picture, cv::Rect(0, 0, picture.Width(), picture.Height()));
        const double scale = std::min(1.0, double(kFaceSearchSide) / std::min(grey.cols, grey.rows));
        cv::Mat small = Scaled(grey, scale);
        cv::equalizeHist(small, small);
        std::vector<cv::Rect> found;
        std::vector<int> votes;
        Guided(small, found, votes);
        std::vector<FaceCandidate> faces;
        auto keep = [&](const std::vector<cv::Rect>& boxes, const std::vector<int>& hits, double tilt) {
            const std::vector<vcl::TRect> back = Back(boxes, scale, 0, 0);
            for (std::size_t i = 0; i < back.size(); ++i) faces.push_back({back[i], i < hits.size() ? hits[i] : 1, tilt});
        };
        keep(found, votes, 0);
        if (!faces.empty()) return faces;
        // The quick search loses a face it gives no hint for. Then the face cascade with its
        // usual settings (three neighbours) on the copy upright and turned as far as a head
        // leans, and the profile cascade, all their faces kept for the caller to choose from:
        // an eye or a fold of a leaning or turned face can pass for a small upright one.
        for (double tilt : kTilts) {
            found = Tilted(small, tilt, votes);
            keep(found, votes, tilt);
        }
        // A face turned to the side, as the profile cascade knows it (one side; the other on
        // the mirrored copy).
        Cascades& profile = Cascade(profile_, "haarcascade_profileface.xml");
        for (const bool mirrored : {false, true}) {
            cv::Mat copy = small;
            if (mirrored) cv::flip(small, copy, 1);
            found = Search(profile, copy, 3, cv::Size(20, 20), cv::Size(), &votes);
            if (mirrored)
                for (cv::Rect& r : found) r.x = small.cols - r.x - r.width;
            keep(found, votes, 0);
        }
        // Then the other frontal cascades, upright, the first that finds a face answering.
        for (const auto& [cascade, file] : {std::pair{&faceAlt_, "haarcascade_frontalface_alt2.xml"},
                                            std::pair{&faceAlt1_, "haarcascade_frontalface_alt.xml"}}) {
            if (!faces.empty()) break;
            found = Search(Cascade(*cascade, file), small, 3, cv::Size(20, 20), cv::Size(), &votes);
            keep(found, votes, 0);
        }
        return faces;
    }

    std::vector<vcl::TRect> Eyes(const vcl::TBitmap& picture, const vcl::TRect& face) override {
        // The upper part of the face box; an eye is at most half as wide as the face.
        const std::optional<FacePart> part = PartOfFace(picture, face, 0.0, 0.65);
        if (!part) return {};
        const auto [narrowest, widest] = part->Widths(0.1, 0.5);
        return part->Back(Search(Cascade(eye_, "haarcascade_eye.xml"), part->grey, 3, cv::Size(narrowest, narrowest / 2),
                                 cv::Size(widest, widest)));
    }

    MouthFinding Mouths(const vcl::TBitmap& picture, const vcl::TRect& face) override {
        // The lower part of the face box and a little below it; a mouth is at most three
        // quarters as wide as the face.
        const std::optional<FacePart> part = PartOfFace(picture, face, 0.55, 1.1);
        if (!part) return {};
        const auto [narrowest, widest] = part->Widths(0.2, 0.75);
        std::vector<cv::Rect> hits = Search(Cascade(smile_, "haarcascade_smile.xml"), part->grey, 0,
                                            cv::Size(narrowest, narrowest / 2), cv::Size(widest, widest));
        // A smile is read from the hits on the lips (0.6 to 1.05 of the face's height), at
        // least a quarter of the face wide.
        const double lipsTop = 0.05 * face.Height() * part->scale, lipsBottom = 0.5 * face.Height() * part->scale;
        std::vector<cv::Rect> lips;
        for (const cv::Rect& r : hits)
            if (r.y >= lipsTop && r.y + r.height <= lipsBottom + 1 && r.width >= part->grey.cols * 0.25) lips.push_back(r);
        std::vector<int> votes;
        cv::groupRectangles(hits, votes, 12, kGroupEps);
        cv::groupRectangles(lips, votes, kSmileHits, kGroupEps);
        return {part->Back(hits), !lips.empty()};
    }

    // Colour models of the two sides and a cut between them, twice.
    std::vector<std::uint8_t> Segment(const vcl::TBitmap& picture, const std::vector<Guess>& guess) override {
        const std::size_t n = std::size_t(picture.Width()) * std::size_t(picture.Height());
        if (n == 0 || guess.size() != n) return {};
        const cv::Mat bgr(picture.Height(), picture.Width(), CV_8UC3, const_cast<std::uint8_t*>(picture.Bits()),
                          picture.RowBytes());
        cv::Mat mask(picture.Height(), picture.Width(), CV_8UC1);
        bool in = false, out = false;
        for (std::size_t i = 0; i < n; ++i) {
            static constexpr std::uint8_t kCode[] = {cv::GC_BGD, cv::GC_FGD, cv::GC_PR_BGD, cv::GC_PR_FGD};
            mask.data[i] = kCode[int(guess[i])];
            in |= guess[i] == Guess::SureIn || guess[i] == Guess::LikelyIn;
            out |= guess[i] == Guess::SureOut || guess[i] == Guess::LikelyOut;
        }
        if (!in || !out) return {};
        // The second round's models, learnt from the first cut, are what part a dark
        // background from dark hair. The first round is made on every
        // other row and column, where it costs a quarter; its sides are carried to the
        // undecided pixels of the whole picture, whose round then learns from them.
        // The colour models start from a random clustering: the same start every time.
        cv::theRNG().state = 0x5157u;
        cv::Mat bgModel, fgModel;
        try {
            if (!FirstRoundOnHalf(bgr, mask, bgModel, fgModel)) {
                cv::theRNG().state = 0x5157u;
                cv::grabCut(bgr, mask, cv::Rect(), bgModel, fgModel, 0, cv::GC_INIT_WITH_MASK);
            }
            cv::grabCut(bgr, mask, cv::Rect(), bgModel, fgModel, 1, cv::GC_EVAL);
        } catch (const cv::Exception&) {
            return {};
        }
        std::vector<std::uint8_t> side(n);
        for (std::size_t i = 0; i < n; ++i) side[i] = mask.data[i] == cv::GC_FGD || mask.data[i] == cv::GC_PR_FGD;
        return side;
    }

private:
    // The first round of models and cut on every other row and column of the picture; each
    // undecided pixel of the mask then takes the side its sample was cut to. False, with the
    // mask untouched, when the sampled guess leaves a side without a pixel.
    static bool FirstRoundOnHalf(const cv::Mat& bgr, cv::Mat& mask, cv::Mat& bgModel, cv::Mat& fgModel) {
        const int w = (bgr.cols + 1) / 2, h = (bgr.rows + 1) / 2;
        cv::Mat picture(h, w, CV_8UC3), guess(h, w, CV_8UC1);
        bool in = false, out = false;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                picture.at<cv::Vec3b>(y, x) = bgr.at<cv::Vec3b>(2 * y, 2 * x);
                const std::uint8_t g = mask.at<std::uint8_t>(2 * y, 2 * x);
                guess.at<std::uint8_t>(y, x) = g;
                (g == cv::GC_FGD || g == cv::GC_PR_FGD ? in : out) = true;
            }
        if (!in || !out) return false;
        cv::grabCut(picture, guess, cv::Rect(), bgModel, fgModel, 0, cv::GC_INIT_WITH_MASK);
        cv::grabCut(picture, guess, cv::Rect(), bgModel, fgModel, 1, cv::GC_EVAL);
        for (int y = 0; y < bgr.rows; ++y)
            for (int x = 0; x < bgr.cols; ++x) {
                std::uint8_t& m = mask.at<std::uint8_t>(y, x);
                if (m != cv::GC_PR_BGD && m != cv::GC_PR_FGD) continue;
                const std::uint8_t g = guess.at<std::uint8_t>(y / 2, x / 2);
                m = g == cv::GC_FGD || g == cv::GC_PR_FGD ? cv::GC_PR_FGD : cv::GC_PR_BGD;
            }
        return true;
    }

    // The face cascade searched only round the faces a quicker cascade finds, at sizes near
    // theirs: most of a full search's time goes on the many small windows far from any face.
    // The boxes are the face cascade's own, grouped from its hits within a quarter of the
    // hint's size (its box is 0.9 to 1.05 of the hint's on the test portraits, and with the
    // hits of sizes further off it fitted their skin less well); nothing when the quick
    // cascade finds no face the face cascade confirms (the caller then searches it all).
    void Guided(const cv::Mat& small, std::vector<cv::Rect>& found, std::vector<int>& votes) {
        if (!QuickCascade()) return;
        const std::vector<cv::Rect> hints = Search(quick_, small, 3, cv::Size(kHintSide, kHintSide), cv::Size());
        Cascades& cascade = Cascade(face_, "haarcascade_frontalface_default.xml");
        for (const cv::Rect& hint : hints) {
            const int margin = hint.width / 2;
            const cv::Rect area = cv::Rect(hint.x - margin, hint.y - margin, hint.width + 2 * margin,
                                           hint.height + 2 * margin) &
                                  cv::Rect(0, 0, small.cols, small.rows);
            const int minSide = std::max(20, int(hint.width * 0.8)), maxSide = int(std::ceil(hint.width * 1.25));
            if (area.width < minSide || area.height < minSide) continue;
            std::vector<int> hereVotes;
            const std::vector<cv::Rect> here =
                Search(cascade, small(area), 4, cv::Size(minSide, minSide), cv::Size(maxSide, maxSide), &hereVotes);
            for (std::size_t i = 0; i < here.size(); ++i) {
                const cv::Rect r = here[i] + area.tl();
                const cv::Point centre(r.x + r.width / 2, r.y + r.height / 2);
                // Two hints on one face: its box once.
                if (std::any_of(found.begin(), found.end(), [&](const cv::Rect& f) { return f.contains(centre); }))
                    continue;
                found.push_back(r);
                votes.push_back(i < hereVotes.size() ? hereVotes[i] : 1);
            }
        }
    }

    // The face cascade on the picture turned by angle degrees (counter-clockwise) about its
    // middle, on a canvas that holds all of it; each box brought back as the upright box of
    // the same size round the point its middle came from.
    std::vector<cv::Rect> Tilted(const cv::Mat& picture, double angle, std::vector<int>& votes) {
        Cascades& cascade = Cascade(face_, "haarcascade_frontalface_default.xml");
        if (angle == 0) return Search(cascade, picture, 3, cv::Size(20, 20), cv::Size(), &votes);
        const cv::Point2f middle(picture.cols / 2.0f, picture.rows / 2.0f);
        cv::Mat turn = cv::getRotationMatrix2D(middle, angle, 1.0);
        const cv::Rect bounds = cv::RotatedRect(middle, picture.size(), float(angle)).boundingRect();
        turn.at<double>(0, 2) += bounds.width / 2.0 - middle.x;
        turn.at<double>(1, 2) += bounds.height / 2.0 - middle.y;
        cv::Mat turned;
        cv::warpAffine(picture, turned, turn, bounds.size(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        const std::vector<cv::Rect> hits = Search(cascade, turned, 3, cv::Size(20, 20), cv::Size(), &votes);
        cv::Mat back;
        cv::invertAffineTransform(turn, back);
        std::vector<cv::Rect> found;
        for (const cv::Rect& r : hits) {
            const double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0;
            const double x = back.at<double>(0, 0) * cx + back.at<double>(0, 1) * cy + back.at<double>(0, 2);
            const double y = back.at<double>(1, 0) * cx + back.at<double>(1, 1) * cy + back.at<double>(1, 2);
            found.push_back(cv::Rect(int(std::lround(x - r.width / 2.0)), int(std::lround(y - r.height / 2.0)), r.width, r.height));
        }
        return found;
    }

    // The cascades every photo searches with; the second face cascade stays for the few
    // photos that need it.
    void Prepare() override {
        QuickCascade();
        for (auto [cascade, file] : {std::pair{&face_, "haarcascade_frontalface_default.xml"},
                                     std::pair{&eye_, "haarcascade_eye.xml"}, std::pair{&smile_, "haarcascade_smile.xml"}}) {
            try {
                Cascade(*cascade, file);
            } catch (const vcl::EPlatformError&) {
            }
        }
    }

    // The quick cascade is optional: without its file the face cascade searches everything.
    bool QuickCascade() {
        if (quickTried_) return !quick_.Empty();
        quickTried_ = true;
        return quick_.Load(Folder() + "/../lbpcascades/lbpcascade_frontalface.xml");
    }

    Cascades& Cascade(Cascades& c, const char* file) {
        if (c.Empty() && !c.Load(Folder() + "/" + file)) throw vcl::EPlatformError("Cannot open file " + c.path);
        return c;
    }

    std::string Folder() const {
        if (const char* env = std::getenv("QUORVALE_CASCADE_DIR"); env && *env) return env;
        if (!folder_.empty()) return folder_;
        return QUORVALE_CASCADE_DIR;
    }

    // A band of the face box (shares of its height from its top), grey, at the width the eyes
    // and mouths are searched at, its contrast stretched. Nothing for a band of a few pixels.
    struct FacePart {
        cv::Mat grey;
        double scale = 1;  // of the picture
        cv::Point origin;  // in the picture

        // The narrowest and the widest window, as shares of the face's width: wider boxes are
        // never taken (FaceGeometry's windows), and each larger size costs a pass of its own.
        std::pair<int, int> Widths(double narrowest, double widest) const {
            const int min = std::max(8, int(grey.cols * narrowest));
            return {min, std::max(min, int(std::ceil(grey.cols * widest)))};
        }
        std::vector<vcl::TRect> Back(const std::vector<cv::Rect>& found) const {
            return OpenCvDetector::Back(found, scale, origin.x, origin.y);
        }
    };
    static std::optional<FacePart> PartOfFace(const vcl::TBitmap& picture, const vcl::TRect& face, double fromY, double toY) {
        const cv::Rect area = cv::Rect(face.Left, face.Top + int(face.Height() * fromY), face.Width(),
                                       int(face.Height() * (toY - fromY))) &
                              cv::Rect(0, 0, picture.Width(), picture.Height());
        if (area.width < 8 || area.height < 8) return std::nullopt;
        FacePart part;
        part.scale = std::min(1.0, double(kFeatureFaceWidth) / face.Width());
        part.grey = Scaled(GreyOf(picture, area), part.scale);
        part.origin = area.tl();
        cv::equalizeHist(part.grey, part.grey);
        return part;
    }

    static std::vector<vcl::TRect> Back(const std::vector<cv::Rect>& found, double scale, int dx, int dy) {
        std::vector<vcl::TRect> out;
        for (const cv::Rect& r : found) {
            const int l = dx + int(std::lround(r.x / scale)), t = dy + int(std::lround(r.y / scale));
            out.push_back({l, t, l + int(std::lround(r.width / scale)), t + int(std::lround(r.height / scale))});
        }
        return out;
    }

    std::string folder_;
    Cascades face_, faceAlt_, faceAlt1_, profile_, eye_, smile_, quick_;
    bool quickTried_ = false;
};

}  // namespace

std::unique_ptr<FeatureDetector> MakeOpenCvDetector(std::string cascadeFolder) {
    return std::make_unique<OpenCvDetector>(std::move(cascadeFolder));
}

}  // namespace qv::assist
