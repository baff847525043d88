// Keyboard and game controller input (only the controller detection is built yet).
#include "simulation/input.h"

#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

void detect_controller() { g.input.controller_connected = plat::controller_init() > 0 ? 1 : 0; }

int read_input(input_device, input_mode) { return action_nothing; }

void check_idle() {}

}  // namespace velmoor
