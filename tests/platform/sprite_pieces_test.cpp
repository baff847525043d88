// Sprites drawn texel to pixel are cut into the pieces that still show (their pictures' rows, less
// what opaque sprites drawn after them cover), and every frame comes out the same as with each
// sprite drawn whole, on the software renderer and on a GL one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/hidden_sprites.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

namespace {

constexpr int surface_w = 160, surface_h = 100;

// The platform is started by each test, headless or on a GL renderer in an X display.
struct SpritePieces : test_support::engine_fixture {
    SpritePieces() : engine_fixture({.backend = false}) {}
    // False (and the test skipped) when the GL renderer cannot be had.
    bool start(bool gl) {
        plat::init_options options;
        options.backend = gl ? plat::backend_kind::sdl : plat::backend_kind::headless;
        options.windowed = true;
        if (gl) setenv("SDL_VIDEODRIVER", "x11", 1);
        if (!plat::init(options)) return false;
        if (!plat::open_screen(surface_w, surface_h, 0, 0, false, "velmoor test")) return false;
        return !gl || plat::renderer_name() != "software";
    }
    void TearDown() override {
        engine_fixture::TearDown();
        unsetenv("SDL_VIDEODRIVER");
    }
    void run_scenes();
};

void new_cuts(bool on) {
    plat::cut_sprite_rows(on);
    plat::cut_covered_parts(on);
    plat::count_opaque_rows_as_cover(on);
}

// A picture whose texels all differ from their neighbours, so that a shifted texel shows.
std::vector<uint8_t> patterned(int w, int h, uint8_t (*alpha)(int x, int y, int w, int h)) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {static_cast<uint8_t>(x * 7 + 20), static_cast<uint8_t>(y * 11 + 5),
                                     static_cast<uint8_t>((x ^ y) * 9), alpha(x, y, w, h)});
    return rgba;
}

uint8_t solid(int, int, int, int) { return 255; }
uint8_t half(int, int, int, int) { return 128; }
// A disc, opaque inside, a see-through rim, transparent outside.
uint8_t disc(int x, int y, int w, int h) {
    const int dx = 2 * x + 1 - w, dy = 2 * y + 1 - h, r2 = dx * dx + dy * dy, r = w - 4;
    return r2 < (r - 6) * (r - 6) ? 255 : r2 < r * r ? 100 : 0;
}

struct draw_t {
    int picture;        // index into the pictures of the scene
    int x, y;
    int intensity = 255;
    uint32_t tint = 0xFFFFFF;
    float angle = 0, zoom = 1;
};

struct scene_t {
    const char* what;
    std::vector<draw_t> draws;
    int64_t area_cut;   // the sprite area with the cuts on; -1: less than with them off, 0: the same
    size_t hidden = 0;  // sprites left out whole with the cuts on
};

