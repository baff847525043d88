// Input: action codes of the keyboard (order of tests, pending releases) and of the controller
// (buttons, half-way sticks, connection), the idle timer, what each code does, and the desktop's
// keys (Esc, full screen, screenshot) with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data_directory.h"
#include "engine/engine_state.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "simulation/controls.h"
#include "simulation/input.h"
#include "support/engine_fixture.h"

using namespace velmoor;

namespace {

// A pad in use from the start, pulled out at pass 3 and plugged in again at pass 5.
class Input : public test_support::engine_fixture {
protected:
    // Tests that call with_script replace this script altogether, so the unplugging at pass 3
    // reaches only those that keep the options they were built with.
    Input()
        : engine_fixture({.input_script = "0 button 1 down\n1 button 1 up\n3 controller disconnect\n"
                                          "5 controller connect\n"}) {}
    // A fresh engine driven by this script.
    void with_script(const std::string& script) {
        // Only the script differs from the current options. The restart also begins the pass count
        // anew, so each script's numbers count from its own first pass, and anything a test sets
        // in g has to be set after this call.
        test_support::engine_options options = this->options();
        options.input_script = script;
        restart(options);
    }
};

}  // namespace

TEST_F(Input, ControllerDetectionFollowsAScriptedUnplugAndPlugIn) {
    // The flag changes only when detect_controller is called, so the test calls it once per pass,
    // after the script's events for that pass have been applied.
    const uint8_t connected_at_pass[] = {1, 1, 0, 0, 1, 1};
    for (int pass = 1; pass <= 6; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        begin_passes(1);
        detect_controller();
        EXPECT_EQ(g.input.controller_connected, connected_at_pass[pass - 1]);
    }
}

struct keyboard_case {
    const char* name;
    const char* script;
    input_mode mode;
    std::vector<int> codes;  // read_keyboard's code at passes 1, 2, ...
};

