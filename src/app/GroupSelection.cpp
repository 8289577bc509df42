// The selection of several props and the group commands. Each works on the current stage through
// the Selected flags; the lead (SelectedProp) keeps the role the one selected prop always had.
#include "app/GroupSelection.h"
#include "app/History.h"

#include "app/EditCommands.h"
#include "app/ViewMotion.h"
#include "app/ViewScene.h"
#include "model/Kit.h"
#include "model/Units.h"
#include "render/RecordingGl.h"
#include "render/SceneRenderer.h"
#include "render/WallGeometry.h"

#include <algorithm>
#include <cmath>

namespace mervanto {

namespace {

bool LeadValid(const Stage& st) {
    return st.View.SelectionActive == 1 && st.SelectedProp >= 0 && st.SelectedProp < kPropSlots;
}

int SlotOfNumber(const Stage& st, int number) {
    if (number <= 0) return -1;
    for (int slot = 0; slot < st.PropScanEnd(); ++slot)
        if (st.Props[slot].InUse && st.Props[slot].Number == number) return slot;
    return -1;
}

float WrapDegrees(float r) {
    r = std::fmod(r, 360.0f);
    if (r < 0) r += 360;
    return r >= 360 ? 0 : r;
}

// The middle of the selection's reference points, on the plan.
void Middle(const Stage& st, const std::vector<int>& slots, float& x, float& z) {
    float minX = st.Props[slots[0]].X, maxX = minX, minZ = st.Props[slots[0]].Z, maxZ = minZ;
    for (int slot : slots) {
        const Prop& p = st.Props[slot];
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minZ = std::min(minZ, p.Z);
        maxZ = std::max(maxZ, p.Z);
    }
    x = 0.5f * (minX + maxX);
    z = 0.5f * (minZ + maxZ);
}

struct PlanPoint {
    float X = 0, Z = 0;
};

// The middle of the box around the prop's plan drawing as it stands (x across, z downrange); its
// reference point when it draws nothing there. Taken from the drawing itself, not from a table of
// sizes per type, so every type is covered with its own shape and turning sense, and stays so when
// a draw routine changes.
PlanPoint FootprintCentre(Workspace& ws, const SceneRenderer& renderer, int slot) {
    const Prop& p = ws.Match.Current().Props[slot];
    PlanPoint centre{p.X, p.Z};
    if (p.TypeIndex < 0 || p.TypeIndex >= kTypeSlots || !renderer.Routines()[p.TypeIndex]) return centre;
    RecordingGl gl;
    const Scene scene = SceneOf(ws);
    SceneCaches& caches = ws.Caches;
    // The drawing may move the circle detail; the views' next paint starts where they left it.
    const int segments = caches.DetailSegments;
    const bool detailNear = caches.DetailNear;
    RenderContext ctx{gl, scene, ws.Catalogue, caches};
    renderer.Routines()[p.TypeIndex](ctx, slot, true);
    caches.DetailSegments = segments;
    caches.DetailNear = detailNear;
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool any = false;
    for (const RecordedPrimitive& prim : gl.Primitives) {
        if (prim.Name != p.Number) continue; // the height tag's text and anything else not the prop's
        for (const RecordedVertex& v : prim.Vertices) {
            minX = any ? std::min(minX, v.X) : v.X;
            maxX = any ? std::max(maxX, v.X) : v.X;
            minZ = any ? std::min(minZ, v.Y) : v.Y;
            maxZ = any ? std::max(maxZ, v.Y) : v.Y;
            any = true;
        }
    }
    if (any) centre = {0.5f * (minX + maxX), 0.5f * (minZ + maxZ)};
    return centre;
}

// The selection grew or lost a prop other than the lead: only the pictures and the count change.
void ShowMembers(Workspace& ws) {
    ws.Match.Changed = 1;
}

// The boxes show where the lead went; a group change touched nothing else the panel shows.
void ShowChange(Workspace& ws) {
    const Stage& st = ws.Match.Current();
    const Prop& lead = st.Props[st.SelectedProp];
    const bool imperial = ws.Settings.Imperial;
    ws.Panel.XText = FormatLength(lead.X, imperial);
    ws.Panel.ZText = FormatLength(lead.Z, imperial);
    ws.Panel.YText = FormatLength(lead.Y, imperial);
    ws.Panel.RotText = FormatNumber(lead.R, "##0");
    ShowMembers(ws);
}

// Flags a stage kept from before its last switch are no selection; a new one starts without them.
void ClearStaleFlags(Stage& st) {
    if (LeadValid(st)) return;
    for (Prop& p : st.Props) p.Selected = 0;
}

// A new lead starts its own move history.
void Lead(Workspace& ws, int slot) {
    Stage& st = ws.Match.Current();
    ClearMoveHistory(ws.Match);
    st.View.SelectionActive = 1;
    st.SelectedProp = slot;
    st.Props[slot].Selected = 1;
    ShowSelection(ws);
}

} // namespace

std::vector<int> SelectedSlots(const Workspace& ws) {
    const Stage& st = ws.Match.Current();
    std::vector<int> slots;
    if (!LeadValid(st)) return slots;
    for (int slot = 0; slot < kPropSlots; ++slot) {
        const Prop& p = st.Props[slot];
        if ((p.InUse && p.Selected) || slot == st.SelectedProp) slots.push_back(slot);
    }
    return slots;
}

int SelectionCount(const Workspace& ws) {
    return static_cast<int>(SelectedSlots(ws).size());
}

std::string SelectionCountText(const Workspace& ws) {
    const int count = SelectionCount(ws);
    return count > 1 ? std::to_string(count) + " props selected" : std::string();
}

void ToggleInSelection(Workspace& ws, int picked) {
    Stage& st = ws.Match.Current();
    const int slot = SlotOfNumber(st, picked);
    if (slot < 0) return; // empty floor keeps the selection as it is
    if (!LeadValid(st)) {
        ApplyPick(ws, picked);
        return;
    }
    Prop& p = st.Props[slot];
    if (!p.Selected) {
        p.Selected = 1;
        ShowMembers(ws);
        return;
    }
    p.Selected = 0;
    if (slot != st.SelectedProp) {
        ShowMembers(ws);
        return;
    }
    const std::vector<int> rest = SelectedSlots(ws);
    const auto next = std::find_if(rest.begin(), rest.end(), [&](int s) { return s != slot; });
    if (next == rest.end())
        Deselect(ws);
    else
        Lead(ws, *next);
}

void SelectAll(Workspace& ws) {
    if (!StageOpen(ws)) return;
    Stage& st = ws.Match.Current();
    int first = -1;
    for (int slot = 0; slot < st.PropScanEnd(); ++slot)
        if (st.Props[slot].InUse) {
            st.Props[slot].Selected = 1;
            if (first < 0) first = slot;
        }
    if (first < 0) return;
    if (LeadValid(st) && st.Props[st.SelectedProp].InUse)
        ShowMembers(ws);
    else
        Lead(ws, first);
}

bool SelectInRectangle(Workspace& ws, float x0, float y0, float x1, float y1) {
    Stage& st = ws.Match.Current();
    const float left = std::min(x0, x1), right = std::max(x0, x1);
    const float front = std::min(y0, y1), back = std::max(y0, y1);
    ClearStaleFlags(st);
    int first = -1;
    for (int slot = 0; slot < st.PropScanEnd(); ++slot) {
        Prop& p = st.Props[slot];
        if (!p.InUse || p.X < left || p.X > right || p.Z < front || p.Z > back) continue;
        p.Selected = 1;
        if (first < 0) first = slot;
    }
    if (first < 0) return false;
    if (LeadValid(st))
        ShowMembers(ws);
    else
        Lead(ws, first);
    return true;
}

void PlaceSelection(Workspace& ws, float x, float z) {
    Stage& st = ws.Match.Current();
    if (!LeadValid(st)) return;
    Prop& lead = st.Props[st.SelectedProp];
    const float dx = x - lead.X, dz = z - lead.Z;
    for (int slot : SelectedSlots(ws)) {
        if (slot == st.SelectedProp) continue;
        st.Props[slot].X += dx;
        st.Props[slot].Z += dz;
    }
    lead.X = x;
    lead.Z = z;
}

void RaiseSelection(Workspace& ws, float dy) {
    Stage& st = ws.Match.Current();
    for (int slot : SelectedSlots(ws)) st.Props[slot].Y += dy;
}

void RotateSelection(Workspace& ws, float degrees) {
    Stage& st = ws.Match.Current();
    const std::vector<int> slots = SelectedSlots(ws);
    if (slots.empty()) return;
    float cx = 0, cz = 0;
    Middle(st, slots, cx, cz);
    // The turn of a prop's own shape (render/PropShapes.h) on the plan: x across, z downrange.
    const double a = Radians<double>(degrees), c = std::cos(a), s = std::sin(a);
    for (int slot : slots) {
        Prop& p = st.Props[slot];
        const double dx = p.X - cx, dz = p.Z - cz;
        p.X = static_cast<float>(cx + dx * c + dz * s);
        p.Z = static_cast<float>(cz - dx * s + dz * c);
        p.R = WrapDegrees(p.R + degrees);
    }
    ShowChange(ws);
}

void MirrorSelection(Workspace& ws) {
    Stage& st = ws.Match.Current();
    const std::vector<int> slots = SelectedSlots(ws);
    if (slots.empty()) return;
    const SceneRenderer renderer(ws.Catalogue);
    std::vector<PlanPoint> centres;
    for (int slot : slots) centres.push_back(FootprintCentre(ws, renderer, slot));
    float centre = 0;
    if (st.RangeIndex >= 0 && st.RangeIndex < std::min(ws.Ranges.RangeCount, kRangeSlots)) {
        centre = 0.5f * ws.Ranges.Main[st.RangeIndex].FrontWidth;
    } else {
        // The middle of the footprints, which a mirror keeps, so a second mirror undoes the first.
        const auto [left, right] = std::minmax_element(
            centres.begin(), centres.end(), [](const PlanPoint& a, const PlanPoint& b) { return a.X < b.X; });
        centre = 0.5f * (left->X + right->X);
    }
    // The footprint's middle goes to its mirror image and the prop turns to -R; the reference point
    // is then wherever the turned prop's footprint has that middle. A prop drawn from one end or
    // corner (a wall, a table, a board, a square plate) so covers the mirror image of what it
    // covered; what lies inside the footprint (the ports along a wall, a board's raised end) is not
    // mirrored but keeps its order along the prop, as a copy turned to -R has it.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Prop& p = st.Props[slots[i]];
        p.R = WrapDegrees(360 - p.R);
        const PlanPoint turned = FootprintCentre(ws, renderer, slots[i]);
        p.X = 2 * centre - centres[i].X - (turned.X - p.X);
        p.Z = centres[i].Z - (turned.Z - p.Z);
    }
    ShowChange(ws);
}

