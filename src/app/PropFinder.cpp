// The find tree is built and sorted here, so the window shows it as it comes and the off-range
// search walks the props in the order the user sees them.
#include "app/PropFinder.h"

#include "app/EditCommands.h"
#include "app/Prompter.h"
#include "app/StageCommands.h"
#include "model/Units.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace mervanto {

namespace {

// Builds a sorted text tree of the stages in use with their props and positions, and uses that one
// tree for display and for searching. A prop's lines carry its stage and slot, which lead
// SelectFoundProp back to the prop. OffRangeSearch flattens the tree and goes on from the prop it
// found last, testing each position against the stage's floor widened by this margin. FindProps
// ties these together while the window is open and builds the tree once, on opening.
constexpr float kOffRangeMargin = 100;

// Alphabetical without regard to case; texts that differ only in case keep a fixed order.
bool TextBefore(const FindNode& a, const FindNode& b) {
    // Characters go in as unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 can be.
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    const bool less =
        std::lexicographical_compare(a.Text.begin(), a.Text.end(), b.Text.begin(), b.Text.end(),
                                     [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    const bool more =
        std::lexicographical_compare(b.Text.begin(), b.Text.end(), a.Text.begin(), a.Text.end(),
                                     [&](unsigned char x, unsigned char y) { return lower(x) < lower(y); });
    // The exact comparison decides only when neither text is less without case, so "Box" comes
    // before "box" and the order stays strict, as std::stable_sort requires.
    return less || (!more && a.Text < b.Text);
}

void SortTree(std::vector<FindNode>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), TextBefore);
    // The position lines are sorted as well and come out as From Back, From Left, Height. Lines
    // with equal texts keep their slot order.
    for (FindNode& n : nodes) SortTree(n.Children);
}

std::string PropText(const Prop& p) {
    std::string text = p.ObjectName;
    if (p.Scored) text += "," + p.ObjectShortName + std::to_string(p.On);
    return text;
}

} // namespace

std::vector<FindNode> BuildFindTree(const Workspace& ws) {
    const bool imperial = ws.Settings.Imperial;
    std::vector<FindNode> tree;
    for (int s = 0; s < kStageSlots; ++s) {
        const Stage& st = ws.Match.Stages[s];
        if (!st.InUse) continue;
        FindNode stage{st.StageName, {}, {}};
        for (int k = 0; k < kPropSlots; ++k) {
            const Prop& p = st.Props[k];
            if (!p.InUse) continue;
            const PropRef ref{s, k};
            stage.Children.push_back({PropText(p),
                                      ref,
                                      {{"From Left = " + FormatLength(p.X, imperial), ref, {}},
                                       {"From Back = " + FormatLength(p.Z, imperial), ref, {}},
                                       {"Height    = " + FormatLength(p.Y, imperial), ref, {}}}});
        }
        tree.push_back(std::move(stage));
    }
    SortTree(tree);
    return tree;
}

// Walks only the stage and prop levels; the position lines below carry the same reference and
// would repeat the prop.
std::vector<PropRef> PropsInTreeOrder(const std::vector<FindNode>& tree) {
    std::vector<PropRef> props;
    for (const FindNode& stage : tree)
        for (const FindNode& prop : stage.Children)
            if (prop.Prop.Stage >= 0) props.push_back(prop.Prop);
    return props;
}

bool PropIsOffRange(const Range& r, float x, float z) {
    const float m = kOffRangeMargin;
    // The corners must follow the outline in turn: front left, back left, back right, front right.
    // With a FrontWidth of 800 the last one is (900, -100).
    const std::array<std::array<float, 2>, 4> corners = {{{-m, -m},
                                                          {r.BackLeftX - m, r.BackLeftY + m},
                                                          {r.BackLeftX + r.BackWidth + m, r.BackRightY + m},
                                                          {r.FrontWidth + m, -m}}};
    // Even-odd crossings of a ray from the point towards +x.
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const float xi = corners[i][0], zi = corners[i][1];
        const float xj = corners[j][0], zj = corners[j][1];
        // Each edge is half-open in z, so a corner shared by two edges is not counted twice as the
        // outline passes it. An edge with zi == zj never gets in, which keeps the division below
        // from being by zero.
        if ((zi <= z && z < zj) || (zj <= z && z < zi)) {
            const float edgeX = xi + (z - zi) * (xj - xi) / (zj - zi);
            // On a floor 800 by 1000 with square corners, (400, 500) has only the right edge, at
            // 900, beyond it: one crossing, inside. (950, 500) has none and is outside.
            if (edgeX > x) inside = !inside;
        }
    }
    return !inside;
}

const Range* StageRange(const Workspace& ws, const Stage& stage) {
    const int count = std::min(ws.Ranges.RangeCount, kRangeSlots);
    if (stage.RangeIndex < 0 || stage.RangeIndex >= count) return nullptr;
    return &ws.Ranges.Main[stage.RangeIndex];
}

void SelectFoundProp(Workspace& ws, PropRef ref) {
    Match& m = ws.Match;
    if (ref.Stage < 0 || ref.Stage >= kStageSlots || ref.Slot < 0 || ref.Slot >= kPropSlots) return;
    Stage& st = m.Stages[ref.Stage];
    if (!st.InUse || !st.Props[ref.Slot].InUse) return;
    Deselect(ws);
    if (ref.Stage != m.CurrentStage) SwitchToStage(ws, ref.Stage);
    // Flags left from the other stage's last selection would join this one.
    for (Prop& p : st.Props) p.Selected = 0;
    st.View.SelectionActive = 1;
    st.Props[ref.Slot].Selected = 1;
    st.SelectedProp = ref.Slot;
    ShowSelection(ws);
}

std::optional<PropRef> OffRangeSearch::Next(const Workspace& ws, Prompter& prompter,
                                            const std::vector<FindNode>& tree) {
    const std::vector<PropRef> props = PropsInTreeOrder(tree);
    std::size_t from = 0;
    if (last_) {
        const auto at = std::find(props.begin(), props.end(), *last_);
        // Resumes one past the last find, so a find at position 4 continues at 5; a prop that has
        // left the tree sends the search back to the top.
        if (at != props.end()) from = static_cast<std::size_t>(at - props.begin()) + 1;
    }
    for (std::size_t i = from; i < props.size(); ++i) {
        const Stage& st = ws.Match.Stages[props[i].Stage];
        const Range* range = StageRange(ws, st);
        const Prop& p = st.Props[props[i].Slot];
        if (range && PropIsOffRange(*range, p.X, p.Z)) {
            last_ = props[i];
            return last_;
        }
    }
    // Read before the reset, because the message depends on whether this pass had found a prop.
    const bool continued = last_.has_value();
    last_.reset();
    prompter.Information(continued
                             ? "No more props off their stage's range; the next check starts again at the top"
                             : "Every prop is on its stage's range");
    return std::nullopt;
}

void FindProps(Workspace& ws, Prompter& prompter) {
    FindPropsData data;
    data.Tree = BuildFindTree(ws);
    OffRangeSearch search;
    data.Select = [&ws](PropRef prop) { SelectFoundProp(ws, prop); };
    // The callbacks refer to locals of this function, so they may run only until
    // prompter.FindProps returns. The search lives here too, so each opening of the window starts
    // at the top.
    data.CheckOffRange = [&ws, &prompter, &search, &data] { return search.Next(ws, prompter, data.Tree); };
    prompter.FindProps(data);
}

} // namespace mervanto
