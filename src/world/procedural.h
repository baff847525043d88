// Procedural extension of a world after it was read.
#pragma once

namespace velmoor {

// Extends the loaded world when the map extender is on; always ends with world_ready = 1.
void extend_world();

}  // namespace velmoor
