#pragma once
#include <functional>
#include <string>

#include "Bitmap.h"
#include "Color.h"

namespace vcl {

// How a line of text looks: its font's size in pixels (the em), colour and weight.
struct TTextLook {
    int pixelSize = 13;
    TColor color = clBlack;
    bool bold = false;
};

// Draws and measures lines of UTF-8 text in the desktop's sans-serif face. The toolkit that can
// do it is handed in at start-up, as the picture writers are; without one nothing is drawn and
// every text measures 0 pixels wide.
struct TextRenderer {
    // Width in pixels of the text on one line.
    std::function<int(const std::string& text, const TTextLook& look)> width;
    // Draws the line with the top of its em box at y; clipped to the bitmap.
    std::function<void(TBitmap& bitmap, int x, int y, const std::string& text, const TTextLook& look)> draw;
};

// Replaces the renderer; an empty one takes it away.
void RegisterTextRenderer(TextRenderer renderer);
bool HasTextRenderer();

int TextWidth(const std::string& text, const TTextLook& look);
void DrawText(TBitmap& bitmap, int x, int y, const std::string& text, const TTextLook& look);

}  // namespace vcl