void SpreadParameter(Workspace& ws, int k) {
    Stage& st = ws.Match.Current();
    if (!LeadValid(st) || k < 0 || k >= kParamSlots) return;
    const Prop& lead = st.Props[st.SelectedProp];
    for (int slot : SelectedSlots(ws)) {
        Prop& p = st.Props[slot];
        if (slot == st.SelectedProp || p.TypeIndex != lead.TypeIndex || p.P[k] == lead.P[k]) continue;
        p.P[k] = lead.P[k];
        MarkWallStale(*ws.Caches.Walls, p, ws.Match.CurrentStage, slot);
    }
}

void CopyGroup(Workspace& ws) {
    const Stage& st = ws.Match.Current();
    ws.ClipboardGroup.clear();
    const std::vector<int> slots = SelectedSlots(ws);
    if (slots.size() < 2) return;
    ws.ClipboardGroup.push_back(st.Props[st.SelectedProp]);
    for (int slot : slots)
        if (slot != st.SelectedProp) ws.ClipboardGroup.push_back(st.Props[slot]);
}

bool PasteGroup(Workspace& ws) {
    Match& m = ws.Match;
    Stage& st = m.Current();
    const std::vector<Prop>& group = ws.ClipboardGroup;
    std::vector<int> free;
    for (int slot = 0; slot < kPropSlots && free.size() < group.size(); ++slot)
        if (!st.Props[slot].InUse) free.push_back(slot);
    if (free.size() < group.size()) return false;
    const float dx = m.CursorX - group[0].X, dz = m.CursorZ - group[0].Z;
    for (std::size_t i = 0; i < group.size(); ++i) {
        Prop& p = st.Props[free[i]];
        const std::int32_t number = p.Number;
        p = group[i];
        p.Number = number;
        p.StageIndex = m.CurrentStage;
        p.WallSlot = -1;
        p.InUse = 1;
        p.Selected = 1;
        p.X = i == 0 ? m.CursorX : p.X + dx;
        p.Z = i == 0 ? m.CursorZ : p.Z + dz;
        if (p.TypeIndex >= 0 && p.TypeIndex < ws.Catalogue.Count && ws.Catalogue.Types[p.TypeIndex].Scored)
            p.On = IssueTargetNumber(m, m.CurrentStage, ws.Catalogue.Types[p.TypeIndex]);
        st.PropCount += 1;
    }
    st.View.SelectionActive = 1;
    st.SelectedProp = free[0];
    ShowSelection(ws);
    return true;
}

} // namespace mervanto
