// The simulation step: its deadline, the states that stop it, the object pass over draw_list
// (fading, the player snapshot, the visual effects) and automatic scrolling.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/frame_update.h"
#include "support/engine_fixture.h"

using namespace velmoor;

namespace {

// A fixture for stepping objects that sit in draw_list. It loads one 8 by 8 picture and seeds the
// random generator before a test body runs. Tests put objects in through in_draw_list, then
// advance either with pass, where the deadline may hold the step back, or with simulate, which
// takes a number of steps.
class FrameUpdate : public test_support::engine_fixture {
protected:
    plat::sprite picture = 0;

    // The base set-up has to come first, because prepare writes its picture into the directory the
    // base class provides.
    void SetUp() override {
        engine_fixture::SetUp();
        prepare();
    }
    // A fresh engine whose headless clock advances step_ms per main-loop pass.
    void start(uint32_t step_ms) {
        // Working on a copy of the current options changes nothing but step_ms. After the restart,
        // prepare runs again so that the picture is loaded and the generator seeded in the new
        // engine.
        test_support::engine_options options = this->options();
        options.step_ms = step_ms;
        restart(options);
        prepare();
    }
    void prepare() {
        test_support::write_picture(dir / "tile.png", 8, 8, {200, 10, 10});
        picture = plat::load_sprite(dir / "tile.png", true);
        // ASSERT leaves only this function. After a fatal failure in SetUp, gtest skips the test
        // body.
        ASSERT_TRUE(plat::sprite_valid(picture));
        // A fixed seed makes the random turns, flickers and colours the same in each run.
        random_seed(3);
    }
    // An object the last world pass found in view, with its own copy of the picture.
    map_object& in_draw_list(bool with_sprite = true) {
        // current_ref is taken straight after place, before another object is added, so the entry
        // pushed to draw_list is the new object's. Tests keep the returned reference while adding
        // more objects, so they rely on the list not moving its elements.
        object_list_t& list = g.world.objects;
        map_object& o = place("", 0, 0, 0, 0);
        // The copy matters because the angle belongs to the sprite: with a shared one, turning one
        // object would turn the others too.
        if (with_sprite) o.d().sprite = plat::copy_sprite(picture);
        o.definition_loaded = 1;
        o.d().use_indexer = 1;
        g.world.draw_list.push_back(list.current_ref());
        return o;
    }
    // One main-loop pass as far as the step goes.
    void pass() {
        // begin_pass moves the clock first, then the step compares it with its deadline, so a pass
        // may well end without a step.
        plat::begin_pass();
        simulation_step();
    }
};

struct interval_case {
    int32_t ticks;
    uint32_t pass_ms;
    int passes;
    int steps;
};

TEST_F(FrameUpdate, AStepRunsAtMostOncePerIntervalWithoutCatchingUp) {
    const interval_case cases[] = {
        {16, 16, 10, 5},   // the clock must pass the deadline, so every other pass
        {16, 40, 10, 10},  // slow passes: one step each, none made up
        {16, 17, 10, 10},  // the headless default: one step each
        {100, 16, 10, 2},  // at 16 and at 128 ms
        {1, 16, 10, 10},
    };
    // The next deadline is the clock at the step plus ticks, not the old deadline plus ticks, so
    // lost time is never made up. With ticks 100 and 16 ms passes, the step at 16 sets the
    // deadline to 116; the next clock beyond that is 128, which sets 228, and the ten passes end
    // at 160. That makes two steps.
    for (const interval_case& c : cases) {
        SCOPED_TRACE("ticks " + std::to_string(c.ticks) + ", pass " + std::to_string(c.pass_ms) + " ms");
        start(c.pass_ms);
        g.settings.ticks = c.ticks;
        g.world.switches.auto_scroll_x = -1;  // each step moves the world one pixel
        for (int k = 0; k < c.passes; ++k) pass();
        EXPECT_FLOAT_EQ(g.world.offset_x, static_cast<float>(-c.steps));
    }
}

TEST_F(FrameUpdate, ADeadlineEqualToTheClockIsNotYetReached) {
    // A few passes bring the clock above zero. From here simulation_step is called directly,
    // because pass would move the clock between the two comparisons.
    for (int k = 0; k < 3; ++k) plat::begin_pass();
    const int32_t now = plat::clock_ms();
    g.world.switches.auto_scroll_y = 1;
    g.frame.next_step_at = now;
    simulation_step();
    EXPECT_FLOAT_EQ(g.world.offset_y, 0);
    EXPECT_EQ(g.frame.next_step_at, now);
    // One millisecond earlier is enough: the step runs when the clock is strictly past the
    // deadline, and the new deadline counts from the clock.
    g.frame.next_step_at = now - 1;
    simulation_step();
    EXPECT_FLOAT_EQ(g.world.offset_y, 1);
    EXPECT_EQ(g.frame.next_step_at, now + g.settings.ticks);
}

TEST_F(FrameUpdate, AutomaticScrollingMovesTheWholeWorldEachStep) {
    g.world.switches.auto_scroll_x = -2;
    g.world.switches.auto_scroll_y = 1.5f;
    // Starting from 10 shows that a step adds to the offset instead of setting it: 10 - 3 * 2 = 4.
    g.world.offset_x = 10;
    map_object& o = in_draw_list();
    o.x = 40;
    simulate(3);
    EXPECT_FLOAT_EQ(g.world.offset_x, 4);
    EXPECT_FLOAT_EQ(g.world.offset_y, 4.5f);
    EXPECT_EQ(o.x, 40);  // objects keep their map positions
}

// The deadline is renewed although nothing else happens. Had the object pass run, the intensity
// would have dropped from 100 to 90.
TEST_F(FrameUpdate, TheEndScreenStopsTheWorldButNotTheClock) {
    g.run.game_state = state_end_screen;
    g.world.switches.auto_scroll_x = -2;
    map_object& o = in_draw_list();
    o.d().intensity = 100;
    o.d().fade_out_per_tick = 10;
    simulate();
    EXPECT_FLOAT_EQ(g.world.offset_x, 0);
    EXPECT_FLOAT_EQ(o.d().intensity, 100);
    EXPECT_EQ(g.frame.next_step_at, plat::clock_ms() + g.settings.ticks);
}

struct controller_case {
    int8_t controller_only_mode;
    uint8_t connected;
    uint8_t state_after;
};

TEST_F(FrameUpdate, PlayingWithTheControllerOnlyNeedsAController) {
    const controller_case cases[] = {
        {1, 0, state_controller_lost},
        {1, 1, state_playing},
        {0, 0, state_playing},
    };
    for (const controller_case& c : cases) {
        SCOPED_TRACE("controller only " + std::to_string(c.controller_only_mode) + ", connected " +
                     std::to_string(c.connected));
        // Set again for each case, since the first one leaves the game in state_controller_lost.
        g.run.game_state = state_playing;
        g.settings.controller_only_mode = c.controller_only_mode;
        g.input.controller_connected = c.connected;
        simulate();
        EXPECT_EQ(g.run.game_state, c.state_after);
    }
}

struct fade_case {
    const char* what;
    float intensity, base_intensity, fade_out_per_tick;
    int32_t collision_transparency;
    int steps_until_gone;  // 0: never within 6 steps
};

// The end comes below zero, not at zero. From 1 with a fade of 0.5 the steps give 0.5, 0 and -0.5,
// so the third one ends the object. With collision_transparency set, the intensity returns to
// base_intensity before each fade, so it goes from 1 to 0.5 every time and never gets lower.
TEST_F(FrameUpdate, ObjectsFadePerStepAndEndBelowZero) {
    const fade_case cases[] = {
        {"half a point per step from 1", 1, 1, 0.5f, 0, 3},  // 0.5, 0, then below 0
        {"no fade at intensity 0", 0, 0, 0, 0, 0},
        {"see-through objects get their intensity back first", 1, 1, 0.5f, 9, 0},
        {"a whole fade at once", 255, 255, 300, 0, 1},
    };
    for (const fade_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists are emptied together, as draw_list holds references into objects.
        g.world.objects.clear();
        g.world.draw_list.clear();
        map_object& o = in_draw_list();
        o.d().intensity = c.intensity;
        o.d().base_intensity = c.base_intensity;
        o.d().fade_out_per_tick = c.fade_out_per_tick;
        o.d().collision_transparency = c.collision_transparency;
        int gone_at = 0;
        for (int k = 1; k <= 6 && gone_at == 0; ++k) {
            g.frame.fight_symbol_tick = 0;
            simulate();
            EXPECT_EQ(g.frame.fight_symbol_tick, 1);  // the fight symbol turns once per step
            // The step only marks an ended object through is_active and remove. It stays in the
            // list, which is why it can still be read here.
            if (o.is_active == 0) gone_at = k;
        }
        EXPECT_EQ(gone_at, c.steps_until_gone);
        if (gone_at != 0) {
            // The negative result is not kept: 255 - 300 would be -45, yet the object ends with 0.
            EXPECT_FLOAT_EQ(o.d().intensity, 0);
            EXPECT_EQ(o.remove, 1);
        } else {
            EXPECT_EQ(o.remove, 0);
        }
    }
}

// With a sprite, three steps of 0.5 from 1 would end this object, and as the player it would put
// 30 into the snapshot. Without one it is passed over before either happens.
TEST_F(FrameUpdate, AnObjectWithoutASpriteTakesNoStep) {
    map_object& o = in_draw_list(false);
    o.d().intensity = 1;
    o.d().fade_out_per_tick = 0.5f;
    o.d().is_player = 1;
    o.x = 30;
    simulate(3);
    EXPECT_FLOAT_EQ(o.d().intensity, 1);
    EXPECT_EQ(o.is_active, 1);
    EXPECT_FLOAT_EQ(g.snapshot.player_pos_x, 0);
}

TEST_F(FrameUpdate, ThePlayerIsCapturedForTheOtherObjects) {
    // This object takes entry 0 of draw_list, so the mover_entry of 1 checked below can only be
    // the player's.
    in_draw_list();
    map_object& player = in_draw_list();
    player.d().is_player = 1;
    player.x = 30;
    player.y = 40;
    player.d().auto_layer = 4;
    player.layer = 9;
    player.d().weapon_create_paths_ai42 = "axe.def";
    g.world.offset_x = 5;
    g.world.offset_y = -3;
    simulate();
    const snapshot_t& s = g.snapshot;
    // The screen position is the map position plus the world offset: 30 + 5 = 35 and 40 - 3 = 37.
    EXPECT_FLOAT_EQ(s.player_screen_x, 35);
    EXPECT_FLOAT_EQ(s.player_screen_y, 37);
    EXPECT_FLOAT_EQ(s.player_pos_x, 30);
    EXPECT_FLOAT_EQ(s.player_pos_y, 40);
    // The layer is taken from auto_layer, not from layer, which holds 9.
    EXPECT_EQ(s.player_layer, 4);
    EXPECT_EQ(s.player_weapon_definition, "axe.def");
    EXPECT_EQ(s.player_sprite, player.d().sprite);
    EXPECT_EQ(g.frame.mover_entry, 1);
}

TEST_F(FrameUpdate, EnemiesNoteTheirAttackAndTheirWeapon) {
    map_object& plain = in_draw_list();
    plain.d().is_enemy = 1;
    plain.d().attack = 3;
    map_object& axe = in_draw_list();
    axe.d().is_enemy = 1;
    axe.d().does_attack = 1;
    axe.d().attack = 7;
    axe.d().weapon_timeout = 250;
    // Entry 2 is neither enemy nor player, so it must leave the noted values of entry 1 alone.
    in_draw_list();
    simulate();
    EXPECT_EQ(g.frame.attacker_attack, 7);
    EXPECT_EQ(g.frame.weapon_entry, 1);
    EXPECT_EQ(g.frame.mover_entry, 1);
}

// Manual and automatic rotation add up, 2 + 3 = 5 degrees per step, and build on the previous
// angle. The random turn replaces the angle instead, or it would pass 90 within twenty steps. The
// random transparency likewise replaces the intensity, from 255 to at most 50.
TEST_F(FrameUpdate, RotationAndIntensityEffectsApplyEachStep) {
    map_object& turning = in_draw_list();
    turning.d().manual_rotate = 2;
    turning.d().auto_rotate = 3;
    map_object& random_turn = in_draw_list();
    random_turn.d().random_rotate = 90;
    map_object& flicker = in_draw_list();
    flicker.d().random_transparency = 50;
    flicker.d().intensity = 255;
    map_object& plain = in_draw_list();
    plain.d().intensity = 120;
    for (int k = 1; k <= 20; ++k) {
        simulate();
        EXPECT_FLOAT_EQ(plat::sprite_angle(turning.d().sprite), 5.0f * static_cast<float>(k));
        const float angle = plat::sprite_angle(random_turn.d().sprite);
        EXPECT_TRUE(angle >= 0 && angle <= 90 && angle == static_cast<int>(angle)) << angle;
        EXPECT_TRUE(flicker.d().intensity >= 0 && flicker.d().intensity <= 50) << flicker.d().intensity;
        EXPECT_FLOAT_EQ(plat::sprite_angle(plain.d().sprite), 0);
        EXPECT_FLOAT_EQ(plain.d().intensity, 120);
    }
}

TEST_F(FrameUpdate, ShadowsTakeARandomColourOnlyWhenTheyAskForIt) {
    map_object& colourful = in_draw_list();
    colourful.d().use_random_shadow_color = 1;
    map_object& plain = in_draw_list();
    bool changed = false;
    for (int k = 0; k < 60; ++k) {
        simulate();
        // Remembered over all steps, because a single random colour may happen to be 0.
        changed = changed || colourful.d().shadow_color != 0;
        EXPECT_GE(colourful.d().shadow_color, 0);
        EXPECT_LE(colourful.d().shadow_color, 0xFFFFFF);
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(plain.d().shadow_color, 0);
}

TEST_F(FrameUpdate, TouchObjectsTurnSeeThroughWhileThePlayerOverlapsThem) {
    map_object& roof = in_draw_list();
    roof.d().touch_collision = 1;
    roof.d().collision_transparency = 77;
    roof.d().base_intensity = roof.d().intensity = 200;
    roof.x = 20;
    roof.y = 20;
    // The snapshot is filled by hand. No object here is the player, so the steps do not overwrite
    // it.
    g.snapshot.player_sprite = picture;
    // The pictures are 8 pixels wide and positions count to the nearest pixel. At 27.4 the player
    // starts at 27, inside the roof's 20 to 27; at 27.6 it starts at 28 and misses. On the other
    // side 12.6 becomes 13 and reaches pixel 20, while 12.4 becomes 12 and ends at 19.
    struct {
        float screen_x, screen_y, intensity;
    } const cases[] = {{24, 24, 77}, {27.4f, 20, 77}, {27.6f, 20, 200}, {12.6f, 20, 77}, {12.4f, 20, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen_x) + "," + std::to_string(c.screen_y));
        g.snapshot.player_screen_x = c.screen_x;
        g.snapshot.player_screen_y = c.screen_y;
        simulate();
        EXPECT_FLOAT_EQ(roof.d().intensity, c.intensity);
    }
}

}  // namespace

namespace {

// The default headless clock with a key tapped for exactly one pass.
class FrameUpdateTap : public test_support::engine_fixture {
protected:
    FrameUpdateTap() : engine_fixture({.input_script = "3 key SPACE down\n4 key SPACE up\n"}) {}
};

}  // namespace

// Under the default settings every pass from the first runs one step, so a key held for a single
// pass is seen by that pass's step.
TEST_F(FrameUpdateTap, EveryPassRunsOneStepAndSeesAOnePassTap) {
    std::vector<bool> stepped, held_in_step;
    for (int pass = 1; pass <= 6; ++pass) {
        plat::begin_pass();
        // A step that runs renews the deadline, so a changed next_step_at tells that this pass had
        // one.
        const int32_t deadline = g.frame.next_step_at;
        simulation_step();
        const bool ran = g.frame.next_step_at != deadline;
        stepped.push_back(ran);
        plat::keyboard_snapshot();
        held_in_step.push_back(ran && plat::key_held(plat::key::space));
    }
    EXPECT_EQ(stepped, std::vector<bool>(6, true));
    // The extra parentheses keep the commas of the list from splitting the macro's arguments.
    EXPECT_EQ(held_in_step, (std::vector<bool>{false, false, true, false, false, false}));
}
