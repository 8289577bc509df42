// The RTF pieces both booklets share: the document header with its page, user text made safe for
// RTF, the page geometry the pictures are fitted to, and the picture block that embeds a view's
// image as PNG (with an optional bitmap copy for readers that know only bitmaps).
#pragma once

#include "reports/Paper.h"
#include "reports/PictureSource.h"

#include <ostream>
#include <string>
#include <string_view>

namespace mervanto {

// The font table names the faces as they are called, so readers find them or their stand-ins.
inline constexpr const char* kRtfHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 "
    "Times New Roman;}{\\f1\\fswiss\\fprq2\\fcharset0 Arial;}}";

inline constexpr int kTwipsPerInch = 1440;
// Print pictures are asked for at no less than this density at their printed size.
inline constexpr int kPrintDpi = 150;

// A page in twips: the paper and its margins, the same on all four sides.
struct RtfPage {
    int Width = 0, Height = 0, Margin = 0;
    int TextWidth() const { return Width - 2 * Margin; }
    int TextHeight() const { return Height - 2 * Margin; }
};
// The paper's page with 20 mm margins.
RtfPage PageOf(PaperKind paper);
// "\paperw..\paperh..\margl..\margr..\margt..\margb.." for the document's section.
std::string PageSetup(const RtfPage& page);

// The printed size of a picture, in twips.
struct PictureGoal {
    int Width = 0, Height = 0;
};
// A width x height picture in its own proportions, as large as fits a box of the given twips.
PictureGoal FitGoal(int width, int height, int boxWidth, int boxHeight);
// The picture to ask for to fill a box of the given twips at kPrintDpi.
PictureRequest RequestFor(int boxWidth, int boxHeight, PictureCamera camera);

// UTF-8 text as RTF that reads back as typed: `\`, `{`, `}` escaped, each line break (LF, CR LF or
// CR) as "\line" followed by LF, a tab as "\tab ", other control characters (C0 and C1) dropped,
// and every character above 127 as "\uN" with its code page 1252 byte (or "?") for readers without
// Unicode. A byte that is not part of valid UTF-8 is taken as a code page 1252 character.
std::string RtfText(std::string_view utf8);

// The picture block of one picture, fitted to a box of boxWidth x boxHeight twips:
// "{\*\shppict{\pict\pngblip\picw..\pich..\picwgoal..\pichgoal.. HEX}}", with bitmapFallback also
// "{\nonshppict{\pict\dibitmap0 ...}}" (width cut to a multiple of 4, rows as lowercase hex),
// then "\par". The PNG goes into hex straight from the encoder's buffer, the bitmap row by row:
// no copy of either is held. An empty picture writes nothing.
void WritePictureBlock(std::ostream& out, const Picture& picture, int boxWidth, int boxHeight,
                       bool bitmapFallback);

} // namespace mervanto
