// The RTF pieces both booklets share: the document header, user text made safe for RTF, and the
// picture block that embeds a view's image as a hexadecimal bitmap.
#pragma once

#include "reports/PictureSource.h"

#include <ostream>
#include <string>
#include <string_view>

namespace mervanto {

inline constexpr const char* kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\froman\\fprq 2\\fcharset0 "
    "Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}";

// UTF-8 text as RTF that reads back as typed: `\`, `{`, `}` escaped, each line break (LF, CR LF or
// CR) as "\line" followed by LF, a tab as "\tab ", other control characters dropped, and every
// character above 127 as "\uN" with its code page 1252 byte (or "?") for readers without Unicode.
// A byte that is not part of valid UTF-8 is taken as a code page 1252 character.
std::string RtfText(std::string_view utf8);

// The picture block of one picture: "{\pict\dibitmap0...", the bitmap header and the rows as
// lowercase hexadecimal, "}\par". The width is cut to a multiple of 4; the goal size is
// 11520 x 11520 twips whatever the aspect. An empty picture writes nothing.
void WritePictureBlock(std::ostream& out, const Picture& picture);

// Takes the view's picture of the stage from the source and writes its block.
void WritePicture(std::ostream& out, PictureSource& pictures, int stageSlot, PictureKind kind);

} // namespace mervanto
