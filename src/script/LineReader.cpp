#include "LineReader.h"

#include <istream>
#include <string>

#include "Words.h"

namespace qv::script {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

}  // namespace

bool LineReader::Next(std::string& line) {
    line.clear();
    ++number_;
    std::streambuf* buf = in_.rdbuf();
    if (!buf) throw ScriptError("the script cannot be read");
    int c = kEnd;
    try {
        if (!started_) {
            started_ = true;
            static constexpr char kBom[] = "\xEF\xBB\xBF";
            std::size_t matched = 0;
            while (matched < 3 && buf->sgetc() == static_cast<unsigned char>(kBom[matched])) {
                buf->sbumpc();
                ++matched;
            }
            if (matched < 3) line.assign(kBom, matched);  // part of a mark is the line's own text
        }
        if (line.empty() && buf->sgetc() == kEnd) {
            --number_;
            in_.setstate(std::ios::eofbit);
            return false;
        }
        while ((c = buf->sbumpc()) != kEnd && c != '\n' && c != '\r') {
            if (line.size() == kMaxLineBytes)
                throw ScriptError("longer than " + std::to_string(kMaxLineBytes) + " bytes");
            line.push_back(char(c));
        }
        if (c == '\r' && buf->sgetc() == '\n') buf->sbumpc();
    } catch (const ScriptError&) {
        throw;
    } catch (const std::exception&) {
        // A file stream's buffer throws when the file cannot be read (a folder, an I/O error).
        throw ScriptError("the script cannot be read");
    }
    return true;
}

}  // namespace qv::script
