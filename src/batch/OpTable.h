#pragma once
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace qv {

// What an op starts from: the picture IN as Open shows it in the source pane, and the 212 x 160
// working picture Open makes of it (the feature pane's and the work image's picture).
struct OpStart {
    vcl::TBitmap photo;
    vcl::TBitmap working;
};

// A whole-number argument and the values the window's control for it takes.
struct OpArg {
    std::string name;
    int lowest;
    int highest;
};

// One command of the main window that turns the working picture into a picture, by name.
struct Op {
    std::string name;
    std::vector<OpArg> args;
    std::string does;  // one line: what it gives, and the window's road to it
    // The picture the window's command leaves in the pane it shows its result in.
    vcl::TBitmap (*run)(const OpStart& start, const std::vector<int>& args);
};

// Every op, in the order --list shows them.
const std::vector<Op>& Ops();
const Op* FindOp(const std::string& name);

}  // namespace qv
