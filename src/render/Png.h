// A picture as a PNG file, for the tool's pictures and the booklets: 8-bit RGB rows, top row first.
#pragma once

#include "render/Bitmap.h"

#include <ostream>

namespace mervanto {

// Writes the whole picture (its full width, not cut as the bitmap forms are) as PNG, in the
// smallest form that keeps every pixel: grey, a palette of at most 256 colours, or RGB (any alpha
// is dropped); false when the picture is empty or cannot be encoded.
bool WritePng(std::ostream& out, const Picture& picture);

} // namespace mervanto
