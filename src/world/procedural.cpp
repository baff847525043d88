// Procedural extension of a world after it was read (generation is not built yet).
#include "world/procedural.h"

#include "engine/engine_state.h"

namespace velmoor {

void extend_world() { g.run.world_ready = 1; }

}  // namespace velmoor
