// The frame update cycle: the window-event poll and the simulation step.
#pragma once

#include "simulation/simulation_state.h"

namespace velmoor {

// Takes at most one pending window event; a left double click outside the intro pauses.
void poll_window_event();
// Runs one simulation step when its step time is due: input, then every object of draw_list acts,
// then the world scrolls by itself.
void simulation_step();
// The per-step visual effects of the current object: random and steady rotation, random
// intensity, the touch test and a random shadow colour.
void rotate_effects();

}  // namespace velmoor
