// World music: the world song's life cycle and the switch between world and fight music.
#include "events/music.h"

#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/frames.h"
#include "world/object_handles.h"

namespace velmoor {

void release_world_song() {
    world_switches_t& sw = g.world.switches;
    release_sound(sw.world_song);
    sw.world_song_loaded = 0;
}

void update_world_music(bool fighting) {
    const plat::sound song = g.world.switches.world_song;
    if (g.music.sound_on != 1) {
        plat::stop_sound(song);
        return;
    }
    if (!plat::sound_valid(song)) return;
    // The platform reports only stopped or playing; there is no third state to restart from.
    if (plat::sound_state(song) == plat::sound_status::playing) {
        if (fighting) plat::stop_sound(song);
    } else if (!fighting) {
        plat::loop_sound(song, g.settings.global_sound_volume);
    }
}

void set_fight_music(bool on) {
    const plat::sound song = g.player_core.player_sound_on_fight;
    if (!plat::sound_valid(song)) return;
    if (!on) {
        plat::stop_sound(song);
        return;
    }
    if (plat::sound_state(song) != plat::sound_status::playing)
        plat::loop_sound(song, g.settings.global_sound_volume);
}

}  // namespace velmoor
