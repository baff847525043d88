// Keyboard and game controller input: action codes from both devices through the bindings in
// effect, the controller's connection, the idle timer, and what a code does outside the dialogs.
#include "simulation/input.h"

#include <cstdint>
#include <string>

#include "simulation/controls.h"

#include "core/donation_page.h"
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

// The keys of a chord are down; the key held with another is tested first, and only then the key
// itself, so that a key that was not asked about keeps its pending release.
bool chord_held(const key_chord& k) { return (k.modifier == 0 || held(k.modifier)) && held(k.key); }
bool chord_released(const key_chord& k) { return (k.modifier == 0 || held(k.modifier)) && released(k.key); }

// How a row of the keyboard map tests the keys of its control.
enum class key_test : uint8_t {
    held,           // a key is down
    released,       // a key was let go (with the key it is held with down: Ctrl+S)
    held_in_query,  // a key is down; only a query (a dialog's read) tests it, ahead of the rest
};

// One row of the keyboard map: the first row one of whose keys matches gives the control's code.
struct key_row {
    key_test test;
    control_code control;
};

// Rows in the order they are tried, each with the keys bound to its control (by default the classic
// table's keys: Up, ..., B, Page Down, ..., Left Ctrl + N). Each test queries its keys only when the
// rows before it did not match, which is what keeps a skipped release pending. The rows of the
// desktop's keys (full screen, screenshot, Esc) sit beside the classic rows of their kind and match
// only their own keys, so with the defaults the classic keys read as before.
constexpr key_row keyboard_map[] = {
    {key_test::held_in_query, control_walk_up},
    {key_test::held_in_query, control_walk_down},
    {key_test::held_in_query, control_walk_left},
    {key_test::held_in_query, control_walk_right},
    {key_test::held_in_query, control_b},
    {key_test::released, control_minimise},
    {key_test::released, control_maximise},
    {key_test::released, control_fullscreen},
    {key_test::released, control_screenshot},
    {key_test::held, control_attack},
    {key_test::released, control_y},
    {key_test::released, control_a},
    {key_test::released, control_b},
    {key_test::released, control_options},
    {key_test::released, control_pause},
    {key_test::released, control_menu},
    {key_test::released, control_sound},
    {key_test::held, control_walk_up},
    {key_test::held, control_walk_down},
    {key_test::held, control_walk_left},
    {key_test::held, control_walk_right},
    {key_test::released, control_debug},
    {key_test::released, control_save},
    {key_test::released, control_end},
    {key_test::released, control_reload},
};

const binding_t& binding(int control) {
    if (g.input.bindings.size() != control_count) set_default_controls();
    return g.input.bindings[control];
}

bool row_matches(const key_row& row, input_mode mode) {
    if (row.test == key_test::held_in_query && mode != input_mode::query) return false;
    for (const key_chord& k : binding(row.control).keys)
        if (row.test == key_test::released ? chord_released(k) : chord_held(k)) return true;
    return false;
}

// What Esc means where the player is: the pause question's "go on", "back" where B closes or
// leaves something, nothing on the title (where the pause key starts a new game), else pause.
int menu_action() {
    const run_t& run = g.run;
    if (run.game_state == state_pause_question) return action_resume;
    if (g.npc_text.npc_window_open == 1 || run.game_state == state_game_over || run.game_state == state_end_screen ||
        run.current_world == options_world)
        return action_back;
    if (run.current_world == intro_world) return action_nothing;
    return action_pause;
}

int keyboard_code(input_mode mode) {
    for (const key_row& row : keyboard_map)
        if (row_matches(row, mode)) {
            const int action = control_table()[row.control].action;
            return action == action_menu ? menu_action() : action;
        }
    return action_nothing;
}

// Codes of controller buttons 1..14 that no control is bound to: the classic table's "no effect"
// codes for the D-pad's up and down, Start and Back; the others read as not pressed.
constexpr int unbound_button_codes[plat::button_count + 1] = {
    action_nothing, action_nothing,  action_nothing,   action_nothing,  action_nothing,
    action_pad_up,  action_pad_down, action_nothing,   action_nothing,  action_pad_start,
    action_pad_back, action_nothing, action_nothing,   action_nothing,  action_nothing,
};

