#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "session/Session.h"
#include "app/WindowSet.h"
#include "batch/BatchRunner.h"
#include "image/SharedState.h"
#include "platform/BmpCodec.h"
#include "platform/Canvas.h"

namespace qv::test {

// Everything undo must bring back, by name: each pane as the BMP its export writes (with its
// size, kind and drawing settings), each edit box, list box and scroll bar, the shared state's
// bytes, what the main window keeps, and the work files' bytes ("absent" when missing).
using Snapshot = std::map<std::string, std::string>;

inline Snapshot Snap(const std::vector<vcl::TForm*>& forms, const TempRoot& root) {
    Snapshot s;
    for (vcl::TForm* form : forms) {
        for (const auto& c : form->Controls()) {
            const std::string name = form->Name() + "." + c->Name();
            if (auto* pane = dynamic_cast<vcl::TImage*>(c.get())) {
                std::ostringstream v;
                v << int(pane->Picture().GetKind()) << ' ' << pane->Width() << 'x' << pane->Height() << ' ';
                if (const vcl::TBitmap* b = pane->Picture().BitmapOrNull()) {
                    const vcl::TCanvasState& st = b->State();
                    v << st.Pen.Color << ',' << st.Pen.Width << ',' << int(st.Pen.Mode) << ',' << int(st.Pen.Style) << ','
                      << st.Brush.Color << ',' << int(st.Brush.Style) << ',' << st.PenPos.X << ',' << st.PenPos.Y << ','
                      << int(st.StretchMode) << ',' << b->Transparent << ' ';
                    if (!b->Empty()) {
                        const auto bytes = vcl::bmp::Encode(*b);
                        v << std::string(bytes.begin(), bytes.end());
                    }
                }
                s[name] = v.str();
            } else if (auto* edit = dynamic_cast<vcl::TEdit*>(c.get())) {
                s[name] = edit->Text();
            } else if (auto* list = dynamic_cast<vcl::TListBox*>(c.get())) {
                std::string all;
                for (const auto& item : list->Items()) all += item + '\n';
                s[name] = all;
            } else if (auto* bar = dynamic_cast<vcl::TScrollBar*>(c.get())) {
                s[name] = std::to_string(bar->Position());
            }
        }
    }
    const SharedState& st = State();
    s["state"] = std::string(reinterpret_cast<const char*>(&st), sizeof st);
    const TForm1::Memo memo = Form1->Remembered();
    s["Form1 memo"] = std::to_string(memo.filterWidth) + 'x' + std::to_string(memo.filterHeight) + ' ' + memo.openFileName;
    for (const char* f : {"D:\\RG\\1.bmp", "D:\\RG\\2.bmp", "D:\\RG\\3.bmp"}) {
        std::ifstream in(root.Host(f), std::ios::binary);
        s[f] = in ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : "absent";
    }
    return s;
}

// Names whose values differ, or "" when the snapshots are equal.
inline std::string Differences(const Snapshot& a, const Snapshot& b) {
    std::string names;
    for (const auto& [name, value] : a) {
        const auto it = b.find(name);
        if (it == b.end() || it->second != value) names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

// A head on a light background: dark hair over the top, skin below.
inline vcl::TBitmap HeadPhoto(int shift = 0) {
    return MakeBitmap(640, 480, [shift](int x, int y) {
        const double hx = (x - 320 - shift) / 230.0, hy = (y - 110) / 120.0;
        if (hx * hx + hy * hy <= 1.0 && y < 170) return vcl::RGBColor(std::uint8_t(30 + x % 5), 22, std::uint8_t(15 + y % 7));
        return vcl::RGBColor(std::uint8_t(225 - y / 16), std::uint8_t(185 - x / 40), 150);
    });
}

// Writes the photos and an eye part into a fresh root (run before start-up).
inline void PrepareRoad(const TempRoot& root) {
    root.MakeFolder("D:\\eye\\");
    // Black marks on white; the bottom-left pixel is white, so the white is left out when stamped.
    WriteBmp(MakeBitmap(12, 8, [](int x, int y) { return (x + y) % 3 ? vcl::clWhite : vcl::clBlack; }),
             root.Host("D:\\eye\\eye.bmp"));
    WriteBmp(HeadPhoto(), (root.Path() / "head.bmp").string());
    WriteBmp(HeadPhoto(40), (root.Path() / "other.bmp").string());
}

// The six windows headless with a session round them, over a root holding two photos and an eye
// part; scripts run in the root's folder as quorvale-batch runs them.
class UndoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareRoad(root);
        vcl::SetWindowSystem(&ws);
        ResetState();
        windows = StartUp("quorvale");
        session = std::make_unique<Session>(*windows);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root.Path());
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        session.reset();
        windows.reset();
        vcl::SetWindowSystem(nullptr);
    }
    int Run(const std::string& lines) {
        std::istringstream in(lines);
        std::ostringstream err;
        const int status = RunBatchScript(in, printed, err, *windows, ws);
        printed << err.str();
        return status;
    }
    std::string Messages() const {
        std::string all;
        for (const auto& m : ws.messages) all += m.text + '\n';
        return all;
    }
    Snapshot Snap() const { return qv::test::Snap(windows->All(), root); }

    TempRoot root;
    vcl::HeadlessWindowSystem ws;
    std::unique_ptr<WindowSet> windows;
    std::unique_ptr<Session> session;
    std::ostringstream printed;

private:
    std::filesystem::path previous_;
};

}  // namespace qv::test
