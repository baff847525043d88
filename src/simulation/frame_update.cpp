// The frame update cycle: the window-event poll and the simulation step.
#include "simulation/frame_update.h"

#include "core/globals.h"
#include "platform/platform.h"

namespace velmoor {

void poll_window_event() {
    if (plat::take_window_event() != plat::window_event::left_double_click) return;
    if (g.core.current_world != "intro.worldmap") g.core.game_state = state_pause_question;
}

// Not built yet: nothing moves.
void simulation_step() {}

}  // namespace velmoor