void SpritePieces::run_scenes() {
    // 0 ground, 1 gradient (opaque), 2 blue block (opaque), 3 glass, 4 disc, 5 narrow bar (opaque)
    const struct { int w, h; uint8_t (*alpha)(int, int, int, int); } pictures[] = {
        {surface_w, surface_h, solid}, {32, 32, solid}, {40, 40, solid}, {40, 40, half}, {40, 40, disc}, {16, 40, solid}};
    std::vector<plat::sprite> sprites;
    int n = 0;
    for (const auto& p : pictures) {
        const std::string file = dir / ("picture" + std::to_string(n++) + ".png");
        test_support::write_picture_rgba(file, p.w, p.h, patterned(p.w, p.h, p.alpha));
        sprites.push_back(plat::load_sprite(file, true));
        ASSERT_TRUE(plat::sprite_valid(sprites.back()));
    }
    const scene_t scenes[] = {
        {"an opaque sprite with its right half under another", {{1, 10, 10}, {2, 26, 6}}, 16 * 32 + 40 * 40},
        {"a translucent sprite partly under an opaque one", {{3, 10, 10}, {2, 30, 20}}, 40 * 10 + 20 * 30 + 40 * 40},
        {"an opaque sprite covered in its middle: two pieces", {{1, 10, 10}, {5, 18, 6}}, 2 * 8 * 32 + 16 * 40},
        {"a disc's rows", {{4, 60, 20}}, -1},
        {"under a disc's opaque middle", {{1, 64, 24}, {4, 60, 20}}, -1},
        {"under a faded disc: only the disc's rows are cut", {{1, 64, 24}, {4, 60, 20, 200}}, -1},
        {"under a tinted disc", {{1, 64, 24}, {4, 60, 20, 255, 0x3080FF}}, -1},
        {"on the ground, under sprites of every kind", {{0, 0, 0}, {1, 5, 5}, {3, 20, 30}, {4, 50, 10}, {2, 100, 40, 255, 0xFFFFFF, 30}},
         -1},
        {"under a turned opaque sprite: hidden", {{5, 62, 44, 255, 0xFFFFFF, 0, 0.25f}, {2, 50, 30, 255, 0xFFFFFF, 40}},
         -1, 1},
        {"under a turned translucent sprite: drawn", {{5, 62, 44, 255, 0xFFFFFF, 0, 0.25f}, {3, 50, 30, 255, 0xFFFFFF, 40}}, 0},
        {"under a turned faded sprite: drawn", {{5, 62, 44, 255, 0xFFFFFF, 0, 0.25f}, {2, 50, 30, 254, 0xFFFFFF, 40}}, 0},
        {"a scaled sprite partly covered: drawn whole", {{1, 10, 10, 255, 0xFFFFFF, 0, 1.5f}, {2, 30, 10}}, 0},
        {"partly off the surface and partly covered", {{1, -12, 80}, {2, 4, 70}, {1, 140, -10}, {2, 150, -30}}, -1},
        {"faded and tinted sprites partly covered", {{3, 10, 10, 90, 0x20FF40}, {1, 12, 12, 150, 0xFF8080}, {2, 30, 20}}, -1},
        {"a gap of one pixel between two covers", {{1, 40, 40}, {2, 21, 40}, {2, 62, 40}}, 32 * 1 + 2 * 40 * 40},
    };
    for (bool bilinear : {false, true}) {
        plat::set_filtering(bilinear);
        for (const scene_t& scene : scenes) {
            SCOPED_TRACE(std::string(scene.what) + (bilinear ? ", bilinear" : ""));
            const auto draw = [&] {
                plat::clear(plat::rgb(9, 40, 9));
                for (const draw_t& d : scene.draws) {
                    const plat::sprite s = sprites[static_cast<size_t>(d.picture)];
                    const auto& p = pictures[d.picture];
                    plat::rotate_sprite(s, d.angle);
                    plat::zoom_sprite(s, p.w * d.zoom, p.h * d.zoom);
                    plat::draw_sprite(s, d.x, d.y, d.intensity, d.tint);
                }
                return drawn_frame();
            };
            new_cuts(false);
            const test_support::rgba_picture whole = draw();
            const uint64_t area_whole = plat::sprite_area_drawn();
            new_cuts(true);
            const test_support::rgba_picture cut = draw();
            const uint64_t area_cut = plat::sprite_area_drawn();
            ASSERT_EQ(cut.w, whole.w);
            size_t differing = 0;
            for (size_t k = 0; k < cut.px.size(); k += 4)
                if (cut.px[k] != whole.px[k] || cut.px[k + 1] != whole.px[k + 1] || cut.px[k + 2] != whole.px[k + 2])
                    ++differing;
            EXPECT_EQ(differing, 0u) << "pixels differ with the cuts on";
            EXPECT_EQ(plat::sprites_hidden(), scene.hidden);
            if (scene.area_cut > 0) EXPECT_EQ(area_cut, static_cast<uint64_t>(scene.area_cut));
            else if (scene.area_cut < 0) EXPECT_LT(area_cut, area_whole);
            else EXPECT_EQ(area_cut, area_whole);
        }
    }
}

TEST_F(SpritePieces, FramesAreTheSameWithTheCutsOnAndOff) {
    ASSERT_TRUE(start(false)) << plat::last_error();
    run_scenes();
}

// Needs an X display (its own CTest entry runs it in a virtual one).
TEST_F(SpritePieces, FramesAreTheSameWithTheCutsOnAndOffOnGl) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    if (!start(true)) GTEST_SKIP() << "no GL renderer on this display";
    run_scenes();
}

}  // namespace
