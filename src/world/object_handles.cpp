// Releasing what a record holds: its sounds, pictures and animation frames.
#include "world/object_handles.h"

#include "platform/platform.h"
#include "world/frames.h"

namespace velmoor {

void release_sound(plat::sound& s) {
    if (s != 0 && plat::sound_valid(s)) {
        plat::stop_sound(s);
        plat::free_sound(s);
    }
    s = 0;
}

void release_handles(map_object& record) {
    // An undefined record holds nothing, and most records of a large world are undefined.
    if (!record.details) return;
    object_details& o = *record.details;
    // Fields are written only when they hold something, so releasing a record about to be
    // dropped costs no more than reading it.
    for (plat::sound* s : {&o.sound_path, &o.sound_on_collision_path, &o.sound_on_random_path, &o.sound_on_rotate_path,
                           &o.sound_on_remove_path, &o.sound_on_move_path, &o.sound_on_create_path,
                           &o.create_child_sound})
        if (*s != 0) release_sound(*s);
    for (plat::sprite* s : {&o.sprite, &o.health_bar_sprite, &o.health_bar_back_sprite, &o.price_tag_sprite,
                            &o.danger_sprite}) {
        if (*s == 0) continue;
        plat::free_sprite(*s);
        *s = 0;
    }
    for (const frame_folder& folder : frame_folders()) {
        plat::sprite(&set)[frame_slots] = o.*folder.frames;
        // Most records hold no frames at all; one test per set keeps the scan of large worlds short.
        plat::sprite any = 0;
        for (int k = 0; k < frame_slots; ++k) any |= set[k];
        if (any != 0)
            for (int k = 0; k < frame_slots; ++k) {
                plat::free_sprite(set[k]);
                set[k] = 0;
            }
        if (o.*folder.present != 0) o.*folder.present = 0;
    }
    // The flags that say a freed picture is usable go with it.
    for (flag* loaded : {&o.sprite_loaded, &o.health_bar_loaded, &o.price_tag_loaded, &o.danger_loaded})
        if (*loaded != 0) *loaded = 0;
}

}  // namespace velmoor
