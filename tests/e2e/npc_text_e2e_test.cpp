// NPC texts through the real binary: walking into a villager opens its text window, Down scrolls
// a long text, B closes it, and LANGUAGE DE reads the German files or falls back to the plain one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/pictures.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::colour;
using test_support::definition;
using test_support::placed;
using test_support::read_file;
using test_support::run_velmoor;
using test_support::temp_dir;

namespace {

// Each test gets a fresh temporary game tree with one player and one villager, writes the
// villager's text files into it, and then calls play, which runs the binary headless for a fixed
// number of passes and returns its JSON dump. The checks read that dump, and one also reads a
// screenshot. Text files and language settings have to be in the tree before play, since each call
// is a separate run of the program. The tree outlives a single run, so a second play in a test
// still finds the files written for the first.
class NpcTextE2e : public ::testing::Test {
protected:
    temp_dir tree;

    void SetUp() override { write_tree(""); }

    void write_tree(const std::string& extra_config) {
        test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\nNPC_TXT\ndata/npc/\n"
                                               "ENGINE_INTERNAL_SCREEN_W\n320\nENGINE_INTERNAL_SCREEN_H\n240\n" +
                                                   extra_config);
        test_support::write_picture(tree / "data/gfx/box.png", 8, 8, {200, 120, 40});
        tree.write("data/gfx/player.def",
                   definition("#PLAYER", "object_is_player.\r\n1\r\nobject_use_indexer.\r\n1\r\n"
                                         "object_move_x.\r\n4\r\nobject_move_y.\r\n4\r\n"));
        // The internal name and the text path become parts of the file name that text() writes:
        // ANNA and talk give field.worldmap.ANNA.talk0, with the 0 added by the game.
        tree.write("data/gfx/villager.def",
                   definition("#VILLAGER", "object_NPC_internal_name.\r\nANNA\r\nobject_NPC_text_path.\r\ntalk\r\n"
                                           "object_NPC_show_text_on_collision.\r\n1\r\n"));
    }

    // The player stands just left of the villager and walks into it in pass 2.
    json play(const std::string& script, int frames, const std::string& screenshot = "") {
        std::string world = "WORLD_VIEW_W\r\n320\r\nWORLD_VIEW_H\r\n240\r\nWORLD_START:\r\nOFFSETX:\r\n0\r\nOFFSETY:\r\n0\r\n";
        // The player's right edge is at 108 and the villager starts at 110, so a single step of 4
        // makes them overlap.
        for (const placed& o : std::vector<placed>{{"player.def", 100, 100}, {"villager.def", 110, 100}})
            world += "NEXTELEMENT:\r\nOBJECTSOURCE:\r\n" + std::string(o.definition) + "\r\nOBJECT_X:\r\n" +
                     std::to_string(o.x) + "\r\nOBJECT_Y:\r\n" + std::to_string(o.y) +
                     "\r\nOBJECT_W:\r\n8\r\nOBJECT_H:\r\n8\r\n";
        tree.write("data/worlds/field.worldmap", world);
        // RIGHT is up again in pass 3; the scripts passed in start at pass 10, when the window is
        // already open.
        tree.write("input.txt", "2 key RIGHT down\n3 key RIGHT up\n" + script);
        const std::string dump_path = tree / "dump.json";
        std::string args = "--headless --world field.worldmap --frames " + std::to_string(frames) + " --input '" +
                           (tree / "input.txt") + "' --dump '" + dump_path + "'";
        if (!screenshot.empty()) args += " --screenshot '" + screenshot + "'";
        auto r = run_velmoor(args, tree.dir(), tree / "profile");
        // An ASSERT macro cannot be used in a function that returns a value, so a failed run is
        // recorded here and the dump is still parsed.
        EXPECT_EQ(r.exit_code, 0) << r.output.substr(0, 2000);
        return json::parse(read_file(dump_path));
    }

    void text(const std::string& name, const std::string& content) {
        tree.write("data/npc/field.worldmap.ANNA." + name, content);
    }

