// The stage and match commands. A refused or unconfirmed command leaves everything as it was; the
// others end with the selection cleared, so the panel never shows a prop of another stage.
#include "app/StageCommands.h"
#include "model/Kit.h"

#include "app/FileCommands.h"
#include "app/History.h"
#include "app/Prompter.h"
#include "app/ViewMotion.h"
#include "model/Units.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

// Exact, case-sensitive match over the loaded slots only. When two ranges share a name the lowest
// slot wins, and -1 means no such range, so a caller must test the result before it indexes Main.
int FirstRangeNamed(const RangeLibrary& library, const std::string& name) {
    for (int i = 0; i < library.RangeCount; ++i)
        if (library.Main[i].Name == name) return i;
    return -1;
}

// The views follow the current stage's cameras and switches.
void ApplyStageView(Workspace& ws) {
    ws.Views->ApplyLighting();
    ws.Views->SyncToolbars();
}

void ShowStageDetailsState(Workspace& ws) {
    ws.Views->ShowStageDetails(ws.Match.InstructionsVisible == 1);
}

} // namespace

std::vector<std::string> StageNames(const Workspace& ws) {
    std::vector<std::string> names;
    for (const Stage& st : ws.Match.Stages)
        if (st.InUse) names.push_back(st.StageName);
    return names;
}

std::vector<int> StageSlots(const Workspace& ws) {
    std::vector<int> slots;
    for (int s = 0; s < kStageSlots; ++s)
        if (ws.Match.Stages[s].InUse) slots.push_back(s);
    return slots;
}

// Only stages in use are candidates: a free slot has an empty name, and an emptied stage box must not
// make it current.
bool SwitchStage(Workspace& ws, const std::string& text) {
    const Match& m = ws.Match;
    // With duplicate names this reaches just the lowest slot; a caller that knows which line was
    // picked should pass its slot to SwitchToStage.
    for (int s = 0; s < kStageSlots; ++s)
        if (m.Stages[s].InUse && m.Stages[s].StageName == text) return SwitchToStage(ws, s);
    return false;
}

int StageNamed(const Workspace& ws, const std::string& name, int except) {
    for (int s = 0; s < kStageSlots; ++s)
        if (s != except && ws.Match.Stages[s].InUse && ws.Match.Stages[s].StageName == name) return s;
    return -1;
}

void StageNameEntered(Workspace& ws, Prompter& prompter, const std::string& text) {
    Match& m = ws.Match;
    if (!StageOpen(ws)) return;
    Stage& st = m.Current();
    const std::string name = LimitedText(TrimmedCopy(text), kNameLength);
    ws.Panel.StageNameText = st.StageName;
    if (name.empty()) {
        prompter.Warning("A stage needs a name; it keeps \"" + st.StageName + "\"");
    } else if (const int other = StageNamed(ws, name, m.CurrentStage); other >= 0) {
        // Another stage's name is a choice of that stage, never a second stage of that name.
        SwitchToStage(ws, other);
        return;
    } else if (name != st.StageName) {
        st.StageName = name;
        m.StageFileName = name;
        m.Changed = 1;
        ws.Panel.StageNameText = name;
    }
}

bool SwitchToStage(Workspace& ws, int slot) {
    Match& m = ws.Match;
    // The bounds are tested before the slot is read, so a caller may pass -1 or any other number.
    if (slot < 0 || slot >= kStageSlots || !m.Stages[slot].InUse) return false;
    // Must come before the view calls and Deselect below, which are given only the workspace and
    // so find the stage through this index.
    m.CurrentStage = slot;
    m.StageFileName = m.Stages[slot].StageName;
    // Shots of the stage being left must not carry over to the new one.
    ws.Shots.Count = 0;
    // Now, not at the step's end: the window shows the new stage while the views catch up.
    ws.Views->RepaintStageDetails();
    // Each stage keeps its own selection flag, so one still set from its last showing would come
    // back with the stage.
    m.Stages[slot].View.SelectionActive = 0;
    ApplyStageView(ws);
    ws.Views->ProcessPendingEvents();
    // The new stage may stand on another range, so the lines kept for the old one no longer hold.
    ws.Ranges.LinesStale = true;
    ws.Panel.StageNameText = m.Stages[slot].StageName;
    Deselect(ws);
    ws.Views->FitPlanView();
    return true;
}

