#include "RoadHint.h"

#include <cstdlib>

#include "app/TForm1.h"
#include "compose/TForm2.h"
#include "face/SkinFill.h"

namespace qv {

using namespace vcl;

namespace {

bool IsInteger(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtol(s.c_str(), &end, 10);
    return *end == '\0';
}

bool HasPicture(const TImage& pane) {
    const TBitmap* b = pane.Picture().BitmapOrNull();
    return b && !b->Empty();
}

bool AllWhite(const TImage& pane) {
    const TBitmap* b = pane.Picture().BitmapOrNull();
    if (!b) return true;
    for (int y = 0; y < b->Height(); ++y) {
        const std::uint8_t* p = b->ScanLine(y);
        for (std::size_t i = 0; i < b->RowBytes(); ++i)
            if (p[i] != 255) return false;
    }
    return true;
}

bool OutlineClosed(const SharedState& s) {
    const int n = s.OutlineCount;
    return n >= 2 && n <= kOutlineCapacity && s.OutlinePoints[0] == s.OutlinePoints[std::size_t(n - 1)];
}

bool SkinFilled(const TImage& result, const SharedState& s) {
    const int n = s.OutlineCount;
    if (n <= 0 || n > kOutlineCapacity || !HasPicture(result)) return false;
    long long sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        sx += s.OutlinePoints[std::size_t(i)].X;
        sy += s.OutlinePoints[std::size_t(i)].Y;
    }
    return result.Picture().BitmapOrNull()->GetPixel(int(sx / n), int(sy / n)) == face::kSkinColor;
}

}  // namespace

std::string RoadHint(const TForm1& f, const TForm2& f2, const SharedState& s) {
    if (!HasPicture(*f.Image2)) return "Open a photograph: 檔案 > 開啟影像 (File > Open image)";
    if (!HasPicture(*f.Image3)) return "Move the threshold until the hair is black";
    const bool grown = f.Edit6->Text() == "GOGO";
    if (!grown && !(IsInteger(f.Edit6->Text()) && IsInteger(f.Edit7->Text())))
        return "Click the hair on the binarised picture";
    if (!grown) return "Press Region Grow";
    const int n = s.OutlineCount;
    if (n <= 0) return "Click round the face on the feature pane";
    if (!OutlineClosed(s)) {
        if (n < 3)
            return "Go on clicking round the face on the feature pane (" + std::to_string(n) +
                   (n == 1 ? " point" : " points") + " so far)";
        return "Click more points round the face, or press 連回原點 (connect back) to close the outline";
    }
    if (!HasPicture(*f.Image4)) return "Draw the face: 二次處理 > 貝茲曲線 (Bezier curve)";
    if (!SkinFilled(*f.Image4, s)) return "Fill the face: 動作 > 填滿膚色 (fill with skin colour)";
    if (AllWhite(*f2.Image2)) return "Put the hair on the face: 二次處理 > 臉部結合髮型 (face with hair)";
    if (!f2.Visible()) return "Open the composition window: 二次處理 > 開啟Form2";
    if (!HasPicture(*f2.Image3)) return "Drag an eye, eyebrow, mouth or body from a gallery onto the cartoon";
    return "Click the cartoon to stamp the part; 檔案 > 儲存影像 (File > Save image) saves the cartoon";
}

std::string WhyNothingChanged(const TForm& form, const std::string& target, TEventKind kind, const TForm1& f,
                              const SharedState& s) {
    const std::string ref = form.Name() + "." + target;
    const bool photo = HasPicture(*f.Image5) || HasPicture(*f.Image2);
    if (kind == TEventKind::Click) {
        if (ref == "Form1.Button3" && s.OutlineCount == 0) return "there are no outline points to close";
        if (ref == "Form1.Button1" && s.OutlineCount == 0 && f.ListBox1->Items().empty())
            return "the outline is already empty";
        if (ref == "Form1.Undo1" && f.Remembered().openFileName.empty()) return "no photograph has been opened yet";
        if ((ref == "Form1.N2" || ref == "Form1.N3") && s.OutlineCount == 0) return "there are no outline points";
        if (!photo && (ref == "Form1.ColorReverse1" || ref == "Form1.GrayScale1" || ref == "Form1.LPF1" ||
                       ref == "Form1.SkinColorSegmentation1" || ref == "Form1.YCbCr1"))
            return "no photograph is open";
    }
    if (kind == TEventKind::MouseDown && ref == "Form2.Image2") return "no part has been dropped on the cartoon yet";
    if (kind == TEventKind::MouseDown && ref == "Form1.Image2" && s.OutlineCount >= kOutlineCapacity)
        return "the outline is full";
    return "";
}

}  // namespace qv
