#pragma once
#include <string>
#include <vector>

namespace qv {

// What a photo under way when a --cartoon run was stopped left in the output folder: the
// temporary files of its outputs (an output's name, a dot and six characters) and a set that is
// not whole. A set is whole when its report, which is written last, is there and none of the
// other outputs is newer than it (an earlier run's whole set stays); one that is not whole is
// removed, every output of it. outputs: the photo's output names, the report last.
void RemoveUnfinishedOutputs(const std::string& outDir, const std::vector<std::string>& outputs);

}  // namespace qv
