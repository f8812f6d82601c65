#pragma once
#include <string>

#include "platform/Controls.h"

namespace qv {

// Fills a gallery from its folder (a fixed path ending with a backslash): one item per BMP,
// JPG, JPEG or GIF file in the folder's listing order, each with a tile of tileW x tileH.
// BMP parts are read and fitted into their tiles; the others get a plain silver tile.
// The hourglass shows while it runs and pending messages are handled once per folder entry.
// A missing folder gives an empty gallery. An unreadable BMP ends the scan with its picture
// error, keeping the items so far; the cursor and the list's deferred update are restored on
// every path, and so is the process's current folder.
void ScanGalleryFolder(const std::string& folder, vcl::TListView& list, vcl::TImageList& images, int tileW, int tileH);

// True for the extensions a gallery lists: ".BMP", ".JPG", ".JPEG", ".GIF" after upper-casing
// the name's last dot and what follows it.
bool IsGalleryPartName(const std::string& name);

}  // namespace qv
