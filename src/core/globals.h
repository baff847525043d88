// Every engine global, grouped by lifetime in a few plain structs held in one instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/player_core_file.h"
#include "platform/platform.h"
#include "player/player_state.h"
#include "player/world_pass.h"
#include "presentation/display.h"
#include "simulation/frame_update.h"
#include "world/object_list.h"

namespace velmoor {

// Game states of the simulation and the dialogs.
enum game_state_code : uint8_t {
    state_pause_question = 2,
    state_playing = 3,
    state_npc_text = 7,
    state_game_over = 12,
    state_options = 15,
    state_end_screen = 16,
    state_controller_lost = 17,
};

constexpr int language_english = 7;
constexpr int language_german = 8;

// Settings of the engine configuration file and the effects file; read once at start-up.
struct settings_t {
    int32_t osversion = 0;                  // minimum OS version code for the start-up warning
    int8_t extend_procedural = 0;           // no effect
    int8_t vsync = 1;                       // flip waits for the vertical refresh
    int8_t show_version_info = 0;           // 1 shows the credits line
    plat::sound game_pause_song_sound = 0;  // streamed pause song (nothing starts it)
    int32_t language = language_english;    // 7 English, 8 German
    std::string npc_font;                   // face of font slot 0
    float npc_font_size = 16;               // its size before the DPI correction
    std::string gui_font;                   // face of font slot 3
    float gui_font_size = 12;               // its size before the DPI correction
    int8_t show_gui_text = 1;               // 0 hides the HUD's number texts
    std::string npc_txt;                    // prefix of NPC text file paths
    int8_t show_npc_core = 0;               // 1 shows the NPC text file path in the window
    std::string graphic_path;               // prefix of object picture and definition paths
    std::string anim_path;                  // folder of animation frame pictures
    std::string graphic_files;              // no effect
    std::string world_map;                  // file name pattern of world map files
    std::string world_source;               // folder of world map files (base_dir + value)
    int8_t npc_text_maximum_alternative = 0;  // upper bound of alternative NPC texts
    std::string soundpath;                  // prefix of every sound file name (base_dir + value)
    int32_t engine_internal_screen_w = 1;   // internal screen width; a world file may change it
    int32_t engine_internal_screen_h = 1;   // internal screen height; likewise
    float engine_internal_screen_w_f = 1;   // configured width, kept for good
    float engine_internal_screen_h_f = 1;   // configured height, kept for good
    std::string ai_gfx_path;                // no effect
    std::string gfx_place_holder;           // placeholder picture for missing object pictures
    int8_t show_enemy_hp = 1;               // draw enemy health bars
    int8_t quality = 0;                     // 1 bilinear sprite filtering after the boot screen
    int8_t silent_error = 0;                // no effect
    int8_t show_debug = 0;                  // debug overlay shown
    std::string questdonelist;              // file name of the finished-quests list
    int8_t controller_only_mode = 0;        // play with the controller only
    std::string bootscreen;                 // boot screen picture (base_dir + value)
    std::string no_controller;              // controller-lost picture
    std::string gfxload;                    // loading picture
    std::string entrypoint;                 // first world of a new game
    std::string player_win_world;           // no effect
    int32_t global_sound_volume = 50;       // volume of world and fight songs
    int32_t ticks = 16;                     // simulation step period in ms
    std::string gfxpause;                   // pause picture
    std::string questsystem;                // no effect
    std::string questlogic;                 // no effect
    std::string info_text;                  // no effect
    std::string gfxquit;                    // no effect
    std::string gfxcontinue;                // continue picture
    std::string dialog_banner;              // dialog banner picture
    std::string gfxgameover;                // game-over picture (required)
    std::string worldfightgfx;              // no effect
    plat::sound text_window_pop_up_snd = 0; // played when an NPC text window opens
    int32_t text_field_intensy = 255;       // intensity of the NPC text field
    int8_t fullscreen = 1;                  // no effect: the window is always full-screen
    std::string player_sfx_ini;             // player core file (base_dir + value)
    std::string interface_sfx_ini;          // interface settings file (base_dir + value)
    std::string engine_snap_shot;           // full path of the per-user data directory
    int8_t use_virtual_buffer = 0;          // load object pictures through the sprite cache
    int32_t virtual_buffer_max_objects = 0; // pictures the sprite cache keeps
    std::string global_engine_effects;      // effects file
    int8_t use_map_extender = 0;            // procedural extension of each world
    int32_t object_limit = 10;              // live limit of objects in view for alternatives
    int32_t object_limit_base = 0;          // configured limit the live one falls back to
    int32_t object_limit_overide = 0;       // ceiling for raising the live limit
    int64_t butterflyeffect = 0;            // random seed (> 0) for every world load
    std::string player_save_file;           // player save file name in the data directory
    std::string player_inventory_snapshot;  // inventory snapshot file name
    int32_t player_save_pause = 10000;      // ms between two rests at a save point
    int32_t next_rest_time = 0;             // earliest clock of the next rest
    int32_t pause_on_random_action = 5000;  // ms between random actions of alternatives
    uint8_t show_donation_request = 1;      // 0 switches the donation page off
    float shadow_system_start = 0.1f;       // start value of the shadow offset
    float shadow_system_step = 0;           // added to the shadow offset each world pass
    float shadow_system_maximum = 10;       // upper turning point of the shadow offset
};

// One entry of the world list: a world map file found at start-up.
struct world_list_entry {
    std::string file_name;
    uint8_t listed = 1;  // always 1 for listed files
};

// One picture of the shared sprite cache: objects get copies of the master.
struct sprite_cache_entry {
    plat::sprite master = 0;
    std::string name;  // full graphic path the master was loaded from
};

// State that lives for the whole run.
struct core_t {
    std::string base_dir;                   // working directory with a trailing separator
    std::string home_dir;                   // user profile directory
    std::string current_world = "noworld";  // file name of the loaded world
    std::string next_world;                 // file name of the wanted world
    uint8_t game_state = state_playing;     // state byte of simulation and dialogs
    uint8_t world_ready = 0;                // 0 while a world is being built
    uint8_t hud_enabled = 1;                // 0 while the intro world is loaded
    uint8_t keyboard_available = 0;         // a keyboard could be opened
    uint8_t pause_graphic_loaded = 0;       // the pause picture loaded
    uint8_t loading_graphic_loaded = 0;     // the loading picture loaded
    uint8_t errors_detected = 0;            // the log got an entry during this world load
    int32_t error_count = 0;                // entries written during this world load
    float scroll_margin_top = 200;          // screen-space scroll margins
    float scroll_margin_bottom = 300;
    float scroll_margin_left = 300;
    float scroll_margin_right = 500;
    std::string end_world = "endofworld.worldmap";  // loading it shows the end screen
    std::string log_path = "data/LOG/engine_log.txt";  // engine log, relative to the working dir
    std::vector<world_list_entry> world_list;  // world map files found at start-up
    long world_list_current = -1;           // current entry of the world list (-1 none)
    std::string loaded_world_entry;         // name of the world list entry loaded last
    float scramble_key = 0;                 // key of the save-file value scrambling
    float shadow_offset = 0.1f;             // swaying shadow offset of the world pass
    float shadow_step = 0;                  // its current step
};

// Screen pictures loaded at start-up (sprite handles, 0 when loading failed).
struct screens_t {
    plat::sprite bootscreen = 0;
    plat::sprite pause = 0;
    plat::sprite continue_ = 0;
    plat::sprite dialog_banner = 0;
    plat::sprite loading = 0;
    plat::sprite game_over = 0;
    plat::sprite no_controller = 0;
};

// The current world: its objects and the switches its world file may set.
struct world_t {
    object_list_t objects;                  // object_list: the world's records in drawing order
    draw_list_t draw_list;                  // records in view that take part in updates
    bool resort_objects = false;            // sort by layer before the next use
    float offset_x = 0;                     // scroll offset: screen = map + offset
    float offset_y = 0;
    uint8_t quest_system_active = 0;        // the world counts quests
    uint8_t map_no_snapshot = 0;            // the world is never saved as a snapshot
    uint8_t map_can_pause = 1;              // pausing allowed
    uint8_t map_fight = 1;                  // fighting allowed
    std::string gate_state = "NOGATE";      // gate the player last opened
    int64_t quest_xp_reward = 0;            // experience for finishing the world's quest
    uint8_t use_auto_layer = 0;             // recorded from the world file only
    std::string world_song_name;            // WORLD_GLOBAL_SOUND as read, written back
    plat::sound world_song = 0;             // the world's background sound
    float auto_scroll_x = 0;                // world auto-scroll speed per step
    float auto_scroll_y = 0;
    uint8_t loaded_from_snapshot = 0;       // the world was read from its saved snapshot
    std::vector<sprite_cache_entry> sprite_cache;  // shared main sprites (virtual buffer)
};




// Options of the command line that change how a run ends.
struct run_options_t {
    int64_t frames = -1;                    // end after this many passes (-1 = never)
    std::string dump_path;                  // JSON dump at the end
    std::string screenshot_path;            // PNG of the last frame at the end
    std::string start_world;                // first world instead of the intro
};

struct engine_t {
    settings_t settings;
    core_t core;
    screens_t screens;
    world_t world;
    player_core_t player_core;
    player_t player;
    snapshot_t snapshot;
    frame_t frame;
    world_pass_t pass;
    display_t display;
    run_options_t run;
};

extern engine_t g;

// Gives every engine global its start value.
void reset_engine_state();

}  // namespace velmoor
