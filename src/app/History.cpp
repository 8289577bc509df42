// The history's diff of the match against its shadow, the captions read from what changed, and
// undo and redo as swaps of a step's copies with the live values.
#include "app/History.h"

#include "app/EditCommands.h"
#include "app/ParameterPanel.h"
#include "app/Workspace.h"
#include "model/Fields.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace mervanto {

namespace {

// What changed in a prop, in a stage header and in the match, as bits of a step's key: one bit per
// kind of change the field rows name.
constexpr std::uint32_t Bit(Undo change) {
    return 1u << static_cast<unsigned>(change);
}
constexpr std::uint32_t kPropInUse = Bit(Undo::InUse);
constexpr std::uint32_t kPropPosition = Bit(Undo::Position);
constexpr std::uint32_t kPropHeight = Bit(Undo::Height);
constexpr std::uint32_t kPropTurn = Bit(Undo::Turn);
constexpr std::uint32_t kPropParams = Bit(Undo::Params);
constexpr std::uint32_t kPropTag = Bit(Undo::Tag);
constexpr std::uint32_t kPropTagShown = Bit(Undo::TagShown);
constexpr std::uint32_t kPropItem = Bit(Undo::Item);
constexpr std::uint32_t kPropNumber = Bit(Undo::Number);
constexpr std::uint32_t kPropSelected = Bit(Undo::Selection);
constexpr std::uint32_t kStageInUse = Bit(Undo::InUse);
constexpr std::uint32_t kStageName = Bit(Undo::Name);
constexpr std::uint32_t kStageRange = Bit(Undo::Range);
constexpr std::uint32_t kStageDetails = Bit(Undo::Details);
constexpr std::uint32_t kStageRounds = Bit(Undo::Rounds);
constexpr std::uint32_t kStageCounts = Bit(Undo::Counts);
constexpr std::uint32_t kStageSelection = Bit(Undo::Selection);
constexpr std::uint32_t kHeaderSlot = 0xFFFF;
constexpr std::uint32_t kMatchStage = 0xFF;

// The kinds of change between two records, over every row that undo records; each row's test is
// compiled for its member, as the diff runs over every prop slot of the match.
template <const auto& Fields, class R> std::uint32_t Difference(const R& a, const R& b) {
    std::uint32_t d = 0;
    ForEachField<Fields>([&](auto i) {
        constexpr const auto& f = Fields[i];
        if constexpr (f.Change != Undo::No) {
            constexpr std::uint32_t bit = Bit(f.Change);
            if (!(d & bit) && !SameField(a, b, f.Ref)) d |= bit;
        }
        return false;
    });
    return d;
}

std::uint32_t PropDifference(const Prop& a, const Prop& b) {
    return Difference<kPropFields>(a, b);
}

std::uint32_t HeaderDifference(const StageHeader& a, const StageHeader& b) {
    std::uint32_t d = Difference<kStageFields, StageHeader>(a, b);
    // A typed round count is the user's; a computed one is a count like the others.
    if (a.RoundManual && a.RoundCount != b.RoundCount) d |= kStageRounds;
    return d;
}

// The header and what undo keeps of the stage's ViewPoint (its selection flag).
std::uint32_t StageDifference(const Stage& a, const Stage& b) {
    return HeaderDifference(a, b) | Difference<kViewFields>(a.View, b.View);
}

bool SameTexts(const MatchTexts& a, const MatchTexts& b) {
    return Difference<kMatchFields, MatchTexts>(a, b) == 0;
}

void SwapTexts(Match& m, MatchTexts& t) {
    std::swap(static_cast<MatchTexts&>(m), t);
}

MatchTexts TextsOf(const Match& m) {
    return m;
}

// Heap bytes behind a string; short ones live inside it.
std::size_t TextBytes(const std::string& s) {
    // An empty string's capacity is the room inside the object. Anything above it lies on the
    // heap, with one more byte for the terminator.
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

// The heap bytes of a record's texts.
template <class R, std::size_t N> std::size_t TextBytes(const R& r, const std::array<Field<R>, N>& fields) {
    std::size_t bytes = 0;
    for (const Field<R>& f : fields) {
        if (f.Ref.Kind == FieldKind::Text) bytes += TextBytes(r.*f.Ref.Text);
        if (f.Ref.Kind == FieldKind::TextList)
            for (const std::string& t : r.*f.Ref.TextList) bytes += TextBytes(t);
    }
    return bytes;
}

std::size_t StepBytes(const HistoryStep& step) {
    std::size_t bytes =
        sizeof(HistoryStep) + TextBytes(step.Caption) + step.Key.capacity() * sizeof(std::uint64_t);
    if (step.HasTexts) bytes += TextBytes(step.Texts, kMatchFields);
    bytes += step.Stages.capacity() * sizeof(StageChange);
    for (const StageChange& c : step.Stages) {
        bytes += TextBytes(c.Header, kStageFields) + c.Props.capacity() * sizeof(PropChange);
        for (const PropChange& p : c.Props) bytes += TextBytes(p.Value, kPropFields);
    }
    return bytes;
}

// What the diff found, for the caption.
struct Changes {
    bool Texts = false;
    int StagesTaken = 0, StagesFreed = 0, StagesMoved = 0, StagesTouched = 0;
    std::uint32_t Header = 0; // union over the stages
    std::uint32_t Props = 0;  // union over the props whose content changed
    int PropsChanged = 0, PropsAdded = 0, PropsRemoved = 0;
    bool AddedFromClipboard = false; // a pasted group's lead is the clipboard's prop
};

// A pasted prop is the clipboard's except for its place, slot, number and selection.
bool FromClipboard(const Match& m, const Prop& p) {
    // Copies onto the clipboard's prop the fields that a paste sets for itself, then looks for any
    // other difference. On is among them because a pasted scored prop gets a new target number.
    if (!m.ClipboardFull) return false;
    Prop c = m.Clipboard;
    c.X = p.X;
    c.Z = p.Z;
    c.On = p.On;
    c.InUse = p.InUse;
    c.Selected = p.Selected;
    c.Number = p.Number;
    c.StageIndex = p.StageIndex;
    return (PropDifference(c, p) & ~kPropSelected) == 0;
}

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr.
struct CaptionRule {
    bool (*Applies)(const Changes&);
    const char* Caption;
    bool Mergeable;
};

// Selection and counts are left out of the key: a parameter edit that changes the computed rounds
// at one slider position but not at the next can still merge.
constexpr std::uint32_t kHeaderContent = ~(kStageSelection | kStageCounts);

// In order: the first rule that applies names the step.
constexpr CaptionRule kCaptionRules[] = {
    {[](const Changes& c) { return c.Texts; }, "Match Details", false},
    {[](const Changes& c) { return c.StagesMoved + c.StagesTaken + c.StagesFreed > 1; }, "Re-Order Stages",
     false},
    {[](const Changes& c) { return c.StagesTaken > 0; }, "New Stage", false},
    {[](const Changes& c) { return c.StagesFreed > 0; }, "Clear Stage", false},
    {[](const Changes& c) { return (c.Header & kStageRange) != 0; }, "Range", false},
    {[](const Changes& c) { return (c.Header & kStageName) != 0; }, "Stage Name", true},
    {[](const Changes& c) { return c.PropsAdded > 0 && c.AddedFromClipboard; }, "Paste", false},
    {[](const Changes& c) { return c.PropsAdded > 0; }, "Add", false},
    {[](const Changes& c) { return c.PropsRemoved > 0; }, "Delete", false},
    {[](const Changes& c) { return c.Props == kPropNumber; }, "Renumber Targets", false},
    {[](const Changes& c) { return c.Props == kPropPosition && c.PropsChanged == 1; }, "Move", true},
    {[](const Changes& c) { return (c.Props & kPropPosition) != 0; }, "Move Props", false},
    {[](const Changes& c) { return c.Props == kPropHeight; }, "Height", true},
    {[](const Changes& c) { return c.Props == kPropTurn; }, "Rotate", true},
    {[](const Changes& c) { return (c.Props & kPropParams) != 0; }, "Parameter", true},
    {[](const Changes& c) { return c.Props == kPropItem; }, "Const/Prop", false},
    {[](const Changes& c) { return c.Props == kPropTagShown; }, "Height Tag", false},
    {[](const Changes& c) { return c.Props == kPropTag; }, "Move Tag", true},
    {[](const Changes& c) { return c.Props == 0 && (c.Header & kStageDetails) != 0; }, "Stage Details", true},
    {[](const Changes& c) { return c.Props == 0 && (c.Header & kStageRounds) != 0; }, "Round Count", true},
};

void Describe(HistoryStep& step, const Changes& c) {
    step.Caption = "Change";
    step.Mergeable = false;
    // Rule order decides. One prop moved is "Move" and may merge; two moved fail that rule and
    // become "Move Props". A group turn changes positions as well as rotations, so it is named
    // "Move Props" before "Rotate" is tried.
    for (const CaptionRule& rule : kCaptionRules)
        if (rule.Applies(c)) {
            step.Caption = rule.Caption;
            step.Mergeable = rule.Mergeable;
            return;
        }
}

// Stage goes in bits 56 to 63, slot in 40 to 55 and fields in 0 to 31. Stage 2, slot 5 with
// kPropPosition gives 0x0200050000000002.
std::uint64_t KeyOf(std::uint32_t stage, std::uint32_t slot, std::uint32_t fields) {
    return (std::uint64_t{stage} << 56) | (std::uint64_t{slot} << 40) | fields;
}

// The live match against the shadow; the step gets the shadow's side of every difference. Returns
// whether anything but the selection changed.
bool Diff(const Match& live, const Match& shadow, HistoryStep& step, Changes& c) {
    // A switch of CurrentStage is not content: moving to another stage makes no undo step by
    // itself.
    bool content = live.StageReady != shadow.StageReady;
    // Stored whether or not they differ, so undo returns to the stage that was current at the
    // previous record.
    step.CurrentStage = shadow.CurrentStage;
    step.StageReady = shadow.StageReady;
    if (!SameTexts(live, shadow)) {
        step.HasTexts = true;
        step.Texts = TextsOf(shadow);
        c.Texts = content = true;
        step.Key.push_back(KeyOf(kMatchStage, kHeaderSlot, 1));
    }
    std::vector<std::uint32_t> headers;
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& a = live.Stages[s];
        const Stage& b = shadow.Stages[s];
        const std::uint32_t header = StageDifference(a, b);
        StageChange change;
        for (int slot = 0; slot < kPropSlots; ++slot) {
            const Prop& now = a.Props[slot];
            const Prop& before = b.Props[slot];
            const std::uint32_t d = PropDifference(now, before);
            if (d == 0) continue;
            // Stored before the selection bit is masked off, so undo can restore Selected flags. A
            // prop that differs only in that flag adds nothing to the key or the counters.
            change.Props.push_back({slot, before});
            const std::uint32_t fields = d & ~kPropSelected;
            if (fields == 0) continue;
            content = true;
            step.Key.push_back(KeyOf(s, slot, fields));
            // The in-use bit is dropped because PropsAdded and PropsRemoved carry that news; the
            // prop's other differences stay in the union.
            c.Props |= fields & ~kPropInUse;
            if (!(d & kPropInUse)) {
                ++c.PropsChanged;
            } else if (now.InUse) {
                ++c.PropsAdded;
                c.AddedFromClipboard = c.AddedFromClipboard || FromClipboard(live, now);
            } else {
                ++c.PropsRemoved;
            }
        }
        if (header == 0 && change.Props.empty()) continue;
        // kStageCounts alone passes this test, although kHeaderContent keeps it out of the key
        // below.
        if (header & ~kStageSelection) content = true;
        if (const std::uint32_t fields = header & kHeaderContent)
            step.Key.push_back(KeyOf(s, kHeaderSlot, fields));
        c.Header |= header;
        if (header & kStageInUse) ++(a.InUse ? c.StagesTaken : c.StagesFreed);
        // A new name or number in a slot in use on both sides may be a rename or another stage
        // moved in. One such slot reads as a rename; swapping two differently named stages gives 2
        // and reads as a re-order.
        if (a.InUse && b.InUse && (header & kStageName)) ++c.StagesMoved;
        change.Stage = s;
        // Copies only the StageHeader part of the shadow's stage; its changed props are already in
        // change.Props.
        change.Header = b;
        change.SelectionActive = b.View.SelectionActive;
        step.Stages.push_back(std::move(change));
        // Pushed together with step.Stages, past the same continue, so index i means the same
        // stage in both.
        headers.push_back(header);
    }
    // A slot that took another stage (new, cleared, re-ordered) takes its cameras too.
    const bool reorder = c.StagesMoved + c.StagesTaken + c.StagesFreed > 1;
    // A second pass, because whether this is a re-order is known only once every stage has been
    // compared.
    for (std::size_t i = 0; i < step.Stages.size(); ++i) {
        StageChange& change = step.Stages[i];
        change.HasView = (headers[i] & kStageInUse) || (reorder && (headers[i] & kStageName));
        // Without HasView, undo leaves the camera where it is now, so taking back a prop move does
        // not shift the view.
        if (change.HasView) change.View = shadow.Stages[change.Stage].View;
    }
    return content;
}

// The shadow follows the live match where the step says they differ, and takes every camera.
void Follow(Match& shadow, const Match& live, const HistoryStep& step) {
    shadow.CurrentStage = live.CurrentStage;
    shadow.StageReady = live.StageReady;
    shadow.CursorX = live.CursorX; // kept only to see it move
    shadow.CursorZ = live.CursorZ;
    if (step.HasTexts) {
        MatchTexts t = TextsOf(live);
        SwapTexts(shadow, t);
    }
    for (const StageChange& c : step.Stages) {
        Stage& to = shadow.Stages[c.Stage];
        const Stage& from = live.Stages[c.Stage];
        static_cast<StageHeader&>(to) = from;
        for (const PropChange& p : c.Props) to.Props[p.Slot] = from.Props[p.Slot];
    }
    for (int s = 0; s < kStageSlots; ++s) shadow.Stages[s].View = live.Stages[s].View;
}

// True when the step's copies equal the live match: a merged edit that came back to its start.
bool Undoes(const HistoryStep& step, const Match& m) {
    if (step.StageReady != m.StageReady) return false;
    if (step.HasTexts && !SameTexts(m, step.Texts)) return false;
    for (const StageChange& c : step.Stages) {
        const Stage& st = m.Stages[c.Stage];
        if (HeaderDifference(st, c.Header) & ~kStageSelection) return false;
        for (const PropChange& p : c.Props)
            if (PropDifference(st.Props[p.Slot], p.Value) & ~kPropSelected) return false;
    }
    return true;
}

// Names the match's present state by the last step done, or by BaseSerial with none. Comparing it
// with SavedSerial tells whether that state is the saved one.
std::int64_t Position(const History& h) {
    return h.Done.empty() ? h.BaseSerial : h.Done.back().Serial;
}

void Evict(History& h) {
    // Drops the oldest steps until both limits hold; a single step above the byte limit removes
    // itself too.
    while (!h.Done.empty() && (static_cast<int>(h.Done.size()) > kHistorySteps || h.Bytes > kHistoryBytes)) {
        h.Bytes -= h.Done.front().Bytes;
        // The state before the oldest remaining step keeps its serial. With base 1 and steps 2, 3
        // and 4, evicting 2 makes the base 2, so undoing 4 and 3 still lands on position 2 and can
        // match a save made there.
        h.BaseSerial = h.Done.front().Serial;
        h.Done.pop_front();
    }
}

void DropUndone(History& h) {
    // Bytes covers both lists, so the dropped steps are subtracted before they are cleared.
    for (const HistoryStep& s : h.Undone) h.Bytes -= s.Bytes;
    h.Undone.clear();
}

// Swaps the step's copies with the live values: the step then holds the side it replaced.
void Swap(Workspace& ws, HistoryStep& step) {
    // Swapping turns an undo step into its own redo step and back again, with no second copy of
    // the values.
    Match& m = ws.Match;
    std::swap(m.CurrentStage, step.CurrentStage);
    std::swap(m.StageReady, step.StageReady);
    if (step.HasTexts) SwapTexts(m, step.Texts);
    for (StageChange& c : step.Stages) {
        Stage& st = m.Stages[c.Stage];
        std::swap(static_cast<StageHeader&>(st), c.Header);
        if (c.HasView) {
            // The selection flag travels in c.SelectionActive, not with the camera. Putting the
            // live flag back lets the swap below store it in the step; otherwise the opposite step
            // would hold the wrong flag.
            const std::uint8_t selection = st.View.SelectionActive;
            std::swap(st.View, c.View);
            st.View.SelectionActive = selection;
        }
        std::swap(st.View.SelectionActive, c.SelectionActive);
        for (PropChange& p : c.Props) {
            Prop& live = st.Props[p.Slot];
            std::swap(live, p.Value);
            // The slot keeps its pick name; the restored prop builds its wall face afresh.
            live.Number = p.Slot + 1;
            // StageIndex is set from where the prop now sits, so it agrees with its stage whatever
            // the swapped copy held.
            live.StageIndex = c.Stage;
            live.WallSlot = -1;
            ReleaseWallRecord(*ws.Caches.Walls, c.Stage, p.Slot);
        }
    }
}

// The windows show the match as the step left it: the stage, its selection, the slider's value.
void ShowRestored(Workspace& ws, int previousStage) {
    Match& m = ws.Match;
    Stage& st = m.Current();
    const bool sliderShown = ws.Panel.SliderEnabled;
    if (m.CurrentStage != previousStage) {
        m.StageFileName = st.StageName;
        ws.Shots.Count = 0;
        ws.Views->ApplyLighting();
        ws.Views->SyncToolbars();
    }
    ws.Ranges.LinesStale = true;
    ws.Panel.StageNameText = st.StageName;
    ws.Panel.StatusText = m.MatchName;
    const bool selection = st.View.SelectionActive == 1 && st.SelectedProp >= 0 &&
                           st.SelectedProp < kPropSlots && st.Props[st.SelectedProp].InUse;
    if (selection) {
        ShowSelection(ws);
        if (sliderShown) {
            SetUpParameter(ws, m.CurrentParam);
            ws.Panel.SliderEnabled = true;
        }
    } else {
        Deselect(ws);
    }
    ShowLater(ws, kShowAll);
}

// The windows a step's differences show in: any change of a stage, its props, its selection, its
// cameras or the cursor is in both views; the stage details window shows the stages' headers and
// the match's texts.
std::uint8_t ShownBy(const HistoryStep& step, const Changes& c, const Match& live, const Match& shadow) {
    const bool stageSwitched =
        live.CurrentStage != shadow.CurrentStage || live.StageReady != shadow.StageReady;
    const bool cursorMoved = !(live.CursorX == shadow.CursorX && live.CursorZ == shadow.CursorZ);
    bool cameras = false;
    for (int s = 0; s < kStageSlots && !cameras; ++s)
        ForEachField<kViewFields>([&](auto i) {
            cameras = !SameField(live.Stages[s].View, shadow.Stages[s].View, kViewFields[i].Ref);
            return cameras;
        });
    std::uint8_t shown = 0;
    if (stageSwitched || cameras || cursorMoved || !step.Stages.empty()) shown |= kShowViews;
    if (stageSwitched || c.Texts || (c.Header & ~kStageSelection) != 0) shown |= kShowStageDetails;
    return shown;
}

// RecordStep without the wait for the outermost command.
bool Record(Workspace& ws) {
    History& h = ws.History;
    if (h.Off) return false;
    if (!h.Started) {
        StartHistory(ws);
        h.Shown = kShowAll; // nothing to compare with
        return false;
    }
    HistoryStep step;
    Changes changes;
    const bool content = Diff(ws.Match, *h.Shadow, step, changes);
    h.Shown |= ShownBy(step, changes, ws.Match, *h.Shadow);
    Follow(*h.Shadow, ws.Match, step);
    h.LastChanged = content;
    if (content) {
        Describe(step, changes);
        std::sort(step.Key.begin(), step.Key.end());
        HistoryStep* last = h.Done.empty() ? nullptr : &h.Done.back();
        const bool merge = !h.Sealed && last && step.Mergeable && last->Mergeable &&
                           last->Caption == step.Caption && last->Key == step.Key &&
                           last->CurrentStage == step.CurrentStage;
        DropUndone(h);
        if (!merge) {
            step.Serial = h.NextSerial++;
            step.Bytes = StepBytes(step);
            h.Bytes += step.Bytes;
            h.Done.push_back(std::move(step));
            Evict(h);
        } else {
            // The step keeps the values from before the edit began; a save in between is lost.
            if (h.SavedSerial == last->Serial) h.SavedSerial = -1;
            if (Undoes(*last, ws.Match)) {
                h.Bytes -= last->Bytes;
                h.Done.pop_back();
            }
        }
        h.Sealed = false;
    }
    if (h.SavePending) h.SavedSerial = Position(h);
    h.SavePending = false;
    // The mark says what a close would lose: content since the files were written, never a look
    // around or a selection.
    ws.Match.Changed = Position(h) == h.SavedSerial ? 0 : 1;
    return content;
}

bool Travel(Workspace& ws, std::deque<HistoryStep>& from, std::deque<HistoryStep>& to) {
    History& h = ws.History;
    // Records pending edits first, so undo takes back the latest one. Before a redo, a pending
    // edit empties the Undone list, which is why the empty test comes after.
    Record(ws);
    if (from.empty()) return false;
    HistoryStep step = std::move(from.back());
    from.pop_back();
    // Taken before Swap, which replaces CurrentStage.
    const int previousStage = ws.Match.CurrentStage;
    h.Bytes -= step.Bytes;
    Swap(ws, step);
    // The step now holds the other side's strings, so its size is measured again.
    step.Bytes = StepBytes(step);
    h.Bytes += step.Bytes;
    to.push_back(std::move(step));
    ShowRestored(ws, previousStage);
    // Showing the selection touches nothing the history keeps but the flags it restored.
    *h.Shadow = ws.Match;
    // An edit after undo or redo starts its own step and does not merge into the one now last.
    h.Sealed = true;
    // Undoing back to the saved state clears the mark of unsaved changes, and going past it sets
    // the mark again. With SavedSerial at -1 there is no saved state to return to.
    ws.Match.Changed = Position(h) == h.SavedSerial ? 0 : 1;
    return true;
}

// The match differs from what the last step left, by an edit not yet recorded.
bool Unrecorded(const Workspace& ws) {
    HistoryStep step;
    Changes changes;
    return ws.History.Shadow && Diff(ws.Match, *ws.History.Shadow, step, changes);
}

std::string CaptionOf(const char* verb, const std::deque<HistoryStep>& steps) {
    return steps.empty() ? verb : std::string(verb) + " " + steps.back().Caption;
}

} // namespace

