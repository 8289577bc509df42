// The main window's prop commands as plain functions over the workspace: add, delete, copy, paste,
// the position boxes, height and rotation steps, the keyboard table. The window only forwards to them.
#pragma once

#include "app/Workspace.h"

#include <string>
#include <string_view>

namespace mervanto {

class Prompter;

// Shows the current stage's selected prop in the boxes and the parameter panel. The boxes show the
// values rounded; the values themselves stay as they are until the user types into a box.
void ShowSelection(Workspace& ws);

// Add with the type named by the prop chooser's text, at the blue cursor.
void Add(Workspace& ws, Prompter& prompter);
// A quick-add button: one fixed type, at the blue cursor.
void QuickAdd(Workspace& ws, Prompter& prompter, const std::string& typeName);

struct QuickAddButton {
    const char* ObjectName;
    const char* Hint;
    const char* TypeName;
};
inline constexpr QuickAddButton kQuickAddButtons[] = {
    {"ClassicButton", "Add a Classic Target", "Classic Target"},
    {"ClassicNoShoot", "Add a Classic No Shoot", "Classic No Shoot"},
    {"PopperFull", "Add a Pepper Popper", "Popper Full Size"},
    {"PopperClassic", "Add a Classic Popper", "Popper; Classic"},
    {"SpeedButton4", "Add a Metric Target", "Metric Target"},
    {"SpeedButton5", "Add a Metric No Shoot", "Metric No Shoot"},
    {"RoundPlateButton", "Add a Round Plate", "IPSC Plate"},
    {"SquarePlateButton", "Add a Square Plate", "IPSC Plate; Square"},
    {"DrumButton", "Add a 44 Gal. Drum", "Drum; 44Gal"},
};

void DeleteSelected(Workspace& ws);
void Copy(Workspace& ws, Prompter& prompter);
void Paste(Workspace& ws, Prompter& prompter);

enum class PositionBox { X, Z, Y, Rot };
// A position box's text entered. Text that does not parse throws ConversionError and leaves the
// prop as it was; a place more than 10 m beyond the bay, or a height beyond 100 m, is refused:
// the message comes back and the prop stays.
std::string PositionTextChanged(Workspace& ws, PositionBox box, const std::string& text);
// A keystroke in a position box: the text is held, so "-" and "1." can be typed on the way to a
// number.
void PositionTyped(Workspace& ws, PositionBox box, const std::string& text);
// The box left or Enter pressed: the prop takes the typed value; text that does not read as a number
// brings the conversion message and keeps the old value. The box then shows the value as formatted.
void PositionEntered(Workspace& ws, Prompter& prompter, PositionBox box);

// HeightSpin: 10 cm, or 6 inches in feet and inches.
void HeightStep(Workspace& ws, bool up);
// RotateLeftButton (+3) and RotateRightButton (-3); the result stays in [0, 360).
void RotateStep(Workspace& ws, bool left);
// A quarter turn (the views' right-click menu): the selection turns 90 degrees, staying in [0, 360).
void RotateQuarter(Workspace& ws);
// "Const" (true) or "Prop" (false) put down.
void SetConstructionItem(Workspace& ws, bool construction);
// The plan view's height tag of the selected prop on or off.
void ToggleHeightTag(Workspace& ws);

enum class Key { Escape, C, V, Delete, Insert, Space, Left, Right, Other };
// Where the keyboard focus is: the prop chooser takes no arrow keys; a text or number box keeps
// every key for its text.
enum class KeyFocus { Main, Chooser, Text };
// The main window's keyboard table. Returns whether the key is consumed (not passed to the control).
bool HandleKey(Workspace& ws, Prompter& prompter, Key key, bool ctrl, KeyFocus focus);
// Esc in a box: what was typed and not yet entered gives way to the values as they stand.
void CancelTyping(Workspace& ws);

// A prop chooser node was picked: a type name becomes the combo box's text, a category does nothing.
// Returns whether the tree closes.
bool ChooserPicked(Workspace& ws, const std::string& nodeText, bool hasChildren);

} // namespace mervanto
