// The data checker: each planted mistake is reported at its file and line with its severity, the
// exit code follows the errors, the game itself names the same mistakes once on stderr, and the
// bundled demo checks clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace {

using test_support::placed;

// The Check tests write a small data tree, damage it, run the real binary on it and search the
// text it prints. The fixture supplies one world with its definitions and dialogue texts, and edit
// plants a mistake in one of those files. The table test first keeps the output of the undamaged
// tree, so that only lines absent from it count as caused by the mistake. Splitting with lines_of
// makes that comparison possible; a final newline adds no empty entry, so back() is the last line
// printed.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Replaces the first `from` in a file of the tree.
void edit(const test_support::temp_dir& tree, const std::string& file, const std::string& from, const std::string& to) {
    std::string text = test_support::read_file(tree / file);
    const size_t at = text.find(from);
    // A fatal assertion leaves only this helper, not the calling test. The file then stays
    // unedited and the test runs on, already marked as failed.
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    tree.write(file, text);
}

// The tests share a world of a player, a coin and a speaking sign. Several expected messages hold
// line numbers of coin.def, sign.def and the world file, so adding a line to one of these or
// reordering the objects means updating those numbers.
class Check : public test_support::game_fixture {
protected:
    Check() : game_fixture("NPC_TXT\ndata/npc/\nNPC_TEXT_MAXIMUM_ALTERNATIVE\n0\n") {}

    void SetUp() override {
        game_fixture::SetUp();
        tree.write("data/gfx/coin.def", test_support::definition("#COIN"));
        tree.write("data/gfx/sign.def", test_support::definition("QUESTION_0", "object_NPC_show_text_on_collision.\r\n1\r\n"
                                                                               "object_NPC_internal_name.\r\nQUESTION_0\r\n"
                                                                               "object_NPC_text_path.\r\ntalk\r\n"));
        // The file name joins the world's file name, the sign's internal name and its text path:
        // field.worldmap + QUESTION_0 + talk. The German text has the same name with .de at the
        // end.
        tree.write("data/npc/field.worldmap.QUESTION_0.talk", "Hello.\r\n");
        tree.write("data/npc/field.worldmap.QUESTION_0.talk.de", "Hallo.\r\n");
        write_world("field.worldmap", {{"player.def", 100, 100}, {"coin.def", 140, 100}, {"sign.def", 180, 100}});
    }

    test_support::run_result check(const std::string& args = "--check") const {
        return test_support::run_velmoor(args, tree.dir(), tree / "profile");
    }
};

