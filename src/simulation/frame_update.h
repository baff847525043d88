// The frame update cycle: the window-event poll and the simulation step.
#pragma once

namespace velmoor {

// Takes at most one pending window event; a left double click outside the intro pauses.
void poll_window_event();
// Runs one simulation step when its step time is due.
void simulation_step();

}  // namespace velmoor
