// The two RTF booklets of a match: the competitors' profile booklet and the range crew's
// construction booklet with stock lists, setting-out tables and pictures. Each writes one document
// to a stream as it goes, laid out on the paper in use (the "Paper" setting or the locale), its
// pictures in PNG with a bitmap copy when the "BitmapFallback" setting asks for one.
#pragma once

#include "app/Workspace.h"
#include "reports/PictureSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace mervanto {

// A booklet dialog's check list: every stage in use in slot order, each with its tick.
struct BookletStageList {
    std::array<std::int32_t, kStageSlots> Slots{};
    std::array<std::uint8_t, kStageSlots> Ticked{};
    std::int32_t Count = 0;
    // The profile booklet's option, off as the booklet was: each stage page gets its "Minimum
    // Rounds" line and the summary of its stage checks.
    std::uint8_t CheckSummary = 0;
    // The 3D pictures' camera: the overview that shows every target, or the stage's saved camera.
    PictureCamera Camera = PictureCamera::Overview;
    // When the file is written, as every page's footer gives it ("2027-01-02 14:05"); the command
    // fills it in, empty leaves it out.
    std::string WrittenOn;
};

// Every stage in use, each ticked, as every showing of the dialog starts.
BookletStageList BookletStages(const Match& match);
// A check-list line: StageName + ", Stage " + StageNumber.
std::string BookletLineText(const Stage& stage);

// Called with (k, n) before the pages of the k-th ticked stage (from 0) and with (n, n) once all
// are written; n is the number of ticked stages. Not called when none is ticked.
using BookletProgress = std::function<void(int stagesDone, int stageCount)>;

// The date the footer gives for a file written now, in the local time.
std::string WrittenNow();

// The profile booklet: title, the summary table of the ticked stages with their rounds, the local
// rules and assumptions, then a page per ticked stage with its briefing and 3D picture.
// The caller makes the current stage current again and repaints the views afterwards.
void WriteProfileBooklet(std::ostream& out, const Workspace& ws, const BookletStageList& list,
                         PictureSource& pictures, const BookletProgress& progress = {});

// The construction booklet: the master stock list of the ticked stages, then per ticked stage its
// stock list, plan picture and 3D picture. Only prop items (Ci = 0) are counted; the master list's
// size lines cover the ticked stages, like its quantities. As above, restoring is the caller's.
void WriteConstructionBooklet(std::ostream& out, const Workspace& ws, const BookletStageList& list,
                              PictureSource& pictures, const BookletProgress& progress = {});

} // namespace mervanto
