// The world pass: visibility, resources and drawing of every object, once per frame.
#include "presentation/world_pass.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/gates.h"
#include "player/player.h"
#include "player/prices.h"
#include "player/quests.h"
#include "presentation/controls_panel.h"
#include "presentation/object_drawing.h"
#include "simulation/collisions.h"
#include "simulation/see_through.h"
#include "world/alternatives.h"
#include "world/definition_reader.h"
#include "world/frames.h"
#include "world/object_handles.h"
#include "world/object_sound.h"

namespace velmoor {

namespace {

enum class visit_result { kept, deleted };

// What every object of one pass reads alike.
struct pass_context {
    int32_t now;
    double offset_x, offset_y;
    double view_w, view_h;
    bool step_ran;  // a simulation step ran since the last pass: screen texts fade once for it
};

// Calls below work on the current object and some leave another one current, so the pass
// re-selects its own record after them.
void make_current(object_ref ref) { g.world.objects.select(ref); }

bool is_active(const map_object& o) { return o.is_active == 1; }

// The definition reader's lazy mode for the current object o.
void define_lazily(map_object& o, int32_t now) {
    if (o.definition_loaded == 1) return;
    // The blink step leaves the deadline of records that do not blink alone; one that starts
    // blinking with this definition counts from now, as if the deadline had been kept all along.
    if (o.blink_timer <= 0 && now > o.next_blink_at) o.next_blink_at = now;
    read_object_definition(define_current);
}

// An object in view: its per-frame effects, its definition, the draw list, and its drawing. Reads
// go through cd(), so an object whose definition file is missing is not given a definition part.
visit_result show_object(object_ref ref, const pass_context& c) {
    map_object& o = *ref;
    if (o.cd().life_time != 0 && c.now > o.cd().life_end_at) {
        o.remove = 1;
        if (o.cd().has_alternative == 1) {
            create_alternative();
            make_current(ref);
        }
    }
    if (o.cd().remove_on_fade_out != 0) {
        o.d().intensity -= o.d().fade_out;
        if (o.d().intensity < 1) {
            o.remove = 1;
            if (unload_object()) return visit_result::deleted;
        }
    }
    define_lazily(o, c.now);
    if (o.cd().touch_collision != 0) {
        o.d().intensity = o.d().base_intensity;
        touch_check();
    }
    if (random_roll(o.cd().change_on_random) == 1) {
        o.is_active = 0;
        const size_t records = g.world.objects.size();
        become_alternative();
        make_current(ref);
        // Replaced, the record stays inactive and unsaved, and the pass never releases inactive
        // records: kept, an object that changes at random into itself would add one record per
        // pass for as long as the world runs.
        if (g.world.objects.size() > records) o.remove = 1;
    }
    if (o.cd().internal_name.view() == "#WALL") {
        if (g.pass.wall_mode == 1) {
            o.d().do_not_show = 0;
            o.d().intensity = 255;
        } else if (g.pass.wall_mode == 0) {
            o.d().do_not_show = 1;
            o.d().intensity = 0;
        }
    }
    if (o.cd().use_indexer == 1) g.world.draw_list.push_back(ref);
    ++g.pass.objects_drawn;
    draw_object(o, c.offset_x, c.offset_y);
    return visit_result::kept;
}

// An object that is neither full-screen nor a screen text. Most records of a large world are far
// from the view and have nothing loaded, so the position is tested before any other flag and an
// untouched record costs a handful of reads and no write.
visit_result visit_placed(object_ref ref, const pass_context& c) {
    map_object& o = *ref;
    if (o.in_view != 0 || o.in_view_strict != 0) {
        o.in_view = 0;
        o.in_view_strict = 0;
    }
    const double sx = static_cast<double>(o.x) + c.offset_x;
    const double sy = static_cast<double>(o.y) + c.offset_y;
    // One pixel of margin around the view.
    const bool on_screen = sx + o.w > -1 && sx < c.view_w + 1 && sy + o.h > -1 && sy < c.view_h + 1;
    if (!on_screen && o.area_no_limit == 0) {
        // Left the view: resources go, and objects spawned during play end there. Inactive and
        // blinked-out objects keep what they hold.
        if ((o.definition_loaded == 1 || o.spawned == 1) && is_active(o) && o.shown != 0) {
            // Releasing clears `spawned`, so it is read first.
            const bool was_spawned = o.spawned == 1;
            make_current(ref);
            if (o.definition_loaded == 1 && unload_object()) return visit_result::deleted;
            if (was_spawned) o.is_active = 0;
        }
        return visit_result::kept;
    }
    if (!is_active(o) || o.shown == 0) return visit_result::kept;
    o.in_view = 1;
    o.in_view_strict = on_screen ? 1 : 0;
    return show_object(ref, c);
}

// One record of the list, which is current.
visit_result visit(object_ref ref, const pass_context& c) {
    map_object& o = *ref;
    // The key's gate reacts only when it was in view in the last pass.
    if (o.in_view == 1 && !o.cd().internal_name.empty() && o.cd().internal_name == g.world.switches.gate_key)
        switch_gate(o);
    // Only blinkers keep a deadline: renewing it on every record would write to all of them.
    if (o.blink_timer > 0 && c.now > o.next_blink_at) {
        o.next_blink_at = static_cast<int32_t>(static_cast<uint32_t>(c.now) + static_cast<uint32_t>(o.blink_timer));
        o.shown = o.shown == 0 ? 1 : 0;
    }
    if (o.full_screen != 0 && is_active(o)) {
        define_lazily(o, c.now);
        plat::draw_sprite(o.cd().sprite, 0, 0, draw_intensity(o.cd().intensity));
        if (!o.cd().controls_rows.empty()) draw_controls_panel(o, 0, 0);
    }
    if (o.is_screen_text == 1 && is_active(o)) {
        define_lazily(o, c.now);
        // Screen texts fade once per simulation step. (A step due at drawing time, the classic test,
        // is one the step of this pass has just taken: they never faded while the game ran.)
        if (c.step_ran) {
            object_details& d = o.d();
            d.intensity -= d.fade_out_per_frame;
            d.intensity -= d.fade_out_per_tick;
            if (d.intensity < 1) {
                d.intensity = 0;
                o.is_active = 0;
            }
        }
    }
    if (o.full_screen != 0 || o.is_screen_text == 1) return visit_result::kept;
    return visit_placed(ref, c);
}

}  // namespace

void sway_shadow() {
    // Both tests run, in this order, so the step turns at either end of the swing.
    if (g.pass.sway < 0) g.pass.sway_step = -g.pass.sway_step;
    if (g.pass.sway > g.settings.shadow_system_maximum) g.pass.sway_step = -g.pass.sway_step;
    g.pass.sway += g.pass.sway_step;
}

void world_pass() {
    world_t& world = g.world;
    g.pass.objects_drawn = 0;
    if (world.resort_objects) {
        world.objects.sort_by_layer();
        world.resort_objects = false;
    }
    sway_shadow();
    world.draw_list.clear();
    plat::clear(0);

    // Each step moves its deadline on, so a deadline other than the last one seen means a step ran.
    const bool step_ran = g.frame.next_step_at != g.pass.faded_for_step;
    g.pass.faded_for_step = g.frame.next_step_at;
    const pass_context c{plat::clock_ms(), world.offset_x, world.offset_y,
                         static_cast<double>(g.run.engine_internal_screen_w),
                         static_cast<double>(g.run.engine_internal_screen_h), step_ran};
    // While the loop runs, `remove` is set only on the object being visited, so the marked ones
    // are collected as they go by, which spares a second walk over the whole list.
    std::vector<object_ref> marked;
    object_list_t& list = world.objects;
    auto& records = list.items();
    list.first();
    // The walk keeps its own position and hands it to the cursor, rather than stepping the cursor:
    // each step then waits only on the link of the node before, not on the cursor's store too.
    for (object_ref ref = records.begin(); ref != records.end();) {
        // A signal to end is taken at the next pass: a huge world need not be drawn to the end.
        if (plat::termination_requested() != 0) break;
        make_current(ref);
        if (visit(ref, c) == visit_result::deleted) {
            // The cursor stands before it.
            ref = list.has_current() ? std::next(list.current_ref()) : records.begin();
            continue;
        }
        make_current(ref);
        if (ref->remove != 0) marked.push_back(ref);
        ++ref;  // records created meanwhile follow it in the list and are visited next
    }
    for (const object_ref ref : marked) {
        make_current(ref);
        unload_object();
    }

    drip_experience();
    if (g.player.bars_dirty) {
        update_bars();
        g.player.bars_dirty = 0;
    }
}

bool unload_object() {
    world_t& world = g.world;
    map_object* current = world.objects.current();
    if (!current) return false;
    map_object& o = *current;
    release_handles(o);
    const bool transient = o.cd().do_not_save != 0 || o.cd().life_time != 0;
    // The definition part goes with the definition; a new one starts from the defaults.
    o.details.reset();
    o.definition_loaded = 0;
    o.spawned = 0;
    if (transient) {
        world.objects.remove_current(world.draw_list);
        return true;
    }
    return false;
}

}  // namespace velmoor
