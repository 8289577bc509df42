// The match pack: one PDF a match director hands out. A cover with the stages and the match's
// rules, a one-page briefing per stage for the competitors, a build sheet per stage for the range
// crew (the plan at a true scale with dimension lines, the setting-out table, the stock list), and
// the master stock list; every page footed with the match, its date, the day the pack was written
// and "page N of M".
#pragma once

#include "app/FileCommands.h"
#include "app/Workspace.h"
#include "reports/CairoPage.h"
#include "reports/Paper.h"
#include "reports/PictureSource.h"

#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mervanto {

class Prompter;

struct MatchPackOptions {
    std::vector<int> Slots; // the stages, in the match's order; empty: every stage in use
    PaperKind Paper = PaperKind::A4;
    PictureCamera Camera = PictureCamera::Overview;
    bool Checks = false;     // a box of the stage-check findings on each briefing
    std::time_t Written = 0; // the day the footers give; 0: now
};

// Called with (k, n) before the k-th of n steps (the stages, twice: laid out, then drawn) and
// with (n, n) at the end.
using MatchPackProgress = std::function<void(int done, int count)>;

// The pack as a PDF on out; false when cairo or the stream failed. Stages are made current in turn
// for their plans and pictures: the caller puts the current stage back.
bool WriteMatchPack(std::ostream& out, Workspace& ws, const MatchPackOptions& options,
                    PictureSource& pictures, const MatchPackProgress& progress = {});

// What a briefing says about a stage's targets.
struct BriefingCounts {
    int Paper = 0, Steel = 0, NoShoots = 0;
    int MaximumPoints = 0; // 5 for each scoring hit on paper (two a target), 5 for each steel
};
BriefingCounts CountTargets(const Stage& stage, const PropCatalogue& catalogue);

// Text broken into lines no wider than width in the current font: its own line breaks kept
// (LF, CR LF or CR), words wrapped at blanks, a word longer than the line cut between characters.
std::vector<std::string> WrapText(cairo_t* cr, std::string_view text, double width);

// File, "Export Match Pack (PDF)...": the save dialog in the working folder, then the pack of every
// stage in use on the "Paper" setting's paper, written safely with the progress shown, the current
// stage put back.
FileOutcome ExportMatchPack(Workspace& ws, Prompter& prompter, PictureSource& pictures);

} // namespace mervanto
