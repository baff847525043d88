// Movement: the player's steps and the scrolling at the margins, the screen limits of objects
// without collision, the keys and the stick, the AI kinds, follow and flee, the order of the
// directions after a bounce, and speeds that are no sensible numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "simulation/input.h"
#include "simulation/movement_world.h"

using namespace velmoor;

namespace {

// Checks single simulation steps by placing a few square objects in a small world, moving one of
// them and comparing its map position, directions and the world offset with worked values. Most
// tests run a table of cases against the shared state `g`, so a row clears the object list or
// restarts the engine first, and resets the offsets where scrolling could have changed them.
// `move()` selects an object and runs a whole step; `walk()` does the same for the player with a
// direction given as a transporter gives it. Tests that call `enemy_ai()` or `scroll_world()`
// directly must select the object themselves, because these functions take no object and work on
// the current selection.
class Movement : public test_support::movement_world {};

// The position on the screen is the map position plus the offset. `x` and `y` are on the map, and
// the `want_` fields hold the state after one step of 4.
struct margin_case {
    int32_t direction;
    int64_t x, y;
    float offset_x, offset_y;
    int64_t want_x, want_y;
    float want_offset_x, want_offset_y;
};

// The margins compare the player's next screen position: 300 and 500 across, 200 and 300 down. A
// step that reaches one still advances the map position, and the offset changes by the opposite
// amount, so the player keeps its place on the screen. Going right from 497 gives map x 501 and
// offset -4, which is 497 on the screen again.
TEST_F(Movement, ThePlayerStepsInsideTheMarginsAndScrollsTheWorldAtThem) {
    const margin_case cases[] = {
        {dir_up, 100, 201, 0, 0, 100, 197, 0, 4},       // 197 <= 200: the world scrolls, screen y stays 201
        {dir_up, 100, 205, 0, 0, 100, 201, 0, 0},       // 201 > 200: a plain step
        {dir_down, 100, 295, 0, 0, 100, 299, 0, 0},     // 299 < 300
        {dir_down, 100, 296, 0, 0, 100, 300, 0, -4},    // 300 >= 300 scrolls
        {dir_left, 305, 250, 0, 0, 301, 250, 0, 0},     // 301 > 300
        {dir_left, 304, 250, 0, 0, 300, 250, 4, 0},     // 300 <= 300 scrolls
        {dir_right, 497, 250, 0, 0, 501, 250, -4, 0},   // 501 >= 500 scrolls
        {dir_right, 495, 250, 0, 0, 499, 250, 0, 0},    // 499 < 500
        {dir_right, 400, 250, 97, 0, 404, 250, 93, 0},  // the margins are on the screen: 497 + 4
        {dir_none, 400, 250, 0, 0, 400, 250, 0, 0},
    };
    // Steps with and without collision must give the same numbers, as there is nothing here to
    // hit.
    for (int collision = 0; collision <= 1; ++collision) {
        for (const margin_case& c : cases) {
            SCOPED_TRACE("direction " + std::to_string(c.direction) + " at " + std::to_string(c.x) + "," +
                         std::to_string(c.y) + ", collision " + std::to_string(collision));
            g.world.objects.clear();
            // Scrolling changes the offsets, so each row has to set its own before the player is
            // placed.
            g.world.offset_x = c.offset_x;
            g.world.offset_y = c.offset_y;
            object_ref p = player(c.x, c.y);
            p->d().collision = static_cast<flag>(collision);
            walk(p, c.direction);
            EXPECT_EQ(p->x, c.want_x);
            EXPECT_EQ(p->y, c.want_y);
            EXPECT_FLOAT_EQ(g.world.offset_x, c.want_offset_x);
            EXPECT_FLOAT_EQ(g.world.offset_y, c.want_offset_y);
        }
    }
}

// `scroll_world()` sets the direction of the selected object but leaves its map position alone.
// Left is the one direction that does not also set `anim_direction`.
TEST_F(Movement, ScrollingLeftKeepsThePicturesTheOtherDirectionsTurnThem) {
    object_ref p = player(100, 100);
    g.world.objects.select(p);
    const int32_t directions[] = {dir_up, dir_down, dir_left, dir_right};
    for (int32_t d : directions) {
        // Cleared before each call, so that for left the value still found afterwards is
        // `dir_none` and not the picture of the direction before.
        p->d().anim_direction = dir_none;
        scroll_world(d);
        EXPECT_EQ(p->cd().direction, d);
        EXPECT_EQ(p->cd().anim_direction, d == dir_left ? dir_none : d);
    }
    EXPECT_EQ(p->x, 100);
    EXPECT_EQ(p->y, 100);
    // Looked at once after all four calls, so this is the net horizontal shift of left and right
    // together.
    EXPECT_FLOAT_EQ(g.world.offset_x, 0);
}

// The direction is a name, since it goes into `use_default_direction`.
struct bound_case {
    const char* direction;
    int64_t x, y;
    int64_t want_x, want_y;
};

// A step is taken only if the new screen position lies strictly between 0 and 640 across, or 0 and
// 480 down. A refused step leaves the object where it was instead of moving it up to the edge:
// from 3 going left it stays at 3, and does not go to 1.
TEST_F(Movement, ObjectsWithoutCollisionStayInsideTheScreen) {
    const bound_case cases[] = {
        {"#LEFT", 3, 100, 3, 100},      // 3 - 4 = -1 is not > 0
        {"#LEFT", 5, 100, 1, 100},
        {"#RIGHT", 630, 100, 634, 100},
        {"#RIGHT", 636, 100, 636, 100}, // 640 is not < 640
        {"#UP", 100, 4, 100, 4},        // 0 is not > 0
        {"#DOWN", 100, 475, 100, 479},
        {"#DOWN", 100, 476, 100, 476},
    };
    for (const bound_case& c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " from " + std::to_string(c.x) + "," + std::to_string(c.y));
        g.world.objects.clear();
        object_ref o = thing("#BUTTERFLY", c.x, c.y);
        o->d().collision = 0;
        // Kind 4 reads its direction from the name set below, so the object's own `direction` can
        // stay `dir_none`.
        o->d().ai_kind = 4;
        o->d().use_default_direction = c.direction;
        move(o);
        EXPECT_EQ(o->x, c.want_x);
        EXPECT_EQ(o->y, c.want_y);
    }
    // The limits are on the screen: 103 on the map is 3 on it.
    g.world.offset_x = -100;
    g.world.objects.clear();
    object_ref o = thing("#BUTTERFLY", 103, 100);
    o->d().collision = 0;
    o->d().ai_kind = 4;
    o->d().use_default_direction = "#LEFT";
    // The step would lead to 99 on the map, which is -1 on the screen with the offset of -100, so
    // it is refused although 99 itself is within the limits.
    move(o);
    EXPECT_EQ(o->x, 103);
}

