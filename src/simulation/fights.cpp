// Axe fights (only the multiplier's expiry is built yet: health bars keep their size).
#include "simulation/fights.h"

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

void expire_multiplier() {
    xp_multiplier_t& m = g.fight.xp_multiplier;
    if (plat::clock_ms() > m.multiplier_until) m.multiplier = 0;
}

void update_enemy_health_bar() {}
// Stand-ins until the axe fights are built.
void axe_hit() {}
void raise_multiplier() {}

}  // namespace velmoor
