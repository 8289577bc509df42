// Open Match timed in the program, for scripts/bench-startup.sh: with MERVANTO_OPEN_AFTER_FIRST_FRAMES
// naming a match file beside MERVANTO_EXIT_AFTER_FIRST_FRAMES, start-up's first frames lead on to
// File, Open Match of that file with every stage ticked, and the process ends at both views' first
// frames after it, printing the time from the picker's OK and how often each view painted.
#pragma once

namespace mervanto {

class TMervanto;

// Whether the environment asks for it.
bool TimedOpenRequested();

// Runs the open once start-up has shown its first frames, in place of ending there.
void TimeOpenAfterFirstFrames(TMervanto& window);

} // namespace mervanto
