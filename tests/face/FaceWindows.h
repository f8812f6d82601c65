#pragma once
// The six windows as start-up builds them, driven through the main window's routing table, with
// a headless window system that records message boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/WindowSet.h"
#include "image/SharedState.h"
#include "platform/HeadlessWindowSystem.h"

namespace qv::test {

class FaceWindows : public HeadlessWindows {
protected:
    void SetUp() override {
        HeadlessWindows::SetUp();
        form = Form1;
    }

    void Mouse(const char* pane, vcl::TEventKind kind, int x, int y, vcl::TMouseButton button = vcl::TMouseButton::Left) {
        vcl::TEventArgs args;
        args.X = x;
        args.Y = y;
        args.Button = button;
        ASSERT_TRUE(form->Fire(pane, kind, args)) << pane;
    }
    void Down(const char* pane, int x, int y, vcl::TMouseButton b = vcl::TMouseButton::Left) {
        Mouse(pane, vcl::TEventKind::MouseDown, x, y, b);
    }
    void Move(const char* pane, int x, int y) { Mouse(pane, vcl::TEventKind::MouseMove, x, y); }
    void Up(const char* pane, int x, int y) { Mouse(pane, vcl::TEventKind::MouseUp, x, y); }
    void Click(const char* name) { ASSERT_TRUE(form->Fire(name, vcl::TEventKind::Click)) << name; }

    // Texts of the message boxes shown since set-up, errors prefixed with "error: ".
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& m : ws.messages) out.push_back((m.isError ? "error: " : "") + m.text);
        return out;
    }

    TForm1* form = nullptr;
};

// Pixels where neighbours differ, so stray writes and shifted copies show.
inline vcl::TBitmap Busy(int w, int h) {
    return MakeBitmap(w, h, [](int x, int y) {
        return vcl::RGBColor(std::uint8_t(x * 37 + y * 11), std::uint8_t(x * 5 ^ y * 29), std::uint8_t(x + y * 3 + 1));
    });
}

inline int CountColor(const vcl::TBitmap& b, vcl::TColor c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == c;
    return n;
}

}  // namespace qv::test
