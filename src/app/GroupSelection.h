// Several props selected at once: which props of the current stage are selected, how the selection
// grows and shrinks, and the group forms of the move, rotate, mirror and clipboard commands.
#pragma once

#include "app/Workspace.h"

#include <vector>

namespace mervanto {

// The selection of the current stage is every prop in use with its Selected flag set, provided
// SelectionActive is set. SelectedProp is the lead: the prop the boxes and the parameter panel show,
// the first one selected. With one prop selected everything is as it always was.

// The selected slots of the current stage in slot order, the lead included; empty without a selection.
std::vector<int> SelectedSlots(const Workspace& ws);
int SelectionCount(const Workspace& ws);
// "3 props selected" with two or more, else empty.
std::string SelectionCountText(const Workspace& ws);

// Ctrl+double click: the picked prop joins the selection, or leaves it when it was in. Without a
// selection it is a plain pick. The lead leaving hands the boxes to the first prop still selected.
void ToggleInSelection(Workspace& ws, int picked);
// Edit, Select All: every prop of the current stage; the lead stays, or the lowest slot leads.
void SelectAll(Workspace& ws);
// The plan view's rubber band: every prop whose reference point lies inside the rectangle (plan x
// across, y downrange, either corner order) joins the selection; false when none lies inside.
bool SelectInRectangle(Workspace& ws, float x0, float y0, float x1, float y1);

// Puts the lead at (x, z) exactly; the other selected props move by the same offset.
void PlaceSelection(Workspace& ws, float x, float z);
// Raises every selected prop by dy.
void RaiseSelection(Workspace& ws, float dy);
// Turns the selection by degrees about the middle of its reference points: positions turn with the
// props, so the layout is kept; each rotation stays in [0, 360).
void RotateSelection(Workspace& ws, float degrees);
// "Mirror Left-Right": every selected prop to the other side of the stage's centre line (the middle
// of its range's front edge, or of the selection's footprints without a range), its rotation
// mirrored; its footprint on the plan lands on the mirror image of where it was.
void MirrorSelection(Workspace& ws);
// The parameter k the lead was given goes to every other selected prop of the lead's type.
void SpreadParameter(Workspace& ws, int k);

// The clipboard of a copy of several: the props as copied, the lead first. Empty after a copy of one.
// Paste places the group with the lead at the blue cursor and the others at their offsets from it.
void CopyGroup(Workspace& ws);
// False (nothing placed, a warning given by the caller) when the stage has too few free slots.
bool PasteGroup(Workspace& ws);

} // namespace mervanto
