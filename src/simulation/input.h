// Keyboard and game controller input turned into action codes.
#pragma once

#include <cstdint>

namespace velmoor {

enum class input_device { keyboard, controller };
// Acting mode carries the action out; query mode only reports it (dialogs read input that way).
enum class input_mode { act, query };

// Action code meaning "no input".
constexpr int action_nothing = 20;

// Initialises the controller facility and records whether a controller is connected.
void detect_controller();
// Reads one device and returns its action code (action_nothing when there is none).
int read_input(input_device device, input_mode mode);
// Shows the player standing once no input came for a while.
void check_idle();

}  // namespace velmoor
