#pragma once
#include <string>
#include <vector>

#include "CartoonPhotos.h"
#include "ContactSheet.h"

namespace qv {

// The --sheet of a --cartoon run: checked before any photo starts, drawn and written after the
// last one settled.

// Why the run cannot write its sheet at path: a folder that is missing or cannot be written, a
// format no writer takes, a photo of the run or an output of one that the sheet would replace.
// Empty when it can.
std::string CartoonSheetProblem(const std::string& sheet, const CartoonPhotos& photos, const std::string& outDir,
                                const std::string& pictureExtension);

// The tiles of a run: the folders that could not be read, then this shard's photos (indices into
// photos.photos) in order, each made unless failures (beside shardPhotos) says why not.
std::vector<SheetTile> CartoonSheetTiles(const CartoonPhotos& photos, const std::vector<std::size_t>& shardPhotos,
                                         const std::vector<std::string>& failures, const std::string& outDir,
                                         const std::string& pictureExtension);

// Draws the sheet and writes it as the cartoons are written (a temporary file renamed over the
// target). Gives why it could not, or empty.
std::string WriteCartoonSheet(const std::string& sheet, const std::vector<SheetTile>& tiles);

}  // namespace qv
