// The debug overlay: its lines from the engine's numbers, the column it draws at the right-hand
// edge, its F12 switch of the virtual buffer, and the donation page opened on quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/donation_page.h"
#include "engine/engine_state.h"
#include "presentation/debug_overlay.h"
#include "presentation/display.h"
#include "support/engine_fixture.h"

using namespace velmoor;
using test_support::colour;
using test_support::pixel_is;
using test_support::rgba_picture;

namespace {

constexpr int screen_w = 1024;
constexpr int screen_h = 340;
constexpr int column_x = 928;  // 96 from the right-hand edge
const int line_ys[] = {8, 24, 40, 56, 72, 88, 104, 120, 136, 152, 168, 184, 200, 216, 232, 248, 264, 280, 296, 312};

class DebugOverlay : public test_support::engine_fixture {
protected:
    DebugOverlay() : engine_fixture({.screen_w = screen_w, .screen_h = screen_h}) {}
    void SetUp() override {
        engine_fixture::SetUp();
        g.run.engine_internal_screen_w = screen_w;
        plat::clear(0);
    }
    void carry(const std::string& name) {
        inventory_item item;
        item.name = name;
        g.inventory.items.push_back(item);
    }

    // Which of the twenty line bands hold any lit pixel, and the leftmost lit column.
    struct column_t {
        std::vector<bool> lines;
        int left = screen_w;
        bool exact_colour = false;  // some pixel is exactly RGB(200, 200, 200)
    };
    static column_t column(const rgba_picture& pic) {
        column_t c;
        for (int y : line_ys) {
            bool lit = false;
            for (int row = y; row < y + 16; ++row)
                for (int x = 0; x < pic.w; ++x) {
                    if (pic.at(x, row, 0) + pic.at(x, row, 1) + pic.at(x, row, 2) == 0) continue;
                    lit = true;
                    c.left = std::min(c.left, x);
                    c.exact_colour = c.exact_colour || pixel_is(pic, x, row, colour{200, 200, 200});
                }
            c.lines.push_back(lit);
        }
        return c;
    }
};

TEST_F(DebugOverlay, LinesShowTheEngineNumbers) {
    g.run.fps = 57;
    g.log.error_count = 3;
    for (int k = 0; k < 3; ++k) place("data/gfx/box.def");
    g.world.draw_list.push_back(g.world.objects.items().begin());
    g.world.sprite_cache.resize(2);
    g.settings.vsync = 0;
    g.run.object_limit = 25;
    g.player.hp = 7.5f;  // rounded half away from zero, as the HUD shows it
    g.settings.butterflyeffect = 4711;
    g.fight.xp_multiplier.multiplier = 1.5f;
    g.player.shield = 2.25f;
    g.player.axe = 10;
    g.world.switches.map_fight = 0;
    g.player.gold = 42;
    g.input.controller_connected = 1;
    g.player_core.player_inventory_max = 4;

    std::vector<overlay_line> lines = debug_overlay_lines();
    ASSERT_EQ(lines.size(), 18u);
    const int64_t mib = memory_in_use() / 1024 / 1024;
    EXPECT_GT(mib, 0);
    // The memory can move by a mebibyte between the two readings.
    const std::string ram = lines[1].text;
    EXPECT_TRUE(ram == "RAM : " + std::to_string(mib) || ram == "RAM : " + std::to_string(mib - 1) ||
                ram == "RAM : " + std::to_string(mib + 1))
        << ram;
    lines[1].text = "RAM";
    const std::vector<std::string> expected = {
        "FPS  : 57", "RAM",       "BUF : 2",   "ERR : 3",   "OBJ : 3",     "IDX : 1",
        "VBL  : 0",  "MUS  : M",  "LIMIT: 25", "HP   : 8",  "SEED : 4711", "MUL: 1.5",
        "DEF: 2.25", "ATT: 10",   "MFI: 0",    "GOLD: 42",  "INPUT: CON",  "INMA: 4",
    };
    for (size_t k = 0; k < lines.size(); ++k) {
        EXPECT_EQ(lines[k].text, expected[k]);
        EXPECT_EQ(lines[k].y, line_ys[k]) << lines[k].text;
    }

    // Items add the last item's name and the count; a keyboard player reads KEY.
    carry("Potion");
    carry("Key of the swamp");
    g.input.controller_connected = 0;
    lines = debug_overlay_lines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[16].text, "INPUT: KEY");
    EXPECT_EQ(lines[18].text, "INAC: Key of the swamp");
    EXPECT_EQ(lines[18].y, 296);
    EXPECT_EQ(lines[19].text, "INSI: 2");
    EXPECT_EQ(lines[19].y, 312);
}

