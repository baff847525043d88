// Keyboard and game controller input.
#include "simulation/input.h"

#include "core/globals.h"
#include "platform/platform.h"

namespace velmoor {

void detect_controller() { plat::controller_init(); }

}  // namespace velmoor
