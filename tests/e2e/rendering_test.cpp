// The real binary draws a fixture world: objects at map position plus offset, shadows, hidden
// objects left out, and the HUD's health bar at its anchor and width.
#include <gtest/gtest.h>

#include <vector>

#include "support/pictures.h"
#include "support/test_support.h"

using test_support::colour;
using test_support::pixel_is;
using test_support::temp_dir;
using test_support::write_picture;

namespace {

// A definition showing a picture opaque, with the given extra key/value lines.
std::string definition(const std::string& picture, const std::string& extra = "") {
    // The picture is named without its extension; the type line supplies png. Extra lines go last
    // and must each end in a newline, as the key/value pairs are read by line.
    return "object_file#\n" + picture + "\nobject_type#\npng\nobject_transparency.opaque\n0\n" + extra;
}

// x and y are map positions, before the world's offset is added.
std::string element(const std::string& source, int x, int y, int layer, int w, int h) {
    return "NEXTELEMENT:\nOBJECTSOURCE:\n" + source + "\nOBJECT_X:\n" + std::to_string(x) + "\nOBJECT_Y:\n" +
           std::to_string(y) + "\nOBJECTLAYER:\n" + std::to_string(layer) + "\nOBJECT_W:\n" + std::to_string(w) +
           "\nOBJECT_H:\n" + std::to_string(h) + "\n";
}

}  // namespace

// The expected pixels are worked out by hand from the sizes and positions below, so changing any
// of those means recalculating the table.
TEST(Rendering, FixtureWorldIsDrawnWhereItsFileSays) {
    temp_dir tree;
    test_support::write_minimal_tree(tree, "GRAPHIC_PATH\ndata/gfx/\nSHOW_GUI_TEXT\n0\nPLAYER_SFX_INI\ndata/ini/player.ini\n");
    // As large as the 64 x 48 ground, so wherever nothing else is drawn the screen is white.
    write_picture(tree / "data/gfx/white.png", 64, 48, {255, 255, 255});
    write_picture(tree / "data/gfx/red.png", 8, 8, {255, 0, 0});
    write_picture(tree / "data/gfx/green.png", 8, 8, {0, 255, 0});
    // An empty file brings the hud folder into being before the pictures are written to it.
    tree.write("data/gfx/hud/.keep", "");
    write_picture(tree / "data/gfx/hud/bar.png", 4, 4, {0, 0, 255});
    write_picture(tree / "data/gfx/hud/back.png", 4, 4, {0, 0, 255});
    tree.write("data/gfx/ground.def", definition("white"));
    // Full intensity makes the shadow pure black, and its offset of 4 leaves a strip showing
    // beyond the box on the right and below.
    tree.write("data/gfx/box.def", definition("red", "object_use_shadow.on\n1\nobject_shadow_intense.full\n255\n"
                                                     "object_shadow_offset_x.\n4\nobject_shadow_offset_y.\n4\n"));
    tree.write("data/gfx/hidden.def", definition("green", "object_do_not_show.\n1\n"));
    // Anchored at (2, 40) with width 20 and height 3, the bar covers columns 2 to 21 and rows 40
    // to 42. Zero transparency keeps its blue unmixed.
    tree.write("data/ini/player.ini",
               "PLAYER_CORE\ndata/gfx/hud/\nPLAYER_HEALTH_BAR\nbar.png\nPLAYER_HEALTH_BAR_BACK\nback.png\n"
               "PLAYER_HEALTH_BAR_WIDTH\n20\nPLAYER_HEALTH_BAR_HEIGHT\n3\nPLAYER_HEALTH_BAR_BACK_HEIGHT\n3\n"
               "PLAYER_HEALTH_BAR_POSITION_X\n2\nPLAYER_HEALTH_BAR_POSITION_Y\n40\nPLAYER_HEALTH_BAR_SHOW\n1\n"
               "PLAYER_HEALTH_BAR_TRANSPARENCY\n0\nPLAYER_HEALTH_BAR_BACK_TRANSPARENCY\n0\n");
    // With the offset (10, 5) the ground at (-10, -5) lands on (0, 0) and fills the screen. The
    // box covers (30, 15) to (37, 22) and its shadow (34, 19) to (41, 26). The hidden object would
    // cover (40, 30) to (47, 37) on the highest layer, so it would show as green if it were drawn.
    tree.write("data/worlds/town.worldmap", "WORLD_START:\nOFFSETX:\n10\nOFFSETY:\n5\n" +
                                                element("ground.def", -10, -5, 0, 64, 48) +
                                                element("box.def", 20, 10, 5, 8, 8) +
                                                element("hidden.def", 30, 25, 6, 8, 8));
    std::string shot = tree / "shot.png";
    auto r = test_support::run_velmoor("--headless --frames 3 --world town.worldmap --screenshot '" + shot + "'",
                                       tree.dir(), tree / "profile");
    // Stops here on failure, since the checks below need the screenshot.
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const test_support::rgba_picture pic = test_support::read_picture(shot);
    ASSERT_EQ(pic.w, 64);
    const colour white{255, 255, 255}, red{255, 0, 0}, black{0, 0, 0}, blue{0, 0, 255};
    // Probes sit in pairs on either side of an edge, such as x 29 and 30 for the box or 21 and 22
    // for the bar, so a shift of one pixel there is caught.
    struct { int x, y; colour c; const char* what; } expected[] = {
        {30, 15, red, "box top-left at map (20, 10) + offset (10, 5)"},
        {37, 22, red, "box bottom-right"},
        {29, 15, white, "left of the box"},
        {40, 25, black, "shadow, 4 pixels down and right"},
        {41, 26, black, "shadow bottom-right"},
        {42, 27, white, "beyond the shadow"},
        {44, 34, white, "the hidden object is not drawn"},
        {2, 40, blue, "health bar at its anchor"},
        {21, 42, blue, "health bar's last column at width 20"},
        {22, 41, white, "right of the health bar"},
    };
    // EXPECT lets the remaining probes run after a miss, and the label tells which one failed.
    for (const auto& e : expected) EXPECT_TRUE(pixel_is(pic, e.x, e.y, e.c)) << e.what;
}
