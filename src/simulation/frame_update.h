// The frame update cycle: the window-event poll and the simulation step.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "simulation/input.h"
#include "world/map_object.h"

namespace velmoor {

// Values the frame update captures of the player object each step, for the other objects.
struct snapshot_t {
    int32_t player_direction = dir_none;    // the player's current direction code
    plat::sprite player_sprite = 0;         // the player's main sprite (touch tests, weapon shots)
    float player_pos_x = 0;                 // the player's map position
    float player_pos_y = 0;
    float player_screen_x = 0;              // the player's screen position
    float player_screen_y = 0;
    int8_t player_layer = 0;                // the player's auto_layer
    std::string player_weapon_definition;   // the player's weapon_create_paths_ai42
    int32_t weapon_timeout_ms = 0;          // cooldown of the last weapon definition read
    int32_t shot_delay_until = 0;           // the player stays still until this clock value
};

// No draw_list entry.
constexpr int32_t no_entry = -1;

// State of the frame update cycle; lives for the whole run and is never saved.
struct frame_t {
    int32_t next_step_at = 0;         // clock value after which the next step may run
    int32_t mover_entry = no_entry;   // draw_list index of the object being moved
    int32_t weapon_entry = no_entry;  // draw_list index of the last enemy carrying a weapon (the axe)
    int64_t attacker_attack = 0;      // attack of the enemy about to move
    uint8_t player_collided = 0;      // the player ran into something in this object pass
    uint8_t transport_direction = 0;  // direction a transporter forces on the player (0 = none)
    input_t input;                    // input device state, kept here until it has a place of its own
};

// Takes at most one pending window event; a left double click outside the intro pauses.
void poll_window_event();
// Runs one simulation step when its step time is due: input, then every object of draw_list acts,
// then the world scrolls by itself.
void simulation_step();
// The per-step visual effects of the current object: random and steady rotation, random
// intensity, the touch test and a random shadow colour.
void rotate_effects();

// Called for the player every step; owned by the inventory, which does not declare it yet: puts
// the items back into the world at the player's map position after a respawn.
void respawn_inventory_items(float x, float y);

}  // namespace velmoor
