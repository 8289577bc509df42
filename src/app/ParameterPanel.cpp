// The parameter panel's handlers. The panel's own writes (limits, slider range and position) never
// change a parameter; only a user's slider move, a typed length or a preset does.
#include "app/ParameterPanel.h"
#include "app/Bounds.h"
#include "app/GroupSelection.h"

#include "app/Prompter.h"
#include "model/Kit.h"
#include "model/Units.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

constexpr int kHotSpotReach = 5;
constexpr int kSliderTicks = 20;

// Selected fills both pointers or neither, so testing Prop is enough before using Type.
struct Selection {
    mervanto::Prop* Prop = nullptr;
    const PropType* Type = nullptr;
};

// The slot and the type index are both checked before they are used as indexes, so the handlers
// can rely on what comes back.
Selection Selected(Workspace& ws) {
    Stage& st = ws.Match.Current();
    if (!st.View.SelectionActive || st.SelectedProp < 0 || st.SelectedProp >= kPropSlots) return {};
    Prop& p = st.Props[st.SelectedProp];
    if (p.TypeIndex < 0 || p.TypeIndex >= ws.Catalogue.Count) return {};
    return {&p, &ws.Catalogue.Types[p.TypeIndex]};
}

// The current parameter of the selection, when it is one the type has.
bool CurrentParamValid(const Selection& s, int k) {
    return s.Prop && k >= 0 && k < s.Type->ParamCount;
}

// The selected prop's wall face, when it has one, is rebuilt at the next draw.
void MarkSelectedWallStale(Workspace& ws, const Prop& p) {
    const Match& m = ws.Match;
    mervanto::MarkWallStale(*ws.Caches.Walls, p, m.CurrentStage, m.Current().SelectedProp);
}

// Moves only the slider, never the parameter: with limits 20 to 100, a value of 57.8 stands at 57
// and one of 130 at 100, while the prop keeps 57.8 or 130.
void PlaceSlider(MainPanel& panel, float value) {
    panel.SliderPosition = std::clamp(static_cast<int>(std::trunc(value)), panel.SliderMin, panel.SliderMax);
}

// Writing SliderValue runs its change handler, as typing does.
void WriteValueBox(Workspace& ws, const Selection& s, int k) {
    SliderValueTextChanged(ws, FormatParamValue(ws, *s.Type, k, s.Prop->P[k]));
}

} // namespace

// The comparisons are strict, so a reach of 5 takes four whole steps each way: a spot at 100 is
// hit from 96 to 104.
bool HotSpotHit(int hx, int hy, int mouseX, int mouseY) {
    return hx - kHotSpotReach < mouseX && mouseX < hx + kHotSpotReach && hy - kHotSpotReach < mouseY &&
           mouseY < hy + kHotSpotReach;
}

std::string FormatParamValue(const Workspace& ws, const PropType& type, int param, float value) {
    if (type.ParamIsLength[param]) return FormatLength(value, ws.Settings.Imperial);
    // Values that are not lengths are kept in hundredths: 150 is shown as 1.50.
    return FormatNumber(value * 0.01, "##0.00");
}

void CartoonDoubleClick(Workspace& ws, int x, int y) {
    const Selection s = Selected(ws);
    if (!s.Prop || s.Type->ParamCount == 0) return;
    const PropType& t = *s.Type;
    // Presets are tried before parameters, so where their spots overlap the preset wins, and the
    // first hit ends the search.
    for (int b = 0; b < t.PresetCount && b < kPresetSlots; ++b) {
        if (!HotSpotHit(t.PresetHotX[b], t.PresetHotY[b], x, y)) continue;
        for (int k = 0; k < t.ParamCount; ++k) {
            s.Prop->P[k] = t.PresetValues[b][k];
            SpreadParameter(ws, k); // every selected prop of the type takes the preset
        }
        // CurrentParam has to be set before SetUpParameter: the write to the value box ends in
        // SliderValueTextChanged, which works on CurrentParam and not on the index passed in. With
        // the old index still there, the new parameter's text would be applied to the old one.
        ws.Match.CurrentParam = t.PresetSelectParam;
        SetUpParameter(ws, ws.Match.CurrentParam);
        ws.Match.Changed = 1;
        return;
    }
    for (int k = 0; k < t.ParamCount; ++k) {
        if (!HotSpotHit(t.ParamHotX[k], t.ParamHotY[k], x, y)) continue;
        ws.Match.CurrentParam = k;
        SetUpParameter(ws, k);
        ws.Panel.SliderEnabled = true;
        return;
    }
}

void SetUpParameter(Workspace& ws, int k) {
    const Selection s = Selected(ws);
    if (!CurrentParamValid(s, k)) return;
    const PropType& t = *s.Type;
    MainPanel& panel = ws.Panel;
    panel.ParameterText = t.ParamName[k];
    panel.MinimumText = FormatParamValue(ws, t, k, t.ParamMin[k]);
    panel.MaximumText = FormatParamValue(ws, t, k, t.ParamMax[k]);
    WriteValueBox(ws, s, k);
    panel.SliderMin = static_cast<int>(std::trunc(t.ParamMin[k]));
    panel.SliderMax = static_cast<int>(std::trunc(t.ParamMax[k]));
    // Whole-number division: a range of 0 to 250 gives a tick of 12.
    panel.SliderTick = (panel.SliderMax - panel.SliderMin) / kSliderTicks;
    // Placed again after the limits are written, because for a value that is not a length
    // WriteValueBox has already placed the slider against the previous parameter's limits.
    PlaceSlider(panel, s.Prop->P[k]);
}