TEST_F(Check, EachPlantedMistakeIsReportedAtItsFileAndLine) {
    const test_support::run_result clean = check();
    // The undamaged tree must give no errors, but it may still print warnings or notes. Keeping
    // its lines lets the cases below ignore them.
    const std::vector<std::string> baseline = lines_of(clean.output);
    ASSERT_FALSE(baseline.empty());
    EXPECT_EQ(clean.exit_code, 0) << clean.output;
    EXPECT_EQ(baseline.back().rfind("velmoor --check: 0 errors", 0), 0u) << clean.output;

    struct planted {
        const char* what;
        std::function<void(const test_support::temp_dir&)> plant;
        std::string expected;  // the one new line besides the summary
        // Cases whose mistake is only a warning or a note expect 0, with one exception: the blank
        // line in the configuration expects 1, although the line looked for is a warning.
        int exit_code;
    } cases[] = {
        {"a misspelled definition key",
         [](auto& t) { edit(t, "data/gfx/coin.def", "object_collision.", "object_colision."); },
         "data/gfx/coin.def:7: warning: unknown key \"object_colision\" (did you mean \"object_collision\"?); the line is "
         "skipped",
         0},
        {"a misspelled definition file in a world",
         [](auto& t) { edit(t, "data/worlds/field.worldmap", "coin.def", "cion.def"); },
         "data/worlds/field.worldmap:23: error: the definition file \"data/gfx/cion.def\" does not exist", 1},
        {"a misspelled world key",
         [](auto& t) { edit(t, "data/worlds/field.worldmap", "OBJECT_X:\r\n140", "OBJECT_XX:\r\n140"); },
         "data/worlds/field.worldmap:24: warning: unknown key \"OBJECT_XX:\" (did you mean \"OBJECT_X:\"?); the line is "
         "skipped",
         0},
        {"a bad number", [](auto& t) { edit(t, "data/worlds/field.worldmap", "140\r\n", "14O\r\n"); },
         "data/worlds/field.worldmap:25: warning: the value \"14O\" of \"OBJECT_X:\" is no number; it reads as 14", 0},
        {"a blank line in the configuration",
         [](auto& t) { edit(t, "data/ini/ini.ini", "WORLD_SOURCE\n", "\nWORLD_SOURCE\n"); },
         "data/ini/ini.ini:5: warning: a blank line where a key belongs, so every key and value after it is off by one "
         "line",
         1},
        {"a missing picture", [](auto& t) { edit(t, "data/gfx/coin.def", "box\r\n", "bux\r\n"); },
         "data/gfx/coin.def:4: warning: picture", 0},
        {"a missing NPC text",
         [](auto& t) {
             // Both languages have to go for this to be an error. The next case removes only the
             // first file, and the German text that is left lowers the report to a warning.
             std::filesystem::remove(t / "data/npc/field.worldmap.QUESTION_0.talk");
             std::filesystem::remove(t / "data/npc/field.worldmap.QUESTION_0.talk.de");
         },
         "data/gfx/sign.def:16: error: no text file of", 1},
        {"a text only in German",
         [](auto& t) { std::filesystem::remove(t / "data/npc/field.worldmap.QUESTION_0.talk"); },
         "data/gfx/sign.def:16: warning: the text", 0},
        {"a record without its definition",
         [](auto& t) { edit(t, "data/worlds/field.worldmap", "OBJECTSOURCE:\r\ncoin.def\r\n", ""); },
         "data/worlds/field.worldmap:21: warning: an object record without OBJECTSOURCE:; it is never drawn", 0},
        {"an item without a German name",
         [](auto& t) {
             edit(t, "data/gfx/coin.def", "object_collision.",
                  "object_add_to_inventory.\r\n1\r\nobject_ingame_name.\r\nCoin\r\nobject_collision.");
         },
         "data/gfx/coin.def:10: note: this item has no German name (object_ingame_name_de); with LANGUAGE DE it shows "
         "\"Coin\"",
         0},
        {"a controls row naming no control",
         [](auto& t) {
             edit(t, "data/gfx/coin.def", "object_collision.", "object_controls_rows.\r\nattack; jump\r\nobject_collision.");
         },
         "data/gfx/coin.def:8: warning: object_controls_rows names \"jump\", which is no control of the controls file "
         "nor language, sound_on or controls_file; it shows as \"?jump\"",
         0},
        {"a portal without a row",
         [](auto& t) {
             t.write("data/gfx/door.def", test_support::definition("#DUNGEON_PORTAL3"));
             edit(t, "data/worlds/field.worldmap", "coin.def", "door.def");
         },
         "data/worlds/field.worldmap:23: warning: portal 3 of \"field.worldmap\" has no row in the link table", 0},
    };
    for (const planted& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the fixture's files again before each case, since the cases share one tree.
        // Without this the first case would leave object_colision in coin.def, and the later edits
        // that search for object_collision would find nothing.
        SetUp();
        c.plant(tree);
        const test_support::run_result r = check();
        EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
        std::vector<std::string> added;
        // The summary is left out because its counts change with the mistake. Lines are compared
        // whole, so an old message whose line number moved counts as new too.
        for (const std::string& line : lines_of(r.output))
            if (std::find(baseline.begin(), baseline.end(), line) == baseline.end() && !line.starts_with("velmoor --check:"))
                added.push_back(line);
        // One match is enough, and other new lines are allowed. Comparing only the start lets a
        // case give just the head of a message, as the missing picture does.
        EXPECT_TRUE(std::any_of(added.begin(), added.end(),
                                [&c](const std::string& line) { return line.starts_with(c.expected); }))
            << r.output;
    }
}

