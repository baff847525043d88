// The player record's blows and fight timers, shield recharge, experience flow, bar sizes, level-up,
// death and event sounds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/player.h"
#include "support/engine_fixture.h"

using namespace velmoor;

namespace {

// Steps of 100 ms, so that recharge and sound times read as whole passes.
class PlayerState : public test_support::engine_fixture {
protected:
    // The clock moves only when a pass begins, 100 ms at a time. Tests that begin no pass run at
    // time 0, so a deadline there equals its duration.
    PlayerState() : engine_fixture({.screen_w = 0, .screen_h = 0, .step_ms = 100}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        test_support::write_picture(dir / "bar.png", 4, 2, {255, 0, 0});
        // A world other than the intro, because update_bars() does not end the game in the intro
        // world.
        g.run.loaded_world_entry = "0.worldmap";
        player_core_t& c = g.player_core;
        // These are the sizes of full bars; the widths expected in the tests are fractions of
        // them.
        c.player_health_bar_width = 300;
        c.player_health_bar_height = 18;
        c.player_shield_bar_width = 90;
        c.player_shield_bar_height = 6;
        c.player_xp_bar_width = 200;
        c.player_xp_bar_height = 10;
        c.player_quest_bar_width = 120;
        c.player_quest_bar_height = 12;
        for (plat::sprite* s : {&c.health_bar_sprite, &c.shield_bar_sprite, &c.xp_bar_sprite, &c.quest_bar_sprite}) {
            *s = plat::load_sprite(dir / "bar.png", true);
            ASSERT_NE(*s, 0);
        }
        // Brought to full size by hand, because update_bars() leaves the quest bar alone while no
        // quest is active.
        plat::zoom_sprite(c.quest_bar_sprite, 120, 12);
    }
    // Writes a new numbered wave file on each call, so that every handle has a file of its own and
    // one sound's state says nothing about another's.
    plat::sound sound(int ms = 250) {
        std::string name = "s";
        name += std::to_string(++sounds);
        name += ".wav";
        dir.write(name, test_support::wav_bytes(ms));
        return plat::load_sound(dir / name, false);
    }
    static bool playing(plat::sound s) { return plat::sound_state(s) == plat::sound_status::playing; }
    int sounds = 0;
};

}  // namespace

TEST_F(PlayerState, BarsShrinkToTheFractionTheyShow) {
    struct case_t {
        const char* name;
        float hp, hp_max, shield, shield_max, xp, xp_needed;
        uint8_t quests_active;
        float quests_done, quests_total;
        int health_w, shield_w, xp_w, quest_w;
    };
    // Worked rows: a shield of 2.5 out of 10 gives 90 * 0.25 = 22.5, which rounds to the even 22.
    // One quest of four gives 120 / 4 = 30. Three of two gives 180, as the quest bar has no upper
    // limit. A maximum of 0 or negative hit points give width 0, and the idle quest bar keeps its
    // 120.
    const std::vector<case_t> cases = {
        {"full", 10, 10, 10, 10, 100, 100, 0, 0, 0, 300, 90, 200, 120},
        {"halves", 5, 10, 5, 10, 50, 100, 0, 0, 0, 150, 45, 100, 120},
        {"rounded to whole pixels, ties to even", 1, 3, 2.5f, 10, 25, 100, 0, 0, 0, 100, 22, 50, 120},
        {"quest active", 10, 10, 0, 10, 0, 100, 1, 1, 4, 300, 0, 0, 30},
        {"quest done beyond its total", 10, 10, 0, 10, 0, 100, 1, 3, 2, 300, 0, 0, 180},
        {"quest without total", 10, 10, 0, 10, 0, 100, 1, 0, 0, 300, 0, 0, 0},
        {"no maximum gives an empty bar", 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 120},
        {"negative hit points", -4, 10, 0, 10, 0, 100, 0, 0, 0, 0, 0, 0, 120},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        player_t& p = g.player;
        p.hp = c.hp;
        p.hp_max = c.hp_max;
        p.shield = c.shield;
        p.shield_max = c.shield_max;
        p.xp = c.xp;
        p.xp_needed = c.xp_needed;
        g.world.switches.quests_done_shown = c.quests_done;
        g.world.switches.quests_total = c.quests_total;
        g.world.switches.quest_system_active = c.quests_active;
        // A row with hit points below 1 ends the game, so the state is put back before the call.
        g.run.game_state = state_playing;
        // The rows without an active quest expect an untouched 120, but the row before may have
        // left the bar at 30, 180 or 0.
        plat::zoom_sprite(g.player_core.quest_bar_sprite, 120, 12);
        update_bars();
        const player_core_t& core = g.player_core;
        EXPECT_EQ(plat::sprite_width(core.health_bar_sprite), c.health_w);
        EXPECT_EQ(plat::sprite_height(core.health_bar_sprite), 18);
        EXPECT_EQ(plat::sprite_width(core.shield_bar_sprite), c.shield_w);
        EXPECT_EQ(plat::sprite_height(core.shield_bar_sprite), 6);
        EXPECT_EQ(plat::sprite_width(core.xp_bar_sprite), c.xp_w);
        EXPECT_EQ(plat::sprite_height(core.xp_bar_sprite), 10);
        EXPECT_EQ(plat::sprite_width(core.quest_bar_sprite), c.quest_w);
        EXPECT_EQ(plat::sprite_height(core.quest_bar_sprite), 12);
        // The stored ratio is the plain quotient, unlike the bar's width: -4 of 10 stays -0.4, and
        // 5 of 0 is infinite. Code that reads hp_ratio has to allow for both.
        EXPECT_FLOAT_EQ(p.hp_ratio, c.hp / c.hp_max);
    }
}

