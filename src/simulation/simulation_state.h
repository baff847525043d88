// State of the simulation: the step's scratch, the input devices, the fight's multiplier and the
// world transitions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/object_list.h"

namespace velmoor {

// No draw_list entry.
constexpr int32_t no_entry = -1;

// The simulation step: its deadline and what one object pass hands from object to object.
struct frame_t {
    int32_t next_step_at = 0;         // clock value after which the next step may run
    int32_t mover_entry = no_entry;   // draw_list index of the object being moved
    int32_t weapon_entry = no_entry;  // draw_list index of the last enemy carrying a weapon (the axe)
    int64_t attacker_attack = 0;      // attack of the enemy about to move
    uint8_t player_collided = 0;      // the player ran into something in this object pass
    uint8_t transport_direction = 0;  // direction a transporter forces on the player (0 = none)
    uint8_t collision_found = 0;      // the last collision test was blocked (a passing contact clears it)
    std::string mover_name;           // internal name of the last collision-tested mover
    std::string hit_name;             // internal name of the object it ran into
    int64_t mover_index = -1;         // object-list position of the last collision-tested mover
    int64_t hit_index = -1;           // object-list position of the last candidate examined
    int32_t price = 0;                // gold the last loot crate touched asked for
    draw_list_t collision_candidates; // records in view at the last gathering, in list order
    std::vector<int64_t> candidate_positions;  // their object-list positions
    uint64_t candidates_key = 0;      // pass, clock and list shape the gathering was made for
    uint8_t fight_symbol_tick = 0;    // set by each step; the world pass turns the fight symbol once
};

// What read_input asks the main loop to do once the step is over (the end lies above this layer).
enum end_request_code : uint8_t { end_none = 0, end_now = 1, end_quit = 2 };

// The controls of the input, in the order of the controls table (simulation/controls.cpp).
enum control_code : uint8_t {
    control_walk_up, control_walk_down, control_walk_left, control_walk_right, control_attack,
    control_pause, control_menu, control_a, control_b, control_y, control_options, control_sound,
    control_save, control_reload, control_debug, control_end, control_minimise, control_maximise,
    control_fullscreen, control_screenshot, control_count,
};

// One key of a binding, with the key that must be held with it.
struct key_chord {
    int32_t key = 0;       // key code
    int32_t modifier = 0;  // key held at the same time (Left Ctrl of Ctrl+S), 0 for none
};

// What gives one control: keys and controller buttons.
struct binding_t {
    std::vector<key_chord> keys;     // keyboard keys, each of them gives the control
    std::vector<int32_t> buttons;    // controller buttons 1..14, each of them gives it
};

// State of the input devices and of what their codes set going: lives for the whole run.
struct input_t {
    int32_t controller_index = 0;      // platform joystick number in use (always the first)
    uint8_t controller_connected = 0;  // the last detection found a controller
    int32_t keyboard_code = 20;        // action code of the last keyboard read
    int32_t controller_code = 20;      // action code of the last controller read
    int32_t idle_at = 0;               // clock value after which the player counts as idle
    int32_t weapon_ready_at = 0;       // the next attack is not possible before this clock value
    uint8_t end_request = end_none;    // quit (donation page first) or end at once, after the step
    std::vector<binding_t> bindings;   // by control_code: the defaults, changed by the controls file
    std::string controls_file;         // the controls file read at start-up ("" when there was none)
    uint32_t buttons_held = 0;         // controller buttons held at the last read, bit n for button n
    uint8_t full_screen = 0;           // the window covers the screen (F11 and Alt+Enter switch it)
    uint8_t screenshot_wanted = 0;     // the screenshot key asks for the frame being drawn
    std::string last_screenshot;       // the file the screenshot key wrote last ("" none yet)
};

// The experience multiplier of a fight streak and the floating "XP x" label that shows it.
struct xp_multiplier_t {
    float multiplier = 0;         // live multiplier; XP_MULTIPLICATOR_START_VALUE loads it
    int32_t multiplier_until = 0; // clock value after which the multiplier drops to 0
    float label_x = 0;            // label screen position, set to the player's when it grows
    float label_y = 0;
    float label_risen = 0;        // distance the label has risen since it was anchored
    uint8_t label_spent = 0;      // 1 once the label rose past its maximum at the spot below
    float label_spent_x = 0;      // where it was then; a new anchor elsewhere shows it again
    float label_spent_y = 0;
};

// Fights: lives for the whole run.
struct fight_t {
    xp_multiplier_t xp_multiplier;  // the multiplier and its label
};

// What taking a link does besides requesting the destination.
enum class link_kind : uint8_t {
    full,         // remember the world left, save it, then go
    no_previous,  // save and go, without remembering the world left
    plain,        // only go: no save
};

// One row of the link table: portal n in one of the listed worlds leads to the destination.
struct portal_link {
    int32_t portal = 0;               // 0..9
    std::vector<std::string> worlds;  // the worlds it applies in; empty: any other world
    std::string destination;          // empty: the previous world
    link_kind kind = link_kind::full;
    uint8_t redirect = 0;             // 1: the quest-done redirect stands over the destination
    std::string file;                 // the link file it was read from (empty: built in)
    int64_t line = 0;                 // the line of its NEXTLINK: there
};

// World transitions and the link table: live for the whole run.
struct transitions_t {
    std::string previous_world;       // the world the player came from, for the way back
    uint8_t links_loaded = 0;         // 1 once a link file replaced the built-in table
    std::vector<portal_link> links;   // the link file's rows, in file order
    std::string redirect_from;        // the link file's quest-done redirect: out of this world ...
    std::string redirect_to;          // ... once the quest-done list names this one, the way leads here
};

}  // namespace velmoor
