// Gates and switches that a key object opens and closes.
#pragma once

#include "world/map_object.h"

namespace velmoor {

// Switches the object that the world's gate key names (o is the current object): a loot switch
// flips its collision, a gate opens when it stands and closes when it is open. The key is spent.
void switch_gate(map_object& o);

}  // namespace velmoor
