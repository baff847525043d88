// What buying an object costs.
#pragma once

#include <cstdint>

#include "world/map_object.h"

namespace velmoor {

// need_gold times the player's axe, hp_max or shield_max for the loot crates that raise them,
// else need_gold. The price tag shows it and the purchase charges it.
int64_t price_of(const map_object& o);

}  // namespace velmoor
