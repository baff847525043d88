// A small HUD set-up shared by the presentation tests: a 160 x 120 screen, coloured bar pictures
// and a player core file that places them, plus pixel counters for the presented frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/player_core_file.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace hud_test {

using test_support::colour;
using test_support::pixel_is;
using test_support::rgba_picture;

constexpr int screen_w = 160;
constexpr int screen_h = 120;

// Health bar at (20, 40), 100 x 6 with its 100 x 10 back 2 pixels higher; XP bar at (20, 70),
// 80 x 4; quest bar at (100, 10), 50 x 5; a 2 x 2 symbol; shield bar 4 x 2 until sized.
inline const char* const player_ini =
    "PLAYER_CORE\nhud/\n"
    "PLAYER_HEALTH_BAR\nhealth.png\nPLAYER_HEALTH_BAR_BACK\nhealth_back.png\n"
    "PLAYER_HEALTH_BAR_WIDTH\n100\nPLAYER_HEALTH_BAR_HEIGHT\n6\nPLAYER_HEALTH_BAR_BACK_HEIGHT\n10\n"
    "PLAYER_HEALTH_BAR_POSITION_X\n20\nPLAYER_HEALTH_BAR_POSITION_Y\n40\nPLAYER_HEALTH_BAR_BACK_OFFSET_Y\n2\n"
    "PLAYER_HEALTH_BAR_SHOW\n1\nPLAYER_HEALTH_BAR_TRANSPARENCY\n0\nPLAYER_HEALTH_BAR_BACK_TRANSPARENCY\n0\n"
    "PLAYER_XP_BAR\nxp.png\nPLAYER_XP_BAR_BACK\nxp_back.png\n"
    "PLAYER_XP_BAR_WIDTH\n80\nPLAYER_XP_BAR_HEIGHT\n4\nPLAYER_XP_BAR_BACK_HEIGHT\n4\n"
    "PLAYER_XP_BAR_POSITION_X\n20\nPLAYER_XP_BAR_POSITION_Y\n70\nPLAYER_XP_BAR_BACK_OFFSET_Y\n0\n"
    "PLAYER_XP_BAR_TRANSPARENCY\n0\nPLAYER_XP_BAR_BACK_TRANSPARENCY\n255\n"
    "PLAYER_QUEST_BAR\nquest.png\nPLAYER_QUEST_BAR_BACK\nquest_back.png\n"
    "PLAYER_QUEST_BAR_WIDTH\n50\nPLAYER_QUEST_BAR_HEIGHT\n5\n"
    "PLAYER_QUEST_BAR_POSITION_X\n100\nPLAYER_QUEST_BAR_POSITION_Y\n10\n"
    "PLAYER_QUEST_BAR_TRANSPARENCY\n0\nPLAYER_QUEST_BAR_BACK_TRANSPARENCY\n0\n"
    "PLAYER_SHIELD_BAR\nshield_bar.png\nPLAYER_SHIELD_BAR_WIDTH\n60\nPLAYER_SHIELD_BAR_HEIGHT\n6\n"
    "PLAYER_SHIELD_BAR_TRANSPARENCY\n255\n"
    "PLAYER_HEALTH_BAR_SYMBOL\nsymbol.png\n"
    "XP_MULTIPLICATOR_MOVE_Y\n2\nXP_MULTIPLICATOR_MOVE_MAX\n5\n";

inline constexpr colour black{0, 0, 0};
inline constexpr colour red{255, 0, 0};          // health bar
inline constexpr colour grey{60, 60, 60};        // health bar back
inline constexpr colour blue{0, 0, 255};         // XP bar
inline constexpr colour green{0, 255, 0};        // shield bar
inline constexpr colour magenta{255, 0, 255};    // quest bar
inline constexpr colour cyan{0, 255, 255};       // quest bar back
inline constexpr colour white{255, 255, 255};    // symbol and texts

// Steps of 100 ms, so that message and multiplier times read as whole passes.
class Hud : public test_support::engine_fixture {
protected:
    Hud() : engine_fixture({.screen_w = screen_w, .screen_h = screen_h, .step_ms = 100}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        velmoor::g.run.base_dir = dir.dir();
        velmoor::g.run.loaded_world_entry = "0.worldmap";
        velmoor::g.run.engine_internal_screen_w = screen_w;
        velmoor::g.run.engine_internal_screen_h = screen_h;
        velmoor::g.snapshot.player_screen_x = 60;
        velmoor::g.snapshot.player_screen_y = 100;
        picture("health.png", red);
        picture("health_back.png", grey);
        picture("xp.png", blue);
        picture("xp_back.png", grey);
        picture("quest.png", magenta);
        picture("quest_back.png", cyan);
        picture("shield_bar.png", green);
        picture("symbol.png", white, 2, 2);
        dir.write("player.ini", player_ini);
        velmoor::read_player_core_file(dir / "player.ini");
        plat::clear(0);
    }
    void picture(const std::string& name, colour c, int w = 4, int h = 2) {
        test_support::write_picture(dir / ("hud/" + name), w, h, c);
    }
    void load_fonts() {
        ASSERT_TRUE(plat::load_font(3, "DejaVu Sans", 10));
        ASSERT_TRUE(plat::load_font(4, "DejaVu Sans", 10));
        ASSERT_TRUE(plat::load_font(5, "DejaVu Sans", 10));
    }
};

// Pixels inside [x0, x1) x [y0, y1) whose colour passes the test.
template <typename Test>
int count(const rgba_picture& pic, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(pic.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(pic.w, x1); ++x) n += test(pic, x, y);
    return n;
}

inline bool lit(const rgba_picture& pic, int x, int y) {
    return pic.at(x, y, 0) + pic.at(x, y, 1) + pic.at(x, y, 2) > 0;
}

// Yellow text pixels (the bright label and message colour), any coverage.
inline bool yellowish(const rgba_picture& pic, int x, int y) {
    return pic.at(x, y, 0) > 120 && pic.at(x, y, 1) > 120 && pic.at(x, y, 2) < 60;
}

inline bool whitish(const rgba_picture& pic, int x, int y) {
    return pic.at(x, y, 0) > 120 && pic.at(x, y, 1) > 120 && pic.at(x, y, 2) > 120;
}

// Rightmost column holding a pixel that passes the test, -1 when none.
template <typename Test>
int rightmost(const rgba_picture& pic, Test test) {
    int right = -1;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            if (test(pic, x, y)) right = std::max(right, x);
    return right;
}

}  // namespace hud_test
