// The prop commands of the main window. Each one changes the model, keeps the shown texts in the
// panel and asks the open windows to repaint; refusals leave the model as it was.
#include "app/EditCommands.h"

#include "app/Bounds.h"
#include "app/GroupSelection.h"
#include "app/ParameterPanel.h"
#include "app/Prompter.h"
#include "app/Snap.h"
#include "model/Kit.h"
#include "model/Units.h"

#include <cmath>

namespace mervanto {

namespace {

constexpr const char* kNoRange = "Use File->New Stage to install a range first";
constexpr const char* kTooManyProps = "Too many Props (Limit: 256)";
constexpr float kMetricHeightStep = 10.0f;
constexpr float kImperialHeightStep = 15.24f; // six inches
constexpr float kRotationStep = 3.0f;

// A selection flag with no slot behind it is no selection: the commands below index by SelectedProp.
bool HasSelection(const Workspace& ws) {
    const Stage& st = ws.Match.Current();
    return st.View.SelectionActive == 1 && st.SelectedProp >= 0 && st.SelectedProp < kPropSlots;
}

Prop& SelectedProp(Workspace& ws) {
    Stage& st = ws.Match.Current();
    return st.Props[st.SelectedProp];
}

const PropType* TypeOf(const Workspace& ws, const Prop& p) {
    if (p.TypeIndex < 0 || p.TypeIndex >= ws.Catalogue.Count) return nullptr;
    return &ws.Catalogue.Types[p.TypeIndex];
}

void ClearSelectedFlags(Stage& st) {
    for (auto& p : st.Props) p.Selected = 0;
}

std::string& BoxText(MainPanel& panel, PositionBox box) {
    switch (box) {
    case PositionBox::X:
        return panel.XText;
    case PositionBox::Z:
        return panel.ZText;
    case PositionBox::Y:
        return panel.YText;
    case PositionBox::Rot:
        break;
    }
    return panel.RotText;
}

float& BoxValue(Prop& p, PositionBox box) {
    switch (box) {
    case PositionBox::X:
        return p.X;
    case PositionBox::Z:
        return p.Z;
    case PositionBox::Y:
        return p.Y;
    case PositionBox::Rot:
        break;
    }
    return p.R;
}

std::string FormatBox(const Workspace& ws, Prop& p, PositionBox box) {
    if (box == PositionBox::Rot) return FormatNumber(p.R, "##0");
    return FormatLength(BoxValue(p, box), ws.Settings.Imperial);
}

// Shows a value in its box. Only what the user types is read back: a shown text is rounded (whole
// centimetres, inches or degrees), and storing it would change values nobody touched, such as a
// height of 159.50 when the prop is moved.
void WriteBox(Workspace& ws, PositionBox box) {
    BoxText(ws.Panel, box) = FormatBox(ws, SelectedProp(ws), box);
}

// New Match leaves no stage in use while StageReady is set: a prop placed then would land in a slot
// that Save Match does not write.
bool StageToPlaceIn(const Workspace& ws) {
    return ws.Match.StageReady && ws.Match.Current().InUse;
}

// Steps 2 to 5 of Add with a resolved type name.
void AddNamed(Workspace& ws, Prompter& prompter, const std::string& typeName) {
    Match& m = ws.Match;
    ClearSelectedFlags(m.Current());
    Deselect(ws);
    const int type = ws.Catalogue.FindByName(typeName);
    if (type < 0) return;
    const auto slot = FindFreePropSlot(m, m.CurrentStage);
    if (!slot) {
        prompter.Warning(kTooManyProps);
        return;
    }
    InitPropFromType(m, m.CurrentStage, *slot, ws.Catalogue.Types[type], type, m.CursorX, m.CursorZ);
    ShowSelection(ws);
    m.Changed = 1;
}

// A place more than the bay's reach outside it, or a height no prop has, is a slip: refused with
// the limits the selection can go to.
std::string PositionRefusal(const Workspace& ws, PositionBox box, float value) {
    if (box == PositionBox::Rot) return std::isfinite(value) ? "" : "Rot. must be a number of degrees";
    const bool imperial = ws.Settings.Imperial;
    if (box == PositionBox::Y) {
        constexpr Bounds y = FieldNamed(kPropFields, "Y").Limits;
        if (std::isfinite(value) && value >= y.Min && value <= y.Max) return {};
        return "Height must be between " + FormatLength(static_cast<float>(y.Min), imperial) + " and " +
               FormatLength(static_cast<float>(y.Max), imperial);
    }
    const Stage& st = ws.Match.Current();
    const Prop& lead = st.Props[st.SelectedProp];
    const bool across = box == PositionBox::X;
    const auto held = [&](float v) {
        float x = across ? v : lead.X, z = across ? lead.Z : v;
        HoldSelectionNearBay(ws, x, z);
        return across ? x : z;
    };
    if (std::isfinite(value) && held(value) == value) return {};
    return std::string(across ? "From Left" : "From Back") + " must be between " +
           FormatLength(held(-1e30f), imperial) + " and " + FormatLength(held(1e30f), imperial) +
           ", up to 10 m beyond the bay";
}

} // namespace

void ShowSelection(Workspace& ws) {
    Match& m = ws.Match;
    Stage& st = m.Current();
    Prop& p = SelectedProp(ws);
    MainPanel& panel = ws.Panel;
    panel.PositionEnabled = true;
    panel.CartoonVisible = true;
    panel.CartoonType = p.TypeIndex;
    ws.View.CursorTracking = true;
    RecountRounds(ws);
    const PropType* type = TypeOf(ws, p);
    if (type && type->Constructible) {
        panel.ItemButtonsEnabled = true;
        panel.ConstDown = p.Ci == 1;
    }
    WriteBox(ws, PositionBox::X);
    WriteBox(ws, PositionBox::Z);
    WriteBox(ws, PositionBox::Y);
    panel.StageNameText = st.StageName;
    WriteBox(ws, PositionBox::Rot);
    // The place as shown, so an undo brings back exactly what the boxes said.
    PushMove(m, p.X, p.Z);
    // The parameter boxes belonged to the previous prop until a marker is picked.
    panel.ParameterText.clear();
    panel.MinimumText.clear();
    panel.ValueText.clear();
    panel.MaximumText.clear();
    panel.StatusText = m.MatchName;
    ws.Views->ApplyLighting();
    ws.Views->SyncToolbars();
    ws.Views->ShowStageDetails(m.InstructionsVisible == 1);
    m.Changed = 1;
}

void Add(Workspace& ws, Prompter& prompter) {
    if (!StageToPlaceIn(ws)) {
        prompter.Warning(kNoRange);
        return;
    }
    AddNamed(ws, prompter, ws.Panel.PropComboText);
    RecountRounds(ws);
}

// Refuses without a stage like Add: otherwise the prop would land in a free stage slot that nothing
// shows or saves.
void QuickAdd(Workspace& ws, Prompter& prompter, const std::string& typeName) {
    if (!StageToPlaceIn(ws)) {
        prompter.Warning(kNoRange);
        return;
    }
    AddNamed(ws, prompter, typeName);
}

void DeleteSelected(Workspace& ws) {
    Match& m = ws.Match;
    Stage& st = m.Current();
    if (HasSelection(ws)) {
        for (int slot : SelectedSlots(ws)) {
            st.Props[slot].InUse = 0;
            ReleaseWallRecord(*ws.Caches.Walls, m.CurrentStage, slot);
        }
        st.View.SelectionActive = 0;
        st.SelectedProp = -1;
    }
    RecountRounds(ws);
    m.Changed = 1;
    Deselect(ws);
}

void Copy(Workspace& ws, Prompter& prompter) {
    if (!HasSelection(ws)) {
        prompter.Warning("Nothing Selected");
        return;
    }
    ws.Views->Beep();
    ws.Match.ClipboardFull = 1;
    ws.Match.Clipboard = SelectedProp(ws);
    CopyGroup(ws);
}

void Paste(Workspace& ws, Prompter& prompter) {
    Match& m = ws.Match;
    if (!m.ClipboardFull) {
        prompter.Warning("Nothing in Clipboard, Select and Copy a prop first");
        return;
    }
    if (!StageToPlaceIn(ws)) {
        prompter.Warning(kNoRange);
        return;
    }
    Stage& st = m.Current();
    // The cursor may lie anywhere on the floor's plane, far past the back wall: a paste lands on the
    // bay, and says so when it was moved there.
    float x = m.CursorX, z = m.CursorZ;
    HoldNearBay(CurrentBay(ws), x, z, 0);
    if (x != m.CursorX || z != m.CursorZ) {
        m.CursorX = x;
        m.CursorZ = z;
        prompter.Warning("The blue cursor is outside the bay: pasted at the nearest point of the bay");
    }
    ClearSelectedFlags(st);
    Deselect(ws);
    if (ws.ClipboardGroup.size() > 1) {
        if (!PasteGroup(ws)) prompter.Warning(kTooManyProps);
        return;
    }
    const auto slot = FindFreePropSlot(m, m.CurrentStage);
    if (!slot) {
        prompter.Warning(kTooManyProps);
        return;
    }
    Prop& p = st.Props[*slot];
    const std::int32_t number = p.Number;
    p = m.Clipboard;
    p.Number = number;
    p.StageIndex = m.CurrentStage;
    p.WallSlot = -1;
    p.InUse = 1;
    p.Selected = 1;
    st.View.SelectionActive = 1;
    st.SelectedProp = *slot;
    p.X = m.CursorX;
    p.Z = m.CursorZ;
    if (const PropType* type = TypeOf(ws, p); type && type->Scored)
        p.On = IssueTargetNumber(m, m.CurrentStage, *type);
    st.PropCount += 1;
    ShowSelection(ws);
}

std::string PositionTextChanged(Workspace& ws, PositionBox box, const std::string& text) {
    BoxText(ws.Panel, box) = text;
    if (!HasSelection(ws) || text.empty()) return {};
    float value = box == PositionBox::Rot ? static_cast<float>(ParseNumber(text))
                                          : ParseLength(text, ws.Settings.Imperial);
    if (std::string refusal = PositionRefusal(ws, box, value); !refusal.empty()) return refusal;
    // With snap on the typed value goes to the grid (the height is no grid position) or to 15 degrees.
    if (box == PositionBox::X) value = SnapAcross(ws, value);
    if (box == PositionBox::Z) value = SnapDownrange(ws, value);
    if (box == PositionBox::Rot) value = SnapRotation(ws, value);
    Prop& p = SelectedProp(ws);
    // With several selected the others move, rise or turn by as much as the prop the boxes show.
    if (SelectionCount(ws) > 1 && box == PositionBox::Rot)
        RotateSelection(ws, value - p.R);
    else if (box == PositionBox::X || box == PositionBox::Z)
        PlaceSelection(ws, box == PositionBox::X ? value : p.X, box == PositionBox::Z ? value : p.Z);
    else if (box == PositionBox::Y)
        RaiseSelection(ws, value - p.Y);
    if (SelectionCount(ws) == 1 || box != PositionBox::Rot) BoxValue(p, box) = value;
    ws.Match.Changed = 1;
    return {};
}

void PositionTyped(Workspace& ws, PositionBox box, const std::string& text) {
    BoxText(ws.Panel, box) = text;
}

void PositionEntered(Workspace& ws, Prompter& prompter, PositionBox box) {
    if (!HasSelection(ws)) return;
    std::string& text = BoxText(ws.Panel, box);
    const std::string typed = text;
    Prop& p = SelectedProp(ws);
    const std::string shown = FormatBox(ws, p, box);
    // Untouched text is no entry (a whole-feet length such as 6' would not even read back).
    if (typed != shown && !TrimBlanks(typed).empty()) {
        try {
            if (const std::string refusal = PositionTextChanged(ws, box, typed); !refusal.empty())
                prompter.Warning(refusal);
        } catch (const ConversionError& e) {
            prompter.Error(e.what());
        }
    }
    text = FormatBox(ws, p, box);
}

void HeightStep(Workspace& ws, bool up) {
    if (!HasSelection(ws)) return;
    const float step = ws.Settings.Imperial ? kImperialHeightStep : kMetricHeightStep;
    RaiseSelection(ws, up ? step : -step);
    WriteBox(ws, PositionBox::Y);
    ws.Match.Changed = 1;
}

void RotateStep(Workspace& ws, bool left) {
    if (!HasSelection(ws)) return;
    float& r = SelectedProp(ws).R;
    // With snap on a press goes to the next multiple of 15 that way: 10 turns left to 15, right to 0.
    const bool snap = ws.Settings.Snap;
    const float turn = snap ? SnapTurn(r, left) : left ? kRotationStep : -kRotationStep;
    if (SelectionCount(ws) > 1) {
        // A group turns about its middle, keeping its layout; every rotation stays in [0, 360).
        RotateSelection(ws, turn);
        return;
    }
    r += turn;
    if (snap) {
        r = SnapDegrees(r);
    } else {
        if (r >= 360) r = 0;
        if (r < 0) r = 360 - kRotationStep;
    }
    WriteBox(ws, PositionBox::Rot);
    ws.Match.Changed = 1;
}

void RotateQuarter(Workspace& ws) {
    if (!HasSelection(ws)) return;
    if (SelectionCount(ws) > 1) {
        RotateSelection(ws, 90);
    } else {
        float& r = SelectedProp(ws).R;
        r = std::fmod(std::fmod(r + 90, 360.0f) + 360, 360.0f);
        WriteBox(ws, PositionBox::Rot);
    }
    ws.Match.Changed = 1;
    ws.Views->RefreshMainWindow();
    ws.Views->RepaintRealView();
}

void SetConstructionItem(Workspace& ws, bool construction) {
    ws.Panel.ConstDown = construction;
    if (!HasSelection(ws)) return;
    for (int slot : SelectedSlots(ws)) {
        Prop& p = ws.Match.Current().Props[slot];
        const PropType* type = TypeOf(ws, p);
        if (!type || !type->Constructible) continue;
        p.Ci = construction ? 1 : 0;
        ws.Match.Changed = 1;
    }
}

void ToggleHeightTag(Workspace& ws) {
    if (!HasSelection(ws)) return;
    const std::uint8_t shown = SelectedProp(ws).To ? 0 : 1;
    for (int slot : SelectedSlots(ws)) ws.Match.Current().Props[slot].To = shown;
    ws.Match.Changed = 1;
}

bool HandleKey(Workspace& ws, Prompter& prompter, Key key, bool ctrl, KeyFocus focus) {
    // Every key typed into a box edits the box; the commands are in the Edit menu meanwhile.
    if (focus == KeyFocus::Text) return false;
    switch (key) {
    case Key::Escape:
        Deselect(ws);
        return true;
    case Key::C:
        if (!ctrl) return false;
        Copy(ws, prompter);
        return true;
    case Key::V:
        if (!ctrl) return false;
        Paste(ws, prompter);
        return true;
    case Key::Delete:
        DeleteSelected(ws);
        return true;
    case Key::Insert:
        Add(ws, prompter);
        return true;
    case Key::Space:
        if (!HasSelection(ws)) return false;
        ToggleHeightTag(ws);
        return true;
    case Key::Left:
    case Key::Right:
        if (focus == KeyFocus::Main) RotateStep(ws, key == Key::Left);
        return false;
    case Key::Other:
        break;
    }
    return false;
}

void CancelTyping(Workspace& ws) {
    MainPanel& panel = ws.Panel;
    if (HasSelection(ws))
        for (PositionBox box : {PositionBox::X, PositionBox::Z, PositionBox::Y, PositionBox::Rot})
            WriteBox(ws, box);
    const Stage& st = ws.Match.Current();
    panel.StageRoundText = std::to_string(st.RoundCount);
    if (StageOpen(ws)) panel.StageNameText = st.StageName;
    SliderValueFocused(ws);
}

bool ChooserPicked(Workspace& ws, const std::string& nodeText, bool hasChildren) {
    if (hasChildren) return false;
    ws.Panel.PropComboText = nodeText;
    return true;
}

} // namespace mervanto
