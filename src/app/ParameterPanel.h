// The parameter panel over the cartoon picture: double-click hit test on the hot spots, the slider
// and the value box of the selected prop's current parameter.
#pragma once

#include "app/Workspace.h"

#include <string>

namespace mervanto {

class Prompter;

// A marker at (hx, hy) is hit by a point strictly within 5 pixels of it in both directions.
bool HotSpotHit(int hx, int hy, int mouseX, int mouseY);

// How a parameter value (or its limit) is shown: a length in the user's unit, anything else in
// hundredths with two decimals.
std::string FormatParamValue(const Workspace& ws, const PropType& type, int param, float value);

// Double click on the cartoon at picture pixel (x, y): presets first, then parameter markers.
void CartoonDoubleClick(Workspace& ws, int x, int y);
// Shows parameter k in the name box, the three boxes and the slider.
void SetUpParameter(Workspace& ws, int k);
// The user moved the slider (never the panel's own settings).
void SliderMoved(Workspace& ws, int position);
// SliderValue's text written by the panel: a length is stored back as read from the shown text.
void SliderValueTextChanged(Workspace& ws, const std::string& text);
// A keystroke in SliderValue: the text is held until the box is left or Enter is pressed.
void SliderValueTyped(Workspace& ws, const std::string& text);
// SliderValue left or Enter pressed: a value within the parameter's bounds (app/Bounds.h) is taken
// as typed, beyond the slider's ends too, and the slider follows it as far as it goes; text that is
// no number or a value no prop can have brings a message and the box shows the stored value again.
void SliderValueEntered(Workspace& ws, Prompter& prompter);
// Focus entered SliderValue or the slider: both show the stored value again.
void SliderValueFocused(Workspace& ws);
void SliderFocused(Workspace& ws);

} // namespace mervanto
