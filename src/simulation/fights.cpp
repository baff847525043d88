// Axe fights: damage, misses and critical hits, defeats with the experience multiplier, and the
// enemies' health bars.
#include "simulation/fights.h"

#include <string>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/quests.h"
#include "simulation/collisions.h"
#include "world/alternatives.h"
#include "world/object_sound.h"

namespace velmoor {
namespace {

// Experience for a defeat: a whole number from 1 to random_xp, none without random_xp. The draw
// is made in every case, so that the seeded sequence of later events does not depend on it.
float defeat_experience(int32_t random_xp) {
    if (random_xp < 0) {
        random(0);
        return 0;
    }
    return static_cast<float>(random_between(static_cast<uint64_t>(random_xp), 1));
}

// The defeated enemy (current) is removed as the contact rules remove what they destroy. The axe
// and the five enemies it fights have different names, so the removal always applies.
void defeat(map_object& enemy) {
    player_t& p = g.player;
    const xp_multiplier_t& m = g.fight.xp_multiplier;
    p.xp_pending += defeat_experience(enemy.cd().random_xp) * (m.multiplier / 100 + 1);
    // The whole pending experience, this enemy's share included.
    if (g.world.switches.quests_remaining > 0) g.world.switches.quest_xp_reward += p.xp_pending;
    raise_multiplier();
    collision_response(response_kind::remove);
    // The alternative when one was created, else the defeated enemy.
    become_alternative_if_dead();
    count_quest_object();
}

}  // namespace

void axe_hit() {
    map_object* enemy = g.world.objects.current();
    if (!enemy) return;
    enemy_strikes_player(strike_axe_hit);
    const player_t& p = g.player;
    // The level adds a random bonus of 0 to level percent.
    const auto base = static_cast<float>(random_upto_rounded(p.axe));
    const auto bonus = static_cast<float>(random_upto_rounded(p.level));
    const float damage = base * (bonus / 100 + 1);

    object_details& d = enemy->d();
    d.hp -= damage;
    d.health_bar_hp = d.hp;
    d.health_bar_dirty = 1;
    if (damage < 1) raise_screen_message("Verfehlt!", "Missed!", true);
    else if (plat::sound_valid(g.player_core.player_axe_hit_enemy_sound))
        plat::play_sound(g.player_core.player_axe_hit_enemy_sound, 20);
    if (damage > p.axe / 2) raise_screen_message("Kritischer Treffer!", "Critical Hit!", true);
    if (d.hp < 1) defeat(*enemy);
}

void raise_multiplier() {
    xp_multiplier_t& m = g.fight.xp_multiplier;
    m.multiplier += g.player_core.xp_multiplicator_value_add;
    m.multiplier_until = static_cast<int32_t>(static_cast<uint32_t>(plat::clock_ms()) +
                                              static_cast<uint32_t>(g.player_core.xp_multiplicator_timer));
    // The HUD's label starts at the player.
    m.label_y = g.snapshot.player_screen_y;
    m.label_x = g.snapshot.player_screen_x;
}

void expire_multiplier() {
    xp_multiplier_t& m = g.fight.xp_multiplier;
    if (plat::clock_ms() > m.multiplier_until) m.multiplier = 0;
}

void update_enemy_health_bar() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    const object_details& d = o->cd();
    if (d.health_bar_dirty != 1 || g.settings.show_enemy_hp != 1 || d.health_bar_loaded != 1) return;
    object_details& w = o->d();
    w.health_bar_dirty = 0;
    if (w.health_bar_hp < 1) {
        // An enemy the axe removed earlier in this step has left its alternative already; a
        // second one would double its loot.
        if (o->remove == 0) become_alternative();
        return;
    }
    w.health_bar_fill = w.health_bar_hp / w.health_bar_hp_max;
    plat::zoom_sprite(w.health_bar_sprite, whole_pixels(w.health_bar_size_w * w.health_bar_fill),
                      whole_pixels(w.health_bar_size_h));
}

}  // namespace velmoor
