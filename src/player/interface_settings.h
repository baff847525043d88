// The interface settings file and the fight symbol drawn on the player.
#pragma once

#include "core/key_table.h"
#include "world/map_object.h"

namespace velmoor {

// Reads the interface settings file (INTERFACE_SFX_INI): the fight symbol and the quest marker.
void read_interface_settings();
// The keys of that file.
const key_table<>& interface_keys();
// Draws the fight symbol centred on the player object o at screen position (sx, sy), turning it
// once per simulation step.
void draw_fight_symbol(const map_object& o, double sx, double sy);

}  // namespace velmoor
