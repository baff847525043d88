// The real binary draws a fixture world: objects at map position plus offset, shadows, hidden
// objects left out, and the HUD's health bar at its anchor and width; and every demo world draws
// the same frames whichever pixels the drawing leaves out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/engine_state.h"
#include "platform/hidden_sprites.h"
#include "platform/platform.h"
#include "presentation/display.h"
#include "support/pictures.h"
#include "support/test_support.h"
#include "world/world_file.h"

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

namespace {

// Every cut of what the drawing leaves out, switched together.
void all_cuts(bool on) {
    plat::hide_covered_sprites(on);
    plat::cut_sprite_margins(on);
    plat::cut_sprite_rows(on);
    plat::cut_covered_parts(on);
    plat::count_opaque_rows_as_cover(on);
}

// Pixels whose colour differs (every pixel when the sizes differ).
size_t differing(const test_support::rgba_picture& a, const test_support::rgba_picture& b) {
    if (a.w != b.w || a.h != b.h) return a.px.size() / 4 + b.px.size() / 4 + 1;
    size_t n = 0;
    for (size_t k = 0; k < a.px.size(); k += 4)
        if (a.px[k] != b.px[k] || a.px[k + 1] != b.px[k + 1] || a.px[k + 2] != b.px[k + 2]) ++n;
    return n;
}

// A frame of one demo world and the sprite area its drawing sent.
struct world_frame {
    std::string world;
    test_support::rgba_picture picture;
    uint64_t area = 0;
};

// The demo's worlds, entered one after the other in one engine as a portal enters them, in a
// scratch tree of the demo data with profile folders of its own. Headless, each world's frame
// after a few passes (a run is the same pass by pass, so runs with the cuts on and off can be
// compared); on a GL renderer, which runs on the real clock, each world's frame is drawn again
// from its kept list with the cuts off and on instead (then `again` holds the second drawing).
std::vector<world_frame> demo_world_frames(bool cuts, bool gl, std::vector<world_frame>* again = nullptr) {
    namespace fs = std::filesystem;
    std::vector<world_frame> frames;
    temp_dir scratch;
    const fs::path tree = scratch.path() / "tree";
    fs::create_directories(tree / "data" / "LOG");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VELMOOR_SOURCE_DIR) / "data"))
        if (entry.path().filename() != "LOG") fs::create_symlink(entry.path(), tree / "data" / entry.path().filename());
    // The run's folders and drivers, given back as they were when it ends.
    struct environment {
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        void set(const char* name, const std::string& value) {
            const char* old = std::getenv(name);
            saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
        ~environment() {
            for (auto it = saved.rbegin(); it != saved.rend(); ++it)
                if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
                else unsetenv(it->first.c_str());
        }
    } env;
    env.set("XDG_DATA_HOME", (scratch.path() / "profile").string());
    env.set("XDG_STATE_HOME", (scratch.path() / "state").string());
    env.set("XDG_CONFIG_HOME", (scratch.path() / "config").string());
    env.set("SDL_AUDIODRIVER", "dummy");
    if (gl) env.set("SDL_VIDEODRIVER", "x11");
    const fs::path before = fs::current_path();
    if (chdir(tree.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << tree;
        return frames;
    }
    velmoor::reset_engine_state();
    plat::init_options options;
    options.backend = gl ? plat::backend_kind::sdl : plat::backend_kind::headless;
    options.windowed = true;
    if (!plat::init(options)) {
        ADD_FAILURE() << plat::last_error();
        fs::current_path(before);
        return frames;
    }
    plat::keep_presented_frames(true);
    all_cuts(cuts);
    velmoor::start_up();
    velmoor::main_loop_pass();
    const auto shot = [&](const char* name) {
        const std::string path = (scratch.path() / name).string();
        EXPECT_TRUE(plat::save_screenshot(path)) << plat::last_error();
        return test_support::read_picture(path);
    };
    if (!gl || plat::renderer_name() != "software") {
        std::vector<std::string> worlds;
        for (const velmoor::world_list_entry& entry : velmoor::g.run.world_list) worlds.push_back(entry.file_name);
        for (const std::string& world : worlds) {
            velmoor::g.run.game_state = velmoor::state_playing;
            velmoor::g.run.next_world = world;
            for (int pass = 0; pass < 6; ++pass) velmoor::main_loop_pass();
            if (velmoor::g.run.current_world != world) continue;  // a world that sends the player on at once
            if (!gl) {
                frames.push_back({world, shot("frame.png"), plat::sprite_area_drawn()});
                continue;
            }
            // A frame that let a picture go while it was drawn cannot be drawn again: the next one.
            all_cuts(false);
            bool drawn = plat::draw_shown_frame_again();
            for (int pass = 0; pass < 20 && !drawn; ++pass) {
                velmoor::main_loop_pass();
                drawn = plat::draw_shown_frame_again();
            }
            EXPECT_TRUE(drawn) << world << ": no frame could be drawn again";
            if (!drawn) continue;
            frames.push_back({world, shot("frame.png"), plat::sprite_area_drawn()});
            all_cuts(true);
            EXPECT_TRUE(plat::draw_shown_frame_again());
            again->push_back({world, shot("frame.png"), plat::sprite_area_drawn()});
        }
    }
    velmoor::unload_world();
    velmoor::reset_engine_state();
    plat::shutdown();
    fs::current_path(before);
    return frames;
}

// Both lists hold the same worlds, frame by frame the same, and the cuts left out more than half
// of the sprite pixels.
void expect_alike(const std::vector<world_frame>& whole, const std::vector<world_frame>& cut) {
    ASSERT_GT(whole.size(), 10u);
    ASSERT_EQ(cut.size(), whole.size());
    uint64_t area_whole = 0, area_cut = 0;
    for (size_t k = 0; k < whole.size(); ++k) {
        SCOPED_TRACE(whole[k].world);
        ASSERT_EQ(cut[k].world, whole[k].world);
        EXPECT_EQ(differing(cut[k].picture, whole[k].picture), 0u) << "pixels that differ with the cuts on";
        area_whole += whole[k].area;
        area_cut += cut[k].area;
    }
    EXPECT_LT(area_cut * 2, area_whole) << "the cuts should leave out more than half of the sprite pixels";
}

}  // namespace

TEST(Rendering, DemoWorldsDrawTheSameFramesWithTheCutsOnAndOff) {
    const std::vector<world_frame> whole = demo_world_frames(false, false);
    const std::vector<world_frame> cut = demo_world_frames(true, false);
    expect_alike(whole, cut);
}

// Needs an X display (its own CTest entry runs it in a virtual one).
TEST(Rendering, DemoWorldsDrawTheSameFramesWithTheCutsOnAndOffOnGl) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    std::vector<world_frame> cut;
    const std::vector<world_frame> whole = demo_world_frames(false, true, &cut);
    if (whole.empty() && !HasFailure()) GTEST_SKIP() << "no GL renderer on this display";
    expect_alike(whole, cut);
}
