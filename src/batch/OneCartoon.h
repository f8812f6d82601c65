#pragma once
#include <optional>
#include <string>

namespace qv {

struct CartoonJob {
    std::string photo;       // absolute
    std::string dataRoot;    // a root of its own for the photo's work files, the galleries linked in
    std::string outDir;      // absolute; NAME.png, NAME.face.png, NAME.qvb and NAME.json go here
    std::string executable;  // as start-up takes it
    std::string pictureExtension = "png";  // NAME.EXT and NAME.face.EXT, in the format it names
};

// One photo's cartoon, made by the assistant in a fresh state in the windows start-up builds;
// the script it fed them is NAME.qvb, ended by the export lines that write the two pictures.
// Returns nothing when the four files are written, else why not (never empty).
std::optional<std::string> MakeCartoon(const CartoonJob& job);

// A process about to make cartoon after cartoon keeps the memory of their large pictures.
void KeepHeapForCartoons();

}  // namespace qv
