// The object sound step: the event sounds a map object plays from its own sound handles.
#include "world/object_sound.h"

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

namespace {

bool playing(plat::sound s) { return plat::sound_state(s) == plat::sound_status::playing; }

}  // namespace

void play_object_sound(int event) {
    const map_object* o = g.world.objects.current();
    if (!o || o->is_active != 1) return;
    const object_details& d = o->cd();
    const int volume = d.sound_volume;

    switch (event) {
    case sound_event_remove:
        if (plat::sound_valid(d.sound_on_remove_path)) plat::play_sound(d.sound_on_remove_path, volume);
        break;
    case sound_event_create:
        if (plat::sound_valid(d.sound_on_create_path)) plat::play_sound(d.sound_on_create_path, volume);
        break;
    case sound_event_move:
        // A step sound is not restarted while it still plays, and a standing object is silent.
        if (plat::sound_valid(d.sound_on_move_path) && !playing(d.sound_on_move_path) && d.direction != dir_none)
            plat::play_sound(d.sound_on_move_path, volume);
        break;
    default: break;
    }

    // Every event keeps a rotation sound going back to back; while it plays nothing else starts.
    if (plat::sound_valid(d.sound_on_rotate_path)) {
        if (playing(d.sound_on_rotate_path)) return;
        plat::play_sound(d.sound_on_rotate_path, volume);
    }
    // Only objects with a random sound roll, so that silent objects take nothing from the one
    // generator and leave the fights' and AI's draws as they were. A range of 0 never gives 1.
    if (!plat::sound_valid(d.sound_on_random_path)) return;
    const uint64_t range = d.sound_play_random > 0 ? static_cast<uint64_t>(d.sound_play_random) : 0;
    if (random(range) == 1 && !playing(d.sound_on_random_path)) plat::play_sound(d.sound_on_random_path, volume);
}

}  // namespace velmoor
