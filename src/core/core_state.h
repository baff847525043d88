// State of the core: the settings files, the run-long engine state and the engine log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmoor {

// Game states of the simulation and the dialogs.
enum game_state_code : uint8_t {
    state_pause_question = 2,
    state_playing = 3,
    state_npc_text = 7,
    state_retry = 9,            // a dialog was answered with "go on": play resumes
    state_game_over = 12,
    state_to_intro = 13,        // a dialog was answered with "leave": the intro follows
    state_options = 15,
    state_end_screen = 16,
    state_controller_lost = 17,
};

constexpr int language_english = 7;
constexpr int language_german = 8;

// Settings of the engine configuration file and the effects file: written while start-up reads
// them, read-only afterwards.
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
    std::string link_table;                 // link file of the portals (LINK_TABLE); empty: the built-in table
    int8_t npc_text_maximum_alternative = 0;  // upper bound of alternative NPC texts
    std::string soundpath;                  // prefix of every sound file name (base_dir + value)
    float engine_internal_screen_w_f = 1;   // configured internal screen width
    float engine_internal_screen_h_f = 1;   // configured internal screen height
    std::string ai_gfx_path;                // no effect
    std::string gfx_place_holder;           // placeholder picture for missing object pictures
    int8_t show_enemy_hp = 1;               // draw enemy health bars
    int8_t quality = 0;                     // 1 bilinear sprite filtering after the boot screen
    int8_t silent_error = 0;                // no effect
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
    int32_t object_limit_base = 0;          // OBJECT_LIMIT: the live limit falls back to it
    int32_t object_limit_overide = 0;       // ceiling for raising the live limit
    int32_t spawn_ceiling = 20000;          // no child is spawned while the world holds this many objects
    int32_t picture_size_limit = 8192;      // pictures wider or higher than this are refused
    int64_t butterflyeffect = 0;            // random seed (> 0) for every world load
    std::string player_save_file;           // player save file name in the data directory
    std::string player_inventory_snapshot;  // inventory snapshot file name
    int32_t player_save_pause = 10000;      // ms between two rests at a save point
    int32_t pause_on_random_action = 5000;  // ms between random actions of alternatives
    uint8_t show_donation_request = 1;      // 0 switches the donation page off
    uint8_t ignore_window_close = 0;        // 1: closing the window does not end the game
    float shadow_system_start = 0.1f;       // start value of the shadow offset
    float shadow_system_step = 0;           // added to the shadow offset each world pass
    float shadow_system_maximum = 10;       // upper turning point of the shadow offset
};

