// The player's inventory and its snapshot file.
#pragma once

namespace velmoor {

void load_inventory_snapshot();
void write_inventory_snapshot();

}  // namespace velmoor
