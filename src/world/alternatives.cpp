// Alternative objects and spawned children (alternatives are not built yet).
#include "world/alternatives.h"

namespace velmoor {

void choose_alternative() {}

}  // namespace velmoor