TEST_F(PlayerState, LevelUpNeedsMoreThanTheThreshold) {
    struct case_t {
        float xp, xp_needed;
        float level, xp_after, needed_after;
    };
    // Exactly 100 of 100 is not enough. At 101 the level rises by one, the experience starts again
    // at 0 and the threshold grows by a tenth, 100 to 110 and then 110 to 121.
    const case_t cases[] = {
        {100, 100, 0, 100, 100},
        {101, 100, 1, 0, 110},
        {500, 100, 1, 0, 110},  // one level per call, the rest is lost
        {111, 110, 1, 0, 121},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.xp);
        // The level counts up from its starting value, so each row needs a new state. The reset
        // also drops the world entry set by the fixture, which is why it is given again.
        reset_engine_state();
        g.run.loaded_world_entry = "0.worldmap";
        g.player.xp = c.xp;
        g.player.xp_needed = c.xp_needed;
        g.player.hp = 3;
        update_bars();
        EXPECT_EQ(g.player.level, c.level);
        EXPECT_FLOAT_EQ(g.player.xp, c.xp_after);
        EXPECT_FLOAT_EQ(g.player.xp_needed, c.needed_after);
    }
}

TEST_F(PlayerState, LevelUpRefillsAndAnnounces) {
    const plat::sound level_up = sound();
    g.player_core.player_sound_on_level_up = level_up;
    g.settings.language = language_german;
    g.player.xp = 101;
    // Low hit points and an empty shield, so that the refill to the new maximum can be seen.
    g.player.hp = 2;
    g.player.shield = 0;
    update_bars();
    EXPECT_FLOAT_EQ(g.player.hp_max, 10.1f);
    EXPECT_FLOAT_EQ(g.player.shield_max, 10.1f);
    EXPECT_FLOAT_EQ(g.player.hp, 10.1f);
    EXPECT_FLOAT_EQ(g.player.shield, 10.1f);
    // The level-up itself asks for the bars to be drawn again, since it changes what they show.
    EXPECT_EQ(g.player.bars_dirty, 1);
    EXPECT_EQ(g.screen_message.raised, 1);
    EXPECT_EQ(g.screen_message.text_de, "Stufe aufgestiegen!");
    EXPECT_EQ(g.screen_message.text_en, "Level Up!");
    // No pass has begun and the clock stands at 0, so this is a display time of 3000 ms.
    EXPECT_EQ(g.screen_message.hide_at, 3000);
    EXPECT_TRUE(playing(level_up));
    // The refilled bars are sized after the level-up, in the same call.
    EXPECT_EQ(plat::sprite_width(g.player_core.shield_bar_sprite), 90);
    EXPECT_EQ(plat::sprite_width(g.player_core.xp_bar_sprite), 0);
}

