// State of the world content: the loaded world's objects, its switches, the player object's
// snapshot that other objects read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "world/map_object.h"
#include "world/object_list.h"

namespace velmoor {

constexpr const char* no_gate = "NOGATE";

// One picture of the shared sprite cache: objects get copies of the master.
struct sprite_cache_entry {
    plat::sprite master = 0;
    std::string name;  // full graphic path the master was loaded from
};

// What a world file may set and what counts for one world only; `= {}` at every world load.
struct world_switches_t {
    uint8_t quest_system_active = 0;        // the world counts quests
    uint8_t map_no_snapshot = 0;            // the world is never saved as a snapshot
    uint8_t map_can_pause = 1;              // pausing allowed
    uint8_t map_fight = 1;                  // fighting allowed
    uint8_t use_auto_layer = 0;             // recorded from the world file only
    uint8_t loaded_from_snapshot = 0;       // the world was read from its saved snapshot
    std::string gate_key = no_gate;         // internal name of the gate to switch in the next pass
    float quest_xp_reward = 0;              // experience for finishing the world's quest
    int64_t quests_remaining = 0;           // quest points still to earn in this world
    int32_t quests_done = 0;                // quest points earned in this world
    float quests_done_shown = 0;            // copy of quests_done for the bar and the HUD text
    float quests_total = 0;                 // quest total shown by the quest bar
    std::string world_song_name;            // WORLD_GLOBAL_SOUND as read, written back
    plat::sound world_song = 0;             // the world's background sound
    uint8_t world_song_loaded = 0;          // 1 when the world song loaded
    float auto_scroll_x = 0;                // world auto-scroll speed per step
    float auto_scroll_y = 0;
    uint8_t no_definitions = 0;             // not one definition file of the world exists (said once, not per object)
};

// A world that the map extender has grown and saved, kept for the reload that follows the save so
// that its records need not be read back from the snapshot just written.
struct kept_world_t {
    object_list_t objects;          // the records, moved here by unload_world until the reload takes them
    std::string name;               // the world file name its snapshot was saved under; empty: none kept
    uint64_t digest = 0;            // what the snapshot says of the records, as they were saved
    int64_t quests_remaining = 0;   // the quest points the snapshot closes with
    uint8_t holding = 0;            // 1 while objects holds the records
};

// The loaded world: its objects in drawing order, the view onto them and its switches. The list
// and the cache are emptied by unload_world, the switches reset at every load.
struct world_t {
    object_list_t objects;                  // object_list: the world's records in drawing order
    draw_list_t draw_list;                  // records in view that take part in updates
    bool resort_objects = false;            // sort by layer before the next use
    float offset_x = 0;                     // scroll offset: screen = map + offset
    float offset_y = 0;
    std::vector<sprite_cache_entry> sprite_cache;  // shared main sprites (virtual buffer)
    world_switches_t switches;              // per-world switches and counters
    kept_world_t kept;                      // an extended world's records kept for its reload
};

// Values the frame update captures of the player object each step, for the objects that are
// created from the player (shots, dropped items) or look at it.
struct snapshot_t {
    int32_t player_direction = dir_none;    // the player's current direction code
    plat::sprite player_sprite = 0;         // the player's main sprite (touch tests, weapon shots)
    float player_pos_x = 0;                 // the player's map position
    float player_pos_y = 0;
    float player_screen_x = 0;              // the player's screen position
    float player_screen_y = 0;
    int8_t player_layer = 0;                // the player's auto_layer
    std::string player_weapon_definition;   // the player's weapon_create_paths_ai42
    std::string alternative_object;         // the player object's alternative definition
    int32_t weapon_timeout_ms = 0;          // cooldown of the last weapon definition read
    int32_t shot_delay_until = 0;           // the player stays still until this clock value
};

// Spawning of children: lives for the whole run.
struct spawning_t {
    int32_t child_pause_until = 0;  // objects with use_random_pause spawn no child before this clock value
    int32_t parent_direction = 19;  // direction of the last object that spawned, handed to its child
    uint8_t ceiling_reached = 0;    // 1 once the spawn ceiling held a child back (reported once a run)
};

}  // namespace velmoor
