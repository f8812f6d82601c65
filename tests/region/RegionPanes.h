/*
 * Sets up a form with image panes, edits and a scroll bar, each made by a default member
 * initialiser that calls a helper further down. The form must stay the first member, because
 * members initialise in declaration order and the helpers add to it. The other members are only
 * references to what the form's Add returned, so tests may use them only while this struct lives.
 */
#pragma once
// The main window's controls that threshold, seed and region grow use, on a form of their own,
// sized and flagged as laid out.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Errors.h"
#include "platform/Form.h"

namespace qv::test {

struct RegionPanes {
    vcl::TForm form{"RegionTest", "region", 0, 0, 1024, 768};
    vcl::TImage& feature = Pane("Image2", false);
    vcl::TImage& result = Pane("Image3", false);
    vcl::TImage& work = Pane("Image5", true);
    vcl::TEdit& edit1 = Edit("Edit1", "0");
    vcl::TEdit& seedX = Edit("Edit6", "Edit6");
    vcl::TEdit& seedY = Edit("Edit7", "Edit7");
    vcl::TScrollBar& bar = Bar();

    vcl::TImage& Pane(const char* name, bool transparent) {
        auto& p = form.Add<vcl::TImage>(name, nullptr, 0, 0, 240, 320);
        p.AutoSize = true;
        p.Transparent = transparent;
        return p;
    }
    vcl::TEdit& Edit(const char* name, const char* text) {
        auto& e = form.Add<vcl::TEdit>(name, nullptr, 0, 0, 40, 21);
        e.SetText(text);
        return e;
    }
    vcl::TScrollBar& Bar() {
        auto& b = form.Add<vcl::TScrollBar>("ScrollBar1", nullptr, 0, 0, 121, 17);
        b.Max = 255;
        return b;
    }
    // Until this runs, the two boxes hold the texts "Edit6" and "Edit7", which are not numbers.
    void Seed(int x, int y) {
        seedX.SetText(std::to_string(x));
        seedY.SetText(std::to_string(y));
    }
};

}  // namespace qv::test
