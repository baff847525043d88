// Fights: the axe's damage with misses and critical hits, defeats with experience and the
// multiplier, the multiplier's expiry, and enemy health bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <string>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/fights.h"
#include "support/engine_fixture.h"

using namespace velmoor;

TEST(Fights, MultiplierExpiresStrictlyAfterItsDeadline) {
    reset_engine_state();
    ASSERT_TRUE(plat::start_headless(8, 8));
    while (plat::clock_ms() < 100) plat::begin_pass();
    const int32_t now = plat::clock_ms();
    struct { int32_t until; float expected; } cases[] = {
        {0, 0},          // the start value goes with the first step
        {now - 1, 0},
        {now, 3},        // a deadline counts as reached only when the clock is later
        {now + 500, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.until);
        g.fight.xp_multiplier.multiplier = 3;
        g.fight.xp_multiplier.multiplier_until = c.until;
        expire_multiplier();
        EXPECT_EQ(g.fight.xp_multiplier.multiplier, c.expected);
    }
    plat::shutdown();
}

namespace {

class AxeFights : public test_support::engine_fixture {
protected:
    AxeFights() : engine_fixture({.screen_w = 0, .screen_h = 0, .step_ms = 100}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        g.settings.graphic_path = dir.dir() + "gfx/";
        g.settings.gfx_place_holder = dir.dir() + "gfx/none.png";
        dir.write("gfx/remains.txt", "object_internal_name.\r\n#REMAINS\r\n");
        test_support::write_picture(dir / "gfx/bar.png", 4, 2, {0, 200, 0});
        random_seed(3);
        begin_passes(5);
    }
    // An enemy as the axe's contact rule finds it: current.
    map_object& enemy(const char* name, float hp, int32_t random_xp = 0, const char* alternative = "") {
        map_object& o = place(g.settings.graphic_path + "enemy.txt", 30, 40);
        o.definition_loaded = 1;
        o.d().internal_name = name;
        o.d().hp = o.d().hp_max = hp;
        o.d().random_xp = random_xp;
        o.d().collision = 1;
        o.d().alternative_gfx_ai = alternative;
        o.d().has_alternative = *alternative ? 1 : 0;
        g.frame.mover_name = "#AXE";
        g.frame.hit_name = name;
        return o;
    }
};

}  // namespace

TEST_F(AxeFights, DamageMissesAndCriticalHits) {
    g.player_core.player_axe_hit_enemy_sound = [&] {
        dir.write("hit.wav", test_support::wav_bytes(50));
        return plat::load_sound(dir / "hit.wav", false);
    }();
    struct case_t {
        float axe, level;
        bool whole;      // damage is a whole number
        float largest;   // the most one hit can do
    };
    const case_t cases[] = {{10, 0, true, 10}, {10, 20, false, 12}, {1, 0, true, 1}};
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::to_string(c.axe) + " level " + std::to_string(c.level));
        g.player.axe = c.axe;
        g.player.level = c.level;
        map_object& spider = enemy("#SPIDER_EVIL", 1e4f);  // fine enough for fractions of a hit
        std::set<int> seen;
        bool fraction = false;
        for (int k = 0; k < 400; ++k) {
            g.screen_message = {};
            plat::stop_sound(g.player_core.player_axe_hit_enemy_sound);
            const float before = spider.cd().hp;
            axe_hit();
            const float damage = before - spider.cd().hp;
            ASSERT_GE(damage, 0);
            ASSERT_LE(damage, c.largest + 0.01f);
            if (c.whole) {
                ASSERT_EQ(damage, std::round(damage));
            }
            fraction |= damage != std::round(damage);
            seen.insert(static_cast<int>(damage));
            EXPECT_EQ(spider.cd().health_bar_hp, spider.cd().hp);
            EXPECT_EQ(spider.cd().health_bar_dirty, 1);
            // Judged on the final value: more than half the axe is critical, below 1 a miss.
            const std::string expected = damage > c.axe / 2 ? "Critical Hit!" : damage < 1 ? "Missed!" : "";
            ASSERT_EQ(g.screen_message.text_en, expected) << damage;
            if (!expected.empty()) {
                EXPECT_EQ(g.screen_message.hide_at, plat::clock_ms() + 1500);
            }
            EXPECT_EQ(plat::sound_state(g.player_core.player_axe_hit_enemy_sound) == plat::sound_status::playing,
                      damage >= 1);
        }
        if (c.whole) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.largest) + 1);  // every size occurs
        }
        EXPECT_EQ(fraction, !c.whole);
        EXPECT_EQ(spider.is_active, 1);
        // Every hit starts or renews the fight, and nobody strikes back.
        EXPECT_EQ(g.player.in_fight, 1);
        EXPECT_EQ(g.player.fight_symbol, "#FIGHT");
        EXPECT_EQ(g.player.fight_until, plat::clock_ms() + 10000);
        EXPECT_EQ(g.player.hp, 10);
    }
}

