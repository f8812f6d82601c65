#pragma once
#include "Bitmap.h"
#include "CopyAxis.h"

namespace vcl {

// The halftone stretch: destination pixels x0..x1-1, y0..y1-1 of dst (inside it) become the
// area average of the source pixels they cover, each weighed by its overlap; source pixels
// outside src do not count. Exact integer arithmetic: the result does not depend on the path.
void AreaAverageCopy(TBitmap& dst, const TBitmap& src, const CopyAxis& ax, const CopyAxis& ay, int x0, int x1, int y0,
                     int y1);

// Whether the copy may use the processor's 256-bit vector instructions when it has them
// (default: yes). Tests turn it off to check the portable path on the same machine.
void AllowWideVectors(bool allowed);
bool WideVectorsInUse();

}  // namespace vcl