// read_keyboard gives one code per call, that of the first test that matches, and 20 when none
// does. Most keys count when released, provided an earlier call saw them down. A release that a
// match further up hides is kept: with Y and O both let go at pass 2, Y gives 14 at once and O
// gives 10 at pass 3.
TEST_F(Input, KeyboardCodesFollowTheOrderOfTestsAndKeepSkippedReleases) {
    // The mode changes both the order and the way a key is read: in query mode the arrows come
    // before X, and B counts while held instead of on release.
    const input_mode act = input_mode::act, query = input_mode::query;
    const keyboard_case cases[] = {
        {"a release counts once", "1 key SPACE down\n2 key SPACE up\n", act, {20, 9, 20}},
        {"Ctrl+S saves", "1 key LCTRL down\n2 key S down\n3 key S up\n", act, {20, 20, 18, 20}},
        {"S alone is nothing", "1 key S down\n2 key S up\n", act, {20, 20, 20}},
        {"Ctrl released before S", "1 key LCTRL down\n1 key S down\n2 key LCTRL up\n3 key S up\n", act,
         {20, 20, 20}},
        {"Ctrl with Insert, E, N", "1 key LCTRL down\n1 key INSERT down\n2 key INSERT up\n3 key E down\n"
                                   "4 key E up\n5 key N down\n6 key N up\n", act, {20, 26, 20, 27, 20, 19}},
        // A key that goes down and up while an earlier test matches was never seen down.
        {"a press hidden by an earlier match", "1 key LCTRL down\n1 key INSERT down\n2 key INSERT up\n"
                                               "2 key E down\n3 key E up\n", act, {20, 26, 20}},
        {"X is read held, every step", "1 key X down\n3 key X up\n", act, {13, 13, 20}},
        // While X is held the release of A is not asked for, so it waits until X is let go.
        {"a release skipped by X waits", "1 key A down\n2 key X down\n3 key A up\n4 key X up\n", act,
         {20, 13, 13, 11, 20}},
        {"releases before arrows", "1 key UP down\n1 key M down\n2 key M up\n", act, {1, 15, 1}},
        {"arrows in their order", "1 key RIGHT down\n2 key DOWN down\n3 key UP down\n", act, {4, 2, 1}},
        {"window keys first", "1 key PAGEDOWN down\n1 key X down\n2 key PAGEDOWN up\n2 key PAGEUP down\n"
                              "4 key PAGEUP up\n", act, {13, 28, 13, 29, 13}},
        {"Y, O in acting mode", "1 key Y down\n1 key O down\n2 key Y up\n2 key O up\n", act, {20, 14, 10, 20}},
        {"B is read released when acting", "1 key B down\n3 key B up\n", act, {20, 20, 12, 20}},
        {"B is read held in query mode", "1 key B down\n3 key B up\n", query, {12, 12, 12, 20}},
        {"query mode: arrows before X", "1 key X down\n1 key LEFT down\n", query, {3}},
        {"letters by code", "1 key 30 down\n2 key 30 up\n", act, {20, 11}},
    };
    for (const keyboard_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A restart per case keeps a release still pending in one case from showing up in the
        // next.
        with_script(c.script);
        std::vector<int> codes;
        // The length of the expected list sets how many passes are played. Each pass is read
        // exactly once, because reading a release uses it up.
        for (size_t pass = 0; pass < c.codes.size(); ++pass) {
            begin_passes(1);
            codes.push_back(read_keyboard(c.mode));
        }
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(Input, ControllerButtonsGiveTheirCodesFirstButtonFirst) {
    // Indexed by button number, so entry 0 is a filler that the loop from 1 to 10 does not read.
    const int code_of_button[11] = {20, 11, 12, 13, 14, 5, 6, 10, 9, 22, 21};
    std::string script;
    // Button b goes down at pass b and up at pass b + 1, where the next one goes down, so just one
    // button is held at each of the passes 1 to 10.
    for (int b = 1; b <= 10; ++b)
        script += std::to_string(b) + " button " + std::to_string(b) + " down\n" + std::to_string(b + 1) +
                  " button " + std::to_string(b) + " up\n";
    script += "11 button 8 down\n11 button 3 down\n";  // two held: the lower number wins
    with_script(script);
    begin_passes(0);
    // 0 means that no controller has been detected, which differs from 20, the code of a connected
    // pad with nothing to report.
    EXPECT_EQ(read_controller_buttons(), 0) << "no detection yet";
    detect_controller();
    for (int b = 1; b <= 10; ++b) {
        begin_passes(1);
        EXPECT_EQ(read_controller_buttons(), code_of_button[b]) << "button " << b;
    }
    begin_passes(1);
    // Buttons 8 and 3 are both down. The result is 13, the code of button 3, although the script
    // presses 8 first.
    EXPECT_EQ(read_controller_buttons(), 13);
}

// Each key is added while the earlier ones stay down, so each new code shows a higher rank: 1, 2,
// 4, 3. When Left is let go at pass 6, Right takes over again with 4. For steering Down beats Up
// and Right beats Down, the reverse of the order in which read_keyboard tests these three.
TEST_F(Input, ArrowKeysSteerLeftFirstThenRightThenDownThenUp) {
    with_script("2 key UP down\n3 key DOWN down\n4 key RIGHT down\n5 key LEFT down\n6 key LEFT up\n"
                "7 key RIGHT up\n7 key DOWN up\n7 key UP up\n");
    const int direction_at_pass[] = {19, 1, 2, 4, 3, 4, 19};
    for (int pass = 1; pass <= 7; ++pass) {
        begin_passes(1);
        // keyboard_direction works from the last snapshot, so one has to be taken after the pass
        // has applied its key events.
        plat::keyboard_snapshot();
        EXPECT_EQ(keyboard_direction(), direction_at_pass[pass - 1]) << "pass " << pass;
    }
}

// One position of one stick. The axis names it in the script and the stick number names the same
// one for controller_direction; x and y are in script units, where 500 is half way.
struct stick_case {
    const char* axis;  // script axis name
    int stick;
    int x, y;
    int direction;
};

// The limit itself counts: 500 gives a direction and 499 does not. When both axes are far enough
// out, x decides, so 800,800 is 4 and -600,900 is 3. A positive y means 2 on the sticks but 1 on
// the hat.
TEST_F(Input, SticksCountWhenPushedHalfWayAndTheHatCountsUpwards) {
    const stick_case cases[] = {
        {"left", 0, 500, 0, 4},     {"left", 0, -500, 0, 3},   {"left", 0, 499, -499, 19},
        {"left", 0, 0, 500, 2},     {"left", 0, 0, -1000, 1},  {"left", 0, 800, 800, 4},  // x first
        {"left", 0, -600, 900, 3},  {"right", 1, 0, 700, 2},   {"right", 1, 0, -700, 1},
        {"hat", 2, 0, 1000, 1},     {"hat", 2, 0, -1000, 2},   {"hat", 2, 1000, 0, 4},
        {"hat", 2, 0, 0, 19},
    };
    for (const stick_case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        with_script("1 axis " + std::string(c.axis) + " " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n");
        begin_passes(1);
        // Before detection the answer is 0 even though the stick is already pushed; 19 is the
        // answer of a connected stick at rest.
        EXPECT_EQ(controller_direction(c.stick), 0) << "not detected yet";
        detect_controller();
        EXPECT_EQ(controller_direction(c.stick), c.direction);
    }
}

TEST_F(Input, ThePlayerRestsOnlyAfterFiveSecondsWithoutInput) {
    with_script("1 key UP down\n2 key UP up\n");
    // check_idle turns the player object, so there has to be one.
    map_object& player = place("player.def");
    begin_passes(1);
    read_input(input_device::keyboard, input_mode::act);  // Up: input at 17 ms
    EXPECT_EQ(g.input.idle_at, 17 + idle_timeout);
    // Set by hand, as no simulation step runs here to turn the player. Both directions must start
    // away from 19 for the change to show.
    player.d().direction = player.d().anim_direction = 1;
    g.settings.controller_only_mode = 1;
    // Up to the pass whose clock is the last not past the deadline.
    const int32_t pass_ms = static_cast<int32_t>(options().step_ms);
    // The condition looks one pass ahead, so the loop stops with the clock at or just before
    // idle_at, and the single pass after it crosses the deadline. Reading with nothing held must
    // not push the deadline on, or the loop would never end.
    for (int pass = 2; plat::clock_ms() + pass_ms <= g.input.idle_at; ++pass) {
        begin_passes(1);
        read_input(input_device::keyboard, input_mode::act);  // nothing held
        check_idle();
        // ASSERT ends the test at the first wrong pass, instead of reporting the same failure for
        // each pass that follows.
        ASSERT_EQ(player.d().anim_direction, 1) << "pass " << pass;
    }
    // With a 1 left over here, the 0 found after check_idle proves that the controller was looked
    // for again.
    g.input.controller_connected = 1;  // stale: no controller is plugged in
    begin_passes(1);
    check_idle();
    EXPECT_EQ(player.d().direction, 19);
    EXPECT_EQ(player.d().anim_direction, 19);
    EXPECT_EQ(g.input.controller_connected, 0) << "controller-only mode looks for the pad again";

    // Without a controller its read gives 0 each step, which counts as activity.
    const int32_t before = g.input.idle_at;
    read_input(input_device::controller, input_mode::act);
    EXPECT_EQ(g.input.controller_code, 0);
    EXPECT_GT(g.input.idle_at, before);
}

// One code, the situation it meets, and what it must leave behind. Among the states, 2 is the
// pause question, 3 is play, 7 an open text, 12 the game-over screen and 15 the options.
struct acting_case {
    const char* name;
    int code;
    const char* world;
    uint8_t state;
    uint8_t can_pause, fight_allowed, in_fight;
    // expected
    uint8_t state_after;
    const char* next_world_after;  // "" = unchanged
    const char* message;           // English text; "" = none raised
};

// The same code means different things by world and state. Code 9 pauses in town, is refused with
// a message during a fight or where map_can_pause is 0, does nothing while a text is open, and
// starts a new game in the intro. Code 14 leads to state 12 from the pause question but is ignored
// in ordinary play.
TEST_F(Input, EachCodeActsOnTheGameAsItsBlocksSay) {
    const acting_case cases[] = {
        {"pause", 9, "town.worldmap", 3, 1, 1, 0, 2, "", ""},
        {"no pause in a fight", 9, "town.worldmap", 3, 1, 1, 1, 3, "", "Can not *pause* , while in fight."},
        {"no pause where the world forbids it", 9, "town.worldmap", 3, 0, 1, 0, 3, "",
         "Look at this shiny place, let us wander around."},
        {"pause key during a dialog", 9, "town.worldmap", 7, 1, 1, 0, 7, "", ""},
        {"resume from the pause", 11, "town.worldmap", 2, 1, 1, 0, 3, "", ""},
        {"quit from the pause", 14, "town.worldmap", 2, 1, 1, 0, 12, "", ""},
        {"quit outside the pause", 14, "town.worldmap", 3, 1, 1, 0, 3, "", ""},
        // The title's pause key starts the game; it does not greet the new game with the shiny place.
        {"new game in the intro", 9, "intro.worldmap", 3, 0, 0, 0, 3, "start.worldmap", ""},
        {"continue in the intro", 11, "intro.worldmap", 3, 1, 1, 0, 3, "saved.worldmap", ""},
        {"options from the intro", 10, "intro.worldmap", 3, 1, 1, 0, 15, "options.worldmap", ""},
        {"options elsewhere", 10, "town.worldmap", 3, 1, 1, 0, 3, "", ""},
        {"back from the options", 12, "options.worldmap", 15, 1, 1, 0, 3, "intro.worldmap", ""},
        {"back closes an NPC text", 12, "town.worldmap", 7, 1, 1, 0, 3, "", ""},
        {"attack in a peaceful world", 13, "town.worldmap", 3, 1, 0, 0, 3, "", "This is a friendly town."},
        {"attack in the intro", 13, "intro.worldmap", 3, 1, 0, 0, 3, "", ""},
    };
    for (const acting_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per row clears the message and the state the previous row left behind.
        restart(options());
        g.run.current_world = g.run.next_world = c.world;
        g.run.game_state = c.state;
        g.world.switches.map_can_pause = c.can_pause;
        g.world.switches.map_fight = c.fight_allowed;
        g.player.in_fight = c.in_fight;
        // Open in every row, so that the check below also shows which codes leave the window
        // alone.
        g.npc_text.npc_window_open = 1;
        g.settings.entrypoint = "start.worldmap";
        g.run.continue_available = 9;
        g.run.continue_world = "saved.worldmap";
        begin_passes(1);
        act_on_code(c.code);
        EXPECT_EQ(g.run.game_state, c.state_after);
        EXPECT_EQ(g.run.next_world, *c.next_world_after ? c.next_world_after : c.world);
        EXPECT_EQ(g.screen_message.text_en, c.message);
        // Going back closes the window, except in the options, where code 12 leads to the title
        // instead.
        EXPECT_EQ(g.npc_text.npc_window_open, c.code == 12 && std::string(c.world) != "options.worldmap" ? 0 : 1);
        // Quitting from the pause changes the state and asks for no end of the program; that
        // request belongs to the title.
        EXPECT_EQ(g.input.end_request, end_none);
    }
}

// Code 9 asks the pause question and code 11 returns to play. Each of them starts the world's
// song, but only with sound_on set.
TEST_F(Input, PausingAndResumingPlayTheWorldSongOnceWhenSoundIsOn) {
    dir.write("song.wav", test_support::wav_bytes(500));
    for (const uint8_t sound_on : {1, 0}) {
        SCOPED_TRACE("sound_on " + std::to_string(sound_on));
        restart(options());
        g.run.current_world = "town.worldmap";
        g.music.sound_on = sound_on;
        // Loaded after the restart, so that the sound belongs to the engine of this round.
        g.world.switches.world_song = plat::load_sound(dir / "song.wav", false);
        ASSERT_TRUE(plat::sound_valid(g.world.switches.world_song));
        for (const int code : {9, 11}) {
            // Stopped before each code, so a song found playing afterwards was started by that
            // code and not by the one before.
            plat::stop_sound(g.world.switches.world_song);
            act_on_code(code);
            EXPECT_EQ(plat::sound_state(g.world.switches.world_song) == plat::sound_status::playing, sound_on == 1)
                << "code " << code;
        }
        EXPECT_EQ(g.run.game_state, 3);
    }
}

// The steps build on each other within one engine: each switch is pressed twice to return to its
// starting value, and the world set for one code still holds for the next.
TEST_F(Input, SwitchesAndEndKeysFlipOrAskOnce) {
    g.run.current_world = "town.worldmap";
    act_on_code(26);
    EXPECT_EQ(g.run.show_debug, 1);
    act_on_code(26);
    EXPECT_EQ(g.run.show_debug, 0);
    act_on_code(15);
    EXPECT_EQ(g.music.sound_on, 0);
    act_on_code(15);
    EXPECT_EQ(g.music.sound_on, 1);

    // Reloading renames the loaded world, so the main loop loads the wanted one again.
    g.run.next_world = "town.worldmap";
    act_on_code(19);
    EXPECT_EQ(g.run.current_world, "DEBUGRELOAD");
    EXPECT_EQ(g.run.next_world, "town.worldmap");

    // current_world still reads DEBUGRELOAD from the reload above, which is not the intro, so the
    // quit key has no effect.
    act_on_code(14);
    EXPECT_EQ(g.input.end_request, end_none) << "Y quits only from the intro";
    act_on_code(27);
    EXPECT_EQ(g.input.end_request, end_now);
    // Cleared by hand, because the request from code 27 would otherwise still stand when code 14
    // is tried.
    g.input.end_request = end_none;
    g.run.current_world = "intro.worldmap";
    act_on_code(14);
    EXPECT_EQ(g.input.end_request, end_quit);

    // A new game starts from new-game values.
    g.player.gold = 77;
    // The world is still the intro, so code 9 starts a new game here instead of pausing.
    act_on_code(9);
    EXPECT_EQ(g.player.gold, 0);
}

// A shot sets weapon_ready_at to the clock plus the weapon's timeout, and no other is made before
// that. With 50 ms and steps of 17 ms, the shots fall 0, 51, 102 and 153 ms after the first, four
// in ten steps. With 0 each step shoots, and with 500 the first shot is the only one.
TEST_F(Input, TheAttackMakesOneWeaponPerCooldownAndNoneAgainstAWall) {
    dir.write("shot.def", "object_hp.\n1\n");
    place(dir / "player.def");
    g.run.current_world = "town.worldmap";
    g.snapshot.player_weapon_definition = "shot.def";
    g.snapshot.player_direction = 4;
    struct cooldown_case {
        int32_t timeout_ms;
        int expected_shots;  // over 10 steps of 17 ms
    };
    for (const cooldown_case& c : {cooldown_case{0, 10}, cooldown_case{50, 4}, cooldown_case{500, 1}}) {
        SCOPED_TRACE("cooldown " + std::to_string(c.timeout_ms));
        g.snapshot.weapon_timeout_ms = c.timeout_ms;
        // Without this the cooldown of the previous case would swallow the first shots.
        g.input.weapon_ready_at = 0;
        const size_t before = g.world.objects.size();
        int32_t last_shot_at = -1;
        for (int step = 0; step < 10; ++step) {
            begin_passes(1);
            // A weapon is an object of its own, so a grown list means that this step fired. The
            // clock is noted then, because the freeze is counted from the last shot.
            const size_t count = g.world.objects.size();
            act_on_code(13);
            if (g.world.objects.size() != count) last_shot_at = plat::clock_ms();
        }
        EXPECT_EQ(g.world.objects.size() - before, static_cast<size_t>(c.expected_shots));
        // The freeze does not hold back further shots: with a timeout of 0 one is made every 17 ms
        // although each sets 250 ms.
        EXPECT_EQ(g.snapshot.shot_delay_until, last_shot_at + 250) << "each shot freezes the player 250 ms";
    }
    // Against a wall, or while the player shows no direction, the cooldown runs but nothing fires.
    for (const auto& [collided, direction] : {std::pair{1, 4}, std::pair{0, 19}}) {
        g.frame.player_collided = static_cast<uint8_t>(collided);
        g.snapshot.player_direction = direction;
        g.snapshot.weapon_timeout_ms = 100;
        // The weapon must be ready, or the 500 ms left from the last case would explain why
        // nothing fires.
        g.input.weapon_ready_at = 0;
        const size_t before = g.world.objects.size();
        begin_passes(1);
        act_on_code(13);
        EXPECT_EQ(g.world.objects.size(), before);
        // The two refusals differ. A collision leaves weapon_ready_at at 0, while a missing
        // direction still starts the cooldown of 100 ms.
        EXPECT_EQ(g.input.weapon_ready_at, collided ? 0 : plat::clock_ms() + 100);
    }
}

// Esc means what the player expects where they are; it never starts a new game on the title.
TEST_F(Input, EscapePausesInPlayAndBacksOutEverywhereElse) {
    // Where the player is when Esc is pressed, and the code its release must give. text_open goes
    // into npc_window_open, and mode is the one the keyboard is read in.
    struct escape_case {
        const char* name;
        const char* world;
        uint8_t state;
        uint8_t text_open;
        input_mode mode;
        int code;
    };
    const input_mode act = input_mode::act, query = input_mode::query;
    const escape_case cases[] = {
        {"in play: the pause question", "town.worldmap", 3, 0, act, action_pause},
        {"in the pause question: go on", "town.worldmap", 2, 0, act, action_resume},
        {"a text open: close it", "town.worldmap", 7, 1, act, action_back},
        {"a text's own reading: close it", "town.worldmap", 7, 1, query, action_back},
        {"the game-over screen: back", "town.worldmap", 12, 0, query, action_back},
        {"the end screen: back", "endofworld.worldmap", 16, 0, query, action_back},
        {"the options: back to the title", "options.worldmap", 15, 0, act, action_back},
        {"the title: nothing", "intro.worldmap", 3, 0, act, action_nothing},
    };
    for (const escape_case& c : cases) {
        SCOPED_TRACE(c.name);
        with_script("1 key ESCAPE down\n2 key ESCAPE up\n");
        // World, state and window are set after with_script, since its restart would wipe them.
        g.run.current_world = c.world;
        g.run.game_state = c.state;
        g.npc_text.npc_window_open = c.text_open;
        begin_passes(1);
        // Esc counts on release: the pass that presses it gives nothing, and the next one gives
        // the code.
        EXPECT_EQ(read_keyboard(c.mode), action_nothing);
        begin_passes(1);
        EXPECT_EQ(read_keyboard(c.mode), c.code);
    }
    // Acted on in play, it asks the pause question as Space does.
    with_script("1 key ESCAPE down\n2 key ESCAPE up\n");
    g.run.current_world = g.run.next_world = "town.worldmap";
    // Needed for the question to come up; in a world with 0 here the pause is refused with a
    // message.
    g.world.switches.map_can_pause = 1;
    for (int pass = 1; pass <= 2; ++pass) {
        begin_passes(1);
        // read_input both reads the code and acts on it, while read_keyboard above only reports
        // it.
        read_input(input_device::keyboard, input_mode::act);
    }
    EXPECT_EQ(g.run.game_state, state_pause_question);
}

// All three act on release. F11 goes up at pass 2 and leaves full screen. Return goes up at pass 4
// with Alt still held and brings it back. Print goes up at pass 6.
TEST_F(Input, FullScreenAndScreenshotKeysActInDialogsToo) {
    with_script("1 key F11 down\n2 key F11 up\n3 key LALT down\n3 key RETURN down\n4 key RETURN up\n"
                "5 key LALT up\n5 key PRINT down\n6 key PRINT up\n7 key RETURN down\n8 key RETURN up\n");
    EXPECT_TRUE(plat::window_full_screen());
    g.input.full_screen = 1;  // as the display opened it
    g.run.current_world = "town.worldmap";
    // Passes 3 and 4 are read in query mode, as a dialog does, and Alt with Return works there as
    // well.
    const input_mode modes[] = {input_mode::act, input_mode::act, input_mode::query, input_mode::query,
                                input_mode::act, input_mode::act, input_mode::act, input_mode::act};
    const uint8_t full_screen_after[] = {1, 0, 0, 1, 1, 1, 1, 1};
    for (int pass = 1; pass <= 8; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        begin_passes(1);
        read_input(input_device::keyboard, modes[pass - 1]);
        EXPECT_EQ(g.input.full_screen, full_screen_after[pass - 1]);
        // The flag and the real window are compared separately, so that neither can change without
        // the other.
        EXPECT_EQ(plat::window_full_screen(), full_screen_after[pass - 1] == 1);
        // The wish stays set after pass 6, since nothing in this test takes the picture and clears
        // it.
        EXPECT_EQ(g.input.screenshot_wanted, pass >= 6 ? 1 : 0);
    }
    // Return without Alt (passes 7 and 8) is nothing.
    EXPECT_EQ(g.input.keyboard_code, action_nothing);
}

// A pad button bound to a switch flips it once per press; the classic buttons act while held.
TEST_F(Input, PadButtonsGiveSwitchesOncePerPressAndTheClassicOnesWhileHeld) {
    with_script("1 button START down\n4 button START up\n5 button START down\n6 button A down\n");
    // Button 9 gives code 9 by default. Bound to the sound switch it gives 15 instead, and now
    // only at the pass where it goes down.
    g.input.bindings[control_sound].buttons = {9};
    g.run.current_world = "town.worldmap";
    // Detection comes before the first read; without it the buttons would give 0.
    detect_controller();
    // Start is held through passes 1 to 3, released at 4 and pressed again at 5. The switch
    // therefore shows at 1 and 5, with 20 in between even while the button is down.
    const int codes_at_pass[] = {15, 20, 20, 20, 15};
    for (int pass = 1; pass <= 5; ++pass) {
        begin_passes(1);
        EXPECT_EQ(read_controller_buttons(), codes_at_pass[pass - 1]) << "pass " << pass;
    }
    begin_passes(1);
    EXPECT_EQ(read_controller_buttons(), action_resume) << "A, held, under a Start that stays down";
    // A second read in the same pass gives the same code, because a held button, unlike a switch,
    // is not used up by reading it.
    EXPECT_EQ(read_controller_buttons(), action_resume);
}

// Saving and the sound switch say on screen what they did, in the language of the game.
TEST_F(Input, SavingAndTheSoundSwitchRaiseAShortMessage) {
    // One code in one language, in or out of a fight, and the exact text it must show.
    struct feedback_case {
        int code;
        int language;
        uint8_t in_fight;
        const char* text;
    };
    const feedback_case cases[] = {
        {action_sound, language_english, 0, "Sound off"},
        {action_sound, language_german, 0, "Ton aus"},
        {action_save, language_english, 0, "Game saved."},
        {action_save, language_german, 0, "Spiel gespeichert."},
        {action_save, language_english, 1, "Can not save while in fight."},
        {action_save, language_german, 1, "Kann während des Kampfes nicht speichern."},
    };
    for (const feedback_case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh engine has the sound on, so the switch says off in both languages.
        restart(options());
        // home_dir is set before the data directory is set up and the key file read, and all of it
        // before the code that saves.
        g.run.home_dir = dir / "profile/";
        set_up_data_directory("velmoor/");
        read_key_file();
        g.settings.player_save_file = "player.sav";
        g.settings.language = c.language;
        g.run.current_world = "town.worldmap";
        place("tree.def", 10, 10);
        g.player.in_fight = c.in_fight;
        begin_passes(1);
        act_on_code(c.code);
        EXPECT_EQ(screen_message_text(), c.text);
        // The clock stands still between the action and this check, so the difference is exactly
        // how long the message stays.
        EXPECT_EQ(g.screen_message.hide_at - plat::clock_ms(), 1500) << "a short message";
    }
    // The switch back on says so too.
    act_on_code(action_sound);
    // The engine is still that of the last row, with German set and the sound on, so two presses
    // switch it off and on again. text_en holds the English wording whatever the language, while
    // screen_message_text gives the one the player sees.
    act_on_code(action_sound);
    EXPECT_EQ(g.screen_message.text_en, "Sound on");
}