struct key_case {
    const char* script;
    int32_t want;
};

// Left beats right, and both beat up; down beats up as well. A held arrow key beats the stick even
// when the stick is pushed fully another way. On the stick x is looked at first, so 600 across
// wins over 900 down, while 400 of 1000 is too little to count.
TEST_F(Movement, ArrowKeysWinOverEachOtherInTheirOrderAndOverTheStick) {
    const key_case cases[] = {
        {"0 key UP down\n0 key DOWN down\n", dir_down},
        {"0 key UP down\n0 key RIGHT down\n", dir_right},
        {"0 key DOWN down\n0 key RIGHT down\n0 key LEFT down\n", dir_left},
        {"0 key LEFT down\n0 key RIGHT down\n", dir_left},
        {"0 axis left 0 -1000\n", dir_up},
        {"0 axis left 600 900\n", dir_right},  // x before y
        {"0 axis left 400 -400\n", dir_none},  // less than half way
        {"0 axis left -1000 0\n0 key DOWN down\n", dir_down},
        {"0 key A down\n", dir_none},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.script);
        // A fresh engine for each script keeps the keys of one row from being held in the next.
        // The player and the controller flag have to be set after it.
        restart_with_script(c.script);
        g.input.controller_connected = 1;
        // This place is inside the scrolling margins, and a step of 4 in any direction stays
        // inside them, so only the player's position changes.
        object_ref p = player(400, 250);
        p->d().collision = 0;
        p->d().anim_direction = dir_none;
        // Starting at zero shows whether the step touched the idle time: it must stay zero without
        // steering. With steering the exact comparison below needs the clock to read the same as
        // it did during the move.
        g.input.idle_at = 0;
        move(p);
        EXPECT_EQ(p->cd().direction, c.want);
        EXPECT_EQ(g.snapshot.player_direction, c.want);
        // Steering counts as input, so a walking player never shows its idle picture.
        EXPECT_EQ(g.input.idle_at, c.want == dir_none ? 0 : plat::clock_ms() + idle_timeout);
        const int64_t dx = c.want == dir_left ? -4 : c.want == dir_right ? 4 : 0;
        const int64_t dy = c.want == dir_up ? -4 : c.want == dir_down ? 4 : 0;
        EXPECT_EQ(p->x, 400 + dx);
        EXPECT_EQ(p->y, 250 + dy);
    }
}