    static std::vector<std::string> shown(const json& dump) {
        const json& t = dump["npc_text"];
        std::vector<std::string> lines;
        // The count is the index of the last line, hence the <=: two lines of text plus the
        // closing [B] give a count of 2 and three entries.
        for (int i = 0; i <= t["npc_line_count"].get<int>(); ++i) lines.push_back(t["npc_lines"][i]);
        return lines;
    }

    static double player_y(const json& dump) {
        for (const json& o : dump["objects"])
            if (o["source"] == "data/gfx/player.def") return o["y"];
        ADD_FAILURE() << "no player";
        return 0;
    }
};

TEST_F(NpcTextE2e, TouchingAVillagerOpensItsTextWindow) {
    text("talk0", "Guten Tag!\nSchöne Grüße aus der Straße.\n");
    const std::string shot = tree / "shot.png";
    json dump = play("", 6, shot);
    EXPECT_EQ(dump["npc_text"]["npc_window_open"], 1);
    EXPECT_EQ(dump["game_state"], 7);
    EXPECT_EQ(shown(dump), (std::vector<std::string>{"Guten Tag!", "Schöne Grüße aus der Straße.", "[B]"}));
    EXPECT_EQ(dump["npc_text"]["npc_text_file"], tree.dir() + "data/npc/field.worldmap.ANNA.talk0");

    // Without a banner picture the window is the dark blue band across the bottom sixth, with the
    // first line in yellow on it.
    const test_support::rgba_picture pic = test_support::read_picture(shot);
    EXPECT_TRUE(test_support::pixel_is(pic, 300, 236, colour{0, 50, 100}));
    int yellow = 0;
    // The bottom sixth of 240 rows starts at 200. The band's own colour has no red, so it is not
    // counted as yellow.
    for (int y = 200; y < 224; ++y)
        for (int x = 10; x < 200; ++x)
            if (pic.at(x, y, 0) > 200 && pic.at(x, y, 1) > 200 && pic.at(x, y, 2) < 60) ++yellow;
    EXPECT_GT(yellow, 30);
}

TEST_F(NpcTextE2e, HoldingDownScrollsALongTextAndBClosesIt) {
    std::string long_text;
    for (int i = 0; i < 8; ++i) long_text += "Line " + std::to_string(i) + "\n";
    text("talk0", long_text);
    // Down held for passes 10 to 19: ten pixels; the player does not walk while the text is open.
    json scrolled = play("10 key DOWN down\n20 key DOWN up\n", 25);
    EXPECT_EQ(scrolled["npc_text"]["npc_scroll"], -10.0);
    // With a step of 4, ten passes of walking down would have ended at 140.
    EXPECT_EQ(player_y(scrolled), 100);

    json closed = play("10 key B down\n11 key B up\n", 14);
    EXPECT_EQ(closed["npc_text"]["npc_window_open"], 0);
    EXPECT_EQ(closed["game_state"], 3);
    EXPECT_EQ(closed["npc_text"]["npc_scroll"], 0.0);
}

TEST_F(NpcTextE2e, GermanReadsTheDeFilesAndFallsBackToThePlainFile) {
    write_tree("LANGUAGE\nDE\n");
    // This text must not appear: without a .de file the German game falls back to talk, not to
    // talk0.
    text("talk0", "Hello there");
    text("talk", "Hallo (ohne Übersetzung)");
    json plain = play("", 6);
    EXPECT_EQ(shown(plain), (std::vector<std::string>{"Hallo (ohne Übersetzung)", "[B]"}));
    // The path reported is the .de file looked for first, even though the text came from the
    // fallback.
    EXPECT_EQ(plain["npc_text"]["npc_text_file"], tree.dir() + "data/npc/field.worldmap.ANNA.talk0.de");

    // Both other files stay in place, so this run shows that the .de file wins over them.
    text("talk0.de", "Grüß Gott");
    json german = play("", 6);
    EXPECT_EQ(shown(german), (std::vector<std::string>{"Grüß Gott", "[B]"}));
}

}  // namespace