// Settings of the player core file (HUD pictures and layout, sounds, inventory strip) and what
// load_player_pictures derives from them. Every field is 0 or empty while its key is absent.
struct player_core_t {
    std::string player_core;                        // folder of the HUD and inventory pictures
    // Event sounds (streamed handles, 0 when missing).
    plat::sound player_sound_on_death = 0;          // game-over dialog
    plat::sound player_sound_on_level_up = 0;       // player event 2
    plat::sound player_sound_on_found_all_gems = 0; // player event 0
    plat::sound player_sound_on_fight = 0;          // fight music
    plat::sound player_sound_on_shield_charge = 0;  // shield full again during a fight
    plat::sound player_sound_on_win = 0;            // player event 3
    plat::sound player_inventory_pick_up_sound = 0; // player event 4
    plat::sound player_shield_sound = 0;            // the shield takes a blow
    plat::sound player_axe_hit_enemy_sound = 0;     // the axe hits an enemy
    plat::sound player_hit_by_enemy_sound = 0;      // an enemy's blow reaches the player
    // Picture paths, joined to player_core when their line is read.
    std::string player_health_bar_symbol;           // health symbol (spaces kept in the name)
    std::string player_health_bar;
    std::string player_health_bar_back;
    std::string player_xp_bar;
    std::string player_xp_bar_back;
    std::string player_quest_bar;
    std::string player_quest_bar_back;
    std::string player_shield;                      // shield drawn around the player
    std::string player_shield_bar;
    std::string player_inventory_banner_gfx;
    std::string player_inventory_banner_topper;
    // Health bar: the anchor of the bars' left ends and of the HP, SHIELD and AXE texts.
    float player_health_bar_width = 0;              // full width of the bar and of its back
    float player_health_bar_height = 0;
    float player_health_bar_position_x = 0;         // anchor of the health bar
    float player_health_bar_position_y = 0;
    int8_t player_health_bar_show = 0;              // 1 draws the HUD bars
    int32_t player_health_bar_transparency = 0;     // draw intensity (255 - configured value)
    int32_t player_health_bar_back_transparency = 0;
    float player_health_bar_back_offset_x = 0;      // no effect
    float player_health_bar_back_offset_y = 0;      // the back is drawn this far above the bar
    float player_health_bar_back_height = 0;
    // Experience bar.
    float player_xp_bar_width = 0;                  // full width of the bar and of its back
    float player_xp_bar_height = 0;
    float player_xp_bar_position_x = 0;             // anchor of the bar and the LEVEL text
    float player_xp_bar_position_y = 0;
    int8_t player_xp_bar_show = 0;                  // no effect (the HUD follows the health bar's)
    int32_t player_xp_bar_transparency = 0;         // draw intensity (255 - configured value)
    int32_t player_xp_bar_back_transparency = 0;
    float player_xp_bar_back_offset_x = 0;          // no effect
    float player_xp_bar_back_offset_y = 0;          // the back is drawn this far above the bar
    float player_xp_bar_back_height = 0;
    float player_xp_bar_back_width = 0;             // no effect
    // Quest bar.
    float player_quest_bar_width = 0;               // full width of the bar and of its back
    float player_quest_bar_height = 0;
    float player_quest_bar_position_x = 0;          // anchor of the bar, its back and QUEST text
    float player_quest_bar_position_y = 0;
    int32_t player_quest_bar_back_transparency = 0; // draw intensity (255 - configured value)
    int32_t player_quest_bar_transparency = 0;
    // Shield and defence.
    int32_t player_shield_show_timer = 0;           // ms the shield picture stays visible
    int32_t player_shield_bar_transparency = 0;     // draw intensity, used as written
    int32_t player_defence_timer = 0;               // ms without recharge after a blow
    int32_t player_shield_bar_width = 0;            // full width of the shield bar
    int32_t player_shield_bar_height = 0;           // its height; also spaces SHIELD and AXE texts
    // Fonts of slots 4 (multiplier label) and 5 (player message).
    std::string xp_multiplicator_font;
    float xp_multiplicator_font_size = 0;
    std::string player_info_font;
    float player_info_font_size = 0;
    // Inventory strip.
    int8_t player_inventory_max = 0;                // number of inventory places
    float player_inventory_x = 0;                   // no effect
    float player_inventory_y = 0;                   // no effect
    int32_t player_inventory_show = 0;              // 1 shows the strip
    float player_inventory_banner_x = 0;            // screen position of the banner
    float player_inventory_banner_y = 0;
    int32_t player_inventory_banner_transparency = 0;  // draw intensity, used as written
    float player_inventory_item_x_offset = 0;       // first item picture from the banner
    float player_inventory_item_y_offset = 0;
    float player_gold_text_offset_x = 0;            // gold text from the banner
    float player_gold_text_offset_y = 0;
    float player_inventory_text_offset_x = 0;       // inventory text from the banner
    float player_inventory_text_offset_y = 0;
    int32_t player_inventory_raster_x = 0;          // spacing of the item places
    int32_t player_inventory_raster_y = 0;
    int32_t player_inventory_max_objects_per_line = 0;
    int32_t player_inventory_banner_topper_transparency = 0;  // draw intensity, used as written
    // The experience multiplier.
    float player_start_xp = 0;                      // experience the first level needs (copied to the player)
    float xp_multiplicator_start_value = 0;         // the multiplier at start-up
    float xp_multiplicator_value_add = 0;           // growth per enemy the axe defeats
    float xp_multiplicator_value_reduce = 0;        // no effect
    int32_t xp_multiplicator_timer = 0;             // ms from the last growth to the drop
    float xp_multiplicator_move_y = 0;              // label rise per displayed frame
    float xp_multiplicator_move_max = 0;            // total rise of the label
    // Sprites loaded by load_player_pictures (0 when the picture failed to load).
    plat::sprite health_bar_sprite = 0;
    plat::sprite health_bar_back_sprite = 0;
    plat::sprite xp_bar_sprite = 0;
    plat::sprite xp_bar_back_sprite = 0;
    plat::sprite quest_bar_sprite = 0;
    plat::sprite quest_bar_back_sprite = 0;
    plat::sprite shield_sprite = 0;
    plat::sprite shield_bar_sprite = 0;
    plat::sprite health_bar_symbol_sprite = 0;
    plat::sprite inventory_banner_sprite = 0;
    plat::sprite inventory_banner_topper_sprite = 0;
    uint8_t inventory_banner_loaded = 0;            // the banner picture loaded
    uint8_t inventory_banner_topper_loaded = 0;     // the topper picture loaded
};

// A file that the next commit of the save folder writes or deletes.
struct staged_file {
    std::string name;      // file name in the data directory
    std::string text;      // its whole new content
    uint8_t remove = 0;    // 1: the commit deletes the file instead
    bool (*write)(plat::line_writer& file) = nullptr;  // when set, writes the content at commit time instead of text
};

// The save folder as one set of files: what the save under way changes, committed together.
struct save_set_t {
    int32_t open_saves = 0;            // saves under way; the outermost one commits what they staged
    std::vector<staged_file> staged;   // the files of the next commit, one entry per name
    uint64_t commits = 0;              // commits this run made (names the files of the next one)
    uint8_t lock_held = 0;             // 1 while this process holds the save folder's lock
};

