// The real binary as a desktop game, headless through input scripts: the close request ends it as
// quitting does (or is ignored where the data asks), Esc pauses, F11 switches full screen, the
// screenshot key writes into the pictures folder, the controls file rebinds, --controls lists.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/game_fixture.h"
#include "support/pictures.h"
#include "support/test_support.h"

using json = nlohmann::json;
using test_support::read_file;
using test_support::temp_dir;

namespace {

// A town with a player, a title world, and the user's folders in the scratch tree.
void write_fixture(const temp_dir& tree, const std::string& extra_config = "") {
    test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\nENTRYPOINT\ntown.worldmap\n" + extra_config);
    test_support::write_picture(tree / "data/gfx/hero.png", 8, 8, {255, 0, 0});
    tree.write("data/gfx/hero.def", "object_file#\nhero\nobject_type#\npng\nobject_internal_name.\n#PLAYER\n"
                                    "object_is_player.\n1\nobject_use_indexer.\n1\nobject_transparency.\n255\n");
    tree.write("data/worlds/town.worldmap", "WORLD_START:\nNEXTELEMENT:\nOBJECTSOURCE:\nhero.def\nOBJECT_X:\n20\n"
                                            "OBJECT_Y:\n20\nOBJECT_W:\n8\nOBJECT_H:\n8\n");
}

// The user's folders of a run, below the scratch tree, for the run_velmoor children.
class user_folders {
public:
    explicit user_folders(const temp_dir& tree) {
        for (const auto& [name, folder] : {std::pair{"XDG_CONFIG_HOME", "config"}, std::pair{"XDG_PICTURES_DIR", "pictures"},
                                           std::pair{"XDG_STATE_HOME", "state"}}) {
            const char* old = std::getenv(name);
            saved_.push_back({name, old ? old : "", old != nullptr});
            setenv(name, (tree / folder).c_str(), 1);
        }
    }
    ~user_folders() {
        for (const auto& s : saved_) {
            if (s.set) setenv(s.name.c_str(), s.value.c_str(), 1);
            else unsetenv(s.name.c_str());
        }
    }

private:
    struct saved {
        std::string name, value;
        bool set;
    };
    std::vector<saved> saved_;
};

using outcome = test_support::scripted_outcome;

outcome run_script(const temp_dir& tree, const std::string& script, int frames, const std::string& world = "town.worldmap") {
    return test_support::run_scripted(tree, world, script, frames);
}

}  // namespace

// A close request ends the game at the next pass, as quitting does: exit code 0, the dump of that
// moment, no donation page. IGNORE_WINDOW_CLOSE 1 keeps the old rule.
TEST(DesktopE2e, TheCloseRequestEndsTheGameUnlessTheDataAsksToIgnoreIt) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "ends the game");
        temp_dir tree;
        write_fixture(tree, ignored ? "IGNORE_WINDOW_CLOSE\n1\n" : "");
        user_folders folders(tree);
        const outcome o = run_script(tree, "5 window close\n30 dump late.json\n", 40);
        EXPECT_EQ(o.run.exit_code, 0) << o.run.output;
        ASSERT_TRUE(o.dump.is_object()) << o.run.output;
        EXPECT_EQ(o.dump["settings"]["ignore_window_close"], ignored ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(tree / "late.json"), ignored) << "only an ignored close lets pass 30 come";
        EXPECT_EQ(o.run.output.find("open document"), std::string::npos) << "no donation page: " << o.run.output;
    }
}