std::vector<std::string> RangeNames(const RangeLibrary& library) {
    std::vector<std::string> names;
    for (int i = 0; i < library.RangeCount; ++i) names.push_back(library.Main[i].Name);
    return names;
}

bool ChooseRange(Workspace& ws, Prompter& prompter) {
    const Stage& st = ws.Match.Current();
    RangeChoice pending{st.StageName, st.StageNumber, st.RangeName, RangeNames(ws.Ranges)};
    if (!prompter.ChooseRange(pending)) return false;
    ApplyRangeChoice(ws, prompter, pending);
    return true;
}

void ApplyRangeChoice(Workspace& ws, Prompter& prompter, const RangeChoice& choice) {
    if (ws.Ranges.RangeCount == 0) {
        prompter.Warning("No Ranges Loaded, Use Edit->Ranges to create some");
        return;
    }
    Match& m = ws.Match;
    Stage& st = m.Current();
    if (const int slot = FirstRangeNamed(ws.Ranges, choice.RangeName); slot >= 0) {
        st.RangeName = ws.Ranges.Main[slot].Name;
        st.RangeIndex = slot;
        ws.Ranges.LinesStale = true;
    }
    // What is typed is kept only as far as the files carry it back; a name another stage has is
    // not taken, so the stage box always names one stage.
    const std::string name = LimitedText(choice.StageName, kNameLength);
    if (!TrimBlanks(name).empty() && StageNamed(ws, TrimmedCopy(name), m.CurrentStage) >= 0)
        prompter.Warning("Another stage is named \"" + TrimmedCopy(name) + "\"; stage names stay unique");
    else if (TrimBlanks(name).empty() && !TrimBlanks(st.StageName).empty())
        prompter.Warning("A stage needs a name; it keeps \"" + st.StageName + "\"");
    else
        st.StageName = name;
    m.StageFileName = st.StageName;
    st.StageNumber = LimitedText(choice.StageNumber, kNameLength);
    ws.Panel.StageNameText = st.StageName;
    if (!st.InUse) st.PropCount = 0;
    st.InUse = 1;
    ws.Views->SyncToolbars();
}

void NewStage(Workspace& ws, Prompter& prompter) {
    Match& m = ws.Match;
    int slot = -1;
    for (int s = 0; s < kStageSlots && slot < 0; ++s)
        if (!m.Stages[s].InUse) slot = s;
    if (slot < 0) {
        prompter.Warning("Too many Stages loaded, clear some");
        return;
    }
    // The dialog opens on the cleared header the new stage will have; Cancel leaves everything,
    // the current stage included, as it was.
    RangeChoice pending{"", "", "", RangeNames(ws.Ranges)};
    if (!prompter.ChooseRange(pending)) return;
    m.CurrentStage = slot;
    Stage& st = m.Stages[slot];
    st.InUse = 1;
    ResetStageForNewStage(m, slot, ws.Settings.AuthorsName);
    ReleaseStageWalls(*ws.Caches.Walls, slot);
    ApplyRangeChoice(ws, prompter, pending);
    if (TrimBlanks(st.StageName).empty()) {
        const std::string number = TrimmedCopy(st.StageNumber);
        st.StageName =
            number.empty() ? "Stage " + std::to_string(slot + 1) + " Temp. Name" : "Stage " + number;
    }
    if (TrimBlanks(st.RangeName).empty()) st.RangeName = "Unknown";
    // Not the cameras the slot's last stage left: the new bay from its front.
    StandAtTheFront(ws);
    m.StageReady = 1;
    ws.Panel.StageNameText = st.StageName;
    ShowStageDetailsState(ws);
    Deselect(ws);
    ws.Views->FitPlanView();
}

