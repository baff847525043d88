// Start-up, the main loop, the world change and the end of the program.
#pragma once

#include <string>

namespace velmoor {

// Runs start-up and then the main loop; returns only through end_program.
[[noreturn]] void run_engine();
// The start-up steps up to, not including, the main loop.
void start_up();
// One pass of the main loop.
void main_loop_pass();
// Unloads the current world and loads the named one.
void load_world(std::string name);
void update_hud_visibility();
void seed_random();
// Releases everything and ends the process with this exit status (after the requested dump and
// screenshot).
[[noreturn]] void end_program(int status = 0);

}  // namespace velmoor