TEST_F(DebugOverlay, DrawsItsColumnInGreyAtTheRightEdge) {
    g.run.show_debug = 1;
    finish_frame();
    column_t c = column(presented_frame());
    EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(), true), 18);
    EXPECT_FALSE(c.lines[18]);
    EXPECT_FALSE(c.lines[19]);
    // The first glyph's bearing may leave a column or two blank.
    EXPECT_GE(c.left, column_x);
    EXPECT_LE(c.left, column_x + 3);
    EXPECT_TRUE(c.exact_colour);

    carry("Potion");
    plat::clear(0);
    finish_frame();
    c = column(presented_frame());
    EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(), true), 20);

    // Hidden, nothing is drawn.
    g.run.show_debug = 0;
    plat::clear(0);
    finish_frame();
    c = column(presented_frame());
    EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(), true), 0);
}

// F12 pressed in pass 2 and released in pass 3, then again in passes 4 and 5.
TEST_F(DebugOverlay, F12SwitchesTheVirtualBufferOnlyWhileShown) {
    struct case_t {
        const char* name;
        int8_t show_debug;
        std::vector<int> after_pass;  // USE_VIRTUAL_BUFFER after passes 1 to 5
    };
    const case_t cases[] = {
        {"shown: each release flips it", 1, {0, 0, 1, 1, 0}},
        {"hidden: ignored", 0, {0, 0, 0, 0, 0}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        restart({.screen_w = screen_w, .screen_h = screen_h,
                 .input_script = "2 key F12 down\n3 key F12 up\n4 key F12 down\n5 key F12 up\n"});
        g.run.engine_internal_screen_w = screen_w;
        g.run.show_debug = c.show_debug;
        for (int pass = 1; pass <= 5; ++pass) {
            plat::begin_pass();
            plat::keyboard_snapshot();
            finish_frame();
            EXPECT_EQ(g.settings.use_virtual_buffer, c.after_pass[pass - 1]) << "pass " << pass;
        }
    }
}

TEST_F(DebugOverlay, QuittingOpensTheDonationPageUnlessSwitchedOff) {
    g.run.base_dir = "/games/velmoor/";
    for (const uint8_t show : {0, 1}) {
        SCOPED_TRACE(int(show));
        g.settings.show_donation_request = show;
        testing::internal::CaptureStderr();
        open_donation_page();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, show ? "velmoor: note: open document: /games/velmoor/velmoor.html\n" : "");
    }
    EXPECT_EQ(plat::opened_documents(), std::vector<std::string>{"/games/velmoor/velmoor.html"});
}

}  // namespace

namespace {

// The desktop is handed the page as a file URL: absolute, with '\' as '/', and escaped so that
// spaces and '#' in folder names survive.
TEST(DonationPage, FileUrlsAreAbsoluteAndEscaped) {
    const std::string here = plat::file_url("");  // the working directory
    ASSERT_TRUE(here.starts_with("file:///")) << here;
    ASSERT_TRUE(here.ends_with("/")) << here;
    const struct {
        const char* path;
        std::string url;
    } cases[] = {
        {"/games/velmoor/velmoor.html", "file:///games/velmoor/velmoor.html"},
        {"/my games/#1/velmoor.html", "file:///my%20games/%231/velmoor.html"},
        {"/spiele/m\xC3\xBChle.html", "file:///spiele/m%C3%BChle.html"},
        {"data\\velmoor.html", here + "data/velmoor.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::file_url(c.path), c.url) << c.path;
}

}  // namespace
