// What buying an object costs.
#include "player/prices.h"

#include "core/numbers.h"
#include "engine/engine_state.h"

namespace velmoor {

// Works the price out afresh from the player's current stats on each call, so a stat crate's cost
// changes as that stat does.
int64_t price_of(const map_object& o) {
    double factor = 1;
    if (o.cd().internal_name.view() == "#LOOT_CRATE_ATTACK_UP") factor = g.player.axe;
    else if (o.cd().internal_name.view() == "#LOOT_CRATE_POWER_UP") factor = g.player.hp_max;
    else if (o.cd().internal_name.view() == "#LOOT_CRATE_SHIELD_UP") factor = g.player.shield_max;
    // With need_gold 5 and axe 12, an attack crate costs 60.
    return round_even(static_cast<double>(o.cd().need_gold) * factor);
}

}  // namespace velmoor
