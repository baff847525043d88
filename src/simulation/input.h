// Keyboard and game controller input turned into action codes.
#pragma once

#include <cstdint>

namespace velmoor {

// Initialises the controller facility and records whether a controller is connected.
void detect_controller();

}  // namespace velmoor
