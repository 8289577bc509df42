// Start-up timing from outside: with MERVANTO_EXIT_AFTER_FIRST_FRAMES set, the program ends the
// moment every window it has shown has put its first frame on the screen.
#pragma once

#include <functional>

namespace mervanto {

// Whether the environment asks for it; nothing below does anything otherwise.
bool FirstFramesRequested();

// Watches every window shown from now on: a window with GL canvases has its first frame when each
// canvas has swapped one, another window after its first paint.
void WatchFirstFrames();

// Start-up has shown all it shows: once every watched window has its first frame, the process ends
// at once with status 0, before any clean-up; or, given instead, that runs from the event loop then.
void ExitAfterFirstFrames(std::function<void()> instead = {});

} // namespace mervanto
