// Alternative objects that replace an object, and the children that spawner objects create.
#include "world/alternatives.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/definition_reader.h"

namespace velmoor {
namespace {

// Swaps objects for their alternatives and lets spawners create children, both by changing the
// current object of g.world.objects. choose_alternative settles the name first, then
// become_alternative consults this table and replace_by_alternative hands over to
// create_alternative, which has read_object_definition build the new record. spawn_children checks
// the limits and the dice before spawn_child builds a child the same way. A successful creation
// moves "current" to the new record, so whatever concerns the old one has to be written before
// that call. Both paths set resort_objects, which sort_objects clears.
constexpr alternative_rule rules[] = {
    {"#CRATE_OPEN", alternative_action::keep},
    {"#SPIDER", alternative_action::keep},
    {"#LOOT_CRATE_OPEN", alternative_action::keep},
    {"#EVIL_CRATE_MOVING", alternative_action::keep},
    {"#LOOT_CHEST_ATTACK_UP_OPEN", alternative_action::keep},
    {"#LOOT_CHEST_POWER_UP_OPEN", alternative_action::keep},
    {"#LOOT_CHEST_SHIELD_UP_OPEN", alternative_action::keep},
    {"#SPIDER_EGG_EVIL", alternative_action::deactivate},
    {"#SPIDER_EGG_EVIL_OPEN", alternative_action::drop_collision},
    {"#SPIDER_EGG", alternative_action::deactivate},
    {"#SPIDER_EGG_OPEN", alternative_action::drop_collision},
};

// The default direction names a child takes from its parent's direction code.
const char* direction_name(int32_t direction) {
    // Any code but the four directions gives nullptr, and spawn_child then leaves the child's
    // use_default_direction as its definition set it.
    switch (direction) {
    case dir_up: return "#UP";
    case dir_down: return "#DOWN";
    case dir_left: return "#LEFT";
    case dir_right: return "#RIGHT";
    default: return nullptr;
    }
}

// The sum is made unsigned because signed overflow is undefined in C++. With the clock at
// 2147483000, adding 1000 gives -2147483296.
int32_t clock_after(int32_t ms) {
    // Deadlines live on the 32-bit clock and wrap with it.
    return static_cast<int32_t>(static_cast<uint32_t>(plat::clock_ms()) + static_cast<uint32_t>(ms));
}

// The limits above can be switched off (OBJECT_LIMIT 0, no child_total), and a definition that
// spawns itself then doubles the world every few steps; the ceiling holds whatever the data says.
bool at_spawn_ceiling() {
    // A setting of 0 or below counts as 1, so the ceiling cannot be switched off, and a negative
    // value cannot turn into a huge size_t.
    const size_t ceiling = static_cast<size_t>(std::max<int32_t>(g.settings.spawn_ceiling, 1));
    if (g.world.objects.size() < ceiling) return false;
    // The flag keeps the warning to one line, though this test runs again for each spawn attempt
    // that gets this far.
    if (g.spawning.ceiling_reached == 0) {
        g.spawning.ceiling_reached = 1;
        plat::log_line(plat::log_level::warning, "world",
                       g.run.current_world + " holds " + std::to_string(g.world.objects.size()) +
                           " objects (SPAWN_CEILING): no child is spawned while it holds as many");
    }
    return true;
}

}  // namespace

std::span<const alternative_rule> alternative_rules() { return rules; }

// A random pick is copied into alternative_gfx_ai, so a later call finds a name there and keeps
// the first choice. A name made of spaces alone counts as no alternative.
void choose_alternative() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    object_details& d = o->d();
    d.has_alternative = 0;
    if (d.alternative_gfx_ai.empty()) {
        const compact_text* picks[] = {&d.alternative_random_gfx_ai0, &d.alternative_random_gfx_ai1,
                                       &d.alternative_random_gfx_ai2, &d.alternative_random_gfx_ai3};
        // Picks beyond the four names leave the object without an alternative.
        if (d.use_random_alternative_gfx >= 0 && d.use_random_alternative_gfx < 4)
            d.alternative_gfx_ai = *picks[d.use_random_alternative_gfx];
    }
    if (!trimmed_spaces(d.alternative_gfx_ai.view()).empty()) d.has_alternative = 1;
}