TEST_F(PlayerState, DeathOutsideTheIntroOnly) {
    struct case_t {
        float hp;
        const char* world;
        int state;
    };
    // Death means fewer than 1 hit point, not 0: half a point is fatal and exactly 1 is not. In
    // the intro world the same half point leaves the game running.
    const case_t cases[] = {
        {0.5f, "0.worldmap", state_game_over},
        {0, "town.worldmap", state_game_over},
        {1, "0.worldmap", state_playing},
        {0.5f, "intro.worldmap", state_playing},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(std::string(c.world) + " " + std::to_string(c.hp));
        // The first two rows end the game; without this the later rows would start in the
        // game-over state.
        g.run.game_state = state_playing;
        g.run.loaded_world_entry = c.world;
        g.player.hp = c.hp;
        g.player.hp_max = 10;
        update_bars();
        EXPECT_EQ(g.run.game_state, c.state);
    }
}

TEST_F(PlayerState, ExperienceDripsOnePointPerPass) {
    struct case_t {
        float pending;
        float xp_after, pending_after;
        int dirty;
    };
    // A pending amount above 0 moves one whole point from xp_pending to xp. The test is made
    // before the subtraction, so 0.5 becomes -0.5, and that remainder then stays put, as the last
    // row shows. The bars are marked dirty only when a point has moved.
    const case_t cases[] = {
        {2, 11, 1, 1},
        {0.5f, 11, -0.5f, 1},  // a fraction moves as a whole point
        {0, 10, 0, 0},
        {-0.5f, 10, -0.5f, 0},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.pending);
        g.player.xp = 10;
        g.player.xp_pending = c.pending;
        // Cleared before each row, or a flag left by the row before would hide a missing one.
        g.player.bars_dirty = 0;
        drip_experience();
        EXPECT_FLOAT_EQ(g.player.xp, c.xp_after);
        EXPECT_FLOAT_EQ(g.player.xp_pending, c.pending_after);
        EXPECT_EQ(g.player.bars_dirty, c.dirty);
    }
}

TEST_F(PlayerState, ShieldRechargesAfterTheDefenceTime) {
    plat::begin_pass();  // clock 100
    struct case_t {
        const char* name;
        float shield;
        int32_t recharge_at;
        uint8_t in_fight;
        float shield_after;
        int dirty;
        bool charge_sound;
    };
    // The clock must be past the deadline: 99 recharges at time 100, while 100 does not. A
    // recharge adds 0.1, so 9.95 would become 10.05 and is cut to 10. The charge sound belongs to
    // the moment the shield fills up during a fight, so a shield that was full already stays
    // silent.
    const case_t cases[] = {
        {"recharges", 0, 99, 0, 0.1f, 1, false},
        {"not before the deadline", 0, 100, 0, 0, 0, false},
        {"capped at the maximum, sound in a fight", 9.95f, 0, 1, 10, 1, true},
        {"capped at the maximum, quiet outside a fight", 9.95f, 0, 0, 10, 1, false},
        {"full shield stays", 10, 0, 1, 10, 0, false},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sound for each row: the clock stands still here, so one started by an earlier row
        // would still count as playing.
        const plat::sound charge = sound();
        g.player_core.player_sound_on_shield_charge = charge;
        g.player.shield = c.shield;
        g.player.shield_max = 10;
        g.player.shield_recharge_at = c.recharge_at;
        g.player.in_fight = c.in_fight;
        g.player.bars_dirty = 0;
        recharge_shield();
        EXPECT_FLOAT_EQ(g.player.shield, c.shield_after);
        EXPECT_EQ(g.player.bars_dirty, c.dirty);
        EXPECT_EQ(playing(charge), c.charge_sound);
    }
}

