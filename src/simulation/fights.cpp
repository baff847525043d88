// Axe fights (not built yet: the multiplier stays and health bars keep their size).
#include "simulation/fights.h"

namespace velmoor {

void expire_multiplier() {}
void update_enemy_health_bar() {}

}  // namespace velmoor
