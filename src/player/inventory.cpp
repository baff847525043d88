// The player's inventory and its snapshot file (not built yet: the player carries nothing).
#include "player/inventory.h"

namespace velmoor {

void load_inventory_snapshot() {}
void write_inventory_snapshot() {}
void respawn_inventory_items(float, float) {}
void draw_inventory() {}

void pick_up_item() {}
int take_heal_item() { return 0; }
void clear_inventory() {}
}  // namespace velmoor
