// The player's inventory and its snapshot file.
#pragma once

#include <cstddef>

namespace velmoor {

// Reads the snapshot at start-up: one item per line, only its definition known until the item is
// picked up again (see respawn_inventory_items).
void load_inventory_snapshot();
// Writes one definition per item, in order; an empty inventory leaves an empty file. Called at
// every world load, after the old world was unloaded: items put back under the player there and
// not picked up again return to the inventory, to be put back in the new world.
void write_inventory_snapshot();
// Stages the snapshot (the carried items and those put back and not yet picked up) into the save
// under way; every save carries it.
void stage_inventory_snapshot();
// Puts the items read from the snapshot back into the world at the player's map position, once,
// so that the player picks them up again; called for the player object every step.
void respawn_inventory_items(float x, float y);
// Takes the current object (an item the player touched) into the inventory, or refuses when it is full.
void pick_up_item();
// Uses the first healing item: returns its heal value and removes it, or 0 when there is none.
int take_heal_item();
// Frees the item's picture and deletes it from the inventory (nothing for an index past the end).
void remove_item(size_t index);
// Removes every item (a new game).
void clear_inventory();
}  // namespace velmoor
