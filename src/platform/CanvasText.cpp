/*
 * Passes text measuring and drawing to one shared renderer set at run time; without one, text
 * measures 0 and nothing is drawn.
 */
#include "CanvasText.h"

#include <utility>

namespace vcl {

namespace {

TextRenderer& Renderer() {
    static TextRenderer renderer;
    return renderer;
}

}  // namespace

void RegisterTextRenderer(TextRenderer renderer) { Renderer() = std::move(renderer); }

// Both functions must be set, since calling an empty std::function throws.
bool HasTextRenderer() { return Renderer().width && Renderer().draw; }

int TextWidth(const std::string& text, const TTextLook& look) {
    return HasTextRenderer() && !text.empty() ? Renderer().width(text, look) : 0;
}

void DrawText(TBitmap& bitmap, int x, int y, const std::string& text, const TTextLook& look) {
    if (HasTextRenderer() && !text.empty() && !bitmap.Empty()) Renderer().draw(bitmap, x, y, text, look);
}

}  // namespace vcl
