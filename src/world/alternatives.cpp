// Alternative objects and spawned children (not built yet: nothing is replaced or spawned).
#include "world/alternatives.h"

namespace velmoor {

void choose_alternative() {}
void become_alternative() {}
void create_alternative() {}
void spawn_children() {}
// Stand-ins until alternatives and children are built.
void replace_by_alternative() {}
void become_alternative_if_dead() {}
void deactivate_object() {}

}  // namespace velmoor