void ClearStage(Workspace& ws, Prompter& prompter) {
    if (!StageOpen(ws) || !prompter.OkCancel("Confirm Clear this Stage")) return;
    Deselect(ws);
    Match& m = ws.Match;
    ResetStageForNewStage(m, m.CurrentStage, "");
    ReleaseStageWalls(*ws.Caches.Walls, m.CurrentStage);
    m.Current().InUse = 0;
    int next = -1;
    for (int s = 0; s < kStageSlots && next < 0; ++s)
        if (m.Stages[s].InUse) next = s;
    if (next >= 0) {
        m.CurrentStage = next;
        m.Current().View.SelectionActive = 0;
        ApplyStageView(ws);
        ws.Ranges.LinesStale = true;
    } else {
        m.StageReady = 0;
    }
    ws.Panel.StageNameText = next >= 0 ? m.Current().StageName : "";
    Deselect(ws);
}

void NewMatch(Workspace& ws, Prompter& prompter) {
    Deselect(ws);
    Match& m = ws.Match;
    if (!SaveChangesFirst(ws, prompter)) return;
    ResetStagesForNewMatch(m, ws.Settings.AuthorsName);
    ws.MatchPath.clear();
    ReleaseAllWalls(*ws.Caches.Walls);
    MatchNameData name{m.MatchName};
    prompter.EnterMatchName(name); // only OK: the name as typed
    m.MatchName = LimitedText(name.Name, kNameLength);
    m.MatchFileName = m.MatchName;
    ws.Panel.StatusText = m.MatchName;
    m.MatchCompiler = ws.Settings.AuthorsName;
    m.MatchDate.clear();
    m.MatchVenue = ws.Settings.AuthorsClub;
    m.LocalRules.clear();
    m.CurrentStage = 0;
    m.StageReady = 1;
    ws.Panel.StageNameText.clear();
    RecountRounds(ws);
    // An empty match holds nothing to lose.
    MarkSaved(ws);
}

void CloseMatch(Workspace& ws, Prompter& prompter) {
    Match& m = ws.Match;
    if (!SaveChangesFirst(ws, prompter)) return;
    m.Changed = 0;
    ws.MatchPath.clear();
    // The match is gone, so no title or save proposes its name any more.
    m.MatchName.clear();
    m.MatchFileName.clear();
    ws.Caches.DetailSegments = 8;
    ws.Caches.DetailNear = true;
    ws.View.ShowShots = false;
    ws.Shots.Count = 0;
    ws.View.ShootMode = false;
    m.CurrentStage = 0;
    m.StageReady = 0;
    m.ClipboardFull = 0;
    ws.Ranges.EditedRange = 0;
    for (auto& a : m.Assumptions) a.clear();
    for (int s = 0; s < kStageSlots; ++s) ResetStageSlot(m, s);
    ReleaseAllWalls(*ws.Caches.Walls);
    ws.Panel.StageNameText.clear();
    // The match is closed: the status bar no longer names it.
    ws.Panel.StatusText.clear();
    Deselect(ws);
    // The details window would otherwise go on showing the stage just cleared.
    // Nothing is left to lose, so leaving the program afterwards must not ask.
    MarkSaved(ws);
}

void RenumberTargets(Workspace& ws) {
    if (!StageOpen(ws)) return;
    Match& m = ws.Match;
    Stage& st = m.Current();
    st.PaperCount = 0;
    st.SteelCount = 0;
    struct Keyed {
        double Key;
        int Slot;
    };
    std::vector<Keyed> targets;
    for (int s = 0; s < kPropSlots; ++s) {
        const Prop& p = st.Props[s];
        if (!p.InUse || p.TypeIndex < 0 || p.TypeIndex >= ws.Catalogue.Count) continue;
        if (!ws.Catalogue.Types[p.TypeIndex].Scored) continue;
        // 10 cm bands downrange, left to right within a band.
        targets.push_back({std::trunc(p.Z * 0.1) * 100000.0 + p.X, s});
    }
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Keyed& a, const Keyed& b) { return a.Key < b.Key; });
    for (const Keyed& t : targets) {
        Prop& p = st.Props[t.Slot];
        p.On = IssueTargetNumber(m, m.CurrentStage, ws.Catalogue.Types[p.TypeIndex]);
    }
    m.Changed = 1;
}

