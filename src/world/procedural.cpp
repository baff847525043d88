// Procedural extension of a world after it was read (generation is not built yet).
#include "world/procedural.h"

#include "core/globals.h"

namespace velmoor {

void extend_world() { g.core.world_ready = 1; }

}  // namespace velmoor
