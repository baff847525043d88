// Keyboard and game controller input: action codes from both devices, the controller's connection,
// the idle timer, and what a code does outside the dialogs.
#include "simulation/input.h"

#include <cstdint>
#include <string>

#include "engine/engine_state.h"
#include "events/music.h"
#include "events/npc_text.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/inventory.h"
#include "player/player_save.h"
#include "player/respawn.h"
#include "world/definition_reader.h"

namespace velmoor {

namespace {

// A name no world file has: the main loop sees next_world differ from it and loads that again.
const std::string reload_marker = "DEBUGRELOAD";

int32_t clock_plus(int32_t ms) {
    // Deadlines live on the 32-bit clock and wrap with it.
    return static_cast<int32_t>(static_cast<uint32_t>(plat::clock_ms()) + static_cast<uint32_t>(ms));
}

// A stick must be pushed at least half way to count.
int digital(int axis) { return axis <= -500 ? -1 : axis >= 500 ? 1 : 0; }

bool held(int code) { return plat::key_held(code); }
bool released(int code) { return plat::key_released(code); }

// How a row of the keyboard map tests its key.
enum class key_test : uint8_t {
    held,           // the key is down
    released,       // the key was let go
    ctrl_released,  // the key was let go while Left Ctrl is down
    held_in_query,  // the key is down; only a query (a dialog's read) tests it, ahead of the rest
};

// One row of the keyboard map: the first row whose test matches gives the action code.
struct key_row {
    key_test test;
    int key;
    int action;
};

// Rows in the order they are tried. Each test queries its keys only when the rows before it did
// not match, which is what keeps a skipped release pending.
constexpr key_row keyboard_map[] = {
    {key_test::held_in_query, plat::key::up, action_up},
    {key_test::held_in_query, plat::key::down, action_down},
    {key_test::held_in_query, plat::key::left, action_left},
    {key_test::held_in_query, plat::key::right, action_right},
    {key_test::held_in_query, plat::key::b, action_back},
    {key_test::released, plat::key::page_down, action_minimise},
    {key_test::released, plat::key::page_up, action_maximise},
    {key_test::held, plat::key::x, action_attack},
    {key_test::released, plat::key::y, action_quit},
    {key_test::released, plat::key::a, action_resume},
    {key_test::released, plat::key::b, action_back},
    {key_test::released, plat::key::o, action_options},
    {key_test::released, plat::key::space, action_pause},
    {key_test::released, plat::key::m, action_sound},
    {key_test::held, plat::key::up, action_up},
    {key_test::held, plat::key::down, action_down},
    {key_test::held, plat::key::left, action_left},
    {key_test::held, plat::key::right, action_right},
    {key_test::ctrl_released, plat::key::insert, action_debug},
    {key_test::ctrl_released, plat::key::s, action_save},
    {key_test::ctrl_released, plat::key::e, action_end},
    {key_test::ctrl_released, plat::key::n, action_reload},
};

bool row_matches(const key_row& row, input_mode mode) {
    switch (row.test) {
        case key_test::held: return held(row.key);
        case key_test::released: return released(row.key);
        case key_test::ctrl_released: return held(plat::key::left_ctrl) && released(row.key);
        case key_test::held_in_query: return mode == input_mode::query && held(row.key);
    }
    return false;
}

int keyboard_code(input_mode mode) {
    for (const key_row& row : keyboard_map)
        if (row_matches(row, mode)) return row.action;
    return action_nothing;
}

// Codes of controller buttons 1..10.
constexpr int button_codes[11] = {
    action_nothing, action_resume, action_back,    action_attack,    action_quit,     action_pad_up,
    action_pad_down, action_options, action_pause, action_pad_start, action_pad_back,
};

bool world_song_loaded() { return plat::sound_valid(g.world.switches.world_song); }

// The pause key: pauses outside a fight where the world allows it. False ends the acting.
bool act_on_pause() {
    if (g.world.switches.map_can_pause == 1) {
        if (g.player.in_fight == 1) {
            raise_screen_message("Kann waehrend des Kampfes keine Pause machen.", "Can not *pause* , while in fight.",
                                 false);
            return false;
        }
        if (g.run.game_state == state_playing) {
            g.run.game_state = state_pause_question;
            if (g.music.sound_on == 1 && world_song_loaded())
                plat::play_sound(g.world.switches.world_song, g.settings.global_sound_volume / 2);
        }
    } else {
        raise_screen_message("Ein schöner Ort. Schau dich doch etwas um", "Look at this shiny place, let us wander around.",
                             false);
    }
    return true;
}

void act_on_attack() {
    if (g.world.switches.map_fight == 0) {
        raise_screen_message("Das hier ist ein friedlicher Ort.", "This is a friendly town.", true);
        return;
    }
    if (plat::clock_ms() <= g.input.weapon_ready_at) return;
    // The shot is placed from the snapshot the last step took of the player; creating it also
    // sets the player's shot delay.
    if (g.snapshot.player_direction != dir_none) read_object_definition(define_weapon_shot);
    g.input.weapon_ready_at = clock_plus(g.snapshot.weapon_timeout_ms);
}

}  // namespace

void act_on_code(int code) {
    run_t& run = g.run;
    // Asked anew at each block: the reload block renames the current world.
    auto in_intro = [&run] { return run.current_world == intro_world; };
    if (code == action_minimise) plat::minimise_window();
    if (code == action_maximise) plat::maximise_window();
    if (code == action_pause && !act_on_pause()) return;
    if (code == action_debug) run.show_debug = run.show_debug == 0 ? 1 : 0;
    if (code == action_save && g.player.in_fight != 1) save_world_state(run.current_world);
    if (code == action_end) {
        g.input.end_request = end_now;
        return;
    }
    if (run.game_state == state_pause_question) {
        if (code == action_quit) {
            run.game_state = state_game_over;
        } else if (code == action_resume) {
            run.game_state = state_playing;
            if (g.music.sound_on == 1 && world_song_loaded())
                plat::play_sound(g.world.switches.world_song, g.settings.global_sound_volume);
        }
    }
    if (code == action_reload) run.current_world = reload_marker;
    if (code == action_resume && in_intro() && run.continue_available == 9) {
        run.next_world = run.continue_world;
        load_player();
    }
    if (code == action_pause && in_intro()) {
        run.next_world = g.settings.entrypoint;
        new_game_wipe();
        reset_player();
        clear_inventory();
    }
    if (code == action_options && in_intro()) {
        run.next_world = options_world;
        run.game_state = state_options;
    }
    if (code == action_back) {
        if (run.current_world == options_world) {
            run.next_world = intro_world;
        } else {
            // Closes an open text; from the text state with the pop-up sound once more.
            close_npc_text();
        }
        run.game_state = state_playing;
        if (in_intro()) return;
    }
    // The end screen's Y quits too: the release it waits for is taken by this reading first.
    if (code == action_quit && (in_intro() || run.game_state == state_end_screen)) {
        g.input.end_request = end_quit;
        return;
    }
    if (code == action_sound) {
        g.music.sound_on = g.music.sound_on == 0 ? 1 : 0;
        update_world_music(g.player.in_fight != 0);
    }
    if (in_intro()) {
        if (g.settings.controller_only_mode == 1) detect_controller();
        return;
    }
    // A player that ran into something in the last step does not attack, and no cool-down starts.
    if (code == action_attack && g.frame.player_collided == 0) act_on_attack();
}

int read_keyboard(input_mode mode) {
    plat::keyboard_snapshot();
    return keyboard_code(mode);
}

bool controller_ready() {
    if (g.input.controller_connected == 0) return false;
    // A pad pulled out still counts as ready (holding nothing) until the next detection.
    plat::controller_poll();
    return true;
}

int read_controller_buttons() {
    if (!controller_ready()) return action_no_controller;
    for (int b = 1; b <= 10; ++b)
        if (plat::controller_button(b)) return button_codes[b];
    return action_nothing;
}

int controller_direction(int stick) {
    if (stick < stick_left || stick > stick_hat || !controller_ready()) return 0;
    const auto s = static_cast<plat::stick>(stick);
    const int x = digital(plat::controller_axis_x(s));
    if (x == 1) return dir_right;
    if (x == -1) return dir_left;
    // Sticks count y downwards, the hat upwards.
    const int down = stick == stick_hat ? -digital(plat::controller_axis_y(s)) : digital(plat::controller_axis_y(s));
    if (down == 1) return dir_down;
    if (down == -1) return dir_up;
    return dir_none;
}

int keyboard_direction() {
    namespace key = plat::key;
    if (held(key::left)) return dir_left;
    if (held(key::right)) return dir_right;
    if (held(key::down)) return dir_down;
    if (held(key::up)) return dir_up;
    return dir_none;
}

void detect_controller() {
    if (plat::controller_init() > 0) {
        g.input.controller_connected = 1;
        g.input.controller_index = 0;
    } else {
        g.input.controller_connected = 0;
    }
}

void note_input() { g.input.idle_at = clock_plus(idle_timeout); }

void check_idle() {
    if (plat::clock_ms() <= g.input.idle_at) return;
    if (map_object* player = g.world.objects.current()) {
        player->d().direction = dir_none;
        player->d().anim_direction = dir_none;
    }
    if (g.settings.controller_only_mode == 1) detect_controller();
}

int read_input(input_device device, input_mode mode) {
    int code = action_nothing;
    if (device == input_device::keyboard) {
        code = read_keyboard(mode);
        g.input.keyboard_code = code;
        if (code != action_nothing) note_input();
        if (mode == input_mode::query) return code;
    } else {
        code = read_controller_buttons();
        g.input.controller_code = code;
        // No controller (code 0) counts as activity, so the player never idles without one.
        if (code != action_nothing) note_input();
        // The right stick and the hat are read too, though nothing steers by them.
        controller_direction(stick_right);
        controller_direction(stick_hat);
    }
    act_on_code(code);
    return code;
}

}  // namespace velmoor
