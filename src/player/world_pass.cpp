// The world pass: visibility, resources and drawing of every object.
#include "player/world_pass.h"

#include "core/globals.h"

namespace velmoor {

// Not built yet: the interface settings file is not read.
void read_interface_settings() {}

void sway_shadow() {
    // Both tests run, in this order, so the step turns at either end of the swing.
    if (g.core.shadow_offset < 0) g.core.shadow_step = -g.core.shadow_step;
    if (g.core.shadow_offset > g.settings.shadow_system_maximum) g.core.shadow_step = -g.core.shadow_step;
    g.core.shadow_offset += g.core.shadow_step;
}

}  // namespace velmoor