TEST_F(PlayerState, EventSoundsAndTheWinStopsTheWorldSong) {
    player_core_t& c = g.player_core;
    c.player_sound_on_found_all_gems = sound();
    c.player_sound_on_level_up = sound();
    c.player_sound_on_win = sound();
    c.player_inventory_pick_up_sound = sound();
    // The positions in this array are what sound_index refers to.
    const plat::sound all[] = {c.player_sound_on_found_all_gems, c.player_sound_on_level_up, c.player_sound_on_win,
                               c.player_inventory_pick_up_sound};
    struct case_t {
        int event;
        int sound_index;  // into all, -1 none
    };
    // An event number that is not known, such as 99, plays nothing and is no error.
    const case_t cases[] = {{event_all_gems, 0}, {event_nothing, -1}, {event_level_up, 1},
                            {event_win, 2},      {event_pick_up, 3},  {99, -1}};
    for (const case_t& e : cases) {
        SCOPED_TRACE(e.event);
        // The clock does not move in this test, so a sound from the row before would go on playing
        // and spoil the check for exactly one.
        for (plat::sound s : all) plat::stop_sound(s);
        // Started anew for each row, because the win event stops it. Its 5000 ms and the loop make
        // sure that it does not end by itself.
        g.world.switches.world_song = sound(5000);
        plat::loop_sound(g.world.switches.world_song, 50);
        play_player_event_sound(e.event);
        // Checks all four sounds, so an event that plays the right sound and also a wrong one
        // fails.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(playing(all[k]), k == e.sound_index) << k;
        EXPECT_EQ(playing(g.world.switches.world_song), e.event != event_win);
    }
    c.player_sound_on_level_up = 0;
    play_player_event_sound(event_level_up);  // a missing sound is skipped
}

namespace {

// An enemy as the contact rules find it: current.
map_object& striking_enemy(int64_t attack, int32_t does_attack = 1) {
    // The new object has to become the current one, since enemy_strikes_player() is told only the
    // kind of contact and not which enemy it is.
    map_object& o = g.world.objects.add_after_current();
    o.d().internal_name = "#SPIDER_EVIL";
    o.d().attack = attack;
    o.d().does_attack = does_attack;
    return o;
}

}  // namespace

