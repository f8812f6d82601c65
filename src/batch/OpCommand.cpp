/*
 * Runs one picture command from the command line. RunOpCommand either lists the table or looks the
 * name up with FindOp, checks the argument count, and has ReadWhole turn each text argument into
 * an int within the range its OpArg gives. Only then does Run open IN, call the op and save the
 * result, so a wrong call returns 2 before any picture file is touched.
 */
#include "OpCommand.h"

#include <charconv>
#include <exception>

#include "OpTable.h"
#include "image/Resample.h"
#include "image/WorkFiles.h"
#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/Picture.h"

namespace qv {

namespace {

std::string Usage(const Op& op) {
    std::string usage = "op " + op.name;
    for (const OpArg& arg : op.args) usage += " " + arg.name;
    return usage + " IN OUT";
}

void List(std::ostream& out) {
    for (const Op& op : Ops()) {
        std::string usage = Usage(op).substr(3);
        // Pads to column 26, or to two spaces past a longer usage, so the description never runs
        // into it: "grow T X Y IN OUT" is 17 characters and gets 9 spaces.
        usage.resize(std::max<std::size_t>(usage.size() + 2, 26), ' ');
        out << usage << op.does << '\n';
    }
}

// A whole number as the window's controls take it: an optional sign and decimal digits.
bool ReadWhole(const std::string& text, const OpArg& arg, int& value) {
    // from_chars takes a minus but not a plus, so a leading plus is stepped over here.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(begin, end, value);
    // Requiring stop == end refuses trailing text such as "12x"; a number too large for int fails
    // through problem, and 300 for T parses but exceeds its highest, 255.
    return begin != end && problem == std::errc() && stop == end && value >= arg.lowest && value <= arg.highest;
}

// IN as File > Open takes it: into a pane shaped as the source pane, resampled from the pane's
// size to the working picture.
OpStart Open(const std::string& path) {
    vcl::TForm form{"Op", "op", 0, 0, 1024, 768};
    vcl::TImage& source = form.Add<vcl::TImage>("Image1", nullptr, 0, 0, 119, 111);
    source.AutoSize = true;
    source.LoadFromFile(path);
    OpStart start;
    start.photo = source.PictureBitmap();
    // The source size is read from the pane after the load, so the picture must be loaded before
    // this line.
    start.working = ResampleBilinear(start.photo, source.Width(), source.Height(), kWorkWidth, kWorkHeight);
    start.working.ConvertTo24Bit();
    return start;
}

int Run(const Op& op, const std::vector<int>& values, const std::string& in, const std::string& outPath,
        std::ostream& err) {
    try {
        const vcl::TBitmap result = op.run(Open(in), values);
        vcl::SavePictureFile(result, outPath);
        return 0;
    } catch (const vcl::EAbort&) {
        // An abort gives status 1 without a message, so it is caught ahead of the general handler
        // that prints one.
        return 1;
    } catch (const std::exception& e) {
        err << "quorvale-batch: op " << op.name << ": " << e.what() << '\n';
        return 1;
    }
}

}  // namespace

int RunOpCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && args[0] == "--list") {
        List(out);
        return 0;
    }
    const Op* op = args.empty() ? nullptr : FindOp(args[0]);
    if (!op) {
        err << "quorvale-batch: op " << (args.empty() ? "needs" : "does not know " + args[0] + "; it takes")
            << " a command: quorvale-batch op --list lists them\n";
        return 2;
    }
    // The name, the op's own arguments, then IN and OUT: grow has three of its own and needs
    // exactly 6. The indexing below relies on this check.
    if (args.size() != 1 + op->args.size() + 2) {
        err << "quorvale-batch: usage: quorvale-batch " << Usage(*op) << '\n';
        return 2;
    }
    std::vector<int> values(op->args.size());
    for (std::size_t i = 0; i < op->args.size(); ++i) {
        const OpArg& arg = op->args[i];
        if (!ReadWhole(args[1 + i], arg, values[i])) {
            err << "quorvale-batch: op " << op->name << ": " << arg.name << " must be a whole number from "
                << arg.lowest << " to " << arg.highest << ", not '" << args[1 + i] << "'\n";
            return 2;
        }
    }
    return Run(*op, values, args[args.size() - 2], args.back(), err);
}

}  // namespace qv
