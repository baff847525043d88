// Quests: counting quest objects and the reward, the attacked swamp town leading on to its won
// version, and the quest-done list with torn or damaged contents.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "engine/engine_state.h"
#include "player/quests.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::read_file;

namespace {

class Quests : public test_support::engine_fixture {
protected:
    Quests() : engine_fixture({.screen_w = 0, .screen_h = 0}) {}
    // The base fixture must come first, because configure() writes into its directory.
    void SetUp() override {
        engine_fixture::SetUp();
        configure();
    }
    // A clean engine for the next case, the data tree kept.
    void fresh() {
        // The restart brings back a new engine state, so the settings and worlds have to be filled
        // in again. Files written by an earlier case remain, the quest-done list among them.
        restart(options());
        configure();
    }
    void configure() {
        g.settings.engine_snap_shot = dir / "snap/";
        g.settings.questdonelist = "questdone.txt";
        // Having a file in it guarantees that the snap folder exists before the list is written
        // there.
        dir.write("snap/.keep", "");
        g.run.current_world = "0.worldmap";
        // Both world names start out equal, so a different next_world afterwards can only come
        // from the completed quest.
        g.run.next_world = "0.worldmap";
    }

    // A quest world with this many chapters and the defeated object current.
    void quest_world(int chapters, int object_points) {
        world_switches_t& sw = g.world.switches;
        sw.quest_system_active = 1;
        sw.quests_remaining = chapters;
        sw.quests_total = static_cast<float>(chapters);
        place("defeated.def").d().add_to_quest = static_cast<uint8_t>(object_points);
        // count_quest_object() takes its points from the current object, so the object just
        // placed, the last in the list, is selected.
        g.world.objects.select(std::prev(g.world.objects.items().end()));
    }

    // Gives the raw bytes, so the tests also see which line ends were written.
    std::string list() const { return read_file(dir / "snap/questdone.txt"); }
};

}  // namespace

// The object's points are added to the done count and taken from the remaining one, and the quest
// is complete once 0 or less remains. 3 points against 2 chapters leave -1 and pay the reward: 1
// pending plus 10 gives 11. Without chapters the points are not counted, but the reward is paid.
TEST_F(Quests, QuestObjectsCountAndACompleteQuestGrantsTheRewardOnEveryDefeat) {
    struct case_t {
        const char* name;
        uint8_t active;
        int chapters, points;
        int done, remaining;
        float pending;  // 1 before, plus the reward of 10 when the quest counts as complete
    } cases[] = {
        {"inactive world", 0, 5, 2, 0, 5, 1},
        {"part of the quest", 1, 5, 2, 2, 3, 1},
        {"an ordinary object", 1, 5, 0, 0, 5, 1},
        {"worth more than what is left", 1, 2, 3, 3, -1, 11},
        {"exactly the rest", 1, 2, 2, 2, 0, 11},
        {"no chapters: done at once", 1, 0, 1, 0, 0, 11},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        quest_world(c.chapters, c.points);
        // Replaces the 1 that quest_world() has just set, for the row with an inactive world.
        g.world.switches.quest_system_active = c.active;
        g.world.switches.quest_xp_reward = 10;
        g.player.xp_pending = 1;
        count_quest_object();
        const world_switches_t& sw = g.world.switches;
        EXPECT_EQ(sw.quests_done, c.done);
        EXPECT_EQ(sw.quests_remaining, c.remaining);
        EXPECT_FLOAT_EQ(sw.quests_done_shown, static_cast<float>(c.done));
        EXPECT_FLOAT_EQ(g.player.xp_pending, c.pending);
        // A world without chapters would divide by zero here. The ratio is not limited to 1: 3
        // points of 2 chapters give 1.5.
        if (c.active == 1 && c.chapters > 0) {
            EXPECT_FLOAT_EQ(g.player.quest_ratio, static_cast<float>(c.done) / static_cast<float>(c.chapters));
        }
    }

    // Every further object in a completed world grants the whole reward again.
    fresh();
    quest_world(1, 1);
    g.world.switches.quest_xp_reward = 10;
    count_quest_object();
    // The second object is worth no points, so the done count stays at 1, yet the pending
    // experience goes from 10 to 20.
    g.world.objects.current()->d().add_to_quest = 0;
    count_quest_object();
    EXPECT_FLOAT_EQ(g.player.xp_pending, 20);
    EXPECT_EQ(g.world.switches.quests_done, 1);
}

