// Alternative objects and spawned children (not built yet: nothing is replaced or spawned).
#include "world/alternatives.h"

namespace velmoor {

void choose_alternative() {}
void become_alternative() {}
void create_alternative() {}
void spawn_children() {}

}  // namespace velmoor
