// The one instance of the engine state. It gathers the data-only state headers of every subsystem
// and nothing else, so that any layer may read the state without seeing a procedure above it.
#pragma once

#include "core/core_state.h"
#include "events/events_state.h"
#include "player/player_state.h"
#include "presentation/presentation_state.h"
#include "simulation/simulation_state.h"
#include "world/world_state.h"

namespace velmoor {

struct engine_t {
    // Whole run: set at start-up.
    run_options_t options;       // what the command line asked for
    watch_t watch;               // --watch: the files of the loaded world and where its player stood
    settings_t settings;         // configuration and effects file; read-only after start-up
    player_core_t player_core;   // player core file and the pictures it names
    screens_t screens;           // screen pictures
    // Whole run: changed as the game goes on.
    run_t run;                   // worlds, game state, view size and other run-long values
    log_t log;                   // engine log and this load's error counters
    diagnostics_t diagnostics;   // problems found in the data files
    random_state random;         // the seeded generator
    player_t player;             // the player record
    inventory_t inventory;       // what the player carries
    spawning_t spawning;         // the last spawning parent and the children's pause
    screen_message_t screen_message;  // the player message the HUD shows
    npc_text_t npc_text;         // the NPC text window's text, scroll and whether it is open
    music_t music;               // the player's sound switch
    fight_t fight;               // the fight's multiplier
    transitions_t transitions;   // where the player came from
    input_t input;               // input devices
    display_t display;           // frame display and HUD
    world_pass_t pass;           // world pass and interface pictures
    snapshot_t snapshot;         // the player object as the other objects see it
    // One world: emptied by unload_world, switches reset at every load.
    world_t world;               // objects, view and switches of the loaded world
    // One simulation step.
    frame_t frame;               // step deadline and the object pass's hand-overs
};

extern engine_t g;

// Gives every engine field its start value.
void reset_engine_state();

}  // namespace velmoor