void StartHistory(Workspace& ws) {
    History& h = ws.History;
    if (h.Off) return;
    // Unsaved work stays unsaved across a restart (a stage opened into an edited match); a save
    // or an open that just replaced the document leaves nothing to lose.
    const bool unsaved = h.Started && !h.SavePending && (Position(h) != h.SavedSerial || Unrecorded(ws));
    h.Started = true;
    if (h.Shadow)
        *h.Shadow = ws.Match;
    else
        h.Shadow = std::make_unique<Match>(ws.Match);
    h.Done.clear();
    h.Undone.clear();
    h.Bytes = 0;
    h.BaseSerial = h.NextSerial++;
    h.SavedSerial = unsaved ? -1 : h.BaseSerial;
    h.SavePending = false;
    h.Sealed = true;
    ws.Match.Changed = unsaved ? 1 : 0;
}

void MarkSaved(Workspace& ws) {
    ws.History.SavePending = true;
    ws.Match.Changed = 0;
}

void MarkUnsaved(Workspace& ws) {
    ws.History.SavePending = false;
    ws.History.SavedSerial = -1;
    ws.Match.Changed = 1;
}

std::int64_t HistoryPosition(const History& history) {
    return Position(history);
}

bool HasUnsavedChanges(const Workspace& ws) {
    const History& h = ws.History;
    // Nothing is asked where nothing is undone (the headless tool); before any step the flag says.
    if (h.Off) return false;
    if (!h.Started) return ws.Match.Changed != 0;
    return !h.SavePending && (Position(h) != h.SavedSerial || Unrecorded(ws));
}

