// The world pass: visibility, resources and drawing of every object, once per frame.
#pragma once

namespace velmoor {

// State of the world pass.
struct world_pass_t {
};


void read_interface_settings();
// Moves the swaying shadow offset one world pass on.
void sway_shadow();

}  // namespace velmoor