// Completing the quest in this one town redirects next_world and puts the won version on the list,
// so quest_done() finds it later.
TEST_F(Quests, TheAttackedSwampTownLeadsToItsWonVersionAndRemembersIt) {
    quest_world(1, 1);
    g.run.current_world = "swamptown_attack.worldmap";
    g.run.next_world = g.run.current_world;
    count_quest_object();
    EXPECT_EQ(g.run.next_world, "swamptown_win.worldmap");
    EXPECT_EQ(list(), "swamptown_win.worldmap\r\n");
    EXPECT_TRUE(quest_done("swamptown_win.worldmap"));
    // A further defeat does not list it twice.
    count_quest_object();
    EXPECT_EQ(list(), "swamptown_win.worldmap\r\n");

    // Anywhere else a completed quest changes no world.
    fresh();
    // fresh() keeps the files, so the entry from the first half has to be emptied out for the last
    // check to show that nothing was added.
    dir.write("snap/questdone.txt", "");
    quest_world(1, 1);
    count_quest_object();
    EXPECT_EQ(g.run.next_world, "0.worldmap");
    EXPECT_EQ(list(), "");
}

// The won world and its entry in the list are one save: the snapshot of the attacked town, the
// player's numbers and the list come out of the same commit (a crash between them left the quest
// done in the world but not in the list).
TEST_F(Quests, TheCompletedQuestIsSavedWithItsEntryInTheList) {
    g.run.scramble_key = 3.25f;
    g.settings.player_save_file = "player.sav";
    g.run.world_list = {{"swamptown_attack.worldmap", 1}, {"swamptown_win.worldmap", 1}};
    quest_world(1, 1);
    g.run.current_world = g.run.next_world = "swamptown_attack.worldmap";
    count_quest_object();
    EXPECT_EQ(g.run.next_world, "swamptown_win.worldmap");
    EXPECT_EQ(list(), "swamptown_win.worldmap\r\n");
    const std::string snapshot = read_file(dir / "snap/swamptown_attack.worldmap");
    EXPECT_NE(snapshot.find("OBJECTSOURCE:\r\ndefeated.def"), std::string::npos) << snapshot;
    EXPECT_FALSE(read_file(dir / "snap/player.sav").empty());
    EXPECT_EQ(g.run.save_set.open_saves, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "snap/COMMIT"));
}

// A line counts once a CR or LF ends it, and it must match the name exactly, spaces included.
// Appending first cuts off an unfinished last line, so the torn "swamptown_wi" is replaced, not
// glued to the new name. Complete lines stay as they are, even unreadable ones, and a name already
// listed is not added again.
TEST_F(Quests, TheQuestDoneListCountsCompleteLinesOnlyAndAppendsOnALineOfItsOwn) {
    const std::string won = "swamptown_win.worldmap";
    struct case_t {
        const char* name;
        std::string text;  // "-" for no file
        bool done;
        std::string after_append;
    } cases[] = {
        {"missing", "-", false, won + "\r\n"},
        {"empty", "", false, won + "\r\n"},
        {"listed among others", "town.worldmap\r\n" + won + "\r\n", true, "town.worldmap\r\n" + won + "\r\n"},
        {"LF and CR line ends", "a\n" + won + "\r", true, "a\n" + won + "\r"},
        {"torn while appended", "town.worldmap\r\nswamptown_wi", false, "town.worldmap\r\n" + won + "\r\n"},
        {"whole name without its line end", won, false, won + "\r\n"},
        {"with spaces", " " + won + " \r\n", false, " " + won + " \r\n" + won + "\r\n"},
        {"binary", std::string("\0\xff\r\n\x01", 5), false, std::string("\0\xff\r\n", 4) + won + "\r\n"},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        // The list left by the row before must go, or the row without a file would find one.
        std::remove((dir / "snap/questdone.txt").c_str());
        if (c.text != "-") dir.write("snap/questdone.txt", c.text);
        EXPECT_EQ(quest_done(won), c.done);
        append_quest_done(won);
        EXPECT_EQ(list(), c.after_append);
        EXPECT_TRUE(quest_done(won));
    }
}

// A failed append has to return quietly, and the name must then still count as not done. In the
// second case the folder for the list does not exist.
TEST_F(Quests, AListThatCannotBeWrittenIsLeftAlone) {
    for (const char* name : {"", "missing/questdone.txt"}) {
        SCOPED_TRACE(name);
        g.settings.questdonelist = name;
        append_quest_done("swamptown_win.worldmap");
        EXPECT_FALSE(quest_done("swamptown_win.worldmap"));
    }
}
