#pragma once

namespace qv {

// Registers the toolkit's image readers (PNG, JPEG, GIF, icons) with the picture loader; every
// picture they read becomes a 24-bit bitmap at load.
void RegisterQtImageDecoders();

// Loads those readers now rather than at the first picture of each format: a process that
// forks workers loads them once for all.
void LoadQtImageReaders();

}  // namespace qv
