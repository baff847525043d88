// The inventory strip of the HUD.
#pragma once

namespace velmoor {

// Draws the inventory strip (banner, item pictures, gold, names, topper); the HUD calls it each
// frame in the playing state.
void draw_inventory();

}  // namespace velmoor
