// The player's inventory and its snapshot file (not built yet).
#include "player/inventory.h"

namespace velmoor {

void load_inventory_snapshot() {}
void write_inventory_snapshot() {}
void draw_inventory() {}

}  // namespace velmoor
