#pragma once

namespace qv {

// Registers the toolkit's image readers (PNG, JPEG, GIF, icons) with the picture loader; every
// picture they read becomes a 24-bit bitmap at load.
void RegisterQtImageDecoders();

}  // namespace qv
