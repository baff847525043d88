// Objects the player walks under (tree tops, roofs): see-through while the player's sprite
// overlaps them, their defined intensity again afterwards.
#include "simulation/see_through.h"

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

void restore_intensity() {
    map_object* o = g.world.objects.current();
    if (o && o->d().collision_transparency != 0) o->d().intensity = o->d().base_intensity;
}

void touch_check() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    const snapshot_t& s = g.snapshot;
    if (!plat::sprite_valid(s.player_sprite)) return;
    if (plat::sprites_overlap(s.player_sprite, screen_px(s.player_screen_x), screen_px(s.player_screen_y), o->d().sprite,
                              screen_px(static_cast<double>(o->x) + g.world.offset_x),
                              screen_px(static_cast<double>(o->y) + g.world.offset_y)))
        o->d().intensity = static_cast<float>(o->d().collision_transparency);
}

}  // namespace velmoor