TEST(DesktopE2e, EscapePausesAndF11SwitchesFullScreen) {
    temp_dir tree;
    write_fixture(tree);
    user_folders folders(tree);
    outcome o = run_script(tree, "2 key ESCAPE down\n3 key ESCAPE up\n", 5);
    EXPECT_EQ(o.dump["game_state"], 2) << o.run.output;
    o = run_script(tree, "2 key F11 down\n3 key F11 up\n", 5);
    EXPECT_EQ(o.dump["input"]["full_screen"], 0) << "the borderless window became a normal one";
    o = run_script(tree, "2 key F11 down\n3 key F11 up\n4 key RALT down\n4 key RETURN down\n5 key RETURN up\n", 7);
    EXPECT_EQ(o.dump["input"]["full_screen"], 1) << "and Alt+Enter made it full screen again";
    // On the title Esc starts no new game.
    o = run_script(tree, "2 key ESCAPE down\n3 key ESCAPE up\n", 5, "intro.worldmap");
    EXPECT_EQ(o.dump["next_world"], "intro.worldmap");
}

TEST(DesktopE2e, TheScreenshotKeyWritesThePresentedFrameIntoThePicturesFolder) {
    temp_dir tree;
    write_fixture(tree);
    user_folders folders(tree);
    const outcome o =
        run_script(tree, "3 key F10 down\n4 key F10 up\n4 screenshot shown.png\n8 key PRINT down\n9 key PRINT up\n", 12);
    ASSERT_EQ(o.run.exit_code, 0) << o.run.output;
    std::vector<std::string> shots;
    for (const auto& entry : std::filesystem::directory_iterator(tree / "pictures/velmoor"))
        shots.push_back(entry.path().filename().string());
    ASSERT_EQ(shots.size(), 2u) << o.run.output;
    // In the order taken: a name with a number added is longer, a later second sorts after.
    std::sort(shots.begin(), shots.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // Named by date and time; a second one in the same second gets a number.
    EXPECT_TRUE(std::regex_match(shots[0], std::regex(R"(velmoor-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-2)?\.png)"))) << shots[0];
    EXPECT_TRUE(std::regex_match(shots[1], std::regex(R"(velmoor-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-2)?\.png)"))) << shots[1];
    EXPECT_EQ(o.dump["input"]["last_screenshot"], tree / "pictures/velmoor/" + shots[1]);
    EXPECT_EQ(o.dump["screen_message"]["text_en"], "Screenshot saved");
    EXPECT_NE(o.run.output.find("screenshot: " + tree / "pictures/velmoor/velmoor-"), std::string::npos) << o.run.output;
    // The first is the frame of pass 4, as the script's own screenshot of that pass shows it.
    const test_support::rgba_picture key_shot = test_support::read_picture(tree / "pictures/velmoor/" + shots[0]);
    const test_support::rgba_picture script_shot = test_support::read_picture(tree / "shown.png");
    EXPECT_EQ(key_shot.w, 64);
    int lit = 0;
    for (int y = 0; y < key_shot.h; ++y)
        for (int x = 0; x < key_shot.w; ++x) lit += key_shot.at(x, y, 0) > 128 ? 1 : 0;
    EXPECT_GT(lit, 0) << "the player is in the picture";
    EXPECT_EQ(key_shot.px, script_shot.px);
}

TEST(DesktopE2e, TheControlsFileRebindsAndControlsListsWhatIsInEffect) {
    temp_dir tree;
    write_fixture(tree);
    user_folders folders(tree);
    tree.write("config/velmoor/controls.conf", "[keyboard]\npause = P\nsound = Q, NOSUCHKEY\n");
    const outcome o = run_script(tree, "2 key P down\n3 key P up\n", 5);
    EXPECT_EQ(o.dump["game_state"], 2) << o.run.output;
    EXPECT_NE(o.run.output.find(tree / "config/velmoor/controls.conf" + ":3: warning: controls: no key is called"),
              std::string::npos) << o.run.output;
    const test_support::run_result listed = test_support::run_velmoor("--controls", tree.dir(), tree / "profile");
    EXPECT_EQ(listed.exit_code, 0) << listed.output;
    EXPECT_NE(listed.output.find("pause = P "), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("sound = M "), std::string::npos) << "the bad line kept the default";
    EXPECT_NE(listed.output.find("fullscreen = F11, LALT+RETURN, RALT+RETURN"), std::string::npos) << listed.output;
}
