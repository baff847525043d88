// Start-up, the main loop, the world change and the end of the program.
#include "engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/configuration.h"
#include "core/data_directory.h"
#include "core/diagnostics.h"
#include "core/donation_page.h"
#include "core/log_place.h"
#include "core/numbers.h"
#include "core/player_core_file.h"
#include "core/random.h"
#include "core/save_set.h"
#include "engine/engine_state.h"
#include "engine/error_handler.h"
#include "engine/replay_check.h"
#include "engine/state_dump.h"
#include "engine/world_watch.h"
#include "events/music.h"
#include "events/screen_pictures.h"
#include "platform/journal.h"
#include "platform/platform.h"
#include "player/inventory.h"
#include "player/player.h"
#include "player/player_save.h"
#include "player/respawn.h"
#include "presentation/display.h"
#include "presentation/interface_settings.h"
#include "presentation/world_pass.h"
#include "simulation/controls.h"
#include "simulation/frame_update.h"
#include "simulation/input.h"
#include "simulation/transitions.h"
#include "world/procedural.h"
#include "world/world_file.h"
#include "world/world_log.h"

namespace velmoor {
namespace {

// Font sizes shrink by the desktop's scale so that text keeps its size on the internal screen.
void load_fonts() {
    double scale = plat::dpi_scale();
    auto scaled = [scale](float size) { return static_cast<int>(std::lround(size / scale)); };
    const settings_t& s = g.settings;
    const player_core_t& p = g.player_core;
    plat::load_font(0, s.npc_font, scaled(s.npc_font_size));
    plat::load_font(3, s.gui_font, scaled(s.gui_font_size));
    plat::load_font(4, p.xp_multiplicator_font, scaled(p.xp_multiplicator_font_size));
    plat::load_font(5, p.player_info_font, scaled(p.player_info_font_size));
    plat::load_font(6, "TimesNewRoman", 8);
    plat::load_font(7, "ARIAL", 18);
}

void show_boot_screen() {
    plat::sprite boot = screen_picture_sprite(g.screens.bootscreen);
    if (!plat::sprite_valid(boot)) return;
    plat::set_filtering(g.settings.quality == 1);
    plat::zoom_sprite(boot, g.settings.engine_internal_screen_w_f, g.settings.engine_internal_screen_h_f);
    plat::draw_sprite(boot, 0, 0, 255);
    plat::flip();
    discard_screen_picture(g.screens.bootscreen);
}

// The exit status of a game that found another one on its save folder.
constexpr int exit_second_game = 3;

// Another game holds the save folder: say so where the player looks, and end.
[[noreturn]] void refuse_second_game() {
    const std::string& dir = g.settings.engine_snap_shot;
    plat::log_line(plat::log_level::error, "", "another game is running on the save folder " + dir + "; this one ends");
    plat::message_box("Velmoor", " Another game is running on the save folder\r " + dir +
                                     "\r End it first: two games on one folder would overwrite each other's saves.",
                      plat::box_buttons::ok);
    end_program(exit_second_game);
}

// The world a request leads to: a name of the world list, else the title. A name that is no plain
// file name is refused with a log line; a name the list lacks is also shown to the player. Either
// way nothing is loaded, or saved later, under that name.
std::string world_to_load(const std::string& name) {
    if (g.run.world_list.empty() || world_listed(name)) return name;
    std::string shown;
    for (const char c : name.substr(0, 200)) shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (!plain_file_name(name)) {
        log_event(plat::log_level::warning, "world", "\"" + shown + "\" is no world file name; the title is shown instead");
    } else {
        log_event(plat::log_level::warning, "world", "" + shown + " is not in the world list (" + g.settings.world_source + g.settings.world_map +
                      "); the title is shown instead");
        plat::message_box("!ATTENTION! ****ENGINE INFORMATION*****",
                          "*****WORLD NOT FOUND******\r" + shown + "\rCHECK:" + g.log.log_path, plat::box_buttons::ok);
    }
    // Without the title there is no world to fall back on.
    if (!world_listed(intro_world)) handle_runtime_error(g.settings.world_source + intro_world);
    return intro_world;
}

}  // namespace

// --world names a world the list does not hold: the run ends with the closest names instead of
// quietly showing another world.
static void refuse_unlisted_start_world() {
    std::vector<std::string> names;
    for (const world_list_entry& entry : g.run.world_list) names.push_back(entry.file_name);
    const std::string& wanted = g.options.start_world;
    if (std::find(names.begin(), names.end(), wanted) != names.end()) return;
    std::string folder = g.settings.world_source;
    if (folder.starts_with(g.run.base_dir)) folder.erase(0, g.run.base_dir.size());
    std::string text = "no world \"" + wanted + "\" in the world list (" + folder + g.settings.world_map + ")";
    const std::vector<std::string> closest = closest_names(wanted, names, 3);
    for (size_t i = 0; i < closest.size(); ++i) text += (i == 0 ? "; the closest: " : ", ") + closest[i];
    plat::log_line(plat::log_level::error, "", text);
    end_program(2);
}

void start_up() {
    // Start values, directories and devices; the command line outlives the reset.
    run_options_t options = g.options;
    reset_engine_state();
    g.options = options;
    g.run.base_dir = plat::current_directory();
    g.run.home_dir = plat::profile_directory();
    choose_engine_log_path();
    g.run.keyboard_available = plat::keyboard_init() ? 1 : 0;
    install_runtime_error_handler();

    // Configuration, effects and key file.
    const std::string configuration = g.run.base_dir + "data/ini/ini.ini";
    read_engine_configuration(configuration);
    // The saves as this run finds them go into its journal (a replay finds them there).
    plat::journal_files(g.settings.engine_snap_shot);
    read_link_table();
    g.pass.sway = g.settings.shadow_system_start;
    g.pass.sway_step = g.settings.shadow_system_step;
    // One game per save folder: a second one would overwrite this one's saves file by file.
    if (!lock_data_directory()) refuse_second_game();
    read_key_file();
    remove_save_leftovers();
    // The player's own controls and pad mappings.
    plat::journal_files(plat::config_directory() + "velmoor/");
    read_controls_file(controls_file_path());
    add_pad_mappings();

    // The window.
    open_game_screen(0, 0);
    plat::set_filtering(true);
    if (g.settings.osversion != 13 && plat::os_version_code() < g.settings.osversion)
        plat::message_box("Engine Information:",
                          " Wrong OS Version detected\r          \r Starting  Engine With other OS than expected.",
                          plat::box_buttons::ok);

    // The player's files, the fonts and what the player carries. The core file's start values go
    // to the player first; the save file then overwrites them.
    if (!read_player_core_file(g.settings.player_sfx_ini)) g.player.hp = g.player.hp_max = 10;
    g.player.xp_needed = g.player_core.player_start_xp;
    g.fight.xp_multiplier.multiplier = g.player_core.xp_multiplicator_start_value;
    read_interface_settings();
    load_fonts();
    load_player();
    load_inventory_snapshot();

    // Screen pictures: the boot screen is shown now and the game-over picture is required, so
    // both are read here; the others are read when first shown.
    name_screen_pictures();
    screen_picture_sprite(g.screens.bootscreen);
    if (!plat::sprite_valid(screen_picture_sprite(g.screens.game_over)))
        handle_runtime_error(!plat::file_exists(configuration) ? configuration
                             : g.settings.gfxgameover.empty()  ? "GFXGAMEOVER in " + configuration
                                                               : g.run.base_dir + g.settings.gfxgameover);
    // The boot screen stays until the first world draws.
    show_boot_screen();

    // The first world and the list of worlds.
    g.run.next_world = g.options.start_world.empty() ? intro_world : g.options.start_world;
    build_world_list();
    if (!g.options.start_world.empty()) refuse_unlisted_start_world();
    if (g.options.watch) start_watching();

    // Without a keyboard the game is played with the controller alone.
    if (g.run.keyboard_available) {
        plat::keyboard_use_layout(true);
    } else {
        g.settings.controller_only_mode = 1;
        plat::message_box("KEYBOARD ERROR:", " Cant find  keyboard ?\r [ENTER] TO ACTIVATE KEYBAORD",
                          plat::box_buttons::ok);
    }
}

// Source line of the main-loop step running now, for the engine log when that step faults.
static int running_line = 0;
#define RUN_STEP(call) (running_line = __LINE__, call)

// The input's end keys only ask for the end; it comes here, between whole steps. Quitting shows
// the donation page first.
static void end_when_asked() {
    const uint8_t request = g.input.end_request;
    if (request == end_none) return;
    if (request == end_quit) open_donation_page();
    end_program();
}

void main_loop_pass() {
    plat::begin_pass();
    if (g.run.next_world != g.run.current_world) RUN_STEP(load_world(g.run.next_world));
    if (g.options.watch) RUN_STEP(follow_watched_files());
    RUN_STEP(poll_window_event());
    RUN_STEP(simulation_step());
    end_when_asked();
    RUN_STEP(display_frame());
    end_when_asked();
    check_pass();
}

// A screenshot of the frame last shown, or the state dump; false when it cannot be written.
static bool write_output_file(bool dump, const std::string& path) {
    return dump ? write_state_dump(path) : plat::save_screenshot(path);
}

// The same, with a failure named on stderr; the run goes on.
static void write_output(bool dump, const std::string& path) {
    if (write_output_file(dump, path)) return;
    plat::log_line(plat::log_level::error, "", std::string("cannot write the ") + (dump ? "dump " : "screenshot ") + path);
}

// A hardware fault abandons the step that raised it and goes to the error handler, which logs it
// and asks whether to restart.
static void report_fault(int32_t code, const char* file, int line) {
    captured_error& error = last_runtime_error();
    error.code = code;
    error.file = file;
    error.line = line;
    handle_runtime_error();
}

void run_engine() {
    int32_t code = 0;
    // A bad line of an input stream is an error of the run's input, as a bad script file is.
    plat::set_script_error_handler([](const std::string& message) {
        plat::log_line(plat::log_level::error, "", message);
        end_program(2);
    });
    if (!plat::run_guarded(start_up, code)) report_fault(code, "engine.cpp (start-up)", 0);
    if (g.options.frames == 0) end_program();  // start-up only: the boot screen is the last frame
    // The budget of passes ends the run wherever passes are counted: in the main loop and in the
    // wait loops of modal screens alike.
    if (g.options.frames > 0) plat::set_pass_limit(static_cast<uint64_t>(g.options.frames), [] { end_program(); });
    // Ctrl+C and kill end the game between passes, never in the middle of a step or a save.
    plat::set_termination_handler([](int signal) { end_program(128 + signal); });
    // Closing the window or logging out ends the game as quitting does, saving nothing more
    // (without the donation page); data made for the old rule may keep ignoring it.
    if (g.settings.ignore_window_close == 0) plat::set_close_handler([] { end_program(); });
    plat::set_script_output_handler(write_output_file);
    // A replay ends where its journal does; one that departed from it ends with its own status.
    plat::set_replay_end_handler([](bool departed) { end_program(departed ? exit_replay_departed : 0); });
    for (;;)
        if (!plat::run_guarded(main_loop_pass, code)) report_fault(code, "engine.cpp", running_line);
}

// The name is a copy: it is usually next_world itself, which the steps of a load may change.
void load_world(std::string name) {
    g.log.error_count = 0;
    g.log.errors_detected = 0;
    // The request is answered with the world loaded, so the main loop does not ask again.
    const bool requested = g.run.next_world == name;
    name = world_to_load(name);
    if (requested) g.run.next_world = name;
    g.run.current_world = name;
    read_compass();
    detect_controller();
    show_save_indicator();
    // The old world's song goes first, so that a fight ending below cannot start it once more.
    release_world_song();
    update_fight_timers();
    unload_world();
    end_fight();
    seed_random();
    write_inventory_snapshot();

    std::vector<world_list_entry>& worlds = g.run.world_list;
    if (worlds.empty()) handle_runtime_error(g.settings.world_source + g.settings.world_map);  // nothing to load
    // world_to_load has made sure that the name is listed.
    long entry = 0;
    while (entry + 1 < static_cast<long>(worlds.size()) && worlds[entry].file_name != name) ++entry;
    g.run.world_list_current = entry;

    // The world file starts from default switches; the player's numbers always come from the
    // last save.
    read_world_file(worlds[entry].file_name);
    report_world_without_definitions();
    load_player();
    g.run.loaded_world_entry = worlds[entry].file_name;
    if (extend_world()) reload_extended_world();
    update_hud_visibility();
    if (g.log.errors_detected == 1)
        plat::message_box("!ATTENTION! ****ENGINE INFORMATION*****",
                          "*****ERRORS DETECTED******\rNOT ALL MAP ELEMENTS LOADED\rCHECK:" + g.log.log_path,
                          plat::box_buttons::ok);
    g.player.shield = 0;
    g.player.bars_dirty = 1;
    write_compass();
    update_world_music(g.player.in_fight != 0);
    if (g.options.watch) watch_loaded_world();
    if (g.run.current_world == g.run.end_world) g.run.game_state = state_end_screen;
}

void update_hud_visibility() { g.run.hud_enabled = g.run.loaded_world_entry == intro_world ? 0 : 1; }

void seed_random() {
    if (g.settings.butterflyeffect > 0) random_seed(static_cast<uint64_t>(g.settings.butterflyeffect));
    else random_seed(static_cast<uint32_t>(plat::clock_ms()));
}

void end_program(int status) {
    if (!g.options.screenshot_path.empty()) write_output(false, g.options.screenshot_path);
    if (!g.options.dump_path.empty()) write_output(true, g.options.dump_path);
    // The platform releases every sprite, sound and device; walking the world here would only risk
    // a second fault after a caught one. The audio device is left to the exit, which does not wait
    // for its thread.
    plat::shutdown_for_exit();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace velmoor
