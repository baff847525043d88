// A small HUD set-up shared by the presentation tests: headless screen, coloured bar pictures and
// a player core file that places them, plus pixel helpers for the presented frame.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine_state.h"
#include "core/player_core_file.h"
#include "platform/platform.h"
#include "platform/platform_test_util.h"
#include "test_support.h"

namespace hud_test {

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

struct colour {
    int r, g, b;
};
inline constexpr colour black{0, 0, 0};
inline constexpr colour red{255, 0, 0};          // health bar
inline constexpr colour grey{60, 60, 60};        // health bar back
inline constexpr colour blue{0, 0, 255};         // XP bar
inline constexpr colour green{0, 255, 0};        // shield bar
inline constexpr colour magenta{255, 0, 255};    // quest bar
inline constexpr colour cyan{0, 255, 255};       // quest bar back
inline constexpr colour white{255, 255, 255};    // symbol and texts

class Hud : public ::testing::Test {
protected:
    void SetUp() override {
        plat::init_options options;
        options.backend = plat::backend_kind::headless;
        options.headless_step_ms = 100;
        ASSERT_TRUE(plat::init(options)) << plat::last_error();
        ASSERT_TRUE(plat::open_screen(screen_w, screen_h, 0, 0, false, "hud"));
        plat::begin_pass();  // clock 0
        velmoor::reset_engine_state();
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
    void TearDown() override { plat::shutdown(); }
    void picture(const std::string& name, colour c, int w = 4, int h = 2) {
        std::filesystem::create_directories(dir.path() / "hud");
        ASSERT_TRUE(plat_test::write_solid_png(dir / ("hud/" + name), w, h, static_cast<uint8_t>(c.r),
                                               static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)));
    }
    void load_fonts() {
        ASSERT_TRUE(plat::load_font(3, "DejaVu Sans", 10));
        ASSERT_TRUE(plat::load_font(4, "DejaVu Sans", 10));
        ASSERT_TRUE(plat::load_font(5, "DejaVu Sans", 10));
    }
    // Presents what was drawn and reads it back.
    plat_test::rgba_picture frame() {
        plat::flip();
        return plat_test::screenshot(dir / "shot.png");
    }
    test_support::temp_dir dir;
};

inline bool is(const plat_test::rgba_picture& pic, int x, int y, colour c, int tolerance = 2) {
    return std::abs(pic.at(x, y, 0) - c.r) <= tolerance && std::abs(pic.at(x, y, 1) - c.g) <= tolerance &&
           std::abs(pic.at(x, y, 2) - c.b) <= tolerance;
}

// Pixels inside [x0, x1) x [y0, y1) whose colour passes the test.
template <typename Test>
int count(const plat_test::rgba_picture& pic, int x0, int y0, int x1, int y1, Test test) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(pic.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(pic.w, x1); ++x) n += test(pic, x, y);
    return n;
}

inline bool lit(const plat_test::rgba_picture& pic, int x, int y) {
    return pic.at(x, y, 0) + pic.at(x, y, 1) + pic.at(x, y, 2) > 0;
}

// Yellow text pixels (the bright label and message colour), any coverage.
inline bool yellowish(const plat_test::rgba_picture& pic, int x, int y) {
    return pic.at(x, y, 0) > 120 && pic.at(x, y, 1) > 120 && pic.at(x, y, 2) < 60;
}

inline bool whitish(const plat_test::rgba_picture& pic, int x, int y) {
    return pic.at(x, y, 0) > 120 && pic.at(x, y, 1) > 120 && pic.at(x, y, 2) > 120;
}

// Rightmost column holding a pixel that passes the test, -1 when none.
template <typename Test>
int rightmost(const plat_test::rgba_picture& pic, Test test) {
    int right = -1;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x)
            if (test(pic, x, y)) right = std::max(right, x);
    return right;
}

}  // namespace hud_test