// One entry of the world list: a world map file found at start-up.
struct world_list_entry {
    std::string file_name;
    uint8_t listed = 1;  // always 1 for listed files
};

// The title world: the run starts there, "leave" goes there, and it shows no HUD.
inline constexpr const char* intro_world = "intro.worldmap";

// State that lives for the whole run; no world change resets it.
struct run_t {
    std::string base_dir;                   // working directory with a trailing separator
    std::string home_dir;                   // user profile directory
    std::string current_world = "noworld";  // file name of the loaded world
    std::string next_world;                 // file name of the wanted world
    uint8_t game_state = state_playing;     // state byte of simulation and dialogs
    uint8_t world_ready = 0;                // 0 while a world is being built
    uint8_t hud_enabled = 1;                // 0 while the intro world is loaded
    uint8_t keyboard_available = 0;         // a keyboard could be opened
    uint8_t pause_graphic_loaded = 0;       // the pause picture loaded (read when first shown)
    uint8_t loading_graphic_loaded = 0;     // the loading picture loaded (read when first shown)
    int8_t show_debug = 0;                  // debug overlay shown (a world folder or the key turns it on)
    int32_t engine_internal_screen_w = 1;   // view width; a world file may change it
    int32_t engine_internal_screen_h = 1;   // view height; likewise
    int32_t object_limit = 10;              // live limit of objects in view for alternatives
    int32_t fps = 0;                        // last published frames per second (the display counts them)
    int32_t next_rest_time = 0;             // earliest clock of the next rest at a save point
    float scroll_margin_top = 200;          // screen-space scroll margins
    float scroll_margin_bottom = 300;
    float scroll_margin_left = 300;
    float scroll_margin_right = 500;
    std::string end_world = "endofworld.worldmap";  // loading it shows the end screen
    std::vector<world_list_entry> world_list;  // world map files found at start-up
    long world_list_current = -1;           // current entry of the world list (-1 none)
    std::string loaded_world_entry;         // name of the world list entry loaded last
    float scramble_key = 0;                 // key of the save-file value scrambling
    uint8_t continue_available = 0;         // 9 when a saved game can be continued
    std::string continue_world;             // the world the respawn marker names, to continue at
    uint8_t saving_failed = 0;              // 1 once a save of this run could not be written (reported once)
    std::vector<double> kept_save;          // the last saved player numbers, in save-file order, for load_player while saving fails
    save_set_t save_set;                    // the save folder's next commit
};

// The engine log: where it goes and what it collected during the current world load.
struct log_t {
    std::string log_path = "data/LOG/engine_log.txt";  // relative to the working directory
    uint8_t errors_detected = 0;            // the log got an entry during this world load
    int32_t error_count = 0;                // entries written during this world load
};

// The seeded generator's state: two lagged word tables.
struct random_state {
    int32_t i = 0;          // first lag index, 0..16
    int32_t j = 10;         // second lag index, 0..16
    uint32_t a[17] = {};    // first word table
    uint32_t b[17] = {};    // second word table
    bool seeded = false;    // false until the first seeding
};

// One problem found in a data file.
struct problem {
    std::string file;       // the file as the engine opened it
    int64_t line = 0;       // its line, counting from 1; 0 for the file as a whole
    uint8_t level = 0;      // a plat::log_level
    std::string text;       // what is wrong, and what the engine does instead
};

// Problems of the data files: lives for the whole run.
struct diagnostics_t {
    uint8_t collect = 0;               // 1 under --check: problems are kept instead of printed
    std::vector<problem> problems;     // kept problems, in the order found
    std::vector<std::string> printed;  // "file\nline\ntext" of every problem printed so far, sorted
    int32_t errors = 0;                // problems reported, by level
    int32_t warnings = 0;
    int32_t notes = 0;
};

// Options of the command line that change how a run ends.
struct run_options_t {
    int64_t frames = -1;                    // end after this many passes (-1 = never)
    std::string dump_path;                  // JSON dump at the end
    std::string screenshot_path;            // PNG of the last frame at the end
    std::string start_world;                // first world instead of the intro
    uint8_t watch = 0;                      // --watch: reload the world when one of its files changes
};

// --watch: the files of the loaded world, and the player as it stood when they changed.
struct watch_t {
    std::vector<std::string> named;         // every file the loaded world read or loaded, for the watch
    size_t watched = 0;                     // how many of them are watched already
    uint8_t keep_player = 0;                // 1 from a reload until the next load has placed the player
    std::string player_source;              // definition of the player object before the reload (empty: none)
    int64_t player_x = 0;                   // its record then, and the world's offsets
    int64_t player_y = 0;
    int8_t player_layer = 0;
    float player_w = 0;
    float player_h = 0;
    float offset_x = 0;
    float offset_y = 0;
};

}  // namespace velmoor
