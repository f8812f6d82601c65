#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

namespace qv::script {

// A script's lines, read through a buffer of bounded size whatever the input holds: a line ends
// at a line feed, a carriage return and line feed, or a carriage return alone; a byte order mark
// at the very start is not part of the first line.
class LineReader {
public:
    // Longer lines are refused: no line of a script, a typed text or a path included, comes near.
    static constexpr std::size_t kMaxLineBytes = std::size_t(1) << 20;

    explicit LineReader(std::istream& in) : in_(in) {}

    // The next line into line; false at the end of the script. Throws ScriptError when the line
    // is too long or the script cannot be read (a folder, an I/O error); Number() is then the
    // number of the line it could not read.
    bool Next(std::string& line);
    int Number() const { return number_; }

private:
    std::istream& in_;
    int number_ = 0;
    bool started_ = false;
};

}  // namespace qv::script
