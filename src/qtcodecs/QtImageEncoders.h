#pragma once

namespace qv {

// Registers the toolkit's image writers with the picture saver: PNG for ".png", JPEG (quality
// 95) for ".jpg" and ".jpeg".
void RegisterQtImageEncoders();

}  // namespace qv
