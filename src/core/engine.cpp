// Start-up, the main loop, the world change and the end of the program.
#include "core/engine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/configuration.h"
#include "core/data_directory.h"
#include "core/error_handler.h"
#include "core/globals.h"
#include "core/player_core_file.h"
#include "core/state_dump.h"
#include "platform/platform.h"
#include "player/inventory.h"
#include "player/player_state.h"
#include "player/respawn.h"
#include "player/world_pass.h"
#include "presentation/display.h"
#include "presentation/sound_system.h"
#include "simulation/frame_update.h"
#include "simulation/input.h"
#include "world/procedural.h"
#include "world/random.h"
#include "world/world_file.h"

namespace velmoor {
namespace {

const char* const intro_world = "intro.worldmap";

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

plat::sprite load_screen_picture(const std::string& setting, bool with_alpha) {
    if (setting.empty()) return 0;  // the base folder alone is no picture
    return plat::load_sprite(g.core.base_dir + setting, with_alpha);
}

void load_screen_pictures() {
    const settings_t& s = g.settings;
    screens_t& screens = g.screens;
    screens.bootscreen = load_screen_picture(s.bootscreen, false);
    screens.pause = load_screen_picture(s.gfxpause, true);
    screens.continue_ = load_screen_picture(s.gfxcontinue, true);
    screens.dialog_banner = load_screen_picture(s.dialog_banner, true);
    screens.loading = load_screen_picture(s.gfxload, true);
    screens.game_over = load_screen_picture(s.gfxgameover, true);
    screens.no_controller = load_screen_picture(s.no_controller, true);
}

void show_boot_screen() {
    plat::sprite boot = g.screens.bootscreen;
    if (!plat::sprite_valid(boot)) return;
    plat::set_filtering(g.settings.quality == 1);
    plat::zoom_sprite(boot, g.settings.engine_internal_screen_w_f, g.settings.engine_internal_screen_h_f);
    plat::draw_sprite(boot, 0, 0, 255);
    plat::flip();
    plat::free_sprite(boot);
    g.screens.bootscreen = 0;
}

}  // namespace

void start_up() {
    // 1-2: start values, directories, devices.
    run_options_t run = g.run;  // the command line outlives the reset
    reset_engine_state();
    g.run = run;
    g.core.base_dir = plat::current_directory();
    g.core.home_dir = plat::profile_directory();
    g.core.keyboard_available = plat::keyboard_init() ? 1 : 0;
    g.core.game_state = state_playing;
    g.core.current_world = "noworld";
    // 3-4: the lists start empty with the state; run-time errors reach the handler.
    install_runtime_error_handler();
    // 5-6: configuration, effects and key file.
    read_engine_configuration(g.core.base_dir + "data/ini/ini.ini");
    read_key_file();
    // 7-8: window.
    open_game_screen(0, 0);
    plat::set_filtering(true);
    // 9: operating-system check.
    if (g.settings.osversion != 13 && plat::os_version_code() < g.settings.osversion)
        plat::message_box("Engine Information:",
                          " Wrong OS Version detected\r          \r Starting  Engine With other OS than expected.",
                          plat::box_buttons::ok);
    // 10: scroll margins.
    g.core.scroll_margin_top = 200;
    g.core.scroll_margin_bottom = 300;
    g.core.scroll_margin_left = 300;
    g.core.scroll_margin_right = 500;
    // 11: player core, interface, fonts, save file, inventory.
    read_player_core_file(g.settings.player_sfx_ini);
    read_interface_settings();
    load_fonts();
    load_player();
    load_inventory_snapshot();
    // 12-14: screen pictures; the game-over picture is required.
    load_screen_pictures();
    if (!plat::sprite_valid(g.screens.game_over)) handle_runtime_error();
    g.core.pause_graphic_loaded = plat::sprite_valid(g.screens.pause) ? 1 : 0;
    g.core.loading_graphic_loaded = plat::sprite_valid(g.screens.loading) ? 1 : 0;
    // 15: boot screen, which stays until the first world draws.
    show_boot_screen();
    // 16-17: the first world and the world list.
    g.core.next_world = g.run.start_world.empty() ? intro_world : g.run.start_world;
    build_world_list();
    // 18: keyboard.
    if (g.core.keyboard_available) {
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

void main_loop_pass() {
    plat::begin_pass();
    if (g.core.next_world != g.core.current_world) RUN_STEP(load_world(g.core.next_world));
    RUN_STEP(poll_window_event());
    RUN_STEP(simulation_step());
    RUN_STEP(display_frame());
    if (g.run.frames >= 0 && plat::pass_number() >= static_cast<uint64_t>(g.run.frames)) end_program();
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
    if (!plat::run_guarded(start_up, code)) report_fault(code, "engine.cpp (start-up)", 0);
    if (g.run.frames == 0) end_program();  // start-up only: the boot screen is the last frame
    for (;;)
        if (!plat::run_guarded(main_loop_pass, code)) report_fault(code, "engine.cpp", running_line);
}

// The name is a copy: it is usually next_world itself, which the steps of a load may change.
void load_world(std::string name) {
    g.core.error_count = 0;
    g.core.errors_detected = 0;
    g.core.current_world = name;
    read_compass();
    detect_controller();
    show_save_indicator();
    update_fight_timers();
    unload_world();
    end_fight();
    seed_random();
    write_inventory_snapshot();

    std::vector<world_list_entry>& worlds = g.core.world_list;
    if (worlds.empty()) handle_runtime_error();  // nothing at all to load
    long entry = 0;
    while (entry + 1 < static_cast<long>(worlds.size()) && worlds[entry].file_name != name) ++entry;
    g.core.world_list_current = entry;

    world_t& world = g.world;
    world.quest_system_active = 0;
    world.map_no_snapshot = 0;
    world.map_can_pause = 1;
    world.map_fight = 1;
    world.gate_state = "NOGATE";
    world.quest_xp_reward = 0;

    read_world_file(worlds[entry].file_name);
    g.core.loaded_world_entry = worlds[entry].file_name;
    extend_world();
    update_hud_visibility();
    if (g.core.errors_detected == 1)
        plat::message_box("!ATTENTION! ****ENGINE INFORMATION*****",
                          "*****ERRORS DETECTED******\rNOT ALL MAP ELEMENTS LOADED\rCHECK:" + g.core.log_path,
                          plat::box_buttons::ok);
    g.player.shield = 0;
    g.player.bars_dirty = 1;
    write_compass();
    update_world_music();
    if (g.core.current_world == g.core.end_world) g.core.game_state = state_end_screen;
}

void update_hud_visibility() { g.core.hud_enabled = g.core.loaded_world_entry == intro_world ? 0 : 1; }

void seed_random() {
    if (g.settings.butterflyeffect > 0) random_seed(static_cast<uint64_t>(g.settings.butterflyeffect));
    else random_seed(static_cast<uint32_t>(plat::clock_ms()));
}

void show_save_indicator() {
    if (!g.core.loading_graphic_loaded) return;
    float x = g.player_core.player_health_bar_position_x - static_cast<float>(plat::sprite_width(g.screens.loading)) - 8;
    float y = g.player_core.player_health_bar_position_y;
    plat::draw_sprite(g.screens.loading, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), 200);
    plat::flip();
}

void end_program() {
    if (!g.run.screenshot_path.empty() && !plat::save_screenshot(g.run.screenshot_path))
        std::fprintf(stderr, "velmoor: cannot write the screenshot %s\n", g.run.screenshot_path.c_str());
    if (!g.run.dump_path.empty() && !write_state_dump(g.run.dump_path))
        std::fprintf(stderr, "velmoor: cannot write the dump %s\n", g.run.dump_path.c_str());
    // The platform releases every sprite, sound and device; walking the world here would only risk
    // a second fault after a caught one.
    plat::shutdown();
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace velmoor
