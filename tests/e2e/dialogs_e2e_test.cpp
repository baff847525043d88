// The modal screens through the real binary: the pause question resumes with A and leaves with B,
// game over leaves with B, a lost controller is waited for, and the end screen goes back to the
// title with B or ends the program with Y. The dialogs' wait turns count as passes, so the
// scripted input reaches them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "support/game_fixture.h"
#include "support/pictures.h"

using json = nlohmann::json;
using test_support::read_file;

namespace {

class Dialogs : public test_support::game_fixture {
protected:
    Dialogs() : game_fixture("GFXPAUSE\ndata/gfx/pause.png\nSHOW_DONATION_REQUEST\n1\n") {}

    void SetUp() override {
        game_fixture::SetUp();
        test_support::write_picture(tree / "data/gfx/pause.png", 4, 4, {0, 0, 200});
        write_world("town.worldmap", {{"player.def", 100, 100}});
        write_world("endofworld.worldmap", {{"player.def", 100, 100}});
    }

    struct outcome {
        json dump;
        std::string output;
    };
    // A run that must end cleanly, with what it printed.
    outcome play_and_listen(const std::string& world, const std::string& script, int frames) {
        const test_support::run_result r = run_game(world, script, frames);
        EXPECT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
        return {json::parse(read_file(dump_path())), r.output};
    }
};

}  // namespace

TEST_F(Dialogs, ThePauseQuestionWaitsThenResumesWithAOrLeavesWithB) {
    const std::string pause = "3 key SPACE down\n4 key SPACE up\n";
    // Waiting: the question stays however many passes go by, and the world stands still.
    const json waiting = play("town.worldmap", pause + "6 key RIGHT down\n", 30);
    EXPECT_EQ(waiting["game_state"], 2);
    EXPECT_EQ(object(waiting, "player.def")["x"], 100);

    const json resumed = play("town.worldmap", pause + "10 key A down\n11 key A up\n", 14);
    EXPECT_EQ(resumed["game_state"], 3);
    EXPECT_EQ(resumed["current_world"], "town.worldmap");
    EXPECT_EQ(object(resumed, "player.def")["x"], 100);

    const json left = play("town.worldmap", pause + "10 key B down\n11 key B up\n", 16);
    EXPECT_EQ(left["game_state"], 3);
    EXPECT_EQ(left["current_world"], "intro.worldmap");
}

TEST_F(Dialogs, GameOverLeavesForTheTitleWithB) {
    // Without its picture the pause question is answered in play, where Y gives up: game over.
    test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\n");
    const std::string script = "3 key SPACE down\n4 key SPACE up\n6 key Y down\n7 key Y up\n";
    EXPECT_EQ(play("town.worldmap", script, 20)["game_state"], 12);
    const json left = play("town.worldmap", script + "20 key B down\n21 key B up\n", 26);
    EXPECT_EQ(left["game_state"], 3);
    EXPECT_EQ(left["current_world"], "intro.worldmap");
}

TEST_F(Dialogs, ALostControllerIsWaitedForUntilItComesBack) {
    tree.write("data/ini/ini.ini", read_file(tree / "data/ini/ini.ini") + "CONTROLLER_ONLY_MODE\n1\n");
    const std::string script = "0 controller connect\n5 controller disconnect\n";
    EXPECT_EQ(play("town.worldmap", script, 30)["game_state"], 17);
    const json back = play("town.worldmap", script + "20 controller connect\n", 30);
    EXPECT_EQ(back["game_state"], 3);
    EXPECT_EQ(back["input"]["controller_connected"], 1);
}

TEST_F(Dialogs, TheEndScreenGoesBackToTheTitleWithBAndEndsTheProgramWithY) {
    EXPECT_EQ(play("endofworld.worldmap", "", 5)["game_state"], 16);

    const outcome back = play_and_listen("endofworld.worldmap", "3 key B down\n", 8);
    EXPECT_EQ(back.dump["current_world"], "intro.worldmap");
    EXPECT_NE(back.output.find("velmoor.html"), std::string::npos) << back.output;

    // Y ends the program at once: the passes left in the budget (500 of 17 ms) are not run.
    const outcome quit = play_and_listen("endofworld.worldmap", "3 key Y down\n4 key Y up\n", 500);
    EXPECT_EQ(quit.dump["current_world"], "endofworld.worldmap");
    EXPECT_LT(quit.dump["frame"]["next_step_at"].get<int>(), 1000);
    EXPECT_NE(quit.output.find("velmoor.html"), std::string::npos) << quit.output;
}

// Each key and button that leaves the end screen does it whole: Esc and a pad's B lead to the title
// with the donation page as the keyboard's B does (the input step read them first and only ended
// the end screen's state, leaving the player in the end world), a pad's Y ends the program.
TEST_F(Dialogs, EveryWayOffTheEndScreenLeavesItAndOpensTheDonationPage) {
    struct way_off {
        const char* name;
        std::string script;
        const char* world;  // the world the run ends in
    };
    const std::string pad = "0 controller connect\n";
    const way_off ways[] = {
        {"B", "3 key B down\n4 key B up\n", "intro.worldmap"},
        {"Esc", "3 key ESCAPE down\n4 key ESCAPE up\n", "intro.worldmap"},
        {"pad B", pad + "3 button B down\n4 button B up\n", "intro.worldmap"},
        {"pad Y", pad + "3 button Y down\n4 button Y up\n", "endofworld.worldmap"},
    };
    for (const way_off& way : ways) {
        SCOPED_TRACE(way.name);
        const outcome o = play_and_listen("endofworld.worldmap", way.script, 12);
        EXPECT_EQ(o.dump["current_world"], way.world);
        EXPECT_EQ(o.dump["game_state"], way.world == std::string("intro.worldmap") ? 3 : 16);
        EXPECT_NE(o.output.find("velmoor.html"), std::string::npos) << o.output;
        // Once: the page is not opened again by the reading that follows.
        EXPECT_EQ(o.output.find("velmoor.html"), o.output.rfind("velmoor.html")) << o.output;
    }
}