bool RecordStep(Workspace& ws) {
    if (ws.History.Busy > 0) return false;
    const bool recorded = Record(ws);
    ShowLater(ws, 0); // what the step changed, shown now
    return recorded;
}

void SealHistory(History& history) {
    history.Sealed = true;
}

bool UndoStep(Workspace& ws) {
    // Undo and redo are the same move with the lists exchanged: the step leaves the end of one and
    // joins the end of the other.
    return Travel(ws, ws.History.Done, ws.History.Undone);
}

bool RedoStep(Workspace& ws) {
    return Travel(ws, ws.History.Undone, ws.History.Done);
}

std::string UndoCaption(const History& history) {
    return CaptionOf("Undo", history.Done);
}

std::string RedoCaption(const History& history) {
    return CaptionOf("Redo", history.Undone);
}

bool CanUndo(const History& history) {
    return !history.Done.empty();
}

bool CanRedo(const History& history) {
    return !history.Undone.empty();
}

CommandStep::CommandStep(Workspace& ws) : target_(ws) {
    ++target_.History.Busy;
}

CommandStep::~CommandStep() {
    if (--target_.History.Busy > 0) return;
    target_.History.Shown |= kShowMainWindow; // the boxes follow every command
    RecordStep(target_);
}

void ShowLater(Workspace& ws, std::uint8_t windows) {
    History& h = ws.History;
    h.Shown |= windows;
    if (h.Busy > 0 || !ws.Views) return;
    const std::uint8_t shown = std::exchange(h.Shown, 0);
    if (shown & kShowMainWindow) ws.Views->RefreshMainWindow();
    if (shown & kShowStageDetails) ws.Views->RepaintStageDetails();
    if (shown & kShowRealView) ws.Views->RepaintRealView();
    if (shown & kShowPlanView) ws.Views->RepaintPlanView();
}

} // namespace mervanto
