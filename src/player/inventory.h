// The player's inventory and its snapshot file.
#pragma once

namespace velmoor {

void load_inventory_snapshot();
void write_inventory_snapshot();
// Draws the inventory strip (banner, item pictures, gold, names, topper); the HUD calls it each
// frame in the playing state.
void draw_inventory();

}  // namespace velmoor
