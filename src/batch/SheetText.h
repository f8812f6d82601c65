#pragma once
#include <string>
#include <vector>

#include "platform/CanvasText.h"

namespace qv {

// The text of a contact sheet fitted to a width in pixels, as the platform's text renderer
// measures it; cuts fall between UTF-8 characters, never inside one.

// The text whole when it fits, else its start and end around an ellipsis ("portrait-of-…-2.jpg"),
// so a long name keeps its extension.
std::string ElideMiddle(const std::string& text, const vcl::TTextLook& look, int width);

// The text broken into lines at spaces (a word wider than a line is cut), at most maxLines; when
// more would follow, the last line ends in an ellipsis.
std::vector<std::string> WrapLines(const std::string& text, const vcl::TTextLook& look, int width, int maxLines);

}  // namespace qv
