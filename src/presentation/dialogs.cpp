// The modal screens: each waits, turn by turn, for its answer while the picture flipped before it
// stays on screen (only the game-over question is built yet; the others return at once).
#include "presentation/dialogs.h"

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/respawn.h"
#include "presentation/sound_system.h"
#include "simulation/input.h"

namespace velmoor {

namespace {

void stop_dialog_sounds() {
    plat::stop_sound(g.player_core.player_sound_on_death);
    plat::stop_sound(g.settings.game_pause_song_sound);
}

}  // namespace

void pause_dialog() {}

void game_over_dialog() {
    run_t& run = g.run;
    set_fight_music(false);
    plat::stop_sound(g.world.switches.world_song);
    const plat::sound death = g.player_core.player_sound_on_death;
    if (plat::sound_state(death) != plat::sound_status::playing) plat::play_sound(death, 100);
    while (run.game_state == state_game_over) {
        plat::modal_turn(plat::take_window_event() == plat::window_event::other);
        // Each device is read once per turn: a second query would see its release twice.
        const int keyboard = g.settings.controller_only_mode == 0
                                 ? read_input(input_device::keyboard, input_mode::query)
                                 : action_nothing;
        const int controller = read_input(input_device::controller, input_mode::query);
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
        // A name no world has: the main loop then loads the requested world again.
        run.current_world = "dummy";
        run.game_state = state_playing;
        load_player();
    } else if (run.game_state == state_to_intro) {
        run.next_world = "intro.worldmap";
        run.game_state = state_playing;
    }
}

void controller_lost_dialog() {}
void end_screen_step() {}

}  // namespace velmoor
