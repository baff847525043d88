// The frame update cycle: the window-event poll and the simulation step.
#pragma once

#include <cstdint>
#include <string>

#include "world/map_object.h"

namespace velmoor {

// Values the frame update captures of the player object each step, for the other objects.
struct snapshot_t {
    int32_t player_direction = dir_none;    // the player's current direction code
    float player_pos_x = 0;                 // the player's map position
    float player_pos_y = 0;
    float player_screen_x = 0;              // the player's screen position
    float player_screen_y = 0;
    int8_t player_layer = 0;                // the player's auto_layer
    std::string player_weapon_definition;   // the player's weapon_create_paths_ai42
    int32_t weapon_timeout_ms = 0;          // cooldown of the last weapon definition read
    int32_t shot_delay_until = 0;           // the player stays still until this clock value
};

// State of the frame update cycle.
struct frame_t {
};


// Takes at most one pending window event; a left double click outside the intro pauses.
void poll_window_event();
// Runs one simulation step when its step time is due.
void simulation_step();

}  // namespace velmoor