TEST_F(AxeFights, AxeKillsSpidersForExperienceWithTheMultiplier) {
    g.player_core.xp_multiplicator_value_add = 50;
    g.player_core.xp_multiplicator_timer = 2000;
    g.snapshot.player_screen_x = 12;
    g.snapshot.player_screen_y = 34;
    g.world.switches.quests_remaining = 3;
    // Hit points below 1 fall to any hit; random_xp 1 always gives exactly 1.
    struct case_t {
        int32_t random_xp;
        float pending_after, multiplier_after, quest_reward_after;
    };
    const case_t cases[] = {
        {1, 1, 50, 1},        // r x 1
        {1, 2.5f, 100, 3.5f}, // r x 1.5 within the timer
        {1, 4.5f, 150, 8},    // r x 2; the quest reward takes the whole pending experience
        {0, 4.5f, 200, 12.5f},  // random_xp 0 gives nothing, but the multiplier still grows
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.pending_after);
        map_object& spider = enemy("#SPIDER", 0.5f, c.random_xp, "remains.txt");
        axe_hit();
        EXPECT_FLOAT_EQ(g.player.xp_pending, c.pending_after);
        EXPECT_FLOAT_EQ(g.fight.xp_multiplier.multiplier, c.multiplier_after);
        EXPECT_FLOAT_EQ(g.world.switches.quest_xp_reward, c.quest_reward_after);
        EXPECT_EQ(g.fight.xp_multiplier.multiplier_until, plat::clock_ms() + 2000);
        EXPECT_EQ(g.fight.xp_multiplier.label_x, 12);
        EXPECT_EQ(g.fight.xp_multiplier.label_y, 34);
        // The spider is gone for good, and its remains take its place and are current.
        EXPECT_EQ(spider.is_active, 0);
        EXPECT_EQ(spider.cd().collision, 0);
        EXPECT_EQ(spider.cd().do_not_save, 1);
        EXPECT_EQ(spider.remove, 1);
        const map_object& remains = *g.world.objects.current();
        EXPECT_EQ(remains.cd().internal_name.view(), "#REMAINS");
        EXPECT_EQ(&remains, &*std::next(std::find_if(g.world.objects.items().begin(), g.world.objects.items().end(),
                                                     [&](const map_object& o) { return &o == &spider; })));
    }
    // A pause longer than the timer resets the multiplier: the next defeat counts once again.
    begin_passes(21);
    expire_multiplier();
    enemy("#SPIDER", 0.5f, 1);
    axe_hit();
    EXPECT_FLOAT_EQ(g.player.xp_pending, 5.5f);
}

TEST_F(AxeFights, ADefeatDrawsItsExperienceEvenWhenThereIsNone) {
    // A seeded world replays the same events only if every defeat takes the same draws.
    uint64_t next_draw[2] = {};
    for (int32_t random_xp : {0, 1}) {
        random_seed(9);
        enemy("#SPIDER", 0.5f, random_xp);
        axe_hit();
        next_draw[random_xp] = random(1000000);
    }
    EXPECT_EQ(next_draw[0], next_draw[1]);
}

TEST_F(AxeFights, OddNumbersNeverBreakAFight) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct case_t {
        const char* name;
        float axe, level, enemy_hp;
        bool defeated;
    };
    const case_t cases[] = {
        {"no axe", nan, 0, 5, false},
        {"negative axe", -3, -7, 5, false},
        {"enemy already below zero", 10, 0, -4, true},
        {"enemy without a number", 10, 0, nan, false},
        {"endless axe", inf, 1e30f, 1e30f, true},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        g.player.axe = c.axe;
        g.player.level = c.level;
        map_object& spider = enemy("#CAKERLAK_BIG", c.enemy_hp, 1000000);
        axe_hit();
        EXPECT_EQ(spider.is_active == 0, c.defeated);
        EXPECT_FALSE(std::isnan(g.player.xp_pending));
    }
}

TEST_F(AxeFights, HealthBarsFollowTheHitPoints) {
    struct case_t {
        const char* name;
        int dirty, show, loaded;
        float bar_hp;
        int removed;      // the axe removed it earlier in the same step
        int width;        // -1: not resized
        int dirty_after;
        bool changes;     // became its alternative
    };
    const case_t cases[] = {
        {"half", 1, 1, 1, 5, 0, 20, 0, false},
        {"a quarter, rounded", 1, 1, 1, 2.5f, 0, 10, 0, false},
        {"over full", 1, 1, 1, 15, 0, 60, 0, false},
        {"clean bar", 0, 1, 1, 5, 0, -1, 0, false},
        {"bars hidden", 1, 0, 1, 5, 0, -1, 1, false},
        {"no bar picture", 1, 1, 0, 5, 0, -1, 1, false},
        {"emptied", 1, 1, 1, 0.5f, 0, -1, 0, true},
        {"emptied after its removal", 1, 1, 1, 0.5f, 1, -1, 0, false},
        {"emptied without bars shown", 1, 0, 1, 0.5f, 0, -1, 1, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        map_object& spider = enemy("#SPIDER_EGG", 10, 0, "remains.txt");
        object_details& d = spider.d();
        d.health_bar_sprite = plat::load_sprite(dir / "gfx/bar.png", true);
        d.health_bar_size_w = 40;
        d.health_bar_size_h = 3;
        d.health_bar_hp_max = 10;
        d.health_bar_hp = c.bar_hp;
        d.health_bar_dirty = static_cast<flag>(c.dirty);
        d.health_bar_loaded = static_cast<flag>(c.loaded);
        spider.remove = static_cast<flag>(c.removed);
        const size_t records = g.world.objects.size();
        g.settings.show_enemy_hp = static_cast<int8_t>(c.show);
        update_enemy_health_bar();
        EXPECT_EQ(plat::sprite_width(d.health_bar_sprite), c.width < 0 ? 4 : c.width);
        EXPECT_EQ(plat::sprite_height(d.health_bar_sprite), c.width < 0 ? 2 : 3);
        EXPECT_EQ(d.health_bar_dirty, c.dirty_after);
        EXPECT_EQ(spider.is_active == 0 && !c.removed, c.changes);
        EXPECT_EQ(g.world.objects.size(), records + (c.changes ? 1 : 0));
        EXPECT_EQ(g.world.objects.current() != &spider, c.changes);
        plat::free_sprite(d.health_bar_sprite);
        d.health_bar_sprite = 0;
    }
}
