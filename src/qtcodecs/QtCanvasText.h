#pragma once

namespace qv {

// Hands the platform a text renderer drawn by the toolkit in Liberation Sans (the window's own
// face; another sans-serif where it is missing). A program without a window gets an off-screen
// toolkit application at its first text, kept until ReleaseQtCanvasText.
void RegisterQtCanvasText();

// Takes the renderer away and ends the off-screen application if one was made for it.
void ReleaseQtCanvasText();

}  // namespace qv