// LEFT is held throughout, so each part shows what overrules the key: first an open text window,
// then a running shot delay, then a transporter.
TEST_F(Movement, ThePlayerStandsWhileATextIsOpenOrAShotWasJustFiredAndTransportersOverrideKeys) {
    restart_with_script("0 key LEFT down\n");
    object_ref p = player(400, 250);
    g.npc_text.npc_window_open = 1;
    move(p);
    EXPECT_EQ(p->x, 400);
    EXPECT_EQ(p->cd().direction, dir_none);

    // The window is closed again so that the shot delay alone holds the player back.
    g.npc_text.npc_window_open = 0;
    g.snapshot.shot_delay_until = plat::clock_ms() + 250;
    move(p);
    EXPECT_EQ(p->x, 400);

    // With the delay gone the key would move the player left. That x stays 400 and y becomes 246
    // therefore shows that the transporter replaced the key's direction.
    g.snapshot.shot_delay_until = 0;
    g.frame.transport_direction = dir_up;
    move(p);
    EXPECT_EQ(p->x, 400);
    EXPECT_EQ(p->y, 246);
    EXPECT_EQ(g.snapshot.player_direction, dir_left);  // the input's picture, before the transporter
    EXPECT_EQ(p->cd().anim_direction, dir_up);
}

// `start` is put into both the direction and the picture's direction before the AI runs.
struct ai_case {
    int8_t kind;
    const char* default_direction;
    float move_x, move_y;
    int32_t start;
    int32_t want_direction, want_anim;
};

// For kind 4 a name comes before the speeds: "#UP" gives up although both speeds are positive.
// Only an empty name falls back on the signs of the speeds, so -4 across gives left, and two zeros
// change nothing. Kind 5 reverses the current direction, and kind 6 keeps it.
TEST_F(Movement, EachAiKindChoosesItsDirection) {
    const ai_case cases[] = {
        {0, "", 4, 4, dir_left, dir_none, dir_none},
        {1, "", 4, 4, dir_left, dir_none, dir_none},
        {9, "", 4, 4, dir_left, dir_none, dir_none},  // unknown kinds stand still
        {4, "#UP", 4, 4, dir_left, dir_up, dir_up},
        {4, "#RIGHT", 4, 4, dir_left, dir_right, dir_right},
        {4, "#up", 4, 4, dir_left, dir_left, dir_left},  // names are exact: unchanged
        {4, "", -4, 0, dir_none, dir_left, dir_left},
        {4, "", 4, -4, dir_none, dir_up, dir_up},         // y overrides x
        {4, "", 0, 0, dir_down, dir_down, dir_down},
        {5, "", 4, 4, dir_up, dir_down, dir_down},
        {5, "", 4, 4, dir_right, dir_left, dir_left},
        {5, "", 4, 4, dir_none, dir_none, dir_none},
        {6, "", 4, 4, dir_right, dir_right, dir_right},
    };
    for (const ai_case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " '" + c.default_direction + "' from " + std::to_string(c.start));
        g.world.objects.clear();
        object_ref o = thing("#BEETLE", 100, 100);
        object_details& d = o->d();
        d.ai_kind = c.kind;
        d.use_default_direction = c.default_direction;
        d.move_x = c.move_x;
        d.move_y = c.move_y;
        d.direction = d.anim_direction = c.start;
        g.world.objects.select(o);
        // Only the choice of direction runs here, without a step, so position and collisions play
        // no part.
        enemy_ai();
        EXPECT_EQ(d.direction, c.want_direction);
        EXPECT_EQ(d.anim_direction, c.want_anim);
    }
}

