#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ByteStream.h"

namespace vcl {

// Whole-file read; "Cannot open file %s" when it cannot be opened or read, or is not a regular
// file. A file that shrinks meanwhile gives what was there.
std::vector<std::uint8_t> ReadFileBytes(const std::string& hostPath);

// Reads up to size bytes from the descriptor's position; gives how many it read (fewer only at
// the end of the file or on a read error).
std::size_t ReadFully(int fd, std::uint8_t* data, std::size_t size);

// Whole-file write that replaces the target only once the new content is complete (see
// FileReplacement): written to a temporary file in the same folder, flushed to the disk when
// the mode asks for it, then renamed over the target. "Cannot create file %s" on failure; the
// previous file stays as it was.
void WriteFileBytes(const std::string& hostPath, const std::uint8_t* data, std::size_t size,
                    ReplaceMode mode = ReplaceMode::Durable);

}  // namespace vcl
