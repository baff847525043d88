// The player's fight state, shield and levels (fights are not built yet).
#include "player/player_state.h"

namespace velmoor {

void update_fight_timers() {}
void end_fight() {}

}  // namespace velmoor
