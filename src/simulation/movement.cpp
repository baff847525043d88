// One movement step of the player or of an enemy (not built yet: nothing moves).
#include "simulation/movement.h"

namespace velmoor {

void move_object(mover_kind) {}

}  // namespace velmoor