TEST_F(PlayerState, EnemyBlowsMeetTheShieldOrTheHitPoints) {
    player_core_t& core = g.player_core;
    struct case_t {
        int64_t attack;
        float shield, hp;
    };
    // Attack and shield rolls over many seeds; each outcome must follow from the two rolls.
    const case_t cases[] = {{0, 10, 10}, {10, 10, 10}, {4, 0.6f, 3}, {20, 0, 5}, {3, 1.5f, 0.5f}};
    // The handles are kept outside the engine state, because every round resets it and has to
    // enter them again.
    const plat::sound shield_sound = sound(), hit_sound = sound();
    std::set<std::string> outcomes;
    for (const case_t& c : cases) {
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(std::to_string(c.attack) + " vs " + std::to_string(c.shield) + " seed " + std::to_string(seed));
            // Draws the two rolls ahead of time from the same seed. This works only while
            // enemy_strikes_player() draws the attack first, then the shield, and nothing before
            // or between them; another draw there breaks the prediction.
            random_seed(seed);
            const auto attack_roll = static_cast<int64_t>(random(static_cast<uint64_t>(c.attack)));
            const auto shield_roll = static_cast<int64_t>(random_upto_rounded(c.shield));
            // A negative blow is one the shield wins: attack 3 against shield 7 gives -4. Zero
            // already counts as a hit.
            const int64_t blow = attack_roll - shield_roll;

            reset_engine_state();  // the generator too, so it is seeded again below
            core.player_defence_timer = 700;
            core.player_shield_show_timer = 300;
            // The sounds outlive the reset and may still be playing from an earlier round.
            plat::stop_sound(shield_sound);
            plat::stop_sound(hit_sound);
            core.player_shield_sound = shield_sound;
            core.player_hit_by_enemy_sound = hit_sound;
            g.run.loaded_world_entry = "0.worldmap";
            player_t& p = g.player;
            p.shield = c.shield;
            p.hp = c.hp;
            // Set to the opposite of what is expected, so that the call has to show the shield
            // picture on a block and hide it on a hit.
            p.shield_visible = blow < 0 ? 0 : 1;
            striking_enemy(c.attack);
            // Seeded only now, as the last step before the blow, so that nothing done in the setup
            // uses up a roll.
            random_seed(seed);
            const int32_t now = plat::clock_ms();
            const int result = enemy_strikes_player(strike_enemy_contact);

            // From here to the recharge time the checks hold for every blow, blocked or not: it
            // starts or prolongs the fight by 10 seconds and puts off the shield's recharge by the
            // defence time.
            EXPECT_EQ(p.in_fight, 1);
            EXPECT_EQ(p.fight_symbol, "#FIGHT");
            EXPECT_EQ(p.fight_symbol_on, 1);
            EXPECT_EQ(p.fight_until, now + 10000);
            EXPECT_EQ(p.bars_dirty, 1);
            EXPECT_EQ(p.shield_recharge_at, now + 700);
            if (blow < 0) {
                EXPECT_EQ(result, -1);
                // The row with 0.5 hit points would be a game over if it were tested here, yet a
                // blocked blow leaves the game running.
                EXPECT_FLOAT_EQ(p.hp, c.hp);  // no game-over test either
                EXPECT_EQ(g.run.game_state, state_playing);
                EXPECT_EQ(p.shield_visible, 1);
                EXPECT_EQ(p.shield_visible_until, now + 300);
                EXPECT_TRUE(playing(core.player_shield_sound));
                EXPECT_FALSE(playing(core.player_hit_by_enemy_sound));
                // The blow is negative, so adding it takes its size from the shield: 10 with a
                // blow of -4 leaves 6. Less than 1 left counts as broken and becomes exactly 0;
                // 0.6 with a blow of -1 is such a case.
                const float left = c.shield + static_cast<float>(blow);
                if (left < 1) {
                    EXPECT_EQ(p.shield, 0);
                    EXPECT_EQ(g.screen_message.text_en, "Shield broken!");
                    EXPECT_EQ(g.screen_message.text_de, "Schild zerbrochen!");
                    outcomes.insert("broken");
                } else {
                    EXPECT_FLOAT_EQ(p.shield, left);
                    // The message shows the blow with its minus sign, for example "Shield: -4".
                    EXPECT_EQ(g.screen_message.text_en, "Shield: " + std::to_string(blow));
                    EXPECT_EQ(g.screen_message.text_de, "Schild: " + std::to_string(blow));
                    EXPECT_EQ(g.screen_message.hide_at, now + 3000);
                    outcomes.insert("absorbed");
                }
                continue;
            }
            EXPECT_EQ(result, 0);
            // A hit goes to the hit points in full; the shield's value lowers the blow through its
            // roll but is not itself used up.
            EXPECT_FLOAT_EQ(p.shield, c.shield);
            EXPECT_EQ(p.shield_visible, 0);
            EXPECT_TRUE(playing(core.player_hit_by_enemy_sound));  // also for a blow of 0
            EXPECT_FALSE(playing(core.player_shield_sound));
            EXPECT_EQ(g.screen_message.raised, 0);
            // Fewer than 1 point left is death and sets the hit points to 0: 5 with a blow of 4
            // survives with 1. The test follows a blow of 0 as well, so a player at 0.5 dies from
            // it.
            const float hp = c.hp - static_cast<float>(blow);
            if (hp < 1) {
                EXPECT_EQ(p.hp, 0);
                EXPECT_EQ(g.run.game_state, state_game_over);
                outcomes.insert("death");
            } else {
                EXPECT_FLOAT_EQ(p.hp, hp);
                EXPECT_EQ(g.run.game_state, state_playing);
                outcomes.insert(blow == 0 ? "blow of 0" : "hit");
            }
        }
    }
    // Guards the test itself: if the seeds no longer reached one of the five outcomes, its checks
    // above would be skipped without a word.
    EXPECT_EQ(outcomes, (std::set<std::string>{"absorbed", "broken", "blow of 0", "hit", "death"}));
}