// The automatic speed replaces `move_x`, so the object goes from 100 to 98 although it faces right
// and had a speed of 4.
TEST_F(Movement, AutomaticMovementSetsSpeedAndPicturesButNotTheDirection) {
    for (int collision = 0; collision <= 1; ++collision) {
        g.world.objects.clear();
        object_ref o = thing("#LOG", 100, 100);
        object_details& d = o->d();
        d.collision = static_cast<flag>(collision);
        // Kind 6 leaves the direction alone, so a changed one could not be blamed on the AI.
        d.ai_kind = 6;
        d.auto_move_x = -2;
        d.direction = dir_right;
        move(o);
        EXPECT_EQ(o->x, 98) << "collision " << collision;
        EXPECT_EQ(d.anim_direction, dir_left);
        EXPECT_EQ(d.direction, dir_right);
        EXPECT_FLOAT_EQ(d.move_x, -2);
    }
}

// One row gives a share for one outcome; several rows can look at different outcomes of the same
// setup.
struct odds_case {
    const char* what;
    // Runs once per row, before the rounds, and not before each step.
    std::function<void(object_details&)> setup;
    int32_t start;      // the direction before each step
    int32_t direction;  // the direction counted after it
    double share;       // how often it should come out
};

// With `follow_player` at 1 the shares fit two even rolls where up prevails over left: 1/2 up, 1/2
// * 1/2 = 1/4 left, and 1/4 unchanged. At 3 the share of up falls to 1/4. Flight happens half the
// time at 1 and does not happen at zero or below.
TEST_F(Movement, RandomTurnsFollowAndFleeHappenAsOftenAsTheirRollsSay) {
    g.snapshot.player_screen_x = 50;  // the player stands left of and above the enemy at (100, 100)
    g.snapshot.player_screen_y = 50;
    g.snapshot.player_direction = dir_right;
    // Four rolls that each miss with 100 of 101 values, about 0.961 together.
    const double no_turn = std::pow(100.0 / 101, 4);
    const odds_case cases[] = {
        {"follow 1: up", [](object_details& d) { d.follow_player = 1; }, dir_down, dir_up, 0.5},
        {"follow 1: left", [](object_details& d) { d.follow_player = 1; }, dir_down, dir_left, 0.25},
        {"follow 1: kept", [](object_details& d) { d.follow_player = 1; }, dir_down, dir_down, 0.25},
        {"follow 3: up", [](object_details& d) { d.follow_player = 3; }, dir_down, dir_up, 0.25},
        {"flee 1", [](object_details& d) { d.ai_kind = 1; d.random_flee = 1; }, dir_none, dir_right, 0.5},
        {"flee 0", [](object_details& d) { d.ai_kind = 1; d.random_flee = 0; }, dir_none, dir_right, 0},
        {"flee -5", [](object_details& d) { d.ai_kind = 1; d.random_flee = -5; }, dir_none, dir_right, 0},
        {"fast: left", [](object_details& d) { d.ai_kind = 3; }, dir_none, dir_left, 25.0 / 101},
        {"fast: kept", [](object_details& d) { d.ai_kind = 3; }, dir_none, dir_none, 3.0 / 101},
        {"random: down", [](object_details& d) { d.ai_kind = 2; }, dir_none, dir_down, (1.0 / 101) * (100.0 / 101)},
        {"random: kept", [](object_details& d) { d.ai_kind = 2; }, dir_left, dir_left, no_turn},
    };
    // `prepare()` seeds the generator once, so the rows draw from one repeatable sequence, and a
    // new or moved row can change the rolls of those after it.
    constexpr int rounds = 20000;
    for (const odds_case& c : cases) {
        SCOPED_TRACE(c.what);
        g.world.objects.clear();
        object_ref o = thing("#BEETLE", 100, 100);
        object_details& d = o->d();
        c.setup(d);
        int seen = 0;
        for (int k = 0; k < rounds; ++k) {
            // Restored each round, because the AI's last choice would otherwise be the next
            // round's start.
            d.direction = d.anim_direction = c.start;
            g.world.objects.select(o);
            enemy_ai();
            if (d.direction == c.direction) ++seen;
        }
        // Four standard deviations of the measured share plus a small constant. For a share of 0.5
        // that is 4 * 0.00354 + 0.002, about 0.016; for a share of 0 only the constant is left,
        // about 40 of the 20000 rounds.
        const double spread = 4 * std::sqrt(c.share * (1 - c.share) / rounds) + 0.002;
        EXPECT_NEAR(static_cast<double>(seen) / rounds, c.share, spread);
    }
}

