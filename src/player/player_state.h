// The player's fight state, shield and levels.
#pragma once

namespace velmoor {

void update_fight_timers();
void end_fight();

}  // namespace velmoor
