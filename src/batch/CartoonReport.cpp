/*
 * Builds the JSON text of an assistant's report by streaming it piece by piece. Strings pass
 * through one escaping helper, and the chosen_by block appears only when the report has a look.
 * The contact sheet later takes the photo's frame from the .json file, so that entry has a reader
 * inside the program.
 */
#include "CartoonReport.h"

#include <cstdio>
#include <sstream>

namespace qv {

namespace {

std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out += char('\\'), out += char(c);
        else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else out += char(c);
    }
    return out + "\"";
}

}  // namespace

std::string CartoonReportJson(const AssistReport& r, long long ms) {
    std::ostringstream j;
    auto rect = [](const vcl::TRect& x) {
        std::ostringstream s;
        s << "[" << x.Left << ", " << x.Top << ", " << x.Width() << ", " << x.Height() << "]";
        return s.str();
    };
    // An unset threshold is written as 0, but the seed has no such default: the report must hold
    // one.
    j << "{\n  \"photo\": " << JsonString(r.photo) << ",\n  \"frame\": " << rect(r.frame) << ",\n  \"face\": " << rect(r.face)
      << ",\n  \"threshold\": " << r.threshold.value_or(0) << ",\n  \"seed\": [" << r.seed->X << ", " << r.seed->Y
      << "],\n  \"outline\": [";
    for (std::size_t i = 0; i < r.outline.size(); ++i)
        j << (i ? ", " : "") << "[" << r.outline[i].X << ", " << r.outline[i].Y << "]";
    j << "],\n  \"parts\": [";
    for (std::size_t i = 0; i < r.parts.size(); ++i)
        j << (i ? "," : "") << "\n    {\"gallery\": " << JsonString(r.parts[i].gallery) << ", \"name\": " << JsonString(r.parts[i].name)
          << ", \"cx\": " << r.parts[i].cx << ", \"cy\": " << r.parts[i].cy << "}";
    j << (r.parts.empty() ? "" : "\n  ") << "],\n";
    if (r.look) {
        auto colour = [](const std::optional<vcl::TColor>& c) {
            if (!c) return std::string("null");
            char hex[16];
            // The quotes are part of the format so that a missing colour can stay a bare null; red
            // 255, green 128, blue 0 gives "#ff8000".
            std::snprintf(hex, sizeof hex, "\"#%02x%02x%02x\"", vcl::GetRValue(*c), vcl::GetGValue(*c), vcl::GetBValue(*c));
            return std::string(hex);
        };
        j << "  \"chosen_by\": {\"smiling\": " << (r.look->smiling ? "true" : "false")
          << ", \"eyes_open\": " << (r.look->eyesOpen ? "true" : "false")
          << ", \"brows_faint\": " << (!r.look->browsFaint ? "null" : *r.look->browsFaint ? "true" : "false")
          << ", \"iris\": " << colour(r.look->iris)
          << ", \"clothing\": " << colour(r.look->clothing) << "},\n";
    }
    j << "  \"ms\": " << ms << "\n}\n";
    return j.str();
}

}  // namespace qv
