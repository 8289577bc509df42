// Match Details and Re-Order Stages. Both dialogs edit a copy and reach the match only on their
// OK, and both mark the match changed, so Exit and Close Match ask before their edits are lost.
#include "app/MatchCommands.h"

#include "app/Prompter.h"
#include "app/StageCommands.h"
#include "model/Kit.h"

#include <algorithm>
#include <memory>

namespace mervanto {

// Blank entries vanish here, so a table with text only in entries 0 and 3 shows two lines, and
// saving them unedited moves the second into entry 1.
std::vector<std::string> ShownAssumptionLines(const std::array<std::string, kAssumptionLines>& table) {
    std::vector<std::string> lines;
    for (const std::string& a : table)
        if (!TrimBlanks(a).empty()) lines.push_back(TrimmedCopy(a));
    return lines;
}

MatchDetailsData MatchDetailsOf(const Match& m) {
    return {m.MatchName,
            m.MatchCompiler,
            m.MatchDate,
            m.MatchVenue,
            ShownAssumptionLines(m.Assumptions),
            ShownAssumptionLines(m.DefaultAssumptions)};
}

int ApplyMatchDetails(Workspace& ws, const MatchDetailsData& data) {
    Match& m = ws.Match;
    const auto& lines = data.AssumptionLines;
    int dropped = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Only lines beyond the table can be lost, and of those just the ones with text are
        // counted, so trailing blank lines raise no warning.
        if (i < m.Assumptions.size()) continue;
        if (!TrimBlanks(lines[i]).empty()) ++dropped;
    }
    // Entries past the box's last line are emptied, or a line deleted in the dialog would live on
    // in the match.
    for (std::size_t i = 0; i < m.Assumptions.size(); ++i)
        m.Assumptions[i] = i < lines.size() ? lines[i] : std::string();
    m.MatchName = data.MatchName;
    m.MatchCompiler = data.MatchCompiler;
    m.MatchDate = data.MatchDate;
    m.MatchVenue = data.MatchVenue;
    m.Changed = 1;
    ws.Panel.StatusText = m.MatchName;
    return dropped;
}

void MatchDetails(Workspace& ws, Prompter& prompter) {
    MatchDetailsData data = MatchDetailsOf(ws.Match);
    if (!prompter.MatchDetails(data)) return;
    // The match is already saved here: the warning reports what did not fit and undoes nothing.
    if (const int dropped = ApplyMatchDetails(ws, data); dropped > 0)
        prompter.Warning("A match keeps " + std::to_string(kAssumptionLines) +
                         " assumption lines: the last " + std::to_string(dropped) +
                         (dropped == 1 ? " line was" : " lines were") + " not saved");
}

ReorderStagesData ReorderStagesOf(const Match& m) {
    ReorderStagesData data;
    // Slot remembers where the stage stands now, while its place in the list says where it will
    // go. Promote and Demote swap whole entries, so the two stay paired.
    for (int s = 0; s < kStageSlots; ++s)
        if (m.Stages[s].InUse) data.Order.push_back({s, m.Stages[s].StageName, m.Stages[s].RangeName});
    return data;
}

std::string ReorderLine(int row, const ReorderEntry& e) {
    return std::to_string(row + 1) + ",    " + e.StageName + " ,    " + e.RangeName;
}

bool PromoteStage(std::vector<ReorderEntry>& order, int row) {
    if (row < 1 || row >= static_cast<int>(order.size())) return false;
    std::swap(order[row], order[row - 1]);
    return true;
}

bool DemoteStage(std::vector<ReorderEntry>& order, int row) {
    // Testing row + 1 keeps the last entry from being swapped past the end; with an empty list
    // each row is refused.
    if (row < 0 || row + 1 >= static_cast<int>(order.size())) return false;
    std::swap(order[row], order[row + 1]);
    return true;
}

bool ApplyStageOrder(Workspace& ws, const std::vector<int>& slots) {
    Match& m = ws.Match;
    std::array<bool, kStageSlots> listed{};
    for (int s : slots) {
        // The range test comes first because s indexes both arrays after it. A slot listed twice
        // is refused, as its stage would end up in two places.
        if (s < 0 || s >= kStageSlots || listed[s] || !m.Stages[s].InUse) return false;
        listed[s] = true;
    }
    // A stage in use but not listed would be overwritten or reset below, so the order is refused
    // before anything is written.
    for (int s = 0; s < kStageSlots; ++s)
        if (m.Stages[s].InUse && !listed[s]) return false;
    // Already in slots 0, 1, ...: nothing moves, nothing changed.
    bool inPlace = true;
    // Stages in slots 0 and 2 listed as {0, 2} are not in place: the second moves to slot 1 and
    // the gap closes.
    for (int to = 0; to < static_cast<int>(slots.size()); ++to) inPlace = inPlace && slots[to] == to;
    if (inPlace) return true;

    // Moving stages in place would overwrite one before it is read; a copy keeps every one whole.
    const auto before = std::make_unique<std::array<Stage, kStageSlots>>(m.Stages);
    const int oldCurrent = m.CurrentStage;
    int newCurrent = -1;
    // With slots {2, 0, 1} and current stage 2, the first pass copies old stage 2 into slot 0 and
    // sets newCurrent to 0.
    for (int to = 0; to < static_cast<int>(slots.size()); ++to) {
        Stage& st = m.Stages[to];
        st = (*before)[slots[to]];
        // The copied props still carry the number of the slot they came from.
        for (Prop& p : st.Props) p.StageIndex = to;
        if (slots[to] == oldCurrent) newCurrent = to;
    }
    // These slots may still hold stages that were copied further down: after {0, 2}, slot 2 has
    // its old stage until it is reset here.
    for (int s = static_cast<int>(slots.size()); s < kStageSlots; ++s) {
        ResetStageForNewStage(m, s, "");
        ResetStageSlot(m, s);
    }
    // Index came along with each copied stage, so it is set again once all copying and resetting
    // is done.
    for (int s = 0; s < kStageSlots; ++s) m.Stages[s].Index = s;
    m.Changed = 1;
    // The current stage follows its stage; a free current slot goes to the first stage.
    if (newCurrent < 0) newCurrent = 0;
    if (m.Stages[newCurrent].InUse)
        SwitchToStage(ws, newCurrent);
    else
        m.CurrentStage = newCurrent;
    return true;
}

void ReorderStages(Workspace& ws, Prompter& prompter) {
    ReorderStagesData data = ReorderStagesOf(ws.Match);
    if (!prompter.ReorderStages(data)) return;
    std::vector<int> slots;
    for (const ReorderEntry& e : data.Order) slots.push_back(e.Slot);
    ApplyStageOrder(ws, slots);
}

} // namespace mervanto
