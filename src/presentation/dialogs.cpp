// The modal screens: each waits, turn by turn, for its answer while the picture flipped before it
// stays on screen. A turn pumps the window's events and sleeps, so waiting costs next to nothing.
#include "presentation/dialogs.h"

#include <string>

#include "engine/engine_state.h"
#include "events/music.h"
#include "platform/platform.h"
#include "player/player_save.h"
#include "player/respawn.h"
#include "simulation/input.h"

namespace velmoor {

namespace {

// The keyboard's action of this turn, unless the game takes the controller only.
int keyboard_action() {
    return g.settings.controller_only_mode == 0 ? read_input(input_device::keyboard, input_mode::query) : action_nothing;
}

// One turn of a wait: the picture is shown again when the window asks for it (uncovered, say).
// A close request is the platform's close handler's when one is set (the turn's start ends the
// game), else ignored, as in play.
void wait_turn() {
    plat::modal_turn(plat::take_window_event() == plat::window_event::other);
}

void stop_dialog_sounds() {
    plat::stop_sound(g.player_core.player_sound_on_death);
    plat::stop_sound(g.settings.game_pause_song_sound);
}

// After a dialog: "leave" goes to the intro, which the main loop loads next.
void leave_to_intro_if_chosen() {
    if (g.run.game_state != state_to_intro) return;
    g.run.next_world = intro_world;
    g.run.game_state = state_playing;
}

}  // namespace

void pause_dialog() {
    run_t& run = g.run;
    while (run.game_state == state_pause_question) {
        wait_turn();
        const int controller = read_controller_buttons();
        plat::keyboard_snapshot();
        read_window_keys();
        if (control_released(control_b) || controller == action_back) {
            run.game_state = state_to_intro;
            stop_dialog_sounds();
        }
        // Esc, which asked the question, also takes it back.
        if (control_released(control_a) || control_released(control_menu) || controller == action_resume)
            run.game_state = state_retry;
    }
    // "Go on" resumes where play stopped; "leave" goes to the intro without saving.
    if (run.game_state == state_retry) run.game_state = state_playing;
    leave_to_intro_if_chosen();
}

void game_over_dialog() {
    run_t& run = g.run;
    set_fight_music(false);
    plat::stop_sound(g.world.switches.world_song);
    const plat::sound death = g.player_core.player_sound_on_death;
    if (plat::sound_state(death) != plat::sound_status::playing) plat::play_sound(death, 100);
    while (run.game_state == state_game_over) {
        wait_turn();
        // Each device is read once per turn: a second query would see its release twice.
        const int keyboard = keyboard_action();
        const int controller = read_controller_buttons();
        if (keyboard == action_back || controller == action_back) {
            run.game_state = state_to_intro;
            stop_dialog_sounds();
        }
        if (keyboard == action_resume || controller == action_resume) {
            run.game_state = state_retry;
            stop_dialog_sounds();
            g.world.switches.quests_done = 0;
            g.world.switches.quests_done_shown = 0;
        }
    }
    if (run.game_state == state_retry) {
        // A name no world has: the main loop then loads the requested world again, and the
        // player's numbers come back as they were saved when the last world was left.
        run.current_world = "dummy";
        run.game_state = state_playing;
        load_player();
    }
    leave_to_intro_if_chosen();
}

void controller_lost_dialog() {
    while (g.run.game_state == state_controller_lost) {
        wait_turn();
        detect_controller();
        if (g.input.controller_connected == 1) g.run.game_state = state_playing;
    }
}

void end_screen_step() {
    const int keyboard = keyboard_action();
    const int controller = read_controller_buttons();
    const bool back = keyboard == action_back || controller == action_back;
    const bool quit = keyboard == action_quit || controller == action_quit;
    if (!back && !quit) return;
    if (back && !quit) {
        leave_end_screen();
        return;
    }
    g.run.game_state = state_playing;
    g.run.next_world = intro_world;
    // Quitting ends the program at the end of this pass; the main loop shows the page first.
    g.input.end_request = end_quit;
}

}  // namespace velmoor
