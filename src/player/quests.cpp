// Quests: the marker on quest objects.
#include "player/quests.h"

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {

void draw_quest_marker(const map_object& o, double sx, double sy) {
    const world_pass_t& pass = g.pass;
    if (g.world.switches.quests_done_shown >= g.world.switches.quests_total) return;
    if (o.cd().add_to_quest == 0 || g.world.switches.quest_system_active != 1 || pass.quest_object_loaded != 1) return;
    plat::draw_sprite(pass.quest_object, screen_px(sx - pass.quest_object_w / 8),
                      screen_px(sy - pass.quest_object_h / 8), draw_intensity(pass.quest_object_transparency));
}

void count_quest_object() {}
}  // namespace velmoor