void SetRoundManual(Workspace& ws, bool manual) {
    ws.Match.Current().RoundManual = manual ? 1 : 0;
    RecountRounds(ws);
}

void StageRoundTextChanged(Workspace& ws, const std::string& text) {
    // While the count is automatic the text is ignored, so only a manual count can be typed over.
    if (ws.Match.Current().RoundManual) ws.Panel.StageRoundText = text;
}

void StageRoundEntered(Workspace& ws, Prompter& prompter) {
    Stage& st = ws.Match.Current();
    const std::string typed = ws.Panel.StageRoundText;
    if (st.RoundManual && typed != std::to_string(st.RoundCount)) {
        try {
            if (const std::int32_t rounds = ParseInteger(typed); rounds < 0) {
                prompter.Warning("Stage Rnds must be 0 or more");
            } else {
                st.RoundCount = rounds;
                ws.Match.Changed = 1;
            }
        } catch (const ConversionError& e) {
            prompter.Error(e.what());
        }
    }
    RecountRounds(ws);
}

void ToggleStageDetails(Workspace& ws) {
    Match& m = ws.Match;
    m.InstructionsVisible = m.InstructionsVisible ? 0 : 1;
    ws.Views->ShowStageDetails(m.InstructionsVisible == 1);
}

void StageDetailsClosed(Workspace& ws) {
    ws.Match.InstructionsVisible = 0;
}

bool StageDetailsEnabled(const Workspace& ws) {
    return ws.Match.Current().InUse == 1;
}

bool SetStageRange(Workspace& ws, const std::string& rangeName) {
    if (!StageDetailsEnabled(ws)) return false;
    const int slot = FirstRangeNamed(ws.Ranges, rangeName);
    if (slot < 0) return false;
    Stage& st = ws.Match.Current();
    if (st.RangeName != ws.Ranges.Main[slot].Name || st.RangeIndex != slot) ws.Match.Changed = 1;
    st.RangeName = ws.Ranges.Main[slot].Name;
    st.RangeIndex = slot;
    ws.Ranges.LinesStale = true;
    return true;
}

namespace {
// A stage details edit of a free slot would be lost, and one that changes nothing is no change.
template <class T> void SetDetail(Workspace& ws, T StageHeader::*field, const T& value) {
    if (!StageDetailsEnabled(ws)) return;
    // The member pointer selects the header field, so one routine gives all the text and type
    // edits the same checks.
    T& current = ws.Match.Current().*field;
    if (current == value) return;
    current = value;
    ws.Match.Changed = 1;
}
} // namespace

void SetStageDetailText(Workspace& ws, StageDetailText field, const std::string& text) {
    // Each text is cut to its field's limit before SetDetail compares it, so typing beyond the
    // limit, which alters nothing that is kept, is no change.
    switch (field) {
    case StageDetailText::DesignersName:
        SetDetail(ws, &StageHeader::DesignersName, LimitedText(text, kLongLineLength));
        break;
    case StageDetailText::StageNumber:
        SetDetail(ws, &StageHeader::StageNumber, LimitedText(text, kNameLength));
        break;
    case StageDetailText::Instructions:
        SetDetail(ws, &StageHeader::Instructions, LimitedText(text, kLongTextLength));
        break;
    case StageDetailText::StartPosition:
        SetDetail(ws, &StageHeader::StartPosition, LimitedText(text, kLongTextLength));
        break;
    }
}

void SetCourseType(Workspace& ws, int tag) {
    // The explicit type makes the value agree with the field's type, since the template deduces T
    // from both arguments.
    SetDetail(ws, &StageHeader::CourseType, std::int32_t{tag});
}

void SetScoringType(Workspace& ws, int tag) {
    SetDetail(ws, &StageHeader::ScoringType, std::int32_t{tag});
}

int ShownScoringType(const Stage& stage) {
    // Only the displayed value is mapped: a stored type of 5 shows as 0 but stays 5 in the stage
    // until a button is chosen.
    return stage.ScoringType >= 0 && stage.ScoringType <= 2 ? stage.ScoringType : 0;
}

} // namespace mervanto