// The code of a held button: the first control bound to it, else its unbound code. A control that
// a button gives once per press gives nothing while the button stays down.
int button_code(int button, bool held_before) {
    for (int c = 0; c < control_count; ++c)
        for (int32_t b : binding(c).buttons)
            if (b == button) {
                const control_entry& control = control_table()[c];
                if (control.pad == pad_use::press && held_before) return action_nothing;
                return control.action == action_menu ? menu_action() : control.action;
            }
    return unbound_button_codes[button];
}

// The desktop's window keys act in every mode: a dialog that reads the keyboard leaves them be.
void act_on_window_code(int code) {
    if (code == action_fullscreen) {
        plat::set_window_full_screen(!plat::window_full_screen());
        g.input.full_screen = plat::window_full_screen() ? 1 : 0;
    }
    if (code == action_screenshot) g.input.screenshot_wanted = 1;
}

bool world_song_loaded() { return plat::sound_valid(g.world.switches.world_song); }

// The pause key: pauses outside a fight where the world allows it. False ends the acting.
bool act_on_pause() {
    if (g.world.switches.map_can_pause == 1) {
        if (g.player.in_fight == 1) {
            raise_screen_message("Kann während des Kampfes keine Pause machen.", "Can not *pause* , while in fight.",
                                 false);
            return false;
        }
        if (g.run.game_state == state_playing) {
            g.run.game_state = state_pause_question;
            if (g.music.sound_on == 1 && world_song_loaded())
                plat::play_sound(g.world.switches.world_song, g.settings.global_sound_volume / 2);
        }
    } else if (g.run.current_world != intro_world) {
        // On the title the pause key starts a new game: no word about this place.
        raise_screen_message("Ein schöner Ort. Schau dich doch etwas um", "Look at this shiny place, let us wander around.",
                             false);
    }
    return true;
}

// The save key saves outside a fight, and says on screen whether it did.
void act_on_save() {
    if (g.player.in_fight == 1) {
        raise_screen_message("Kann während des Kampfes nicht speichern.", "Can not save while in fight.", true);
        return;
    }
    const screen_message_t before = g.screen_message;
    const bool snapshot_written = save_world_state(g.run.current_world);
    // A save that failed may have told the player why; that message stays.
    if (g.screen_message.hide_at != before.hide_at || g.screen_message.text_en != before.text_en) return;
    if (!snapshot_written && g.run.saving_failed == 1)
        raise_screen_message("Das Spiel konnte nicht gespeichert werden.", "The game could not be saved.", false);
    else
        raise_screen_message("Spiel gespeichert.", "Game saved.", true);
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
    if (code == action_save) act_on_save();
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
    if (code == action_back && run.game_state == state_end_screen) {
        // Read here before the end screen's own reading, a pad's B or Esc would otherwise only
        // end its state, leaving the player in the end world.
        leave_end_screen();
        return;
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
        if (g.music.sound_on == 1) raise_screen_message("Ton an", "Sound on", true);
        else raise_screen_message("Ton aus", "Sound off", true);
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

void leave_end_screen() {
    g.run.game_state = state_playing;
    g.run.next_world = intro_world;
    open_donation_page();
}

int read_controller_buttons() {
    if (!controller_ready()) return action_no_controller;
    int code = action_nothing;
    uint32_t held_now = 0;
    for (int b = 1; b <= plat::button_count; ++b) {
        if (!plat::controller_button(b)) continue;
        const uint32_t bit = uint32_t{1} << b;
        held_now |= bit;
        if (code == action_nothing) code = button_code(b, (g.input.buttons_held & bit) != 0);
    }
    g.input.buttons_held = held_now;
    return code;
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
    const auto walking = [](int control) {
        for (const key_chord& k : binding(control).keys)
            if (chord_held(k)) return true;
        return false;
    };
    if (walking(control_walk_left)) return dir_left;
    if (walking(control_walk_right)) return dir_right;
    if (walking(control_walk_down)) return dir_down;
    if (walking(control_walk_up)) return dir_up;
    return dir_none;
}

bool control_released(int control) {
    if (control < 0 || control >= control_count) return false;
    for (const key_chord& k : binding(control).keys)
        if (chord_released(k)) return true;
    return false;
}

void read_window_keys() {
    if (control_released(control_fullscreen)) act_on_window_code(action_fullscreen);
    if (control_released(control_screenshot)) act_on_window_code(action_screenshot);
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
        act_on_window_code(code);
        if (mode == input_mode::query) return code;
    } else {
        code = read_controller_buttons();
        g.input.controller_code = code;
        act_on_window_code(code);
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
