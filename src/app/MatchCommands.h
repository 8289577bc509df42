// The match-wide commands of the Setup and Tools menus: "Match Details" (names, date, venue and
// the assumption lines) and "Re-Order Stages" (moving whole stages between slots).
#pragma once

#include "app/Workspace.h"

#include <array>
#include <string>
#include <vector>

namespace mervanto {

class Prompter;

// The "Match Details" dialog's data: the four texts, the assumption box's lines as shown, and the
// default lines its paste button puts into the box (never into the match).
struct MatchDetailsData {
    std::string MatchName;
    std::string MatchCompiler;
    std::string MatchDate;
    std::string MatchVenue;
    std::vector<std::string> AssumptionLines;
    std::vector<std::string> DefaultLines;
};

// The lines an assumption box shows for a table: every entry not blank, trimmed, in index order.
std::vector<std::string> ShownAssumptionLines(const std::array<std::string, kAssumptionLines>& table);

MatchDetailsData MatchDetailsOf(const Match& match);
// "Save": the box's lines take entries 0, 1, ... (at most kAssumptionLines), the rest are emptied.
// Returns how many lines with text did not fit.
int ApplyMatchDetails(Workspace& ws, const MatchDetailsData& data);
// Setup, "Match Details".
void MatchDetails(Workspace& ws, Prompter& prompter);

// One stage as the "Re-Order Stages" list shows it.
struct ReorderEntry {
    int Slot = 0;
    std::string StageName;
    std::string RangeName;
    bool operator==(const ReorderEntry&) const = default;
};

// The "Re-Order Stages" dialog's data: the stages in use in the order shown; OK hands back the new
// order.
struct ReorderStagesData {
    std::vector<ReorderEntry> Order;
};

ReorderStagesData ReorderStagesOf(const Match& match);
// The list line of the entry at 0-based position row: "1,    Name ,    Range".
std::string ReorderLine(int row, const ReorderEntry& entry);
// Promote (up) and Demote (down) the entry at row; false, and nothing moves, when it cannot.
bool PromoteStage(std::vector<ReorderEntry>& order, int row);
bool DemoteStage(std::vector<ReorderEntry>& order, int row);

// The listed stages take slots 0, 1, ... in that order, each as a whole (header, props, view);
// the slots after them are free, and the current stage follows its stage. The order must list
// every stage in use once; false, and nothing changes, when it does not.
bool ApplyStageOrder(Workspace& ws, const std::vector<int>& slots);
// Tools, "ReOrder Stages".
void ReorderStages(Workspace& ws, Prompter& prompter);

} // namespace mervanto