void SliderMoved(Workspace& ws, int position) {
    const Selection s = Selected(ws);
    const int k = ws.Match.CurrentParam;
    if (!CurrentParamValid(s, k)) return;
    s.Prop->P[k] = static_cast<float>(position);
    ws.Panel.SliderPosition = position;
    // The box is formatted from the parameter, so the new value must be stored first. For a length
    // this also marks the wall and spreads the value; the calls below do so for the other
    // parameters.
    WriteValueBox(ws, s, k);
    MarkSelectedWallStale(ws, *s.Prop);
    SpreadParameter(ws, k);
    ws.Match.Changed = 1;
}

void SliderValueTextChanged(Workspace& ws, const std::string& text) {
    ws.Panel.ValueText = text;
    // An emptied box, or a length that cannot be read, stays on show and leaves the parameter
    // alone.
    if (text.empty()) return;
    const Selection s = Selected(ws);
    const int k = ws.Match.CurrentParam;
    if (!CurrentParamValid(s, k)) return;
    if (s.Type->ParamIsLength[k]) {
        try {
            s.Prop->P[k] = ParseLength(text, ws.Settings.Imperial);
        } catch (const ConversionError&) {
            return;
        }
        MarkSelectedWallStale(ws, *s.Prop);
        SpreadParameter(ws, k);
        ws.Match.Changed = 1;
    } else {
        // Text that is not a length is not read here; the slider just returns to the stored value.
        PlaceSlider(ws.Panel, s.Prop->P[k]);
    }
}

// Keystrokes are only kept as text; SliderValueEntered reads and checks them.
void SliderValueTyped(Workspace& ws, const std::string& text) {
    ws.Panel.ValueText = text;
}

void SliderValueEntered(Workspace& ws, Prompter& prompter) {
    const Selection s = Selected(ws);
    const int k = ws.Match.CurrentParam;
    if (!CurrentParamValid(s, k)) return;
    const PropType& t = *s.Type;
    const std::string typed = ws.Panel.ValueText;
    const std::string shown = FormatParamValue(ws, t, k, s.Prop->P[k]);
    // The stored value goes back into the box first, so each early return below leaves the box
    // showing what the prop really has.
    ws.Panel.ValueText = shown;
    // Shown text is rounded, so reading it back unchanged could shift the parameter and mark the
    // match changed for nothing.
    if (TrimBlanks(typed).empty() || typed == shown) return;
    float value = 0;
    try {
        // The inverse of FormatParamValue: 1.5 is stored as 150, and rounding drops digits the box
        // cannot show, so 1.234 becomes 123.
        value = t.ParamIsLength[k] ? ParseLength(typed, ws.Settings.Imperial)
                                   : static_cast<float>(std::round(ParseNumber(typed) * 100));
    } catch (const ConversionError& e) {
        prompter.Error(e.what());
        return;
    }
    // The slider's ends are the slider's: a value beyond them is stored as typed, the slider
    // standing at its end; only what no prop can have is refused.
    const ParamBound bound = ParamBounds(t, k);
    // Limits are shown rounded to what the box can show; typing a shown limit takes the limit.
    const float slack = t.ParamIsLength[k] ? (ws.Settings.Imperial ? 1.27f : 0.5f) : 0.5f;
    if (!WithinBounds(bound, value)) {
        // With a metric maximum of 182.6, a value of 183 is within the 0.5 slack and is held to
        // the limit, while 184 is refused. A bound with AboveMin set gets no slack at its lower
        // end.
        const bool nearMax = value > bound.Max && value <= bound.Max + slack;
        const bool nearMin = !bound.AboveMin && value < bound.Min && value >= bound.Min - slack;
        if (!nearMax && !nearMin) {
            prompter.Warning(BoundsMessage(ws, t, k));
            return;
        }
        value = HeldToBounds(bound, value);
    }
    s.Prop->P[k] = value;
    ws.Panel.ValueText = FormatParamValue(ws, t, k, s.Prop->P[k]);
    PlaceSlider(ws.Panel, s.Prop->P[k]);
    MarkSelectedWallStale(ws, *s.Prop);
    SpreadParameter(ws, k);
    ws.Match.Changed = 1;
}

void SliderValueFocused(Workspace& ws) {
    const Selection s = Selected(ws);
    if (!CurrentParamValid(s, ws.Match.CurrentParam)) return;
    // Focus rewrites the text from the parameter, so anything typed but not entered is dropped.
    WriteValueBox(ws, s, ws.Match.CurrentParam);
}

void SliderFocused(Workspace& ws) {
    const Selection s = Selected(ws);
    if (!CurrentParamValid(s, ws.Match.CurrentParam)) return;
    PlaceSlider(ws.Panel, s.Prop->P[ws.Match.CurrentParam]);
}

} // namespace mervanto