struct bounce_case {
    int32_t direction;
    int64_t wall_x, wall_y;
    int32_t want_direction;
    int64_t want_x, want_y;
};

// The wall is 10 away and the objects are 8 wide, so a step of 4 leaves 6 between their positions
// and they overlap. The direction is reversed in all four cases, but only up and left go on to
// step the new way within the same move, ending at 104. Down and right end at 100, where they
// started.
TEST_F(Movement, ABounceFromUpOrLeftStepsBackAtOnceFromDownOrRightOnlyNextStep) {
    const bounce_case cases[] = {
        {dir_up, 100, 90, dir_down, 100, 104},
        {dir_left, 90, 100, dir_right, 104, 100},
        {dir_down, 100, 110, dir_up, 100, 100},
        {dir_right, 110, 100, dir_left, 100, 100},
    };
    for (const bounce_case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        g.world.objects.clear();
        thing("#WALL", c.wall_x, c.wall_y);
        object_ref spider = thing("#SPIDER", 100, 100);
        // Kind 6 keeps its direction, so the reversal can only come from the bounce.
        spider->d().ai_kind = 6;
        spider->d().direction = spider->d().anim_direction = c.direction;
        move(spider);
        EXPECT_EQ(spider->cd().direction, c.want_direction);
        EXPECT_EQ(spider->cd().anim_direction, c.want_direction);
        EXPECT_EQ(spider->x, c.want_x);
        EXPECT_EQ(spider->y, c.want_y);
    }
}

// Huge, infinite and negative speeds may move an object, but its coordinates must stay within the
// range of `int32_t`. A speed that is not a number must not move it at all.
TEST_F(Movement, SpeedsThatAreNoSensibleNumbersKeepEveryStepBounded) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float speeds[] = {1e9f, -1e9f, 3e38f, nan, inf, -inf, -4};
    // A double holds both limits exactly, so the comparisons below are not blurred by rounding.
    constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    for (float speed : speeds) {
        for (int collision = 0; collision <= 1; ++collision) {
            for (int is_player = 0; is_player <= 1; ++is_player) {
                SCOPED_TRACE("speed " + std::to_string(speed) + ", collision " + std::to_string(collision) +
                             ", player " + std::to_string(is_player));
                g.world.objects.clear();
                // The player's steps can scroll the world, and an offset left by one speed would
                // shift the margins for the next.
                g.world.offset_x = g.world.offset_y = 0;
                thing("#WALL", 300, 300);
                object_ref o = is_player ? player(100, 100) : thing("#BEETLE", 100, 100);
                object_details& d = o->d();
                d.collision = static_cast<flag>(collision);
                d.move_x = d.move_y = speed;
                d.auto_move_x = speed;
                d.ai_kind = 6;
                // Up and left come a second time, so that steps also start from wherever the
                // earlier extreme ones led.
                for (int32_t dir : {dir_up, dir_down, dir_left, dir_right, dir_up, dir_left}) {
                    // The player takes its direction from the input or a transporter, so it has to
                    // be walked; the other object uses its own field, set again each time because
                    // a bounce may have reversed it.
                    if (is_player) walk(o, dir);
                    else {
                        d.direction = dir;
                        move(o);
                    }
                    EXPECT_GE(static_cast<double>(o->x), low);
                    EXPECT_LE(static_cast<double>(o->x), high);
                    EXPECT_GE(static_cast<double>(o->y), low);
                    EXPECT_LE(static_cast<double>(o->y), high);
                    // Checked after each step because an offset that is not a number would stay so
                    // through whatever is added to it later.
                    EXPECT_FALSE(std::isnan(g.world.offset_x));
                    EXPECT_FALSE(std::isnan(g.world.offset_y));
                }
                // Needs `isnan`, as such a value does not even compare equal to itself.
                if (std::isnan(speed)) {
                    EXPECT_EQ(o->x, 100);
                    EXPECT_EQ(o->y, 100);
                }
            }
        }
    }
}

}  // namespace
