// The player's inventory and its snapshot file.
#pragma once

namespace velmoor {

void load_inventory_snapshot();
void write_inventory_snapshot();
// Puts the items read from the snapshot back into the world at the player's map position, once,
// so that the player picks them up again; called for the player object every step.
void respawn_inventory_items(float x, float y);
// Draws the inventory strip (banner, item pictures, gold, names, topper); the HUD calls it each
// frame in the playing state.
void draw_inventory();

// Takes the current object (an item the player touched) into the inventory, or refuses when it is full.
void pick_up_item();
// Uses the first healing item: returns its heal value and removes it, or 0 when there is none.
int take_heal_item();
// Removes every item (a new game).
void clear_inventory();
}  // namespace velmoor
