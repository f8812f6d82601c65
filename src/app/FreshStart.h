#pragma once
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"

namespace qv {

// The panes and boxes of some windows as start-up left them, so that a road to a cartoon can
// start from there again whatever was done before (the one-step cartoon).
class FreshStart {
public:
    void Take(const std::vector<vcl::TForm*>& forms);
    // Back to what was taken: pictures, pane bounds, edit and list boxes, scroll bars (without
    // their change handlers). Nothing when nothing was taken.
    void Bring() const;

private:
    struct Pane {
        vcl::TImage* pane;
        vcl::TPicture picture;
        vcl::TCanvasState canvas;
        bool transparent;
        int left, top, width, height;
    };
    struct Box {
        vcl::TControl* control;
        std::string text;
        std::vector<std::string> items;
        int position;
    };
    std::vector<Pane> panes_;
    std::vector<Box> boxes_;
};

}  // namespace qv