TEST_F(PlayerState, OnlyAttackersStrikeAndTheAxeOnlyStartsAFight) {
    struct case_t {
        const char* name;
        int mode;
        int32_t does_attack;
        float hp;
        int fight;
        float hp_after;
        int state;
    };
    // A contact counts only if does_attack is exactly 1. An axe hit starts the fight whatever that
    // field holds and takes no hit points, but it still makes the death test, so 0.5 becomes 0.
    // The negative 10 - 1000 is only a mark for "struck down"; the player's hit points end at 0.
    const case_t cases[] = {
        {"harmless enemy", strike_enemy_contact, 0, 10, 0, 10, state_playing},
        {"does_attack other than 1", strike_player_touch, 2, 10, 0, 10, state_playing},
        {"axe hit on a strong enemy", strike_axe_hit, 1, 10, 1, 10, state_playing},
        {"axe hit by a dying player", strike_axe_hit, 0, 0.5f, 1, 0, state_game_over},
        {"player runs into an attacker", strike_player_touch, 1, 10, 1, 10 - 1000, state_game_over},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // Also puts the fight fields back, which the rows without a fight need in order to expect
        // "#NOTHING".
        reset_engine_state();
        g.player.hp = c.hp;
        g.player.shield = 0;
        // So large an attack makes the blow, rolled under a fixed seed, exceed 10 hit points; a
        // row that survives therefore shows that no damage was dealt.
        striking_enemy(1000000, c.does_attack);
        random_seed(2);
        const int result = enemy_strikes_player(c.mode);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(g.player.in_fight, c.fight);
        EXPECT_EQ(g.player.fight_symbol, c.fight ? "#FIGHT" : "#NOTHING");
        if (c.hp_after >= 0) {
            EXPECT_FLOAT_EQ(g.player.hp, c.hp_after);
        } else {
            EXPECT_EQ(g.player.hp, 0);  // struck down
        }
        EXPECT_EQ(g.run.game_state, c.state);
        // Only a real blow marks the bars, so the axe row that ends in death does not mark them
        // either.
        EXPECT_EQ(g.player.bars_dirty, c.mode != strike_axe_hit && c.fight ? 1 : 0);
    }
}

TEST_F(PlayerState, FightsEndTenSecondsAfterTheLastBlow) {
    begin_passes(10);  // clock 1000
    struct case_t {
        const char* name;
        int in_fight;
        int64_t fight_until;
        int32_t shield_until;
        int in_fight_after, shield_visible_after;
    };
    // Both timers run out only after their time: at clock 1000 a limit of 999 has passed and 1000
    // has not. They are independent, so the third row loses the shield picture while its fight
    // goes on.
    const case_t cases[] = {
        {"ends once past its time", 1, 999, 5000, 0, 0},
        {"not at its time", 1, 1000, 5000, 1, 1},
        {"shield picture times out alone", 1, 5000, 999, 1, 0},
        {"shield picture until its time", 0, 0, 1000, 0, 1},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        player_t& p = g.player;
        p.in_fight = static_cast<uint8_t>(c.in_fight);
        // The flag, the symbol and its switch describe one fight and are set together, as a blow
        // leaves them.
        p.fight_symbol = c.in_fight ? "#FIGHT" : "#NOTHING";
        p.fight_symbol_on = static_cast<uint8_t>(c.in_fight);
        p.fight_until = c.fight_until;
        p.shield_visible = 1;
        p.shield_visible_until = c.shield_until;
        update_fight_timers();
        EXPECT_EQ(p.in_fight, c.in_fight_after);
        EXPECT_EQ(p.fight_symbol, c.in_fight_after ? "#FIGHT" : "#NOTHING");
        EXPECT_EQ(p.fight_symbol_on, c.in_fight_after);
        EXPECT_EQ(p.shield_visible, c.shield_visible_after);
    }
    // A world load ends a fight at once, whatever its time, and leaves the shield picture alone.
    g.player.in_fight = 1;
    // Far ahead of the clock at 1000, so update_fight_timers() would keep this fight going; only
    // end_fight() ignores the time.
    g.player.fight_until = 99999;
    g.player.fight_symbol_on = 1;
    g.player.shield_visible = 1;
    end_fight();
    EXPECT_EQ(g.player.in_fight, 0);
    EXPECT_EQ(g.player.fight_symbol, "#NOTHING");
    EXPECT_EQ(g.player.fight_symbol_on, 0);
    EXPECT_EQ(g.player.shield_visible, 1);
}