void become_alternative() {
    map_object* o = g.world.objects.current();
    if (!o || o->cd().has_alternative != 1) return;
    const std::string_view name = o->cd().internal_name.view();
    // Names must match in full and in case: "#SPIDER_EGG_OPEN" is not caught by the row for
    // "#SPIDER_EGG".
    const auto rule = std::find_if(std::begin(rules), std::end(rules),
                                   [name](const alternative_rule& r) { return r.internal_name == name; });
    if (rule == std::end(rules)) {
        // Without a row, the object needs change_on_collision and a name to go on. It is switched
        // off here, and replace_by_alternative then drops its collision too.
        if (o->cd().change_on_collision == 0 || o->cd().alternative_gfx_ai.empty()) return;
        o->is_active = 0;
    } else if (rule->action == alternative_action::deactivate) {
        o->is_active = 0;
    } else if (rule->action == alternative_action::drop_collision) {
        o->d().collision = 0;
    }
    replace_by_alternative();
}

void replace_by_alternative() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    if (o->cd().change_on_collision != 0) o->d().collision = 0;
    if (!o->cd().alternative_gfx_ai.empty()) create_alternative();
}

void create_alternative() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    // Marked before the read, because afterwards the current object may already be the
    // alternative.
    o->d().do_not_save = 1;
    // A missing alternative creates nothing; the old record stays current and unsaved.
    read_object_definition(define_alternative);
    g.world.resort_objects = true;
}

void become_alternative_if_dead() {
    const map_object* o = g.world.objects.current();
    // Hit points that are no number are not below 1: such an object lives on.
    if (o && o->cd().hp < 1) become_alternative();
}

// Only sets flags: the record stays in the list and stays current, so pointers to it remain usable
// after this call.
void deactivate_object() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    o->is_active = 0;
    o->d().collision = 0;
    o->d().do_not_save = 1;
    o->remove = 1;
}

void spawn_children() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    const object_details& d = o->cd();
    // The pause is one shared deadline, so a child from one spawner with use_random_pause holds
    // back the others that have it too.
    if (d.use_random_pause != 0 && g.spawning.child_pause_until > plat::clock_ms()) return;
    adapt_object_limit();
    const int32_t limit = g.run.object_limit;
    // The count may equal the limit: with a limit of 40, a draw list of 40 still lets a child
    // through and 41 does not.
    if (limit > 0 && g.world.draw_list.size() > static_cast<size_t>(limit)) return;
    // children_created starts at 1 when the definition is read. With child_total 3 it passes at 1,
    // 2 and 3 and stops at 4, which makes three attempts.
    if (d.child_total > 0 && d.children_created > d.child_total) return;
    if (at_spawn_ceiling()) return;
    if (random_roll(d.create_child_random) != 1) return;
    // Counted before the child is read, so an attempt whose definition is missing uses up one of
    // the total as well.
    if (d.child_total > 0) o->d().children_created += 1;
    const int pick = static_cast<int>(random_roll(d.create_child));
    // Kept in shared state because spawn_child needs it once the child, not the parent, is the
    // current object.
    g.spawning.parent_direction = d.direction;
    spawn_child(pick);
}

void spawn_child(int pick) {
    map_object* parent = g.world.objects.current();
    if (!parent) return;
    object_details& d = parent->d();
    if (d.use_random_pause != 0) g.spawning.child_pause_until = clock_after(g.settings.pause_on_random_action);
    const compact_text* sources[] = {&d.child0_gfx_ai42, &d.child1_gfx_ai42, &d.child2_gfx_ai42,
                                     &d.child3_gfx_ai42, &d.child4_gfx_ai42};
    // The name goes into child_source because read_object_definition takes it from there in child
    // mode.
    if (pick >= 0 && pick < 5) d.child_source = *sources[pick];
    if (plat::sound_valid(d.create_child_sound)) plat::play_sound(d.create_child_sound, d.create_child_sound_volume);
    const bool created = read_object_definition(define_child) != -1;
    g.world.resort_objects = true;
    // The parent is still current here, so going on would write the direction into the parent
    // itself.
    if (!created) return;
    map_object& child = *g.world.objects.current();
    const int32_t direction = g.spawning.parent_direction;
    if (direction == dir_none || child.cd().use_parent_direction == 0) return;
    child.d().direction = direction;
    if (const char* name = direction_name(direction)) child.d().use_default_direction = name;
}

void adapt_object_limit() {
    int32_t& limit = g.run.object_limit;
    const int32_t fps = g.run.fps;
    // Climbs by one per call up to object_limit_overide but falls back in one step. At exactly 50
    // frames nothing changes, and a limit of 0 stays 0, which keeps the check switched off.
    if (fps > 50 && limit > 0 && limit < g.settings.object_limit_overide) limit += 1;
    else if (fps < 50 && limit > 0) limit = g.settings.object_limit_base;
}

void sort_objects() {
    g.world.objects.sort_by_layer();
    g.world.resort_objects = false;
}

}  // namespace velmoor
