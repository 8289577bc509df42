// The outline glyphs of characters 0-127 that the renderer's texts call, one display list each,
// made from the system's sans-serif outlines for the view whose context is current.
#pragma once

#include "render/OpenGlBackend.h"

#include <string_view>

namespace mervanto {

// Outlines of the view font (bold-ish Arial or its stand-in), one em high, y up; characters
// below 32 are empty with no advance.
GlyphSet MakeGlyphOutlines();

// Compiles the 128 lists into the current context, drawn with face culling off; the base list,
// 0 when none could be made.
unsigned BuildViewGlyphLists();

// How far a text in the view font advances, in ems.
double ViewTextAdvance(std::string_view text);

} // namespace mervanto