TEST_F(Check, JsonLinesCarryTheSameProblemsAndAWrongDataTreeIsNamed) {
    edit(tree, "data/gfx/coin.def", "object_collision.", "object_colision.");
    const test_support::run_result r = check("--check --json");
    EXPECT_EQ(r.exit_code, 0);
    // This is a plain text search, so it also fixes the order of the JSON fields and their
    // spacing. The quotes around the key have to arrive escaped by a backslash.
    EXPECT_NE(r.output.find("{\"file\": \"data/gfx/coin.def\", \"line\": 7, \"level\": \"warning\", \"text\": "
                            "\"unknown key \\\"object_colision\\\""),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("{\"summary\": {\"errors\": 0, \"warnings\": "), std::string::npos) << r.output;

    // A wrong GRAPHIC_PATH leaves every world without a single definition.
    edit(tree, "data/ini/ini.ini", "GRAPHIC_PATH\ndata/gfx/", "GRAPHIC_PATH\ndata/gxf/");
    // The misspelled key is still in coin.def, but the error expected now concerns the whole world
    // and so carries no line number.
    const test_support::run_result wrong = check();
    EXPECT_EQ(wrong.exit_code, 1);
    EXPECT_NE(wrong.output.find("data/worlds/field.worldmap: error: no definition of this world could be read"),
              std::string::npos)
        << wrong.output;
    EXPECT_FALSE(std::filesystem::exists(tree / "profile/velmoor")) << "the check writes nothing";
    EXPECT_FALSE(std::filesystem::exists(tree / "velmoor"));
}

// While the game runs, each problem is named once on stderr and in the engine log, however often
// the file is read.
TEST_F(Check, TheGameNamesTheSameMistakeOnceWhileItRuns) {
    edit(tree, "data/gfx/coin.def", "object_collision.", "object_colision.");
    // Two coins share one definition file, so the run has two objects that lead to the same
    // mistake.
    write_world("field.worldmap", {{"player.def", 100, 100}, {"coin.def", 140, 100}, {"coin.def", 160, 100}});
    const test_support::run_result r = run_game("field.worldmap", "", 5);
    EXPECT_EQ(r.exit_code, 0);
    const std::string expected =
        "data/gfx/coin.def:7: warning: unknown key \"object_colision\" (did you mean \"object_collision\"?)";
    const size_t first = r.output.find(expected);
    EXPECT_NE(first, std::string::npos) << r.output;
    // Searching again from just past the first hit proves there is no second one. If the first
    // search failed, npos + 1 wraps to 0 and this finds nothing either, so the check above is the
    // one that fails.
    EXPECT_EQ(r.output.find(expected, first + 1), std::string::npos) << r.output;
    EXPECT_NE(test_support::read_file(tree / "data/LOG/engine_log.txt").find(expected), std::string::npos);
}

TEST_F(Check, AWorldWithoutASingleDefinitionIsNamedInOneLine) {
    edit(tree, "data/ini/ini.ini", "GRAPHIC_PATH\ndata/gfx/", "GRAPHIC_PATH\ndata/gxf/");
    const test_support::run_result r = run_game("field.worldmap", "", 3);
    // The same wrong path makes --check exit with 1, while a game run is expected to report it and
    // still end with 0.
    EXPECT_EQ(r.exit_code, 0);
    const std::string expected =
        "data/worlds/field.worldmap: error: no definition of this world could be read (GRAPHIC_PATH is \"data/gxf/\")";
    EXPECT_NE(r.output.find(expected), std::string::npos) << r.output;
    // One line, not one per object.
    EXPECT_EQ(r.output.find("does not exist"), std::string::npos) << r.output;
}

TEST(CheckDemo, TheBundledDemoChecksClean) {
    test_support::temp_dir profile;
    // The data comes from the source directory, while an empty temporary directory is both the
    // working directory and the profile.
    const test_support::run_result r =
        test_support::run_velmoor("--check --data '" + std::string(VELMOOR_SOURCE_DIR) + "'", profile.dir(), profile.dir());
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // Stricter than the fixture's baseline, which only asks for 0 errors: the demo may have no
    // warnings either. Whatever the summary counts after the second comma is left open.
    EXPECT_NE(r.output.find("velmoor --check: 0 errors, 0 warnings,"), std::string::npos) << r.output;
}

}  // namespace
